/*
 * Gives each one-time-sync constant its name.
 */
#include "core/model/calendar/OneTimeSync.h"

namespace brelvo {

QString getName(OneTimeSync value) {
    switch (value) {
    case OneTimeSync::MANY: return QStringLiteral("MANY");
    case OneTimeSync::ONE_TIME_DONE: return QStringLiteral("ONE_TIME_DONE");
    case OneTimeSync::ONE_TIME_NOT_DONE: return QStringLiteral("ONE_TIME_NOT_DONE");
    }
    // Reached only for a value outside the three constants, and it returns a null string.
    return QString();
}

} // namespace brelvo
