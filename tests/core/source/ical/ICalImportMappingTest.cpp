/*
 * Checks how ICalTransformation::importEvents turns VEVENT text into Event objects. It covers
 * plain fields and the source link, time spans of single and recurring events, zone ids,
 * exceptions tied to masters, attendees, reminders, pre and post actions, tags, item ids and text
 * that is not a calendar. Most tests wrap their VEVENTs in a VCALENDAR through the fixture's
 * import helper and compare the results with QDateTime values built in Europe/Berlin. One test
 * instead calls an ICalImportFactory subclass directly, so a stored series key is set before
 * cancellation is judged. Table tests run each row under SCOPED_TRACE so a failure names its row.
 */
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/exception/ICalParseException.h"
#include "core/model/person/AbstractPerson.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/source/ical/transform/ICalImportFactory.h"
#include "support/CipherSettings.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaultZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Import of single VEVENTs in a fixed zone.
class ICalImportMappingTest : public ::testing::Test {
protected:

    // Zone text goes in front of the events, inside the same VCALENDAR, so TZID parameters in the
    // events can refer to those VTIMEZONE blocks.
    QList<std::shared_ptr<Event>> import(const QString& vevents, const QString& zones = {}) {
        const QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n") + zones + vevents
                             + QStringLiteral("END:VCALENDAR\r\n");
        return ICalTransformation::importEvents(text, source);
    }

    // Builds an expected value as Berlin wall time. QDateTime equality compares instants, so it
    // also matches a result held in UTC or in another zone.
    static QDateTime berlin(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone("Europe/Berlin"));
    }

    // Held for the whole test. The expectations here read floating times as Berlin: a bare
    // DTSTART:20090101T100000 is expected at 10:00 Berlin.
    test::ScopedDefaultZone zone{"Europe/Berlin"};
    test::CipherSettings cipher;
    // The first test checks that each imported EventSource link points at this very object,
    // compared by pointer.
    std::shared_ptr<SyncSource> source = std::make_shared<SyncSource>(QStringLiteral("feed"), QStringLiteral("http://127.0.0.1/f.ics"));
};

TEST_F(ICalImportMappingTest, SimpleTimedEventKeepsItsFieldsAndLink) {
    const auto events = import(QStringLiteral(
        "BEGIN:VEVENT\r\nUID:abc-1\r\nSUMMARY:Team meeting\r\nDESCRIPTION:Line one\\nLine two\r\n"
        "LOCATION:Room <4>\r\nDTSTART;TZID=Europe/Berlin:20090310T100000\r\nDTEND;TZID=Europe/Berlin:20090310T113000\r\n"
        "CLASS:PRIVATE\r\nTRANSP:TRANSPARENT\r\nSEQUENCE:3\r\nEND:VEVENT\r\n"));
    ASSERT_EQ(events.size(), 1);
    const Event& e = *events[0];
    EXPECT_EQ(e.getName(), QStringLiteral("Team meeting"));
    // The escaped \n in DESCRIPTION comes back as a real line break.
    EXPECT_EQ(e.getDescription(), QStringLiteral("Line one\nLine two"));
    ASSERT_TRUE(e.getLocation());
    // Angle brackets in LOCATION come back as HTML entities, so the stored location is escaped
    // text.
    EXPECT_EQ(e.getLocation()->getLocation(), QStringLiteral("Room &lt;4&gt;"));
    EXPECT_EQ(e.getUuid(), QStringLiteral("abc-1"));
    EXPECT_EQ(e.getSequence(), 3);
    EXPECT_EQ(e.getTzId(), QStringLiteral("Europe/Berlin"));
    EXPECT_FALSE(e.isUtc());
    ASSERT_TRUE(e.getTimeSpace());
    EXPECT_FALSE(e.getTimeSpace()->isAllDay());
    EXPECT_EQ(e.getTimeSpace()->getStartDate(), berlin(2009, 3, 10, 10));
    EXPECT_EQ(e.getTimeSpace()->getEndDate(), berlin(2009, 3, 10, 11, 30));
    ASSERT_EQ(e.getEventSources().size(), 1);
    const EventSource& link = e.getEventSources().first();
    EXPECT_EQ(link.getSourceString(), QStringLiteral("abc-1"));
    EXPECT_EQ(link.getVisibility(), Visibility::PRIVATE);
    EXPECT_EQ(link.getTransparency(), Transparency::TRANSPARENT);
    EXPECT_EQ(link.getSyncSource(), source);
    // No X-BRELVO-ORIGIN-ID is given, so the origin id is derived from the item id. The last test
    // shows that the same item id always derives the same value.
    EXPECT_FALSE(e.getOriginSourceId().isEmpty());
}

