/*
 * Converts a 30Boxes invitee answer between its enum, the lowercase text the service writes, and
 * the upper-case constant names.
 */
#include "core/source/boxes/ThirtyBoxesAttendeeStatus.h"

namespace brelvo {

// UNKNOWN breaks out to the shared return, so any value outside the three cases also reads
// "unknown".
QString toString(ThirtyBoxesAttendeeStatus status) {
    switch (status) {
    case ThirtyBoxesAttendeeStatus::YES: return QStringLiteral("yes");
    case ThirtyBoxesAttendeeStatus::NO: return QStringLiteral("no");
    case ThirtyBoxesAttendeeStatus::UNKNOWN: break;
    }
    return QStringLiteral("unknown");
}

// Case-sensitive: "yes" or "Yes" gives none.
std::optional<ThirtyBoxesAttendeeStatus> thirtyBoxesAttendeeStatusValueOf(const QString& name) {
    if (name == QLatin1String("YES")) return ThirtyBoxesAttendeeStatus::YES;
    if (name == QLatin1String("NO")) return ThirtyBoxesAttendeeStatus::NO;
    if (name == QLatin1String("UNKNOWN")) return ThirtyBoxesAttendeeStatus::UNKNOWN;
    return std::nullopt;
}

// In declaration order.
QList<ThirtyBoxesAttendeeStatus> thirtyBoxesAttendeeStatusValues() {
    return {ThirtyBoxesAttendeeStatus::YES, ThirtyBoxesAttendeeStatus::NO, ThirtyBoxesAttendeeStatus::UNKNOWN};
}

} // namespace brelvo
