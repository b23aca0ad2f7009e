#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Kind of participant (the iCalendar CUTYPE values). Stored by ordinal.
enum class AttendeeType : int { INDIVIDUAL, GROUP, ROOM, RESOURCE, UNKNOWN };

// The constant's name.
QString getName(AttendeeType value);
std::optional<AttendeeType> attendeeTypeFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<AttendeeType> attendeeTypeFromName(const QString& name);
// All constants in ordinal order.
const QList<AttendeeType>& attendeeTypeValues();

} // namespace brelvo
