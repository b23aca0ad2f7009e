#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Role of an attendee in a meeting (the iCalendar ROLE values). Stored by ordinal.
enum class AttendeeRole : int { REQ_PARTICIPANT, OPT_PARTICIPANT, NON_PARTICIPANT, CHAIR };

// The constant's name.
QString getName(AttendeeRole value);
std::optional<AttendeeRole> attendeeRoleFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<AttendeeRole> attendeeRoleFromName(const QString& name);
// All constants in ordinal order.
const QList<AttendeeRole>& attendeeRoleValues();

} // namespace brelvo
