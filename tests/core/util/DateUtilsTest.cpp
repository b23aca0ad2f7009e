/*
 * Tests DateUtils and TimeComparator, which work relative to two settable zones: a default zone
 * used to read calendar days and times of day, and an application zone onto which zone shifts move
 * values. The fixture pins both zones to offset 0 for every test and resets them afterwards, and
 * useZones changes both at once. Most cases build instants in UTC with utc() and give expected
 * results in UTC, so a reader converts by the offset in force. The final test reads the 24-hour
 * flag and the application zone from stored settings instead of the test overrides.
 */
#include "core/util/DateUtils.h"
#include "core/util/TimeComparator.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <stdexcept>

namespace brelvo {
namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// Fixes both the default zone and the application zone, so nothing depends on the
// machine's zone.
class DateUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { useZones(QTimeZone(0), QTimeZone(0)); }
    void TearDown() override { DateUtils::resetForTesting(); }
    // Sets both zones together, since some functions read the default zone and others the
    // application zone.
    void useZones(const QTimeZone& defaultZone, const QTimeZone& appZone) {
        DateUtils::setDefaultZoneForTesting(defaultZone);
        DateUtils::setApplicationZoneForTesting(appZone);
    }
};

TEST_F(DateUtilsTest, DayDifferenceCountsCalendarDaysAcrossYears) {
    struct Case {
        const char* what;
        QDateTime a, b;
        int absolute;
        int signedCount;
    } cases[] = {
        {"across a whole year", utc(2022, 12, 30, 10), utc(2024, 1, 2, 8), 368, 368},
        {"one minute over new year", utc(2023, 12, 31, 23, 59), utc(2024, 1, 1, 0, 0), 1, 1},
        {"same day", utc(2024, 6, 1, 0, 1), utc(2024, 6, 1, 23, 59), 0, 0},
        {"leap year, same year", utc(2024, 1, 1), utc(2024, 12, 31, 23), 365, -365},
        {"common year, same year", utc(2023, 1, 1), utc(2023, 12, 31), 364, -364},
        {"leap 2000 in between", utc(1999, 12, 31), utc(2001, 1, 1), 367, 367},
        {"leap day to next year", utc(2024, 2, 29), utc(2025, 2, 28), 365, 365},
        {"many years", utc(1990, 1, 1), utc(2030, 1, 1), 14610, 14610},
    };
    // With absolute false the results are the same for either argument order: pairs inside one
    // calendar year come out negative and pairs across a year end positive. Forty years from 1990
    // hold 10 leap days, so 40 × 365 + 10 = 14610.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DateUtils::getDayDifference(c.a, c.b), c.absolute);
        EXPECT_EQ(DateUtils::getDayDifference(c.b, c.a), c.absolute);
        EXPECT_EQ(DateUtils::getDayDifference(c.a, c.b, false), c.signedCount);
        EXPECT_EQ(DateUtils::getDayDifference(c.b, c.a, false), c.signedCount);
        // a is the earlier instant in every case, so daysTo gives the positive count.
        EXPECT_EQ(c.absolute, QDate(c.a.date()).daysTo(c.b.date())) << "agrees with plain day arithmetic";
    }
}

TEST_F(DateUtilsTest, DayDifferenceReadsDaysInTheDefaultZone) {
    const QDateTime lateEvening = utc(2024, 3, 10, 23, 30);
    const QDateTime afterMidnight = utc(2024, 3, 11, 0, 30);
    // At offset 0 the two instants fall on consecutive days; at +2 they read 01:30 and 02:30 of
    // the same day, giving 0.
    EXPECT_EQ(DateUtils::getDayDifference(lateEvening, afterMidnight), 1);
    // Only the default zone changes; the application zone stays 0 and has no effect on the count.
    useZones(QTimeZone(2 * 3600), QTimeZone(0));
    EXPECT_EQ(DateUtils::getDayDifference(lateEvening, afterMidnight), 0);
    useZones(QTimeZone(-5 * 3600), QTimeZone(0));
    // At -5, 23:00 and 04:59 UTC read 18:00 and 23:59 of one local day, while 05:00 UTC is local
    // midnight of the next, so one more minute gives 1.
    EXPECT_EQ(DateUtils::getDayDifference(utc(2023, 12, 31, 23), utc(2024, 1, 1, 4, 59)), 0);
    EXPECT_EQ(DateUtils::getDayDifference(utc(2024, 1, 1, 4, 59), utc(2024, 1, 1, 5, 0)), 1);
}