// One row of the span table: the time lines to insert, the expected span, and the expected isUtc
// flag.
struct SpanCase {
    const char* name;
    const char* lines;
    bool allDay;
    QDateTime start;
    QDateTime end;
    bool utc;
};

// Free twin of the fixture's berlin helper, so the aggregate initialisers of the case tables can
// use it.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone("Europe/Berlin"));
}

TEST_F(ICalImportMappingTest, TimeSpansOfSingleEvents) {
    // All-day ends are inclusive: an exclusive DTEND of 20090323 gives 22 March 23:59:59.999, and
    // a DTEND equal to DTSTART still covers one day. A timed start with neither end nor duration
    // gets a zero-length span. 17:00 UTC on 18 March 2009 is 18:00 Berlin (+1), and 09:00 New York
    // that day is daylight time (-4), so 13:00 UTC, or 14:00 Berlin.
    const SpanCase cases[] = {
        {"all-day DTEND the next day ends on the first day", "DTSTART;VALUE=DATE:20090101\r\nDTEND;VALUE=DATE:20090102\r\n",
         true, at(2009, 1, 1), at(2009, 1, 1, 23, 59, 59, 999), false},
        {"all-day DTEND equal to DTSTART ends on that day", "DTSTART;VALUE=DATE:20090101\r\nDTEND;VALUE=DATE:20090101\r\n",
         true, at(2009, 1, 1), at(2009, 1, 1, 23, 59, 59, 999), false},
        {"three all-day days", "DTSTART;VALUE=DATE:20090320\r\nDTEND;VALUE=DATE:20090323\r\n", true, at(2009, 3, 20),
         at(2009, 3, 22, 23, 59, 59, 999), false},
        {"a date without DTEND is that one day", "DTSTART;VALUE=DATE:20090101\r\n", true, at(2009, 1, 1),
         at(2009, 1, 1, 23, 59, 59, 999), false},
        {"a date with DURATION covers its days", "DTSTART;VALUE=DATE:20090101\r\nDURATION:P2D\r\n", true, at(2009, 1, 1),
         at(2009, 1, 2, 23, 59, 59, 999), false},
        {"a date-time without DTEND stays timed and ends at its start", "DTSTART:20090101T100000\r\n", false,
         at(2009, 1, 1, 10), at(2009, 1, 1, 10), false},
        {"a date-time with DURATION ends after it", "DTSTART:20090101T100000\r\nDURATION:PT1H30M\r\n", false,
         at(2009, 1, 1, 10), at(2009, 1, 1, 11, 30), false},
        {"UTC start and end", "DTSTART:20090318T170000Z\r\nDTEND:20090318T180000Z\r\n", false, at(2009, 3, 18, 18),
         at(2009, 3, 18, 19), true},
        {"a zone the platform knows", "DTSTART;TZID=America/New_York:20090318T090000\r\nDTEND;TZID=America/New_York:20090318T100000\r\n",
         false, at(2009, 3, 18, 14), at(2009, 3, 18, 15), false},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row shares UID and SUMMARY, so only the time lines differ between rows.
        const auto events = import(QStringLiteral("BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:s\r\n") + QLatin1String(c.lines)
                                   + QStringLiteral("END:VEVENT\r\n"));
        ASSERT_EQ(events.size(), 1);
        const auto span = events[0]->getTimeSpace();
        ASSERT_TRUE(span);
        EXPECT_EQ(span->isAllDay(), c.allDay);
        EXPECT_EQ(span->getStartDate(), c.start);
        EXPECT_EQ(span->getEndDate(), c.end);
        EXPECT_EQ(events[0]->isUtc(), c.utc);
    }
}

struct RuleCase {
    const char* name;
    const char* lines;
    bool allDay;
    QDateTime start;
    QDateTime end;
};

