/*
 * Checks the conversion between calendar feed entries and the application's events, in both
 * directions, with Europe/Berlin as both the default and the application zone. The fixture sets
 * the zones, builds an owner-level Google sync source and clears the transformation cache around
 * each test. Its helpers wrap an XML body in a feed entry and read it into an event, or write an
 * event into a new entry, serialize it and parse it back. The tests cover titles, tags in braces,
 * attendees, all-day and timed spans, recurrence strings, reminders, a full round trip, exception
 * instances that need a stored master event, feed addresses and calendar list entries.
 */
#include "core/source/google/GoogleTransformation.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/dao/CalendarDAO.h"
#include "core/exception/GoogleServiceException.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/util/CalendarColor.h"
#include "core/util/DateUtils.h"
#include "core/util/Endpoints.h"
#include "core/util/GoogleColor.h"
#include "support/CipherSettings.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"
#include "support/TimedEvent.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Entry ids and source strings in these tests are built by appending a path to this address, so
// expected ids are written as FEED plus a suffix; the '@' stays percent-encoded here.
const QString FEED = QStringLiteral("http://www.google.com/calendar/feeds/ada%40example.org/private/full");

// Entries of a Google event feed read into events and events written into entries, in a
// user zone away from UTC.
class GoogleTransformationTest : public ::testing::Test {
protected:
    // Both zones are Berlin, so in May 2009 a UTC time reads back two hours later, e.g. 08:00Z
    // becomes 10:00. The cache is cleared because reads share person objects within a pass, and a
    // person from an earlier test would otherwise be reused.
    void SetUp() override {
        DateUtils::setDefaultZoneForTesting(QTimeZone("Europe/Berlin"));
        DateUtils::setApplicationZoneForTesting(QTimeZone("Europe/Berlin"));
        source = std::make_shared<SyncSource>(QStringLiteral("Ada"), FEED);
        source->setCalendarType(CalendarType::GOOGLE);
        source->setAccessLevel(AccessLevel::OWNER);
        GoogleTransformation::clearCache();
    }
    // Undoes SetUp and also drops the message override, so a bundle loaded by the title test is
    // not seen by later tests.
    void TearDown() override {
        GoogleTransformation::clearCache();
        DateUtils::resetForTesting();
        BConfiguration::setMessagesForTesting(std::nullopt);
    }

    // An entry as a feed would carry it (namespaces declared on the entry).
    static CalendarEventEntry entry(const QString& body) {
        // The namespaces sit on the entry element, as inside a feed, so the parser must resolve
        // the gd and gCal prefixes from there. Every entry gets id FEED + "/e1" and the fixed
        // updated stamp; an empty body yields an entry with only those two.
        const QString xml = QStringLiteral("<entry xmlns='http://www.w3.org/2005/Atom' xmlns:gd='http://schemas.google.com/g/2005' "
                                           "xmlns:gCal='http://schemas.google.com/gCal/2005'>"
                                           "<id>") + FEED + QStringLiteral("/e1</id><updated>2009-05-01T10:00:00.000Z</updated>") + body +
                            QStringLiteral("</entry>");
        return CalendarEventEntry::parse(xml.toUtf8());
    }

    // Returns null when the entry cannot become an event, as UnreadableEntryGivesNoEvent relies
    // on.
    std::shared_ptr<Event> read(const QString& body) { return GoogleTransformation::toZrnEvent(entry(body), source); }

    // The event written into a new entry, sent as XML and read back as Google would answer it.
    std::shared_ptr<Event> roundTrip(Event& event, CalendarEventEntry* written = nullptr) {
        // The write uses EXPECT rather than ASSERT because the helper returns a value; parsing
        // still runs after a failed write. The updated stamp is overwritten before the copy and
        // serialization, so the read-back event's last-synchronized time is 2009-05-02 08:00Z and
        // callers can inspect exactly what was sent.
        CalendarEventEntry out;
        EXPECT_TRUE(GoogleTransformation::toGoogleEventEntry(event, &out, source));
        out.updated = GoogleDateTime::parse(QStringLiteral("2009-05-02T08:00:00.000Z"));
        if (written) *written = out;
        return GoogleTransformation::toZrnEvent(CalendarEventEntry::parse(out.toXml()), source);
    }

