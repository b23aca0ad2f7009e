/*
 * Checks the event-model enums against their stored form. Each enum's value list must give every
 * constant an integer equal to its position and must list the names in a fixed order. Ordinal and
 * name lookups must return none for anything outside the enum. Day-of-week options must expand to
 * the expected weekday lists. namesInOrder checks the ordinal rule and collects the names, so each
 * enum is compared as one joined string.
 */
#include "core/model/event/DaysOfWeekOption.h"
#include "core/model/event/EventStatus.h"
#include "core/model/event/EventType.h"
#include "core/model/event/FreeBusyType.h"
#include "core/model/event/Frequency.h"
#include "core/model/event/RecurrenceFlag.h"
#include "core/model/event/ReminderType.h"
#include "core/model/event/Transparency.h"
#include "core/model/event/Visibility.h"
#include "core/model/filter/Column.h"
#include "core/model/person/AttendeeRole.h"
#include "core/model/person/AttendeeType.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// The stored integer of every constant is part of the file format.
template <class E>
QStringList namesInOrder(const QList<E>& values) {
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        // A constant whose integer differs from its position fails here even if the name order is
        // right. For example, the third value stored as 3 instead of 2 would fail.
        EXPECT_EQ(static_cast<int>(values[i]), i);
        // getName is chosen by overload on E, so every enum passed in needs its own getName.
        names << getName(values[i]);
    }
    return names;
}

} // namespace

TEST(EventEnumsTest, StoredOrdinalsFollowTheStoredFormat) {
    struct Case {
        const char* name;
        QStringList actual;
        QString expected;
    } cases[] = {
        {"EventType", namesInOrder(eventTypeValues()), "EVENT FREEBUSY TODO JOURNAL"},
        {"EventStatus", namesInOrder(eventStatusValues()),
         "ACCEPTED DECLINED TENTATIVE DELEGATED NEEDS_ACTION COMPLETED IN_PROCESS CANCELED CONFIRMED DELETED NOT_STARTED "
         "BLOCKED DEFERRED NOTIFIED"},
        {"FreeBusyType", namesInOrder(freeBusyTypeValues()), "FREE BUSY BUSY_UNAVAILABLE BUSY_TENTATIVE OUT_OF_OFFICE"},
        {"Frequency", namesInOrder(frequencyValues()), "SECONDLY MINUTELY HOURLY DAILY WEEKLY MONTHLY YEARLY"},
        {"Visibility", namesInOrder(visibilityValues()), "CONFIDENTIAL DEFAULT PRIVATE PUBLIC"},
        {"Transparency", namesInOrder(transparencyValues()), "OPAQUE TRANSPARENT"},
        {"ReminderType", namesInOrder(reminderTypeValues()), "POP_UP EMAIL SMS"},
        {"RecurrenceFlag", namesInOrder(recurrenceFlagValues()), "NOT_RECURRING ONCE FORWARD ALL"},
        {"AttendeeRole", namesInOrder(attendeeRoleValues()), "REQ_PARTICIPANT OPT_PARTICIPANT NON_PARTICIPANT CHAIR"},
        {"AttendeeType", namesInOrder(attendeeTypeValues()), "INDIVIDUAL GROUP ROOM RESOURCE UNKNOWN"},
        {"Column", namesInOrder(columnValues()), "START END PUBLISHED LAST_MODIFIED SUMMARY DESCRIPTION LOCATION ALL"},
        {"DaysOfWeekOption", namesInOrder(daysOfWeekOptionValues()),
         "SUNDAY MONDAY TUESDAY WEDNESDAY THURSDAY FRIDAY SATURDAY EVERYDAY WEEKDAYS WEEKENDS"},
    };
    // Joining with single spaces turns each enum into one string comparison, so a missing, extra
    // or swapped constant shows up as a single readable difference.
    for (const Case& c : cases) {
        // The trace names the enum whose list failed, since all cases run in one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.join(QLatin1Char(' ')), c.expected);
    }
}

TEST(EventEnumsTest, LookupsRejectUnknownValues) {
    EXPECT_EQ(eventTypeFromOrdinal(2), EventType::TODO);
    EXPECT_FALSE(eventTypeFromOrdinal(4).has_value()) << "a stored value outside the enum reads as none";
    EXPECT_FALSE(eventStatusFromOrdinal(-1).has_value());
    EXPECT_EQ(eventStatusFromName(QStringLiteral("CANCELED")), EventStatus::CANCELED);
    // Name lookup is case-sensitive: the lower-case spelling of a valid name gives none.
    EXPECT_FALSE(eventStatusFromName(QStringLiteral("canceled")).has_value());
}

TEST(EventEnumsTest, WeekdayChoicesListTheirDaysInOrder) {
    // Weekend days come Sunday first, matching the Sunday-based order of the enum.
    EXPECT_EQ(getDays(DaysOfWeekOption::WEEKENDS), (QList<icalrecurrencetype_weekday>{ICAL_SUNDAY_WEEKDAY, ICAL_SATURDAY_WEEKDAY}));
    EXPECT_EQ(getDays(DaysOfWeekOption::WEEKDAYS).size(), 5);
    EXPECT_EQ(getDays(DaysOfWeekOption::EVERYDAY).size(), 7);
    EXPECT_EQ(getDays(DaysOfWeekOption::TUESDAY), QList<icalrecurrencetype_weekday>{ICAL_TUESDAY_WEEKDAY});
    // Comparing addresses checks that getDays returns a reference to the same stored list on every
    // call, not a new list.
    EXPECT_EQ(&getDays(DaysOfWeekOption::WEEKDAYS), &getDays(DaysOfWeekOption::WEEKDAYS));
}