TEST_F(DateUtilsTest, MonthBoundsFollowLeapYears) {
    struct Case {
        QDate day;
        QDate lastDay;
    } cases[] = {
        {QDate(2024, 2, 10), QDate(2024, 2, 29)}, {QDate(2023, 2, 10), QDate(2023, 2, 28)},
        {QDate(2000, 2, 1), QDate(2000, 2, 29)},  {QDate(1900, 2, 28), QDate(1900, 2, 28)},
        {QDate(2024, 12, 31), QDate(2024, 12, 31)}, {QDate(2024, 4, 30), QDate(2024, 4, 30)},
    };
    // Each zone serves as both default and application zone and the noon value is built in it, so
    // bounds are checked on that zone's wall clock; 1900 is not a leap year, 2000 is.
    const QTimeZone zones[] = {QTimeZone(0), QTimeZone("Europe/Berlin"), QTimeZone(-10 * 3600)};
    for (const QTimeZone& zone : zones) {
        useZones(zone, zone);
        for (const Case& c : cases) {
            SCOPED_TRACE((c.day.toString(Qt::ISODate) + QStringLiteral(" in ") + QString::fromUtf8(zone.id()))
                             .toStdString());
            const QDateTime noon(c.day, QTime(12, 0), zone);
            const QDateTime end = DateUtils::endOfMonth(noon);
            EXPECT_EQ(end.toTimeZone(zone).date(), c.lastDay);
            EXPECT_EQ(end.toTimeZone(zone).time(), QTime(23, 59, 59, 999));
            const QDateTime start = DateUtils::startOfMonth(noon);
            EXPECT_EQ(start.toTimeZone(zone).date(), QDate(c.day.year(), c.day.month(), 1));
            EXPECT_EQ(start.toTimeZone(zone).time(), QTime(0, 0));

            QDateTime calendar = DateUtils::createCalendar(noon);
            // The pointer form changes the value in place, returns a reference to that same object
            // and gives the same result as the value form.
            QDateTime& same = DateUtils::endOfMonth(&calendar);
            EXPECT_EQ(&same, &calendar);
            EXPECT_EQ(calendar, end);
        }
    }
}