    // Builds Berlin wall-clock times; in May the offset is +02:00, so berlin(2009, 5, 4, 10) is
    // the same instant as 08:00Z.
    static QDateTime berlin(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone("Europe/Berlin"));
    }

    // Gives an event from 10:00 to 11:30 Berlin on 4 May 2009. It is linked to the fixture source,
    // with the link pointing back at the event before it is added. Writing tests rely on this link
    // because its source string becomes the entry id and its visibility and transparency are
    // written out.
    std::shared_ptr<Event> timedEvent(const QString& name) {
        auto event = test::timedEvent(name, berlin(2009, 5, 4, 10), berlin(2009, 5, 4, 11, 30));
        EventSource link(source);
        link.setEvent(event.get());
        event->addEventSource(link);
        return event;
    }

    // These members are built before SetUp runs. The store fixture supplies the context the
    // exception test uses to save a calendar and its master event.
    test::ScopedTimeZone tz{"Europe/Berlin"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    std::shared_ptr<SyncSource> source;
};

// Four cases: no title element gives "Busy", and a private entry with an empty title gives the
// localized private text, which needs the bundle loaded above. A public empty title stays empty. A
// 40000-character title is cut to its first 32672 characters.
TEST_F(GoogleTransformationTest, TitleFallsBackToBusyOrThePrivateText) {
    ASSERT_TRUE(BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES)));
    const QString longTitle(40000, QLatin1Char('x'));
    struct Case {
        const char* name;
        QString body;
        QString title;
    } cases[] = {
        {"no title", QString(), QStringLiteral("Busy")},
        {"private, empty", QStringLiteral("<title type='text'></title><gd:visibility value='http://schemas.google.com/g/2005#event.private'/>"),
         BConfiguration::getLocaleString(QStringLiteral("event_title.private"))},
        {"public, empty", QStringLiteral("<title type='text'></title>"), QString(QLatin1String(""))},
        {"long", QStringLiteral("<title type='text'>") + longTitle + QStringLiteral("</title>"), longTitle.left(32672)},
    };
    // Without this guard an empty bundle lookup would let the private case pass with the same
    // empty text as the public one.
    EXPECT_FALSE(cases[1].title.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto event = read(c.body);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getName(), c.title);
    }
}

// Trace of the first case: the group "{work;friends}" is removed together with one adjacent space,
// leaving "Lunch at noon", and its parts split on ';' become tags. A comma also splits, but the
// space after it is kept (" b"). Empty parts from ";;" are dropped. A '}' before '{' forms no
// group, so the text is kept whole.
TEST_F(GoogleTransformationTest, BracesInTheContentHoldTags) {
    struct Case {
        const char* content;
        const char* description;
        QStringList tags;
    } cases[] = {
        {"Lunch {work;friends} at noon", "Lunch at noon", {"work", "friends"}},
        {"Lunch {a, b}", "Lunch", {"a", " b"}},
        {"Lunch {a;;}", "Lunch", {"a"}},
        {"No tags } here {", "No tags } here {", {}},
        {"Plain", "Plain", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const auto event = read(QStringLiteral("<content type='text'>") + QString::fromUtf8(c.content) + QStringLiteral("</content>"));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getDescription(), QString::fromUtf8(c.description));
        QStringList names;
        for (const Tag& tag : event->getTags()) names << tag.getName();
        EXPECT_EQ(names, c.tags);
    }
    // Only plain text is read.
    const auto html = read(QStringLiteral("<content type='html'>&lt;b&gt;x&lt;/b&gt; {t}</content>"));
    ASSERT_TRUE(html);
    EXPECT_TRUE(html->getDescription().isEmpty());
    EXPECT_TRUE(html->getTags().isEmpty());
}