TEST_F(ICalImportMappingTest, RecurringEventsKeepTimedOrAllDayForm) {
    // A series' rule end is not stretched to 23:59:59.999. A date series with DTEND 20090107 ends
    // at midnight of 6 January, and one without any end ends at its own start.
    const RuleCase cases[] = {
        {"DURATION keeps the series timed", "DTSTART:20090105T100000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n", false,
         at(2009, 1, 5, 10), at(2009, 1, 5, 11)},
        {"a date-time series without an end stays timed", "DTSTART:20090105T100000\r\nRRULE:FREQ=DAILY;COUNT=4\r\n", false,
         at(2009, 1, 5, 10), at(2009, 1, 5, 10)},
        {"a date series without an end is all-day", "DTSTART;VALUE=DATE:20090105\r\nRRULE:FREQ=YEARLY\r\n", true, at(2009, 1, 5),
         at(2009, 1, 5)},
        {"a date series with its DTEND", "DTSTART;VALUE=DATE:20090105\r\nDTEND;VALUE=DATE:20090107\r\nRRULE:FREQ=YEARLY\r\n",
         true, at(2009, 1, 5), at(2009, 1, 6)},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto events = import(QStringLiteral("BEGIN:VEVENT\r\nUID:r\r\nSUMMARY:s\r\n") + QLatin1String(c.lines)
                                   + QStringLiteral("END:VEVENT\r\n"));
        ASSERT_EQ(events.size(), 1);
        ASSERT_TRUE(events[0]->isRecurring());
        Recurrence& rule = *events[0]->getRecurrence();
        // The rule is prepared before its values are read, and the event's own isAllday must then
        // agree with the rule.
        rule.prepare();
        EXPECT_EQ(rule.isAllDay(), c.allDay);
        EXPECT_EQ(rule.getDtStart(), c.start);
        EXPECT_EQ(rule.getDtEnd(), c.end);
        EXPECT_EQ(events[0]->isAllday(), c.allDay);
    }
}

TEST_F(ICalImportMappingTest, LocationNameReplacesAnUnknownZoneId) {
    // "Eastern" is not a platform zone id but names a location through X-LIC-LOCATION. "Eastern
    // Standard" begins with the same text, has no location and keeps a fixed -5 offset all year.
    const QString zones = QStringLiteral(
        "BEGIN:VTIMEZONE\r\nTZID:Eastern\r\nX-LIC-LOCATION:America/New_York\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\n"
        "END:VTIMEZONE\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Eastern Standard\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
        "END:VTIMEZONE\r\n");
    const auto events = import(QStringLiteral(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:weekly\r\nDTSTART;TZID=Eastern:20090302T090000\r\nDTEND;TZID=Eastern:20090302T100000\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=3\r\nEXDATE;TZID=Eastern:20090309T090000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:single\r\nDTSTART;TZID=Eastern:20090302T090000\r\nDTEND;TZID=Eastern:20090302T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:fixed\r\nDTSTART;TZID=Eastern Standard:20090702T090000\r\n"
        "DTEND;TZID=Eastern Standard:20090702T100000\r\nRRULE:FREQ=DAILY;COUNT=2\r\nEND:VEVENT\r\n"),
                               zones);
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0]->getTzId(), QStringLiteral("America/New_York"));
    const QString ruleText = events[0]->getRecurrence()->getRecurrenceString();
    EXPECT_TRUE(ruleText.contains(QLatin1String("TZID=America/New_York"))) << ruleText.toStdString();
    EXPECT_FALSE(ruleText.contains(QLatin1String("TZID=Eastern"))) << ruleText.toStdString();
    // Once renamed to America/New_York, 09:00 on 2 March 2009 is standard time (-5), so 14:00 UTC
    // and 15:00 Berlin. The same holds for the single event below.
    EXPECT_EQ(events[0]->getRecurrence()->getDtStart(), at(2009, 3, 2, 15));

    EXPECT_EQ(events[1]->getTzId(), QStringLiteral("America/New_York"));
    EXPECT_EQ(events[1]->getTimeSpace()->getStartDate(), at(2009, 3, 2, 15));

    // The longer id that begins with the same text is left alone and read in its own zone.
    EXPECT_EQ(events[2]->getTzId(), QStringLiteral("Eastern Standard"));
    const QString fixedText = events[2]->getRecurrence()->getRecurrenceString();
    EXPECT_TRUE(fixedText.contains(QLatin1String("TZID=Eastern Standard"))) << fixedText.toStdString();
    // The fixed -5 offset turns 09:00 on 2 July into 14:00 UTC, which is 16:00 in Berlin summer
    // time (+2).
    EXPECT_EQ(events[2]->getRecurrence()->getDtStart(), at(2009, 7, 2, 16));
}