TEST_F(DateUtilsTest, DayBoundsAndTheirTests) {
    useZones(QTimeZone(3600), QTimeZone(0));
    const QDateTime moment = utc(2024, 5, 6, 23, 30, 10, 500);  // 00:30:10.500 on 7 May at UTC+1
    // Local midnight of the 7th at UTC+1 is 23:00 UTC on the 6th; the end of day is 23:59:59.999
    // local on the 7th.
    EXPECT_EQ(DateUtils::startOfDay(moment), utc(2024, 5, 6, 23, 0));
    EXPECT_EQ(DateUtils::endOfDay(moment), utc(2024, 5, 7, 22, 59, 59, 999));
    EXPECT_EQ(DateUtils::noMillis(moment), utc(2024, 5, 6, 23, 30, 10));

    // isDate needs exact local midnight while isStartOfDay also accepts 00:00 with seconds;
    // isEndOfDay holds at 23:59 local (22:59 UTC) but not at 00:59 local the next day.
    EXPECT_TRUE(DateUtils::isDate(utc(2024, 5, 6, 23)));
    EXPECT_TRUE(DateUtils::isStartOfDay(utc(2024, 5, 6, 23, 0, 30)));
    EXPECT_FALSE(DateUtils::isDate(utc(2024, 5, 6, 23, 0, 30)));
    EXPECT_TRUE(DateUtils::isEndOfDay(utc(2024, 5, 7, 22, 59)));
    EXPECT_FALSE(DateUtils::isEndOfDay(utc(2024, 5, 7, 23, 59)));

    // A calendar of another zone is bounded in its own zone.
    QDateTime calendar(QDate(2024, 5, 7), QTime(15, 0), QTimeZone(-5 * 3600));
    DateUtils::startOfDay(&calendar);
    // Midnight at -5 is 05:00 UTC, not midnight in the +1 default zone.
    EXPECT_EQ(calendar, utc(2024, 5, 7, 5, 0));
    // A null pointer and an invalid value both throw invalid_argument instead of returning a
    // result.
    EXPECT_THROW(DateUtils::startOfDay(static_cast<QDateTime*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(DateUtils::startOfDay(QDateTime()), std::invalid_argument);
}

TEST_F(DateUtilsTest, StartOfDayInsideADaylightSavingGapMovesForward) {
    // Santiago skipped from 00:00 to 01:00 on 8 September 2024.
    const QTimeZone santiago("America/Santiago");
    // Needs the system's zone data; the test stops here if the zone is unknown.
    ASSERT_TRUE(santiago.isValid());
    QDateTime calendar(QDate(2024, 9, 8), QTime(12, 0), santiago);
    DateUtils::startOfDay(&calendar);
    ASSERT_TRUE(calendar.isValid());
    EXPECT_EQ(calendar.date(), QDate(2024, 9, 8));
    // Local midnight does not exist that day, so the start of day lands on the first valid time,
    // 01:00.
    EXPECT_EQ(calendar.time(), QTime(1, 0));
}

TEST_F(DateUtilsTest, ZoneShiftsMoveBetweenForeignAndApplicationClocks) {
    useZones(QTimeZone(0), QTimeZone(2 * 3600));
    const QTimeZone minusFive(-5 * 3600);
    QDateTime date = utc(2024, 1, 10, 12);
    // The shift is foreign offset minus application offset, -5 - 2 = -7 hours, so 12:00 UTC
    // becomes 05:00; the same pointer comes back.
    QDateTime* same = DateUtils::adjustTime(&date, minusFive);
    EXPECT_EQ(same, &date);
    EXPECT_EQ(date, utc(2024, 1, 10, 5));
    // unadjustTime adds the 7 hours back; it shifts on every call, so a second call moves on to
    // 19:00.
    DateUtils::unadjustTime(&date, minusFive);
    EXPECT_EQ(date, utc(2024, 1, 10, 12));
    DateUtils::unadjustTime(&date, minusFive);
    EXPECT_EQ(date, utc(2024, 1, 10, 19));

    // Equal offsets and a missing zone change nothing.
    QDateTime untouched = utc(2024, 1, 10, 12);
    EXPECT_EQ(DateUtils::adjustTime(&untouched, QTimeZone(2 * 3600)), &untouched);
    EXPECT_EQ(untouched, utc(2024, 1, 10, 12));
    EXPECT_EQ(DateUtils::adjustTime(&untouched, QTimeZone()), &untouched);
    EXPECT_EQ(untouched, utc(2024, 1, 10, 12));
    // A null pointer is returned as it is.
    EXPECT_EQ(DateUtils::adjustTime(nullptr, QTimeZone()), nullptr);

    // The UTC form: a UTC wall-clock reading shown on the application clock.
    QDateTime midnightUtc = utc(2024, 5, 1);
    // Without a zone the foreign offset is 0, so the shift is 0 - 2 = -2 hours: 00:00 UTC becomes
    // 22:00 UTC the day before, which reads 00:00 at +2.
    DateUtils::adjustTime(&midnightUtc);
    EXPECT_EQ(midnightUtc.toTimeZone(QTimeZone(2 * 3600)).time(), QTime(0, 0));
}

TEST_F(DateUtilsTest, ZoneShiftsTakeOffsetsAtTheGivenInstant) {
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone newYork("America/New_York");
    struct Case {
        QDateTime instant;
        qint64 shiftHours;
    } cases[] = {
        {utc(2024, 1, 15, 12), -6},  // -5 and +1
        {utc(2024, 3, 20, 12), -5},  // New York already on summer time, Berlin not yet
        {utc(2024, 7, 1, 12), -6},   // -4 and +2
    };
    // Both offsets are taken at the instant itself, so the shift changes in the weeks when only
    // New York has moved its clocks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instant.toString(Qt::ISODate).toStdString());
        QDateTime d = c.instant;
        DateUtils::adjustTime(&d, newYork, berlin);
        EXPECT_EQ(c.instant.msecsTo(d), c.shiftHours * 3600 * 1000);
    }
    // Without an application zone its offset counts as 0.
    QDateTime d = utc(2024, 7, 1, 12);
    // New York's -4 alone applies, so 12:00 becomes 08:00.
    DateUtils::adjustTime(&d, newYork, QTimeZone());
    EXPECT_EQ(d, utc(2024, 7, 1, 8));
}

TEST_F(DateUtilsTest, GoogleDateOnlyValuesBecomeMidnightOnTheApplicationClock) {
    useZones(QTimeZone(0), QTimeZone(2 * 3600));
    // A date-only value arrives as UTC midnight; with true it moves by -2 hours to midnight on the
    // +2 application clock, with false the instant is kept, and an absent value gives the epoch.
    EXPECT_EQ(DateUtils::toDate(utc(2024, 5, 1).toMSecsSinceEpoch(), true), utc(2024, 4, 30, 22));
    EXPECT_EQ(DateUtils::toDate(utc(2024, 5, 1, 9).toMSecsSinceEpoch(), false), utc(2024, 5, 1, 9));
    EXPECT_EQ(DateUtils::toDate(std::nullopt, true).toMSecsSinceEpoch(), 0);
}

TEST_F(DateUtilsTest, MergeTakesTheDayOfOneAndTheTimeOfTheOther) {
    useZones(QTimeZone(3600), QTimeZone(0));
    const QDateTime day = utc(2024, 5, 6, 23, 30);   // 7 May 00:30 at UTC+1
    const QDateTime time = utc(2020, 1, 1, 14, 45);  // 15:45 at UTC+1
    const QTimeZone zone(3600);
    // At +1 the day argument reads 00:30 on the 7th and the time argument 15:45, so the merge is
    // 15:45 on the 7th; an invalid time gives midnight and an invalid day gives the placeholder
    // date timeOnlyDate().
    EXPECT_EQ(DateUtils::mergeDateTime(day, time), QDateTime(QDate(2024, 5, 7), QTime(15, 45), zone));
    EXPECT_EQ(DateUtils::mergeDateTime(day, QDateTime()), QDateTime(QDate(2024, 5, 7), QTime(0, 0), zone));
    const QDateTime timeOnly = DateUtils::mergeDateTime(QDateTime(), time);
    EXPECT_EQ(timeOnly.toTimeZone(zone).time(), QTime(15, 45));
    EXPECT_EQ(timeOnly.toTimeZone(zone).date(), DateUtils::timeOnlyDate());
}

TEST_F(DateUtilsTest, GreaterIsNoneSafeAndPrefersTheFirstOnATie) {
    const QDateTime a = utc(2024, 1, 1);
    const QDateTime b = utc(2024, 1, 2);
    // An invalid argument loses to a valid one; a tie at the same instant returns the first
    // argument, which its differing zone reveals.
    EXPECT_EQ(DateUtils::greater(a, QDateTime()), a);
    EXPECT_EQ(DateUtils::greater(QDateTime(), b), b);
    EXPECT_EQ(DateUtils::greater(a, b), b);
    EXPECT_EQ(DateUtils::greater(b, a), b);
    const QDateTime sameInstantOtherZone = a.toTimeZone(QTimeZone(3600));
    EXPECT_EQ(DateUtils::greater(sameInstantOtherZone, a).timeZone(), QTimeZone(3600));
}

TEST_F(DateUtilsTest, TypedDatesAreReadByTheFirstFittingFormat) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDateTime now = utc(2024, 6, 1, 12);  // two-digit years: 1944-06-01 .. 2044-06-01
    // The first format that reads the text wins, so the order of this list changes results, as the
    // "05 07 24" case shows.
    const QList<LenientDateFormat> formats = DateUtils::createDateFormats(us, now);
    ASSERT_EQ(formats.size(), 20);
    EXPECT_EQ(formats[0].pattern(), QStringLiteral("M/d/yy"));
    EXPECT_EQ(formats[1].pattern(), QStringLiteral("MMM d, yyyy"));
    EXPECT_EQ(formats[2].pattern(), QStringLiteral("MMMM d, yyyy"));
    EXPECT_EQ(formats[10].pattern(), QStringLiteral("EEE, M/d/yy"));
    EXPECT_EQ(formats[19].pattern(), QStringLiteral("EEE, dd MM yy"));

    struct Case {
        const char* text;
        QDate expected;  // invalid: no date
    } cases[] = {
        {"  2024-5-7 \t", QDate(2024, 5, 7)},
        {"5/7/24", QDate(2024, 5, 7)},
        {"5/7/45", QDate(1945, 5, 7)},
        {"5/7/43", QDate(2043, 5, 7)},
        {"5/7/44", QDate(2044, 5, 7)},   // ambiguous year before the window start moves on a century
        {"7/1/44", QDate(1944, 7, 1)},   // ambiguous year inside the window stays
        {"May 7, 2024", QDate(2024, 5, 7)},
        {"september 3, 2024", QDate(2024, 9, 3)},
        {"Tue, May 7, 2024", QDate(2024, 5, 7)},
        {"Tuesday, 5/7/24", QDate(2024, 5, 7)},
        {"7 May 2024", QDate(2024, 5, 7)},
        {"Sep 03 2024", QDate(2024, 9, 3)},
        {"05 07 2024", QDate(2024, 5, 7)},
        {"05 07 24", QDate(24, 5, 7)},   // "MM dd yyyy" reads it before "MM dd yy" is tried
        {"2024-2-30", QDate(2024, 3, 1)},
        {"2024-13-1", QDate(2025, 1, 1)},
        {"2024-1-0", QDate(2023, 12, 31)},
        {"2/29/23", QDate(2023, 3, 1)},
        {"2024-5-7 is the day", QDate(2024, 5, 7)},
        {"2024 - 5", QDate()},
        {"hello", QDate()},
        {"", QDate()},
        {"Tue 5/7/24", QDate()},
        {"99999999999-1-1", QDate()},
    };
    // Surrounding whitespace and trailing text are ignored; days and months out of range roll over
    // (day 30 of February is 1 March, month 13 is January of the next year, day 0 the previous
    // month's last day); a two-digit year is placed by the full date against the window, so May 7
    // of '44 is 2044 but July 1 is 1944; a weekday needs its comma.
    const QTimeZone zone(-3 * 3600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> parsed = DateUtils::string2Date(QString::fromUtf8(c.text), formats, zone);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(parsed.has_value());
            continue;
        }
        ASSERT_TRUE(parsed.has_value());
        // Every parsed result is local midnight in the given zone, here -3.
        EXPECT_EQ(*parsed, QDateTime(c.expected, QTime(0, 0), zone));
    }
}