// Seven who elements give three attendees. The second entry for bo is dropped, so the first one's
// accepted status and required role stand. The group calendar address is not an attendee. Ed,
// without a status, and fa, without a name, are not taken. Di's invited status maps to
// NEEDS_ACTION.
TEST_F(GoogleTransformationTest, AttendeesAreTakenOnceAndGroupCalendarsAreNone) {
    const auto event = read(QStringLiteral(
        "<gd:who email='bo@example.org' valueString='Bo'><gd:attendeeStatus value='http://schemas.google.com/g/2005#event.accepted'/>"
        "<gd:attendeeType value='http://schemas.google.com/g/2005#event.required'/></gd:who>"
        "<gd:who email='bo@example.org' valueString='Bo again'><gd:attendeeStatus value='http://schemas.google.com/g/2005#event.declined'/></gd:who>"
        "<gd:who email='team@group.calendar.google.com' valueString='Team'><gd:attendeeStatus value='http://schemas.google.com/g/2005#event.accepted'/></gd:who>"
        "<gd:who email='cy@example.org' valueString='Cy'><gd:attendeeStatus value='http://schemas.google.com/g/2005#event.tentative'/>"
        "<gd:attendeeType value='http://schemas.google.com/g/2005#event.optional'/></gd:who>"
        "<gd:who email='di@example.org' valueString='Di'><gd:attendeeStatus value='http://schemas.google.com/g/2005#event.invited'/></gd:who>"
        "<gd:who email='ed@example.org' valueString='Ed'/>"
        "<gd:who email='fa@example.org'><gd:attendeeStatus value='http://schemas.google.com/g/2005#event.accepted'/></gd:who>"));
    ASSERT_TRUE(event);
    const auto& attendees = event->getAttendees();
    ASSERT_EQ(attendees.size(), 3);
    EXPECT_EQ(attendees[0].getPrimaryEmail(), QStringLiteral("bo@example.org"));
    EXPECT_EQ(attendees[0].getAttendeeStatus(), EventStatus::ACCEPTED);
    EXPECT_EQ(attendees[0].getAttendeeRole(), AttendeeRole::REQ_PARTICIPANT);
    EXPECT_EQ(attendees[1].getPrimaryEmail(), QStringLiteral("cy@example.org"));
    EXPECT_EQ(attendees[1].getAttendeeStatus(), EventStatus::TENTATIVE);
    EXPECT_EQ(attendees[1].getAttendeeRole(), AttendeeRole::OPT_PARTICIPANT);
    EXPECT_EQ(attendees[2].getAttendeeStatus(), EventStatus::NEEDS_ACTION);
    // The same person object serves every event read in the pass.
    const auto second = read(QStringLiteral("<author><name>Bo</name><email>bo@example.org</email></author>"));
    ASSERT_TRUE(second);
    ASSERT_EQ(second->getAuthors().size(), 1);
    EXPECT_EQ(second->getAuthors().first().get(), attendees[0].getPerson().get());
    EXPECT_EQ(second->getCreatedBy().get(), attendees[0].getPerson().get());
}

// A date-only end is exclusive, so 2009-05-05 reads back as the last millisecond of 4 May. Writing
// adds the day back, giving 2009-05-05 again.
TEST_F(GoogleTransformationTest, AllDayWhenEndsOnItsLastDayAndIsWrittenBackWithTheNextDay) {
    const auto event = read(QStringLiteral("<title>Trip</title><gd:when startTime='2009-05-04' endTime='2009-05-05'/>"));
    ASSERT_TRUE(event);
    const auto span = event->getTimeSpace();
    ASSERT_TRUE(span);
    EXPECT_TRUE(span->isAllDay());
    EXPECT_EQ(span->getStartDate(), berlin(2009, 5, 4));
    EXPECT_EQ(span->getEndDate(), berlin(2009, 5, 4, 23, 59, 59, 999));

    const CalendarEventEntry::When when = GoogleTransformation::zrnTimespaceToGoogleWhen(*span);
    EXPECT_EQ(when.startTime->toString(), QStringLiteral("2009-05-04"));
    EXPECT_EQ(when.endTime->toString(), QStringLiteral("2009-05-05"));
}

// The UTC times read as 10:00 and 11:30 Berlin and are written with the +02:00 offset.
TEST_F(GoogleTransformationTest, TimedWhenIsWrittenInTheUserZone) {
    const auto event = read(QStringLiteral("<gd:when startTime='2009-05-04T08:00:00.000Z' endTime='2009-05-04T09:30:00.000Z'/>"));
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->getTimeSpace()->isAllDay());
    EXPECT_EQ(event->getTimeSpace()->getStartDate(), berlin(2009, 5, 4, 10));
    const auto when = GoogleTransformation::zrnTimespaceToGoogleWhen(*event->getTimeSpace());
    EXPECT_EQ(when.startTime->toString(), QStringLiteral("2009-05-04T10:00:00.000+02:00"));
    EXPECT_EQ(when.endTime->toString(), QStringLiteral("2009-05-04T11:30:00.000+02:00"));

    // A span with no end date is written as ending at the last millisecond of its start day.
    TimeSpace open;
    open.setStartDate(berlin(2009, 5, 4, 10));
    EXPECT_EQ(GoogleTransformation::zrnTimespaceToGoogleWhen(open).endTime->toString(), QStringLiteral("2009-05-04T23:59:59.999+02:00"));
}

