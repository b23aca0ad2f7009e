#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Frequency of a recurrence rule, stored as its query column by ordinal.
enum class Frequency : int { SECONDLY, MINUTELY, HOURLY, DAILY, WEEKLY, MONTHLY, YEARLY };

// The constant's name.
QString getName(Frequency value);
std::optional<Frequency> frequencyFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<Frequency> frequencyFromName(const QString& name);
// All constants in ordinal order.
const QList<Frequency>& frequencyValues();

} // namespace brelvo
