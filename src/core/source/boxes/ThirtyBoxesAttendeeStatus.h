#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// An invitee's answer to a 30Boxes invitation, as the service writes it.
enum class ThirtyBoxesAttendeeStatus : int { YES, NO, UNKNOWN };

// "yes", "no" or "unknown".
QString toString(ThirtyBoxesAttendeeStatus status);
// By constant name ("YES", "NO", "UNKNOWN"); none for any other text.
std::optional<ThirtyBoxesAttendeeStatus> thirtyBoxesAttendeeStatusValueOf(const QString& name);
QList<ThirtyBoxesAttendeeStatus> thirtyBoxesAttendeeStatusValues();

} // namespace brelvo