// forceRRuleHack leaves a string that already has an RRULE unchanged. A string given only by dates
// gets RRULE:FREQ=DAILY;COUNT=1, inserted before a VTIMEZONE block if there is one and appended at
// the end otherwise.
TEST_F(GoogleTransformationTest, RuleGivenOnlyByDatesGetsOneDailyOccurrence) {
    struct Case {
        const char* name;
        QString in;
        QString out;
    } cases[] = {
        {"rule kept", QStringLiteral("DTSTART:20090504T100000Z\nRRULE:FREQ=WEEKLY\n"), QStringLiteral("DTSTART:20090504T100000Z\nRRULE:FREQ=WEEKLY\n")},
        {"before the zone", QStringLiteral("DTSTART;TZID=Europe/Berlin:20090504T100000\nDTEND;TZID=Europe/Berlin:20090504T110000\nRDATE;TZID=Europe/Berlin:20090506T100000\nBEGIN:VTIMEZONE\nTZID:Europe/Berlin\nEND:VTIMEZONE\n"),
         QStringLiteral("DTSTART;TZID=Europe/Berlin:20090504T100000\nDTEND;TZID=Europe/Berlin:20090504T110000\nRDATE;TZID=Europe/Berlin:20090506T100000\nRRULE:FREQ=DAILY;COUNT=1\nBEGIN:VTIMEZONE\nTZID:Europe/Berlin\nEND:VTIMEZONE\n")},
        {"no zone", QStringLiteral("DTSTART:20090504T100000Z\nRDATE:20090506T100000Z\n"), QStringLiteral("DTSTART:20090504T100000Z\nRDATE:20090506T100000Z\nRRULE:FREQ=DAILY;COUNT=1\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GoogleTransformation::forceRRuleHack(c.in), c.out);
    }
}

// UNTIL=20090530 carries no time, so it becomes 23:59:59 UTC on that day. DTSTART keeps its TZID
// and reads as 10:00 Berlin. prepare() is called before the getters are read.
TEST_F(GoogleTransformationTest, UntilGivenAsADayEndsAtItsLastSecond) {
    const auto event = read(QStringLiteral(
        "<title>Weekly</title><gd:recurrence>DTSTART;TZID=Europe/Berlin:20090504T100000\nDTEND;TZID=Europe/Berlin:20090504T110000\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20090530\nBEGIN:VTIMEZONE\nTZID:Europe/Berlin\nX-LIC-LOCATION:Europe/Berlin\n"
        "BEGIN:DAYLIGHT\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nTZNAME:CEST\nDTSTART:19700329T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nEND:DAYLIGHT\n"
        "BEGIN:STANDARD\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nTZNAME:CET\nDTSTART:19701025T030000\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nEND:STANDARD\n"
        "END:VTIMEZONE\n</gd:recurrence>"));
    ASSERT_TRUE(event);
    ASSERT_TRUE(event->isRecurring());
    EXPECT_EQ(event->getTzId(), QStringLiteral("Europe/Berlin"));
    Recurrence& rule = *event->getRecurrence();
    rule.prepare();
    EXPECT_EQ(rule.getFrequency(), Frequency::WEEKLY);
    EXPECT_EQ(rule.getUntil(), QDateTime(QDate(2009, 5, 30), QTime(23, 59, 59), QTimeZone::utc()));
    EXPECT_EQ(rule.getDtStart(), berlin(2009, 5, 4, 10));
}

// A relative reminder is stored in milliseconds: 15 minutes gives 900000, and hours='1' gives
// 3600000. The absolute sms reminder keeps its UTC instant.
TEST_F(GoogleTransformationTest, RemindersTravelBothWays) {
    const auto event = read(QStringLiteral(
        "<gd:when startTime='2009-05-04T08:00:00.000Z' endTime='2009-05-04T09:00:00.000Z'>"
        "<gd:reminder minutes='15' method='alert'/><gd:reminder hours='1' method='email'/></gd:when>"
        "<gd:reminder absoluteTime='2009-05-03T20:00:00.000Z' method='sms'/>"));
    ASSERT_TRUE(event);
    ASSERT_EQ(event->getReminders().size(), 3);
    // The entry's own list first, then those of its time.
    EXPECT_EQ(event->getReminders()[0].getType(), ReminderType::SMS);
    EXPECT_EQ(event->getReminders()[0].getAbsoluteTrigger(), QDateTime(QDate(2009, 5, 3), QTime(20, 0), QTimeZone::utc()));
    EXPECT_EQ(event->getReminders()[1].getType(), ReminderType::POP_UP);
    EXPECT_EQ(event->getReminders()[1].getRelativeTrigger(), 900000);
    EXPECT_EQ(event->getReminders()[2].getType(), ReminderType::EMAIL);
    EXPECT_EQ(event->getReminders()[2].getRelativeTrigger(), 3600000);

    // On writing, the absolute time comes out in the user zone (20:00Z as 22:00+02:00). Relative
    // triggers come out in minutes, so the one-hour email reminder is written as 60 minutes rather
    // than as hours.
    CalendarEventEntry out;
    ASSERT_TRUE(GoogleTransformation::toGoogleEventEntry(*event, &out, source));
    ASSERT_TRUE(out.reminders);
    ASSERT_EQ(out.reminders->size(), 3);
    EXPECT_EQ((*out.reminders)[0].method, QStringLiteral("sms"));
    EXPECT_EQ((*out.reminders)[0].absoluteTime->toString(), QStringLiteral("2009-05-03T22:00:00.000+02:00"));
    EXPECT_EQ((*out.reminders)[1].method, QStringLiteral("alert"));
    EXPECT_EQ((*out.reminders)[1].minutes, 15);
    EXPECT_EQ((*out.reminders)[2].method, QStringLiteral("email"));
    EXPECT_EQ((*out.reminders)[2].minutes, 60);
}

// Sets every field the mapping carries, writes it, reads it back and compares. The notify flag
// becomes sendEventNotifications, and the link's source string becomes the entry id. Tags and the
// pre time travel as extended properties, as the tests further down show.
TEST_F(GoogleTransformationTest, EveryMappedFieldSurvivesWritingAndReading) {
    const auto event = timedEvent(QStringLiteral("Review"));
    event->setDescription(QStringLiteral("Bring notes"));
    event->setLocation(std::make_shared<Location>(QStringLiteral("Room 4")));
    event->setStatus(EventStatus::TENTATIVE);
    event->setTags({Tag(QStringLiteral("a")), Tag(QStringLiteral("b"))});
    event->setPreTime(10);
    event->setPreDescription(QStringLiteral("Travel"));
    event->setPostTime(5);
    event->setPostDescription(QStringLiteral("Tidy"));
    event->setOriginSourceId(QStringLiteral("origin-1"));
    event->setXProperties({XProperty(QStringLiteral("X-BRELVO-NOEMAIL-ATTENDEES"), QStringLiteral("Gus"))});
    event->setNotifyOnSync(true);
    auto author = std::make_shared<RvPerson>(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
    author->setFirstName(QStringLiteral("Ada"));
    event->setAuthors({author});
    auto guest = std::make_shared<RvPerson>(QStringLiteral("Bo"), QStringLiteral("bo@example.org"));
    guest->setFirstName(QStringLiteral("Bo"));
    EventAttendee attendee(guest);
    attendee.setAttendeeStatus(EventStatus::DECLINED);
    attendee.setAttendeeRole(AttendeeRole::REQ_PARTICIPANT);
    event->setAttendees({attendee});
    Reminder reminder(ReminderType::EMAIL);
    // 15 minutes in milliseconds, 900000, comes back as the same value after passing through a
    // minutes attribute.
    reminder.setRelativeTrigger(15 * 60000);
    event->setReminders({reminder});
    event->eventSources().first().setVisibility(Visibility::PRIVATE);
    event->eventSources().first().setTransparency(Transparency::TRANSPARENT);
    event->eventSources().first().setSourceString(FEED + QStringLiteral("/abc"));

    CalendarEventEntry written;
    const auto back = roundTrip(*event, &written);
    ASSERT_TRUE(back);
    EXPECT_EQ(written.id, FEED + QStringLiteral("/abc"));
    EXPECT_EQ(written.sendEventNotifications, true);
    EXPECT_EQ(back->getName(), QStringLiteral("Review"));
    EXPECT_EQ(back->getDescription(), QStringLiteral("Bring notes"));
    EXPECT_EQ(back->getLocation()->getLocation(), QStringLiteral("Room 4"));
    EXPECT_EQ(back->getStatus(), EventStatus::TENTATIVE);
    ASSERT_EQ(back->getTags().size(), 2);
    EXPECT_EQ(back->getTags()[0].getName(), QStringLiteral("a"));
    EXPECT_EQ(back->getTags()[1].getName(), QStringLiteral("b"));
    EXPECT_EQ(back->getPreTime(), 10);
    EXPECT_EQ(back->getPreDescription(), QStringLiteral("Travel"));
    EXPECT_EQ(back->getPostTime(), 5);
    EXPECT_EQ(back->getPostDescription(), QStringLiteral("Tidy"));
    EXPECT_EQ(back->getOriginSourceId(), QStringLiteral("origin-1"));
    ASSERT_TRUE(back->getXProperty(QStringLiteral("X-BRELVO-NOEMAIL-ATTENDEES")));
    EXPECT_EQ(back->getXProperty(QStringLiteral("X-BRELVO-NOEMAIL-ATTENDEES"))->getValue(), QStringLiteral("Gus"));
    ASSERT_EQ(back->getAuthors().size(), 1);
    EXPECT_EQ(back->getAuthors()[0]->getPrimaryEmail(), QStringLiteral("ada@example.org"));
    ASSERT_EQ(back->getAttendees().size(), 1);
    EXPECT_EQ(back->getAttendees()[0].getPrimaryEmail(), QStringLiteral("bo@example.org"));
    EXPECT_EQ(back->getAttendees()[0].getAttendeeStatus(), EventStatus::DECLINED);
    EXPECT_EQ(back->getAttendees()[0].getAttendeeRole(), AttendeeRole::REQ_PARTICIPANT);
    ASSERT_EQ(back->getReminders().size(), 1);
    EXPECT_EQ(back->getReminders()[0].getType(), ReminderType::EMAIL);
    EXPECT_EQ(back->getReminders()[0].getRelativeTrigger(), 900000);
    const EventSource& link = back->getEventSources().first();
    EXPECT_EQ(link.getSourceString(), FEED + QStringLiteral("/abc"));
    EXPECT_EQ(link.getVisibility(), Visibility::PRIVATE);
    EXPECT_EQ(link.getTransparency(), Transparency::TRANSPARENT);
    // This equals the updated stamp set in roundTrip, not the one from the entry helper.
    EXPECT_EQ(link.getEventLastSynchronized(), QDateTime(QDate(2009, 5, 2), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(back->getTimeSpace()->getStartDate(), berlin(2009, 5, 4, 10));
    EXPECT_EQ(back->getTimeSpace()->getEndDate(), berlin(2009, 5, 4, 11, 30));
    EXPECT_FALSE(back->getTimeSpace()->isAllDay());
}

// The rule text is wrapped in VCALENDAR and VEVENT with CRLF line ends. The rule is prepared and
// committed before being attached, as the write reads it from there.
TEST_F(GoogleTransformationTest, RecurringEventIsSentWithoutTheCalendarWrapperAndReadBack) {
    auto event = std::make_shared<Event>();
    event->setName(QStringLiteral("Standup"));
    auto rule = std::make_shared<Recurrence>();
    rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20090504T080000Z\r\nDTEND:20090504T081500Z\r\n"
                                             "RRULE:FREQ=DAILY;COUNT=5\r\nEND:VEVENT\r\nEND:VCALENDAR"));
    rule->prepare();
    rule->commit();
    event->setRecurrence(rule);
    EventSource link(source);
    link.setEvent(event.get());
    event->addEventSource(link);

    CalendarEventEntry written;
    const auto back = roundTrip(*event, &written);
    // The written recurrence has the wrappers removed but keeps the RRULE line. No when elements
    // are written, since the timing lives in the recurrence.
    ASSERT_TRUE(written.recurrence);
    EXPECT_FALSE(written.recurrence->contains(QLatin1String("VCALENDAR")));
    EXPECT_FALSE(written.recurrence->contains(QLatin1String("BEGIN:VEVENT")));
    EXPECT_TRUE(written.recurrence->contains(QLatin1String("RRULE:FREQ=DAILY;COUNT=5")));
    EXPECT_TRUE(written.whens.isEmpty());
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->isRecurring());
    back->getRecurrence()->prepare();
    EXPECT_EQ(back->getRecurrence()->getCount(), 5);
    // The start is compared in UTC because the zone it reads back in need not be the one it was
    // written with.
    EXPECT_EQ(back->getRecurrence()->getDtStart().toUTC(), QDateTime(QDate(2009, 5, 4), QTime(8, 0), QTimeZone::utc()));
}

// Writing into an already fetched entry replaces the mapping's own extended property
// (X-BRELVO-TAGS old becomes new) rather than adding a second one. Another client's property is
// kept.
TEST_F(GoogleTransformationTest, ExtendedPropertiesOfAFetchedEntryAreReplacedNotDoubled) {
    CalendarEventEntry fetched = entry(QStringLiteral("<gd:extendedProperty name='X-BRELVO-TAGS' value='old'/>"
                                                      "<gd:extendedProperty name='other-client' value='kept'/>"
                                                      "<gCal:quickadd value='false'/>"));
    const auto event = timedEvent(QStringLiteral("Tagged"));
    event->setTags({Tag(QStringLiteral("new"))});
    ASSERT_TRUE(GoogleTransformation::toGoogleEventEntry(*event, &fetched, source));
    QStringList pairs;
    for (const auto& p : fetched.extendedProperties) pairs << p.name + QLatin1Char('=') + p.value;
    EXPECT_TRUE(pairs.contains(QStringLiteral("other-client=kept")));
    EXPECT_TRUE(pairs.contains(QStringLiteral("X-BRELVO-TAGS=new")));
    EXPECT_FALSE(pairs.contains(QStringLiteral("X-BRELVO-TAGS=old")));
    // Elements the mapping does not know go back unchanged.
    EXPECT_TRUE(QString::fromUtf8(fetched.toXml()).contains(QLatin1String("<gCal:quickadd value=\"false\"")));
}

// A non-numeric pre time or a recurrence that does not parse gives no event at all rather than a
// partial one.
TEST_F(GoogleTransformationTest, UnreadableEntryGivesNoEvent) {
    EXPECT_FALSE(read(QStringLiteral("<gd:extendedProperty name='X-BRELVO-PRE-TIME' value='soon'/>")));
    EXPECT_FALSE(read(QStringLiteral("<gd:recurrence>this is not a rule</gd:recurrence>")));
}

// The calendar is saved and linked to the source before the master is saved. The assertion
// confirms the save gave the master a primary key, which the instances refer to through
// originalPK.
TEST_F(GoogleTransformationTest, ExceptionEntryGetsTheIdGoogleGivesTheInstance) {
    auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Ada"));
    calendar->setSyncSources({source});
    source->setCalendar(calendar);
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    auto master = timedEvent(QStringLiteral("Series"));
    master->eventSources().first().setSourceString(FEED + QStringLiteral("/series1"));
    master->setCalendarField(calendar);
    BEvent::getInstance().saveEvent(master);
    ASSERT_NE(master->getPrimaryKey(), 0);

    struct Case {
        const char* name;
        bool allDay;
        QString suffix;
        QString originalStart;
    } cases[] = {
        {"timed", false, QStringLiteral("_20090506T080000Z"), QStringLiteral("2009-05-06T10:00:00.000+02:00")},
        {"all-day", true, QStringLiteral("_20090506"), QStringLiteral("2009-05-06")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto instance = timedEvent(QStringLiteral("Moved"));
        instance->getTimeSpace()->setAllDay(c.allDay);
        instance->setOriginalPK(master->getPrimaryKey());
        instance->setOriginalStartDate(c.allDay ? berlin(2009, 5, 6) : berlin(2009, 5, 6, 10));
        instance->setStatus(EventStatus::CANCELED);
        CalendarEventEntry out;
        ASSERT_TRUE(GoogleTransformation::toGoogleEventEntry(*instance, &out, source));
        EXPECT_EQ(out.id, FEED + QStringLiteral("/series1") + c.suffix);
        ASSERT_TRUE(out.originalEvent);
        EXPECT_EQ(out.originalEvent->href, FEED + QStringLiteral("/series1"));
        EXPECT_EQ(out.originalEvent->id, QStringLiteral("series1"));
        EXPECT_EQ(out.originalEvent->startTime->toString(), c.originalStart);
        // A canceled instance is written with the event.canceled status.
        EXPECT_EQ(out.eventStatus, QStringLiteral("event.canceled"));
    }

    // Without its recurring event the instance cannot be written.
    auto orphan = timedEvent(QStringLiteral("Orphan"));
    // Key + 1000 refers to no stored event, so the master cannot be found and the write returns
    // false.
    orphan->setOriginalPK(master->getPrimaryKey() + 1000);
    orphan->setOriginalStartDate(berlin(2009, 5, 6, 10));
    CalendarEventEntry out;
    EXPECT_FALSE(GoogleTransformation::toGoogleEventEntry(*orphan, &out, source));
}

// With no address, parseUrl builds the login's private/full feed from the configured scheme and
// host, with '@' unencoded. The basic projection becomes full and a query is dropped. All checks
// are EXPECTs, so the endpoint reset at the end is reached even when one fails.
TEST_F(GoogleTransformationTest, FeedAddresses) {
    Endpoints::setForTesting(QStringLiteral("google.calendar.host"), QStringLiteral("www.google.com"));
    Endpoints::setForTesting(QStringLiteral("google.calendar.scheme"), QStringLiteral("https"));
    struct Case {
        QString address;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("https://www.google.com/calendar/feeds/ada@example.org/private/full")},
        {QStringLiteral("http://www.google.com/calendar/feeds/x/public/basic"), QStringLiteral("http://www.google.com/calendar/feeds/x/public/full")},
        {QStringLiteral("http://www.google.com/calendar/feeds/x/public/basic?q=1"), QStringLiteral("http://www.google.com/calendar/feeds/x/public/full")},
        {QStringLiteral("http://www.google.com/calendar/feeds/x/private/full"), QStringLiteral("http://www.google.com/calendar/feeds/x/private/full")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(GoogleTransformation::parseUrl(c.address, QStringLiteral("ada@example.org")), c.expected);
    }
    // testURL accepts a feed path and rejects an embed page, and toUrl throws for text that is not
    // an address.
    EXPECT_TRUE(GoogleTransformation::testURL(QUrl(QStringLiteral("https://www.google.com/calendar/feeds/x/private/full"))));
    EXPECT_FALSE(GoogleTransformation::testURL(QUrl(QStringLiteral("https://www.google.com/calendar/embed?src=x"))));
    EXPECT_THROW(GoogleTransformation::toUrl(QStringLiteral("not an address"), QString()), std::invalid_argument);
    Endpoints::resetForTesting();
}

// The title is HTML-escaped for both the calendar and its source name. The alternate link's basic
// projection becomes full. "owner" becomes OWNER, and the link's feed, the login's own, marks the
// source as the default calendar. #123456 matches no known color, so the default calendar color is
// used.
TEST_F(GoogleTransformationTest, CalendarListEntryBecomesAConnector) {
    auto account = std::make_shared<Account>();
    account->setLogin(QStringLiteral("ada@example.org"));
    CalendarFeed::Entry entry;
    entry.title = QStringLiteral("Ada <home>");
    entry.summary = QStringLiteral("Mine");
    entry.accessLevel = QStringLiteral("owner");
    entry.color = QStringLiteral("#123456");
    entry.links.append({QStringLiteral("alternate"), QStringLiteral("application/atom+xml"),
                        QStringLiteral("http://www.google.com/calendar/feeds/ada%40example.org/private/basic")});
    const auto calendar = GoogleTransformation::toCalendar(entry, account);
    ASSERT_EQ(calendar->getSyncSources().size(), 1);
    const auto source = std::dynamic_pointer_cast<SyncSource>(calendar->getSyncSources().first());
    EXPECT_EQ(calendar->getName(), QStringLiteral("Ada &lt;home&gt;"));
    EXPECT_EQ(source->getName(), QStringLiteral("Ada &lt;home&gt;"));
    EXPECT_EQ(source->getSource(), QStringLiteral("http://www.google.com/calendar/feeds/ada%40example.org/private/full"));
    EXPECT_EQ(source->getAccessLevel(), AccessLevel::OWNER);
    EXPECT_EQ(source->getCalendarType(), CalendarType::GOOGLE);
    EXPECT_TRUE(source->isGoogleDefaultCalendar());
    EXPECT_EQ(calendar->getColor(), color(CalendarColor::DEFAULT));

    // Builds "#rrggbb" from the RED entry's ARGB value: the mask drops alpha and rightJustified
    // pads it to six hex digits. That value maps to the calendar color named RED.
    entry.color = QStringLiteral("#") + QString::number(color(GoogleColor::RED).argb() & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0'));
    EXPECT_EQ(GoogleTransformation::toCalendar(entry, account)->getColor(), color(*calendarColorFromName(QStringLiteral("RED"))));

    // An access level the mapping does not know makes the conversion throw rather than pick a
    // default.
    entry.accessLevel = QStringLiteral("nobody-knows");
    EXPECT_THROW(GoogleTransformation::toCalendar(entry, account), GoogleServiceException);
}

} // namespace
