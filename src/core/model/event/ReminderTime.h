#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The preset reminder offsets offered to the user; imported offsets are rounded to them.
enum class ReminderTime : int {
    NO_REMINDER, MINUTE_5, MINUTE_10, MINUTE_15, MINUTE_20, MINUTE_25, MINUTE_30, MINUTE_45,
    HOUR_1, HOUR_2, HOUR_3, DAY_1, DAY_2, WEEK_1
};

namespace ReminderTimes {
// The unit of the offsets: one minute in milliseconds.
constexpr qint64 BASE_UNIT = 60000;
}

QString getName(ReminderTime value);
std::optional<ReminderTime> reminderTimeFromOrdinal(int ordinal);
std::optional<ReminderTime> reminderTimeFromName(const QString& name);
const QList<ReminderTime>& reminderTimeValues();

// The offset in milliseconds.
qint64 getValue(ReminderTime time);
// The display text ("5 Minutes", "1 Hour", "No reminder"), built from the UI texts once, at
// first use.
QString getLabel(ReminderTime time);

// The smallest preset at or above `millis`, capped at one week.
qint64 roundToNearestValue(qint64 millis);
// The same on minutes.
qint32 roundToNearestValueInMinutes(qint32 minutes);

} // namespace brelvo