TEST_F(ICalImportMappingTest, ExceptionListedBeforeItsMasterIsTiedToIt) {
    struct Case {
        const char* name;
        const char* masterExDate;
    };
    // The exception comes first in the text, so tying it to its master must not depend on order.
    // In both rows the master ends with exactly one EXDATE, so a date it already lists is not
    // added twice.
    const Case cases[] = {{"master without the date", ""},
                          {"master already lists the date", "EXDATE:20090315T090000\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto events = import(
            QStringLiteral("BEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:moved\r\nRECURRENCE-ID:20090315T090000\r\n"
                           "DTSTART:20090315T140000\r\nDTEND:20090315T150000\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:daily\r\nDESCRIPTION:from the master\r\nLOCATION:Hall\r\n"
                           "X-BRELVO-XPROPERTY;X-BRELVO-XPROPERTY-VALUE=1:kept\r\n"
                           "DTSTART:20090310T090000\r\nDTEND:20090310T100000\r\nRRULE:FREQ=DAILY;COUNT=10\r\n")
            + QLatin1String(c.masterExDate) + QStringLiteral("END:VEVENT\r\n"));
        // Events come back in text order: the exception first, then the master.
        ASSERT_EQ(events.size(), 2);
        const Event& exception = *events[0];
        const Event& master = *events[1];
        ASSERT_TRUE(master.isRecurring());
        ASSERT_FALSE(exception.isRecurring());
        const QList<QDateTime> exDates = master.getRecurrence()->getExDates();
        ASSERT_EQ(exDates.size(), 1);
        EXPECT_EQ(exDates[0], at(2009, 3, 15, 9));
        EXPECT_EQ(exception.getOriginalStartDate(), at(2009, 3, 15, 9));
        // The exception's item id is the UID plus "_" plus the date of its RECURRENCE-ID
        // ("u1_20090315"). Its original source string is the master's UID, while its origin id
        // differs from the master's.
        EXPECT_EQ(exception.getEventSources().first().getSourceString(), QStringLiteral("u1_20090315"));
        EXPECT_EQ(exception.getOriginalSourceString(), QStringLiteral("u1"));
        EXPECT_EQ(master.getEventSources().first().getSourceString(), QStringLiteral("u1"));
        EXPECT_NE(exception.getOriginSourceId(), master.getOriginSourceId());
        // The exception's own SUMMARY wins. The description, location and x-properties it lacks
        // are filled from the master.
        EXPECT_EQ(exception.getName(), QStringLiteral("moved"));
        EXPECT_EQ(exception.getDescription(), QStringLiteral("from the master"));
        ASSERT_TRUE(exception.getLocation());
        EXPECT_EQ(exception.getLocation()->getLocation(), QStringLiteral("Hall"));
        ASSERT_EQ(exception.getXProperties().size(), 1);
        // The exception keeps its own DTSTART of 14:00, and only its original start of 09:00 names
        // the master's slot.
        EXPECT_EQ(exception.getTimeSpace()->getStartDate(), at(2009, 3, 15, 14));
    }
}

// With no master in the same text, the exception keeps its plain UID as item id and gets neither
// an original source string nor a valid original start.
TEST_F(ICalImportMappingTest, ExceptionWithoutItsMasterKeepsItsOwnIds) {
    const auto events = import(QStringLiteral("BEGIN:VEVENT\r\nUID:lonely\r\nSUMMARY:moved\r\nRECURRENCE-ID:20090315T090000\r\n"
                                              "DTSTART:20090315T140000\r\nDTEND:20090315T150000\r\nEND:VEVENT\r\n"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]->getEventSources().first().getSourceString(), QStringLiteral("lonely"));
    EXPECT_TRUE(events[0]->getOriginalSourceString().isEmpty());
    EXPECT_FALSE(events[0]->getOriginalStartDate().isValid());
}

