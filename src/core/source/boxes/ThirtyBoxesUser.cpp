/*
 * Formats the user as four labelled lines: id, address, first name and zone id, the last line
 * without a trailing newline.
 */
#include "core/source/boxes/ThirtyBoxesUser.h"

namespace brelvo {

QString ThirtyBoxesUser::toString() const {
    return QStringLiteral("userId : ") + QString::number(userId_) + QLatin1Char('\n') + QStringLiteral("email : ") + email_ + QLatin1Char('\n') +
           QStringLiteral("user name : ") + firstName_ + QLatin1Char('\n') + QStringLiteral("time zone : ") + QString::fromUtf8(timeZone_.id());
}

} // namespace brelvo