TEST_F(DateUtilsTest, TypedDatesUseTheDefaultZoneAndLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    useZones(QTimeZone(2 * 3600), QTimeZone(0));
    const std::optional<QDateTime> parsed = DateUtils::string2Date(QStringLiteral(" 2024-5-7 "));
    // Restored before any ASSERT, so a failed check cannot leave the US locale set for later
    // tests.
    QLocale::setDefault(previous);
    ASSERT_TRUE(parsed.has_value());
    // Without formats or a zone, the default locale's formats and the +2 default zone apply: local
    // midnight is 22:00 UTC the day before.
    EXPECT_EQ(*parsed, utc(2024, 5, 6, 22));
    EXPECT_FALSE(DateUtils::string2Date(QStringLiteral("no date")).has_value());
}

TEST_F(DateUtilsTest, LocaleDateStylesLeaveOutTheWeekday) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(LenientDateFormat::longDatePattern(us), QStringLiteral("MMMM d, yyyy"));
    EXPECT_EQ(LenientDateFormat::mediumDatePattern(us), QStringLiteral("MMM d, yyyy"));
    EXPECT_EQ(LenientDateFormat::longDatePattern(de), QStringLiteral("d. MMMM yyyy"));
    // This answer comes from the locale alone, unlike isTimeIn24HourFormat, which reads a setting.
    EXPECT_TRUE(DateUtils::localeUses24HourClock(de));
    EXPECT_FALSE(DateUtils::localeUses24HourClock(us));
}