// A factory whose events already belong to a stored series, as a connector that matches
// events with the store before the last step would see them.
class StoredSeriesImportFactory : public ICalImportFactory {
public:
    // Hands the sync source to the base factory and keeps the key to apply to each event.
    StoredSeriesImportFactory(std::shared_ptr<AbstractSyncSource> source, qint64 originalPK)
        : ICalImportFactory(std::move(source)), originalPK_(originalPK) {}

protected:
    // Runs the base id handling and then adds the fixed original key to the same event.
    void addUuid(icalcomponent* vevent, Event& event) override {
        ICalImportFactory::addUuid(vevent, event);
        event.setOriginalPK(originalPK_);
    }

private:
    qint64 originalPK_;
};

TEST_F(ICalImportMappingTest, CancelledExceptionIsMarkedDeletedOnlyWithAStoredMaster) {
    const QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:gone\r\nSTATUS:CANCELLED\r\n"
                                        "RECURRENCE-ID:20090315T090000\r\nDTSTART:20090315T090000\r\nDTEND:20090315T100000\r\n"
                                        "END:VEVENT\r\nEND:VCALENDAR\r\n");
    struct Case {
        qint64 originalPK;
        bool deleted;
    };
    // Only the positive key marks the cancelled exception deleted. Keys 0 and -1 leave it
    // undeleted, though its status is CANCELED in all three rows.
    for (const Case& c : {Case{7, true}, Case{0, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.originalPK);
        // The text is parsed once per row, and only its first VEVENT is handed to the factory,
        // bypassing importEvents.
        IcalComponentPtr calendar = ICalTransformation::build(text);
        StoredSeriesImportFactory factory(source, c.originalPK);
        QList<icalcomponent*> vevents{icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT)};
        const auto events = factory.createEvents(vevents);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0]->getStatus(), EventStatus::CANCELED);
        EXPECT_EQ(events[0]->isDeleted(), c.deleted);
    }
}

