/*
 * Tests Recurrence by feeding it iCalendar text, then checking three things: the fields it parses,
 * the text that commit writes back, and the occurrence spans that expansion produces. rule wraps
 * event lines in the calendar and event frame. read calls setRecurrenceString and then prepare
 * before any getter is used. local and utc build wall-clock or UTC instants. The fixture pins the
 * process zone to Europe/Berlin, so day numbers, floating times and local instants are
 * reproducible. Edits are checked by committing and then searching the regenerated text for exact
 * CRLF-terminated lines.
 */
#include "core/model/event/Recurrence.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/util/Clock.h"

#include "support/LogCapture.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Weekly Monday and Wednesday rule zoned to Europe/Berlin. It starts Monday 7 January 2008 at
// 09:00 local time, which is 08:00 UTC in winter time, and several tests use it as their base
// rule.
const char* const BERLIN_WEEKLY =
    "BEGIN:VCALENDAR\r\n"
    "BEGIN:VEVENT\r\n"
    "DTSTART;TZID=Europe/Berlin:20080107T090000\r\n"
    "DTEND;TZID=Europe/Berlin:20080107T100000\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n"
    "END:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// Each line in eventLines must already end in CRLF, so a test writes only the properties it varies
// and the frame is added around them.
QString rule(const QString& eventLines) {
    return QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n") + eventLines + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// prepare runs after setRecurrenceString, and the tests read getters only after both calls.
Recurrence read(const QString& text) {
    Recurrence r;
    r.setRecurrenceString(text);
    r.prepare();
    return r;
}

// Wall-clock time in the process zone, which the fixture sets to Europe/Berlin. The millisecond
// argument lets tests express the last instant of a day.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

// An instant in UTC, for expectations that must not depend on the process zone.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Every test runs in a fixed process zone: day numbers and floating times depend on it.
class RecurrenceTest : public ::testing::Test {
protected:
    // Held for the whole test, so every helper and every Recurrence call see the same zone.
    test::ScopedTimeZone zone_{"Europe/Berlin"};
};

// Lines folded with CRLF or LF plus a space or tab, and an extra LAST-UPDATED property, must all
// give the same parsed values as the plain text.
TEST_F(RecurrenceTest, BerlinWeeklyRuleReadsTheSameInEveryTextForm) {
    const QString plain = QString::fromLatin1(BERLIN_WEEKLY);
    QString crlfFolded = plain;
    // A CRLF followed by a space continues the RRULE line in the middle of a word.
    crlfFolded.replace(QStringLiteral("RRULE:FREQ=WEEKLY;"), QStringLiteral("RRULE:FREQ=WEE\r\n KLY;"));
    QString lfFolded = plain;
    lfFolded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // LF line ends throughout, plus a tab-led continuation inside the DTEND zone name; only DTEND
    // has a time beginning with T1.
    lfFolded.replace(QStringLiteral("TZID=Europe/Berlin:20080107T1"), QStringLiteral("TZID=Europe/\n\tBerlin:20080107T1"));
    QString lastUpdated = plain;
    lastUpdated.replace(QStringLiteral("END:VEVENT"), QStringLiteral("LAST-UPDATED:20080101T000000Z\r\nEND:VEVENT"));

    const struct {
        const char* name;
        QString text;
    } cases[] = {{"plain", plain}, {"CR LF folded", crlfFolded}, {"LF folded", lfFolded}, {"LAST-UPDATED", lastUpdated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recurrence r = read(c.text);
        EXPECT_FALSE(r.isUnreadable());
        EXPECT_FALSE(r.isAllDay());
        EXPECT_FALSE(r.isUtc());
        EXPECT_EQ(r.getTzid(), "Europe/Berlin");
        EXPECT_EQ(r.getFrequency(), Frequency::WEEKLY);
        EXPECT_EQ(r.getFrequencyForQueries(), Frequency::WEEKLY);
        // Day-of-year values are encoded as month times 100 plus day, so 7 January gives 107.
        EXPECT_EQ(r.getStartDayOfYear(), 107);
        EXPECT_EQ(r.getEndDayOfYear(), 107);
        // 09:00 in Berlin in January is UTC+1, so the stored start instant is 08:00 UTC.
        EXPECT_EQ(r.getDtStart(), utc(2008, 1, 7, 8));
        EXPECT_EQ(r.getDtEnd(), utc(2008, 1, 7, 9));
        EXPECT_EQ(r.getBackDayList(), QStringList({"MO", "WE"}));
        // -1 means the rule has no COUNT.
        EXPECT_EQ(r.getCount(), -1);
        EXPECT_EQ(r.getInterval(), 1);
    }
    // After commit, the LAST-UPDATED value reappears under the property name LAST-MODIFIED.
    Recurrence updated = read(lastUpdated);
    updated.commit();
    EXPECT_TRUE(updated.getRecurrenceString().contains("LAST-MODIFIED:20080101T000000Z\r\n"));
}

TEST_F(RecurrenceTest, CommitWritesUnfoldedCrLfLinesWithValueBeforeZone) {
    // The 120-character summary is longer than the iCalendar fold width, so the expected text
    // checks that commit writes it as a single line.
    const QString longSummary = QStringLiteral("SUMMARY:") + QString(120, u'x') + QStringLiteral("\r\n");
    Recurrence r = read(rule(QStringLiteral("DTSTART;TZID=Europe/Berlin:20080107T090000\r\n"
                                            "DTEND;TZID=Europe/Berlin:20080107T100000\r\n"
                                            "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n")
                             + longSummary));
    // After resetDateParams and commit, both date lines carry VALUE=DATE-TIME ahead of TZID.
    r.resetDateParams();
    r.commit();
    const QString text = r.getRecurrenceString();
    EXPECT_EQ(text, QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n"
                                   "DTSTART;VALUE=DATE-TIME;TZID=Europe/Berlin:20080107T090000\r\n"
                                   "DTEND;VALUE=DATE-TIME;TZID=Europe/Berlin:20080107T100000\r\n"
                                   "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n")
                        + longSummary + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n"));
    // No CRLF followed by a space means no line was folded.
    EXPECT_FALSE(text.contains(QStringLiteral("\r\n ")));
    // Every LF belongs to a CRLF pair, so no bare LF line ends are written.
    EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
}

// setDtStart takes an instant and commit writes it in the rule's zone: 08:00 UTC on 14 January is
// 09:00 in Berlin, and the start day becomes 114.
TEST_F(RecurrenceTest, SetDtStartWritesTheZonedForm) {
    Recurrence r = read(QString::fromLatin1(BERLIN_WEEKLY));
    r.setDtStart(utc(2008, 1, 14, 8));
    r.commit();
    EXPECT_TRUE(r.getRecurrenceString().contains("\r\nDTSTART;VALUE=DATE-TIME;TZID=Europe/Berlin:20080114T090000\r\n"));
    EXPECT_EQ(r.getStartDayOfYear(), 114);
}

TEST_F(RecurrenceTest, UnknownPropertiesSurviveReadEditAndCommit) {
    // Calendar-level, event-level and nested VALARM lines must come back verbatim after an edit,
    // including a quoted parameter value that contains a colon.
    Recurrence r = read(QStringLiteral("BEGIN:VCALENDAR\r\nPRODID:-//test//EN\r\nX-WR-CALNAME:Mine\r\n"
                                       "BEGIN:VEVENT\r\n"
                                       "UID:abc@example.com\r\n"
                                       "DTSTART;TZID=Europe/Berlin:20080107T090000\r\n"
                                       "RRULE:FREQ=WEEKLY;BYDAY=MO\r\n"
                                       "X-BRELVO-FLAG;X-PARAM=\"a:b\":value; with, punctuation\r\n"
                                       "FOO-BAR:not a standard property\r\n"
                                       "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                                       "END:VEVENT\r\nEND:VCALENDAR\r\n"));
    r.setInterval(2);
    r.addExDate(utc(2008, 1, 14, 8));
    r.commit();
    const QString text = r.getRecurrenceString();
    // INTERVAL is written between FREQ and BYDAY, and the added exception date takes the rule's
    // zone.
    for (const char* line : {"PRODID:-//test//EN", "X-WR-CALNAME:Mine", "UID:abc@example.com",
                             "X-BRELVO-FLAG;X-PARAM=\"a:b\":value; with, punctuation", "FOO-BAR:not a standard property",
                             "BEGIN:VALARM", "TRIGGER:-PT15M", "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO",
                             "EXDATE;VALUE=DATE-TIME;TZID=Europe/Berlin:20080114T090000"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(text.contains(QString::fromLatin1(line) + QStringLiteral("\r\n")));
    }
    // Reading the committed text again checks that the output parses back with the edited
    // interval.
    Recurrence again = read(text);
    EXPECT_FALSE(again.isUnreadable());
    EXPECT_EQ(again.getInterval(), 2);
}

TEST_F(RecurrenceTest, AllDayRuleAcrossTheYearEnd) {
    // DTEND 1 January 2009 is exclusive. getDtEnd therefore gives local midnight on 31 December,
    // while getEndDayOfYear reports 101 from the written end date.
    Recurrence r = read(rule(QStringLiteral("DTSTART;VALUE=DATE:20081231\r\nDTEND;VALUE=DATE:20090101\r\nRRULE:FREQ=YEARLY\r\n")));
    EXPECT_TRUE(r.isAllDay());
    EXPECT_EQ(r.getStartDayOfYear(), 1231);
    EXPECT_EQ(r.getEndDayOfYear(), 101);
    EXPECT_EQ(r.getDtEnd(), local(2008, 12, 31));
    EXPECT_EQ(r.getFrequencyForQueries(), Frequency::YEARLY);

    // Written back, the end is exclusive again and both dates keep VALUE=DATE.
    r.resetDateParams();
    r.commit();
    EXPECT_TRUE(r.getRecurrenceString().contains("DTSTART;VALUE=DATE:20081231\r\n"));
    EXPECT_TRUE(r.getRecurrenceString().contains("DTEND;VALUE=DATE:20090101\r\n"));
    // The inclusive end of 2 January is written as the exclusive date 3 January.
    r.setDtEnd(local(2009, 1, 2));
    r.commit();
    EXPECT_TRUE(r.getRecurrenceString().contains("DTEND;VALUE=DATE:20090103\r\n"));
}

TEST_F(RecurrenceTest, WeekStartIsKeptOnlyWhereOccurrencesDependOnIt) {
    // In this table, WKST survives commit only for a weekly rule with an interval above 1 and for
    // a yearly rule with BYWEEKNO.
    const struct {
        const char* rrule;
        bool kept;
    } cases[] = {
        {"FREQ=WEEKLY;WKST=SU", false},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;WKST=SU", true},
        {"FREQ=WEEKLY;BYDAY=TU;WKST=SU", false},
        {"FREQ=YEARLY;BYWEEKNO=20;WKST=MO", true},
        {"FREQ=MONTHLY;WKST=SU", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rrule);
        Recurrence r = read(rule(QStringLiteral("DTSTART:20080107T090000Z\r\nRRULE:") + QString::fromLatin1(c.rrule) + QStringLiteral("\r\n")));
        r.commit();
        EXPECT_EQ(r.getRecurrenceString().contains("WKST="), c.kept);
    }
}

TEST_F(RecurrenceTest, SubDailyRuleKeepsItsFrequencyInTheText) {
    // Sub-daily rules are queried as DAILY, but getFrequency and the committed text keep HOURLY.
    Recurrence r = read(rule(QStringLiteral("DTSTART:20080107T090000Z\r\nRRULE:FREQ=HOURLY;INTERVAL=3\r\n")));
    EXPECT_EQ(r.getFrequencyForQueries(), Frequency::DAILY);
    EXPECT_EQ(r.getFrequency(), Frequency::HOURLY);
    r.commit();
    EXPECT_TRUE(r.getRecurrenceString().contains("RRULE:FREQ=HOURLY;INTERVAL=3\r\n"));
    // Every three hours from 09:00 UTC gives 09:00, 12:00 and 15:00, so an occurrence starting
    // exactly at the window end is included.
    const auto spans = r.getOccurrences(utc(2008, 1, 7, 9), utc(2008, 1, 7, 15));
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[1].startDate, utc(2008, 1, 7, 12));
}

TEST_F(RecurrenceTest, UnreadableTextIsKeptFlaggedAndLogged) {
    // Four unreadable inputs: text that is no calendar, an event without RRULE, an unknown FREQ
    // value, and text with no END lines.
    const QString cases[] = {
        QStringLiteral("this is no calendar"),
        rule(QStringLiteral("DTSTART:20080107T090000Z\r\n")), // no RRULE
        rule(QStringLiteral("DTSTART:20080107T090000Z\r\nRRULE:FREQ=FORTNIGHTLY\r\n")),
        QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nRRULE:FREQ=DAILY\r\n"), // no END
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        // The log is captured per iteration, so each case must log its own message.
        test::LogCapture log;
        Recurrence r = read(text);
        EXPECT_TRUE(r.isUnreadable());
        EXPECT_TRUE(log.containsFragment(QStringLiteral("cannot be read")));
        // Edits to an unreadable rule are not written: commit leaves the original text unchanged.
        r.setInterval(4);
        r.commit();
        EXPECT_EQ(r.getRecurrenceString(), text);
        // Expansion of an unreadable rule yields at most one span.
        EXPECT_TRUE(r.getOccurrences(utc(2008, 1, 1), utc(2008, 2, 1)).size() <= 1);
    }
}

TEST_F(RecurrenceTest, EmptyTextGivesTheDefaultDailyRule) {
    Recurrence r;
    // clear gives a readable daily rule with interval 1 and no count. Committed, it writes only
    // the frame and an RRULE, with no DTSTART.
    r.clear();
    EXPECT_FALSE(r.isUnreadable());
    EXPECT_EQ(r.getFrequency(), Frequency::DAILY);
    EXPECT_EQ(r.getInterval(), 1);
    EXPECT_EQ(r.getCount(), -1);
    r.commit();
    EXPECT_EQ(r.getRecurrenceString(), QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nRRULE:FREQ=DAILY;INTERVAL=1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
}

TEST_F(RecurrenceTest, CountAndIntervalDefaults) {
    // A missing, zero or negative INTERVAL reads as 1, and a missing COUNT reads as -1.
    const struct {
        const char* rrule;
        int count;
        int interval;
    } cases[] = {
        {"FREQ=DAILY", -1, 1},
        {"FREQ=DAILY;COUNT=5;INTERVAL=2", 5, 2},
        {"FREQ=DAILY;INTERVAL=0", -1, 1},
        {"FREQ=DAILY;INTERVAL=-3", -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rrule);
        Recurrence r = read(rule(QStringLiteral("DTSTART:20080107T090000Z\r\nRRULE:") + QString::fromLatin1(c.rrule) + QStringLiteral("\r\n")));
        EXPECT_FALSE(r.isUnreadable());
        EXPECT_EQ(r.getCount(), c.count);
        EXPECT_EQ(r.getInterval(), c.interval);
    }
}

TEST_F(RecurrenceTest, ByDayListMovesALeadingOrdinalIntoSetPos) {
    // In a monthly BYDAY, a leading ordinal such as the 2 in 2MO or the -1 in -1FR moves into the
    // set-position list and the day code is kept alone. Plain codes give no set positions.
    const struct {
        const char* byday;
        QStringList days;
        QList<int> setPos;
    } cases[] = {
        {"2MO", {"MO"}, {2}},
        {"-1FR", {"FR"}, {-1}},
        {"MO,WE", {"MO", "WE"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byday);
        Recurrence r = read(rule(QStringLiteral("DTSTART:20080107T090000Z\r\nRRULE:FREQ=MONTHLY;BYDAY=") + QString::fromLatin1(c.byday) + QStringLiteral("\r\n")));
        EXPECT_EQ(r.getByDayList(), c.days);
        EXPECT_EQ(r.getBySetPosList(), c.setPos);
    }
}

// Weekday numbers run from 1 for Sunday to 7 for Saturday, so 2 is Monday and 6 is Friday. 0 and 8
// fall outside that range and throw invalid_argument with this message.
TEST_F(RecurrenceTest, WeekdayNumbers) {
    Recurrence r = read(QString::fromLatin1(BERLIN_WEEKLY));
    EXPECT_TRUE(r.isByWeekDay(2));  // Monday
    EXPECT_FALSE(r.isByWeekDay(1)); // Sunday
    r.setByWeekDay(6, true);
    r.setByWeekDay(2, false);
    EXPECT_EQ(r.getBackDayList(), QStringList({"WE", "FR"}));
    for (int bad : {0, 8}) {
        SCOPED_TRACE(bad);
        try {
            r.setByWeekDay(bad, true);
            FAIL() << "no failure";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Value has to represent a valid weekday.");
        }
    }
}

TEST_F(RecurrenceTest, ExceptionDateOperations) {
    Recurrence r = read(QString::fromLatin1(BERLIN_WEEKLY));
    const QDateTime second = utc(2008, 1, 9, 8);
    const QDateTime third = utc(2008, 1, 14, 8);
    // Adding the same exception date twice keeps a single entry.
    r.addExDate(second);
    r.addExDate(second);
    EXPECT_EQ(r.getExDates(), QList<QDateTime>({second}));

    // The list form with true is committed as a separate EXDATE line, giving two EXDATE
    // properties.
    r.addExDate(QList<QDateTime>{third}, true);
    r.commit();
    EXPECT_EQ(r.getRecurrenceString().count(QStringLiteral("\r\nEXDATE")), 2);

    // mergeExDates folds both dates into one comma-separated EXDATE line in the rule's zone, and
    // getExDates still lists both instants.
    r.mergeExDates();
    r.commit();
    EXPECT_EQ(r.getRecurrenceString().count(QStringLiteral("\r\nEXDATE")), 1);
    EXPECT_TRUE(r.getRecurrenceString().contains("EXDATE;VALUE=DATE-TIME;TZID=Europe/Berlin:20080109T090000,20080114T090000\r\n"));
    EXPECT_EQ(r.getExDates(), QList<QDateTime>({second, third}));

    // unmergeExDates keeps both dates. Removing both then leaves no EXDATE line at all.
    r.unmergeExDates();
    EXPECT_EQ(r.getExDates().size(), 2);
    r.removeExDate(second);
    r.removeExDate(third);
    r.commit();
    EXPECT_FALSE(r.getRecurrenceString().contains("EXDATE"));
}

TEST_F(RecurrenceTest, AllDayExceptionDatesAreDates) {
    // In an all-day rule, an exception date is written as a plain date. Expansion skips 9 January,
    // leaving 7, 8 and 10 January in the window.
    Recurrence r = read(rule(QStringLiteral("DTSTART;VALUE=DATE:20080107\r\nDTEND;VALUE=DATE:20080108\r\nRRULE:FREQ=DAILY\r\n")));
    r.addExDate(local(2008, 1, 9));
    r.commit();
    EXPECT_TRUE(r.getRecurrenceString().contains("EXDATE;VALUE=DATE:20080109\r\n"));
    const auto spans = r.getOccurrences(local(2008, 1, 7), local(2008, 1, 10, 12));
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[1].startDate, local(2008, 1, 8));
    EXPECT_EQ(spans[2].startDate, local(2008, 1, 10));
}

TEST_F(RecurrenceTest, ExDateStringUsesTheLocalFields) {
    // The string is built from the value's own fields with a Z appended, without conversion:
    // 09:07:03 Berlin time stays 090703.
    EXPECT_EQ(Recurrence::toExDateString(local(2008, 3, 5, 9, 7, 3)), "20080305T090703Z");
}

TEST_F(RecurrenceTest, ChangeTest) {
    // With these inputs, compareTo gives 0 for equal rules and -2 or 2 when the intervals differ
    // (1 against 3). It gives -1 when only an exception date differs, and the sign follows the
    // argument order.
    const QString one = rule(QStringLiteral("DTSTART:20080107T090000Z\r\nRRULE:FREQ=DAILY;INTERVAL=1\r\n"));
    const QString three = rule(QStringLiteral("DTSTART:20080107T090000Z\r\nRRULE:FREQ=DAILY;INTERVAL=3\r\n"));
    Recurrence a = read(one), b = read(one), c = read(three);
    EXPECT_EQ(a.compareTo(b), 0);
    EXPECT_EQ(a.compareTo(c), -2);
    EXPECT_EQ(c.compareTo(a), 2);
    Recurrence d = read(one);
    d.addExDate(utc(2008, 1, 8, 9));
    d.commit();
    EXPECT_EQ(a.compareTo(d), -1);
}

TEST_F(RecurrenceTest, ZoneChangeKeepsTheInstants) {
    Recurrence r = read(QString::fromLatin1(BERLIN_WEEKLY));
    // Changing the zone keeps the start instant and rewrites its wall time: 08:00 UTC is 03:00 in
    // New York in January.
    r.setTzid(QStringLiteral("America/New_York"));
    r.commit();
    EXPECT_TRUE(r.getRecurrenceString().contains("DTSTART;VALUE=DATE-TIME;TZID=America/New_York:20080107T030000\r\n"));
    EXPECT_EQ(r.getDtStart(), utc(2008, 1, 7, 8));
    // Switching to all-day writes the start as a plain date of the same day.
    r.setAllDay(true);
    r.commit();
    EXPECT_TRUE(r.getRecurrenceString().contains("DTSTART;VALUE=DATE:20080107\r\n"));
}

// --- expansion ---

TEST_F(RecurrenceTest, WeeklyRuleGivesThreeSpansInOrder) {
    // Floating times, with neither a zone nor a Z, are read in the process zone, so the spans are
    // compared against local values.
    Recurrence r = read(rule(QStringLiteral("DTSTART:20080107T090000\r\nDTEND:20080107T100000\r\nRRULE:FREQ=WEEKLY\r\n")));
    const auto spans = r.getOccurrences(local(2008, 1, 7), local(2008, 1, 21, 12));
    ASSERT_EQ(spans.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spans[i].startDate, local(2008, 1, 7 + 7 * i, 9));
        EXPECT_EQ(spans[i].endDate, local(2008, 1, 7 + 7 * i, 10));
        // An unchanged occurrence has its original start equal to its start.
        EXPECT_EQ(spans[i].originalStartDate, spans[i].startDate);
        EXPECT_FALSE(spans[i].allDay);
    }

    // An added exception date affects the next expansion without a commit.
    r.addExDate(local(2008, 1, 14, 9));
    const auto fewer = r.getOccurrences(local(2008, 1, 7), local(2008, 1, 21, 12));
    ASSERT_EQ(fewer.size(), 2);
    EXPECT_EQ(fewer[1].startDate, local(2008, 1, 21, 9));
}

TEST_F(RecurrenceTest, BerlinRuleFollowsDaylightSaving) {
    Recurrence r = read(QString::fromLatin1(BERLIN_WEEKLY));
    const auto spans = r.getOccurrences(utc(2008, 3, 24), utc(2008, 4, 1));
    ASSERT_EQ(spans.size(), 3); // Mon 24 Mar, Wed 26 Mar (winter time), Mon 31 Mar (summer time)
    EXPECT_EQ(spans[0].startDate, utc(2008, 3, 24, 8));
    // After the switch to summer time on 30 March, the 09:00 local start is 07:00 UTC, so the
    // spans keep the wall time, not the winter offset.
    EXPECT_EQ(spans[2].startDate, utc(2008, 3, 31, 7));
    EXPECT_EQ(spans[2].endDate, utc(2008, 3, 31, 8));
}

TEST_F(RecurrenceTest, AllDayDailySpansEndAtTheLastMillisecondOfTheirDay) {
    // Each all-day span runs from local midnight to 23:59:59.999 of the same day, not to the next
    // midnight.
    Recurrence r = read(rule(QStringLiteral("DTSTART;VALUE=DATE:20080107\r\nDTEND;VALUE=DATE:20080108\r\nRRULE:FREQ=DAILY\r\n")));
    const auto spans = r.getOccurrences(local(2008, 1, 7), local(2008, 1, 9, 12));
    ASSERT_EQ(spans.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(spans[i].allDay);
        EXPECT_EQ(spans[i].startDate, local(2008, 1, 7 + i));
        EXPECT_EQ(spans[i].endDate, local(2008, 1, 7 + i, 23, 59, 59, 999));
    }
}

TEST_F(RecurrenceTest, ZeroLengthOccurrenceIsAllDay) {
    // An occurrence whose end equals its start is reported as all-day.
    Recurrence r = read(rule(QStringLiteral("DTSTART:20080107T090000Z\r\nDTEND:20080107T090000Z\r\nRRULE:FREQ=DAILY;COUNT=2\r\n")));
    const auto spans = r.getOccurrences(utc(2008, 1, 1), utc(2008, 2, 1));
    ASSERT_EQ(spans.size(), 2);
    EXPECT_TRUE(spans[0].allDay);
    EXPECT_TRUE(spans[1].allDay);
}

TEST_F(RecurrenceTest, RuleWithoutTextHasNoOccurrences) {
    // A Recurrence that was never given text expands to nothing.
    Recurrence r;
    EXPECT_TRUE(r.getOccurrences(utc(2008, 1, 1), utc(2009, 1, 1)).isEmpty());
}

TEST_F(RecurrenceTest, NextOccurrenceIsSearchedUpToElevenYearsAhead) {
    // The clock is fixed at Thursday 10 January 2008, 12:00 UTC. The result lists the next
    // occurrence first, then the past one.
    Clock::setFixedForTesting(utc(2008, 1, 10, 12).toMSecsSinceEpoch());
    Recurrence weekly = read(rule(QStringLiteral("DTSTART:20080107T090000Z\r\nDTEND:20080107T100000Z\r\nRRULE:FREQ=WEEKLY\r\n")));
    const auto around = weekly.getNextAndPastOccurrences();
    ASSERT_EQ(around.size(), 2);
    EXPECT_EQ(around[0].startDate, utc(2008, 1, 14, 9)); // next
    EXPECT_EQ(around[1].startDate, utc(2008, 1, 7, 9));  // past

    // A first occurrence 22 years after the fixed time lies beyond the search horizon, so nothing
    // is returned.
    Recurrence farAway = read(rule(QStringLiteral("DTSTART:20300107T090000Z\r\nRRULE:FREQ=YEARLY\r\n")));
    EXPECT_TRUE(farAway.getNextAndPastOccurrences().isEmpty());

    // A first occurrence nine years ahead is inside the horizon; with no earlier occurrence, only
    // the next one is returned.
    Recurrence nineYears = read(rule(QStringLiteral("DTSTART:20170107T090000Z\r\nRRULE:FREQ=YEARLY\r\n")));
    const auto next = nineYears.getNextAndPastOccurrences();
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0].startDate, utc(2017, 1, 7, 9));
    Clock::resetForTesting();
}

TEST_F(RecurrenceTest, InRangeTouchesAndSpans) {
    // The single occurrence covers 09:00 to 11:00 UTC. A window whose end touches the occurrence's
    // start counts, and one whose start touches the occurrence's end does not.
    Recurrence r = read(rule(QStringLiteral("DTSTART:20080107T090000Z\r\nDTEND:20080107T110000Z\r\nRRULE:FREQ=DAILY;COUNT=1\r\n")));
    const struct {
        const char* name;
        QDateTime from, to;
        bool expected;
    } cases[] = {
        {"window inside the occurrence", utc(2008, 1, 7, 9, 30), utc(2008, 1, 7, 10), true},
        {"occurrence ends exactly at from", utc(2008, 1, 7, 11), utc(2008, 1, 7, 12), false},
        {"occurrence starts exactly at to", utc(2008, 1, 7, 8), utc(2008, 1, 7, 9), true},
        {"window before", utc(2008, 1, 6), utc(2008, 1, 7, 8), false},
        {"window after", utc(2008, 1, 7, 12), utc(2008, 1, 9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.isInRange(QTimeZone(), c.from, c.to), c.expected);
    }
}

} // namespace

namespace {

TEST_F(RecurrenceTest, TimeSpacesAreBoundToTheEventAndKeepTheExpandedValues) {
    // Event and Recurrence are linked both ways: the event holds the shared recurrence, and
    // setEvent lets the recurrence report the event's primary key.
    Event event;
    event.setPrimaryKey(42);
    event.setTzId(QStringLiteral("Europe/Berlin"));
    auto recurrence = std::make_shared<Recurrence>(read(rule(QStringLiteral("DTSTART;VALUE=DATE:20080107\r\nDTEND;VALUE=DATE:20080108\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"))));
    event.setRecurrence(recurrence);
    recurrence->setEvent(&event);
    EXPECT_EQ(recurrence->getPrimaryKey(), 42);

    // Expansion returns TimeSpace objects bound to the given event, carrying the all-day bounds
    // and the original start.
    const auto spans = recurrence->getTimeSpaces(local(2008, 1, 1), local(2008, 2, 1), &event);
    ASSERT_EQ(spans.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spans[i]->getEvent(), &event);
        EXPECT_TRUE(spans[i]->isAllDay());
        EXPECT_EQ(spans[i]->getStartDate(), local(2008, 1, 7 + i));
        EXPECT_EQ(spans[i]->getEndDate(), local(2008, 1, 7 + i, 23, 59, 59, 999));
        EXPECT_EQ(spans[i]->getOriginalStartDate(), local(2008, 1, 7 + i));
    }
    EXPECT_TRUE(recurrence->isInRange(QTimeZone(), local(2008, 1, 8, 12), local(2008, 1, 8, 13)));
    EXPECT_FALSE(recurrence->isInRange(QTimeZone(), local(2008, 1, 10, 12), local(2008, 1, 11)));

    Clock::setFixedForTesting(local(2008, 1, 8, 12).toMSecsSinceEpoch());
    // The static form takes the recurrence from the event and uses the clock as the current time.
    const auto around = Recurrence::getTimeSpaces(&event);
    Clock::resetForTesting();
    // The occurrence under way at noon on 8 January counts as the next one; then the past ones.
    ASSERT_EQ(around.size(), 3);
    EXPECT_EQ(around[0]->getStartDate(), local(2008, 1, 8));
    EXPECT_EQ(around[1]->getStartDate(), local(2008, 1, 7));
    EXPECT_EQ(around[2]->getStartDate(), local(2008, 1, 8));
}

} // namespace

namespace {

TEST_F(RecurrenceTest, DayOptionsBecomeRuleParts) {
    // addByDay turns a weekday option and a position into BYDAY plus BYSETPOS, while EVERYDAY with
    // a position becomes BYMONTHDAY.
    const struct {
        DaysOfWeekOption option;
        int position;
        const char* rrule;
    } cases[] = {
        {DaysOfWeekOption::WEEKDAYS, -1, "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n"},
        {DaysOfWeekOption::TUESDAY, 2, "RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2\r\n"},
        {DaysOfWeekOption::EVERYDAY, 3, "RRULE:FREQ=MONTHLY;BYMONTHDAY=3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rrule);
        Recurrence r = read(rule(QStringLiteral("DTSTART:20080107T090000Z\r\nRRULE:FREQ=MONTHLY\r\n")));
        r.addByDay(c.position, c.option);
        r.commit();
        EXPECT_TRUE(r.getRecurrenceString().contains(QString::fromLatin1(c.rrule)));
    }
    // The last weekday of January 2008 is Thursday the 31st.
    Recurrence last = read(rule(QStringLiteral("DTSTART:20080101T090000Z\r\nRRULE:FREQ=MONTHLY\r\n")));
    // The option takes effect without a commit: expansion already picks the last weekday of the
    // month.
    last.addByDay(-1, DaysOfWeekOption::WEEKDAYS);
    const auto spans = last.getOccurrences(utc(2008, 1, 2), utc(2008, 2, 1));
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(spans[0].startDate, utc(2008, 1, 31, 9));
}

} // namespace
