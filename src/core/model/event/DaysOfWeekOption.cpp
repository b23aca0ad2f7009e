/*
 * Maps the ten DaysOfWeekOption values to their upper-case names, to and from ordinals, and to the
 * libical weekdays each one covers. The names array fixes the count and order that every function
 * here uses, and the weekday table is indexed by the same ordinal.
 */
#include "core/model/event/DaysOfWeekOption.h"

#include <array>

namespace brelvo {
namespace {
// The index equals the enum ordinal, so a new value must take the same position here and in the
// weekday table of getDays.
constexpr std::array<const char*, 10> names = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY",
                                               "FRIDAY", "SATURDAY", "EVERYDAY", "WEEKDAYS", "WEEKENDS"};
}

QString getName(DaysOfWeekOption value) {
    const int i = static_cast<int>(value);
    // An out-of-range value, for example one cast from 12, gives a null QString instead of reading
    // past the array.
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<DaysOfWeekOption> daysOfWeekOptionFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<DaysOfWeekOption>(ordinal);
}

std::optional<DaysOfWeekOption> daysOfWeekOptionFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        // The match is exact and case-sensitive, so "monday" finds nothing.
        if (name == QLatin1String(names[i])) return static_cast<DaysOfWeekOption>(i);
    }
    return std::nullopt;
}

const QList<DaysOfWeekOption>& daysOfWeekOptionValues() {
    // Built once on first use, so every caller gets a reference to the same list.
    static const QList<DaysOfWeekOption> all = [] {
        QList<DaysOfWeekOption> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<DaysOfWeekOption>(i);
        return list;
    }();
    return all;
}

const QList<icalrecurrencetype_weekday>& getDays(DaysOfWeekOption option) {
    static const std::array<QList<icalrecurrencetype_weekday>, 10> days = {
        QList<icalrecurrencetype_weekday>{ICAL_SUNDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_MONDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_TUESDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_WEDNESDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_THURSDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_FRIDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_SATURDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_SUNDAY_WEEKDAY, ICAL_MONDAY_WEEKDAY, ICAL_TUESDAY_WEEKDAY, ICAL_WEDNESDAY_WEEKDAY,
                                          ICAL_THURSDAY_WEEKDAY, ICAL_FRIDAY_WEEKDAY, ICAL_SATURDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_MONDAY_WEEKDAY, ICAL_TUESDAY_WEEKDAY, ICAL_WEDNESDAY_WEEKDAY, ICAL_THURSDAY_WEEKDAY,
                                          ICAL_FRIDAY_WEEKDAY},
        QList<icalrecurrencetype_weekday>{ICAL_SUNDAY_WEEKDAY, ICAL_SATURDAY_WEEKDAY},
    };
    // at() throws std::out_of_range for a value cast from an ordinal outside 0..9 instead of
    // reading past the table.
    return days.at(static_cast<std::size_t>(option));
}

} // namespace brelvo
