#pragma once

#include <QList>
#include <QString>
#include <libical/ical.h>
#include <optional>

namespace brelvo {

// A choice of weekdays for a weekly or monthly rule (the recurrence editors and the
// Outlook connector pick one). Not stored.
enum class DaysOfWeekOption : int { SUNDAY, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY, EVERYDAY, WEEKDAYS, WEEKENDS };

QString getName(DaysOfWeekOption value);
std::optional<DaysOfWeekOption> daysOfWeekOptionFromOrdinal(int ordinal);
std::optional<DaysOfWeekOption> daysOfWeekOptionFromName(const QString& name);
const QList<DaysOfWeekOption>& daysOfWeekOptionValues();

// The iCalendar weekdays of the option, in their fixed order; the same list on every call.
const QList<icalrecurrencetype_weekday>& getDays(DaysOfWeekOption option);

} // namespace brelvo
