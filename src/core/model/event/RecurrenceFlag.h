#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Scope of an edit or deletion of one occurrence of a recurring event.
enum class RecurrenceFlag : int { NOT_RECURRING, ONCE, FORWARD, ALL };

// The constant's name.
QString getName(RecurrenceFlag value);
std::optional<RecurrenceFlag> recurrenceFlagFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<RecurrenceFlag> recurrenceFlagFromName(const QString& name);
// All constants in ordinal order.
const QList<RecurrenceFlag>& recurrenceFlagValues();

} // namespace brelvo
