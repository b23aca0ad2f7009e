#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// How the user is reminded of an event. Stored by ordinal.
enum class ReminderType : int { POP_UP, EMAIL, SMS };

// The constant's name.
QString getName(ReminderType value);
std::optional<ReminderType> reminderTypeFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<ReminderType> reminderTypeFromName(const QString& name);
// All constants in ordinal order.
const QList<ReminderType>& reminderTypeValues();

} // namespace brelvo