TEST_F(DateUtilsTest, TimeComparatorLooksAtTheTimeOfDayOnly) {
    useZones(QTimeZone(3600), QTimeZone(0));
    // compare gives the difference in minutes between the two times of day read in the default
    // zone; dates and seconds do not count.
    TimeComparator comparator;
    // 23:59 on one day comes after 00:00 of the next (both read at UTC+1).
    EXPECT_GT(comparator.compare(utc(2024, 1, 1, 22, 59), utc(2024, 1, 1, 23, 0)), 0);
    // 23:59 minus 00:00 is 23 × 60 + 59 = 1439 minutes.
    EXPECT_EQ(comparator.compare(utc(2024, 1, 1, 22, 59), utc(2024, 1, 1, 23, 0)), 23 * 60 + 59);
    // 10:05:59 and 10:05:00 differ only in seconds, so the result is 0.
    EXPECT_EQ(comparator.compare(utc(2024, 1, 1, 10, 5, 59), utc(2030, 7, 1, 10, 5, 0)), 0);
    EXPECT_LT(comparator.compare(utc(2024, 1, 1, 10, 4), utc(2020, 1, 1, 10, 5)), 0);
}

} // namespace
} // namespace brelvo

#include "core/business/BConfiguration.h"
#include "support/StoreFixture.h"

namespace brelvo {
namespace {

TEST(DateUtilsStoreTest, TwentyFourHourClockAndApplicationZoneComeFromTheSettings) {
    test::StoreFixture store;
    // The flag is stored as the text "true" or "false" and read back on each call.
    BConfiguration::getInstance().set(QStringLiteral("time_format_24"), QStringLiteral("false"));
    EXPECT_FALSE(DateUtils::isTimeIn24HourFormat());
    BConfiguration::getInstance().set(QStringLiteral("time_format_24"), QStringLiteral("true"));
    EXPECT_TRUE(DateUtils::isTimeIn24HourFormat());

    BConfiguration::getInstance().setTimeZone(QTimeZone(3 * 3600));
    EXPECT_EQ(DateUtils::applicationZone(), QTimeZone(3 * 3600));
    QDateTime d = utc(2024, 1, 1, 12);
    // With the application zone at +3 the UTC form shifts by 0 - 3 = -3 hours, so 12:00 becomes
    // 09:00.
    DateUtils::adjustTime(&d);
    EXPECT_EQ(d, utc(2024, 1, 1, 9));
}

} // namespace
} // namespace brelvo