TEST_F(ICalImportMappingTest, AttendeesAndOrganiser) {
    const auto events = import(QStringLiteral(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\n"
        "ORGANIZER;CN=\"  \":mailto:Boss@Example.org\r\n"
        "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED;ROLE=CHAIR:MAILTO:Ann@Example.org\r\n"
        "ATTENDEE;CN=Second Ann;PARTSTAT=DECLINED:mailto:ann@example.ORG\r\n"
        "ATTENDEE;CN=Nobody:mailto:not-an-address\r\n"
        "ATTENDEE;PARTSTAT=DELEGATED;ROLE=X-SPECIAL:mailto:zed@example.org\r\n"
        "ATTENDEE;CN=\" \";PARTSTAT=TENTATIVE;ROLE=NON-PARTICIPANT:mailto:tim@example.org\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\nORGANIZER;CN=Bad:mailto:nobody\r\nEND:VEVENT\r\n"));
    ASSERT_EQ(events.size(), 2);
    const QList<EventAttendee>& attendees = events[0]->getAttendees();
    // Of five ATTENDEE lines three remain. The second Ann differs from the first only in letter
    // case and is dropped as a repeat, and the line with "not-an-address" is dropped too.
    ASSERT_EQ(attendees.size(), 3);
    EXPECT_EQ(attendees[0].getPrimaryEmail(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(attendees[0].getName(), QStringLiteral("Ann"));
    EXPECT_EQ(attendees[0].getAttendeeStatus(), EventStatus::ACCEPTED);
    EXPECT_EQ(attendees[0].getAttendeeRole(), AttendeeRole::CHAIR);
    EXPECT_EQ(attendees[1].getPrimaryEmail(), QStringLiteral("zed@example.org"));
    // DELEGATED is read as NEEDS_ACTION, and the unknown role X-SPECIAL as OPT_PARTICIPANT with
    // RSVP set.
    EXPECT_EQ(attendees[1].getAttendeeStatus(), EventStatus::NEEDS_ACTION);
    EXPECT_EQ(attendees[1].getAttendeeRole(), AttendeeRole::OPT_PARTICIPANT);
    EXPECT_TRUE(attendees[1].isRsvp());
    // A blank CN does not drop the attendee.
    EXPECT_EQ(attendees[2].getAttendeeStatus(), EventStatus::TENTATIVE);
    EXPECT_EQ(attendees[2].getAttendeeRole(), AttendeeRole::NON_PARTICIPANT);

    ASSERT_EQ(events[0]->getAuthors().size(), 1);
    ASSERT_TRUE(events[0]->getCreatedBy());
    // Unlike attendees, the organiser keeps its letter case and survives a blank CN. The second
    // event's organiser, with an address that is not one, leaves neither author nor creator.
    EXPECT_EQ(events[0]->getCreatedBy()->getPrimaryEmail(), QStringLiteral("Boss@Example.org"));
    EXPECT_TRUE(events[1]->getAuthors().isEmpty());
    EXPECT_FALSE(events[1]->getCreatedBy());
}

TEST_F(ICalImportMappingTest, RemindersFromTypedPropertiesAndAlarms) {
    test::LogCapture log;
    const auto events = import(QStringLiteral(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:typed\r\nDTSTART:20090101T100000Z\r\n"
        "X-BRELVO-REMINDER;X-BRELVO-REMINDER-RELATIVE=900000:POP_UP\r\n"
        "X-BRELVO-REMINDER;X-BRELVO-REMINDER-RELATIVE=60000:CARRIER_PIGEON\r\n"
        "X-BRELVO-REMINDER;X-BRELVO-REMINDER-RELATIVE=soon:SMS\r\n"
        "X-BRELVO-REMINDER:EMAIL\r\n"
        "X-BRELVO-REMINDER;X-BRELVO-REMINDER-ABSOLUTE=1230800400000:EMAIL\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:alarms\r\nDTSTART:20090101T100000Z\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:EMAIL\r\nDESCRIPTION:x\r\nSUMMARY:x\r\nATTENDEE:mailto:a@example.org\r\n"
        "TRIGGER;VALUE=DATE-TIME:20090101T080000Z\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER;RELATED=END:-PT5M\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:PROCEDURE\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"));
    ASSERT_EQ(events.size(), 2);
    const QList<Reminder>& typed = events[0]->getReminders();
    // Two of five typed lines survive. An unknown type and an unreadable relative trigger are
    // logged and dropped, and a type with no trigger is dropped. This event's VALARM adds nothing
    // while typed reminders are present.
    ASSERT_EQ(typed.size(), 2);
    EXPECT_EQ(typed[0].getType(), ReminderType::POP_UP);
    // Relative triggers are milliseconds: 900000 is 15 × 60000.
    EXPECT_EQ(typed[0].getRelativeTrigger(), 900000);
    EXPECT_EQ(typed[1].getType(), ReminderType::EMAIL);
    EXPECT_EQ(typed[1].getAbsoluteTrigger(), QDateTime::fromMSecsSinceEpoch(1230800400000LL, Qt::UTC));
    EXPECT_TRUE(log.containsFragment(QStringLiteral("Unknown reminder type 'CARRIER_PIGEON'")));
    EXPECT_TRUE(log.containsFragment(QStringLiteral("Unreadable trigger")));

    const QList<Reminder>& alarms = events[1]->getReminders();
    // From VALARMs, DISPLAY with -PT15M becomes POP_UP with 900000 ms, and the EMAIL alarm keeps
    // its absolute date-time. The end-related trigger and the PROCEDURE action yield nothing.
    ASSERT_EQ(alarms.size(), 2);
    EXPECT_EQ(alarms[0].getType(), ReminderType::POP_UP);
    EXPECT_EQ(alarms[0].getRelativeTrigger(), 900000);
    EXPECT_EQ(alarms[1].getType(), ReminderType::EMAIL);
    EXPECT_EQ(alarms[1].getAbsoluteTrigger(), QDateTime(QDate(2009, 1, 1), QTime(8, 0), Qt::UTC));
}

TEST_F(ICalImportMappingTest, PreAndPostActions) {
    struct Case {
        const char* name;
        const char* line;
        qint32 preTime;
        const char* preDescription;
        bool logged;
    };
    // A non-numeric pre time drops the whole pre action and is logged. A zero or missing time
    // drops it without a log line. The post action line is read in every row.
    const Case cases[] = {
        {"time and text", "X-BRELVO-PRE-ACTION;X-BRELVO-PRE-TIME=15:Print", 15, "Print", false},
        {"a word for the time", "X-BRELVO-PRE-ACTION;X-BRELVO-PRE-TIME=soon:Print", 0, nullptr, true},
        {"time 0", "X-BRELVO-PRE-ACTION;X-BRELVO-PRE-TIME=0:Print", 0, nullptr, false},
        {"no time", "X-BRELVO-PRE-ACTION:Print", 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        const auto events = import(QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\n")
                                   + QLatin1String(c.line)
                                   + QStringLiteral("\r\nX-BRELVO-POST-ACTION;X-BRELVO-POST-TIME=30:Minutes\r\nEND:VEVENT\r\n"));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0]->getPreTime(), c.preTime);
        EXPECT_EQ(events[0]->getPreDescription(), c.preDescription ? QString::fromLatin1(c.preDescription) : QString());
        EXPECT_EQ(events[0]->getPostTime(), 30);
        EXPECT_EQ(events[0]->getPostDescription(), QStringLiteral("Minutes"));
        EXPECT_EQ(log.contains(QStringLiteral("Invalid pre-action time found: ignored")), c.logged);
    }
}

TEST_F(ICalImportMappingTest, TagsSkipTheCalendarServiceSchemeAndRepeats) {
    const auto events = import(QStringLiteral(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\n"
        "CATEGORIES:http://schemas.google.com/g/2005#event, Work ,Home,Work\r\nCATEGORIES:Extra\r\nEND:VEVENT\r\n"));
    ASSERT_EQ(events.size(), 1);
    QStringList names;
    for (const Tag& tag : events[0]->getTags()) names << tag.getName();
    // The Google event scheme entry is skipped and items are trimmed. The repeated Work is kept
    // once, and the second CATEGORIES line appends in order.
    EXPECT_EQ(names, (QStringList{"Work", "Home", "Extra"}));
}

TEST_F(ICalImportMappingTest, ItemIdFallsBackFromExtensionToUidToUrl) {
    const auto events = import(QStringLiteral(
        "BEGIN:VEVENT\r\nUID:uid-1\r\nX-BRELVO-EVENT-SOURCE:item-1\r\nX-BRELVO-ORIGIN-ID:origin-1\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:uid-2\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nURL:http://example.org/e/3\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\nEND:VEVENT\r\n"));
    // Item id priority is X-BRELVO-EVENT-SOURCE, then UID, then URL (also stored as the event's
    // URL), else empty. The origin id comes from X-BRELVO-ORIGIN-ID when present and is empty when
    // there is no item id.
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0]->getEventSources().first().getSourceString(), QStringLiteral("item-1"));
    EXPECT_EQ(events[0]->getOriginSourceId(), QStringLiteral("origin-1"));
    EXPECT_EQ(events[1]->getEventSources().first().getSourceString(), QStringLiteral("uid-2"));
    EXPECT_EQ(events[2]->getEventSources().first().getSourceString(), QStringLiteral("http://example.org/e/3"));
    EXPECT_EQ(events[2]->getUrl(), QStringLiteral("http://example.org/e/3"));
    EXPECT_TRUE(events[3]->getEventSources().first().getSourceString().isEmpty());
    EXPECT_TRUE(events[3]->getOriginSourceId().isEmpty());
    // The same item id always gives the same origin id.
    EXPECT_EQ(import(QStringLiteral("BEGIN:VEVENT\r\nUID:uid-2\r\nSUMMARY:s\r\nDTSTART:20090101T100000Z\r\nEND:VEVENT\r\n"))[0]
                  ->getOriginSourceId(),
              events[1]->getOriginSourceId());
}

// Text that is not a VCALENDAR, whether HTML or a bare VTODO, throws ICalParseException rather
// than giving an empty list.
TEST_F(ICalImportMappingTest, TextThatIsNotACalendarFails) {
    EXPECT_THROW(ICalTransformation::importEvents(QStringLiteral("<html><body>Not here</body></html>"), source),
                 ICalParseException);
    EXPECT_THROW(ICalTransformation::importEvents(QStringLiteral("BEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\n"), source),
                 ICalParseException);
}

} // namespace
