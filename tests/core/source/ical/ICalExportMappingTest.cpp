/*
 * Checks how single events are turned into VEVENT text. Helpers build timed, all-day and recurring
 * events in the Europe/Berlin zone. The fixture runs each event through an ICalExportFactory bound
 * to one sync source and returns unfolded content lines, and each test picks out lines by their
 * property prefix. Several tests feed the written text back through
 * ICalTransformation::importEvents, so both directions of the mapping are checked together. The
 * factory keeps state: it collects the zones it used and can be switched to one EXDATE line per
 * date, so tests that need this build their own factory.
 */
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/source/ical/transform/ICalExportFactory.h"
#include "core/util/ICalText.h"
#include "support/CipherSettings.h"
#include "support/ScopedDefaultZone.h"
#include "support/TimedEvent.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Every date in these tests is a wall-clock time in Europe/Berlin, the zone the fixture makes the
// default. In March 2009 that zone is one hour ahead of UTC, so at(2009, 3, 1, 15) is 14:00Z.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone("Europe/Berlin"));
}

// The unfolded content lines of a component.
QStringList linesOf(icalcomponent* component) {
    // ICalText::prepare runs before the split so that a folded property comes back as one line.
    // Both CRLF and bare LF endings are split, and empty pieces are dropped so no test sees a
    // blank entry.
    return ICalText::prepare(ICalTransformation::toText(component)).split(QRegularExpression(QStringLiteral("\r?\n")),
                                                                          Qt::SkipEmptyParts);
}

// Keeps matching lines in their written order, so tests can compare whole lists and also catch a
// property that is written twice or in the wrong order.
QStringList linesStartingWith(const QStringList& lines, const QString& prefix) {
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(prefix)) found << line;
    return found;
}

// An empty tzId, the default, leaves the event without a named zone, and the cases below expect
// floating DTSTART and DTEND lines for it.
std::shared_ptr<Event> timedEvent(const QString& name, const QDateTime& start, const QDateTime& end, const QString& tzId = {}) {
    auto event = test::timedEvent(name, start, end);
    event->setTzId(tzId);
    return event;
}

// The TimeSpace is given the event as its owner and receives the exact end time passed in, so the
// cases below can check how the exporter rounds an end within the day to whole DATE values.
std::shared_ptr<Event> allDayEvent(const QString& name, const QDateTime& start, const QDateTime& end) {
    auto event = std::make_shared<Event>();
    event->setName(name);
    event->setTzId(QString());
    auto span = std::make_shared<TimeSpace>(event.get());
    span->setAllDay(true);
    span->setStartDate(start);
    span->setEndDate(end);
    event->setTimeSpace(span);
    return event;
}

// ruleLines is pasted between BEGIN:VEVENT and END:VEVENT, so each of its lines must end in CRLF
// or its last property runs into END:VEVENT. The event gets no TimeSpace, so its span comes only
// from the DTSTART and DTEND in the rule text.
std::shared_ptr<Event> recurringEvent(const QString& name, const QString& ruleLines, const QString& tzId = {}) {
    auto event = std::make_shared<Event>();
    event->setName(name);
    event->setTzId(tzId);
    auto rule = std::make_shared<Recurrence>();
    rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n") + ruleLines
                              + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR"));
    event->setRecurrence(rule);
    return event;
}

// Export of single events in a fixed zone.
class ICalExportMappingTest : public ::testing::Test {
protected:
    // Takes the caller's factory so a test can set options such as multiple EXDATE lines first.
    // The component is freed when the IcalComponentPtr goes out of scope, after its text has been
    // taken.
    QStringList exported(Event& event, ICalExportFactory& factory) {
        IcalComponentPtr vevent = factory.createEvent(event);
        return linesOf(vevent.get());
    }
    // Builds a fresh factory on the fixture's source for each call, so nothing the factory
    // collects carries over between exports.
    QStringList exported(Event& event) {
        ICalExportFactory factory(source);
        return exported(event, factory);
    }

    // Keeps the default zone at Europe/Berlin while the fixture lives, so floating times and at()
    // agree.
    test::ScopedDefaultZone zone{"Europe/Berlin"};
    test::CipherSettings cipher;
    // The sync source that every exported event's links refer to. Per the tests below, the CLASS,
    // TRANSP and X-BRELVO-EVENT-SOURCE lines appear only through an EventSource tied to it.
    std::shared_ptr<SyncSource> source = std::make_shared<SyncSource>(QStringLiteral("hub"), QStringLiteral("http://127.0.0.1/cal"));
};

TEST_F(ICalExportMappingTest, SpansOfSingleEvents) {
    // Each case pairs one event with the single DTSTART line and the single DTEND line it must
    // produce.
    struct Case {
        const char* name;
        std::shared_ptr<Event> event;
        const char* dtstart;
        const char* dtend;
    };
    // All-day ends round up to the next whole day: an end at 23:59:59.999 or at noon on 1 March
    // both give DTEND 20090302, while an end at exactly midnight of 2 March stays 20090302 with no
    // extra day. Timed ends lose their seconds (10:30:45 becomes 103000) while the start keeps
    // 100015. A named zone converts the Berlin time: 15:00 in Berlin is 14:00Z, which is 09:00 in
    // New York. An unknown zone id falls back to the floating Berlin time.
    const Case cases[] = {
        {"all-day to the end of its day", allDayEvent("a", at(2009, 3, 1), at(2009, 3, 1, 23, 59, 59, 999)),
         "DTSTART;VALUE=DATE:20090301", "DTEND;VALUE=DATE:20090302"},
        {"all-day ending at noon still covers the day", allDayEvent("b", at(2009, 3, 1), at(2009, 3, 1, 12)),
         "DTSTART;VALUE=DATE:20090301", "DTEND;VALUE=DATE:20090302"},
        {"all-day over three days", allDayEvent("c", at(2009, 3, 1), at(2009, 3, 3, 23, 59, 59, 999)),
         "DTSTART;VALUE=DATE:20090301", "DTEND;VALUE=DATE:20090304"},
        {"all-day ending at the next midnight", allDayEvent("d", at(2009, 3, 1), at(2009, 3, 2)), "DTSTART;VALUE=DATE:20090301",
         "DTEND;VALUE=DATE:20090302"},
        {"timed end loses its seconds", timedEvent("e", at(2009, 3, 1, 10, 0, 15), at(2009, 3, 1, 10, 30, 45)),
         "DTSTART:20090301T100015", "DTEND:20090301T103000"},
        {"timed in a named zone", timedEvent("f", at(2009, 3, 1, 15), at(2009, 3, 1, 16), QStringLiteral("America/New_York")),
         "DTSTART;TZID=America/New_York:20090301T090000", "DTEND;TZID=America/New_York:20090301T100000"},
        {"unknown zone id is written floating", timedEvent("g", at(2009, 3, 1, 15), at(2009, 3, 1, 16), QStringLiteral("Nowhere/Else")),
         "DTSTART:20090301T150000", "DTEND:20090301T160000"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case name, because all cases share the same two
        // expectations.
        SCOPED_TRACE(c.name);
        const QStringList lines = exported(*c.event);
        EXPECT_EQ(linesStartingWith(lines, QStringLiteral("DTSTART")), QStringList{QLatin1String(c.dtstart)});
        EXPECT_EQ(linesStartingWith(lines, QStringLiteral("DTEND")), QStringList{QLatin1String(c.dtend)});
    }

    auto utc = timedEvent("h", at(2009, 3, 1, 15), at(2009, 3, 1, 16));
    // With setUtc the start is written in UTC with a Z suffix: 15:00 in Berlin minus one hour
    // gives T140000Z.
    utc->setUtc(true);
    EXPECT_EQ(linesStartingWith(exported(*utc), QStringLiteral("DTSTART")), QStringList{"DTSTART:20090301T140000Z"});
}

TEST_F(ICalExportMappingTest, StatusSequenceAndLinkFields) {
    auto event = timedEvent("s", at(2009, 3, 1, 10), at(2009, 3, 1, 11));
    event->setStatus(EventStatus::CONFIRMED);
    // The deleted mark wins over the CONFIRMED status, so the expected line is STATUS:CANCELLED.
    event->markDeleted();
    // A sequence of 0 writes no SEQUENCE line at all. Only the later value 4 appears.
    event->setSequence(0);
    EventSource link(source);
    link.setSourceString(QStringLiteral("item-9"));
    link.setVisibility(Visibility::CONFIDENTIAL);
    link.setTransparency(Transparency::TRANSPARENT);
    event->addEventSource(link);
    // An original source string alone does not make this an exception, so RECURRENCE-ID is still
    // expected to be absent.
    event->setOriginalSourceString(QStringLiteral("series-1"));
    event->setOriginSourceId(QStringLiteral("origin-9"));
    const QStringList lines = exported(*event);
    EXPECT_TRUE(lines.contains(QStringLiteral("STATUS:CANCELLED")));
    EXPECT_TRUE(linesStartingWith(lines, QStringLiteral("SEQUENCE")).isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("X-BRELVO-EVENT-SOURCE:item-9")));
    EXPECT_TRUE(lines.contains(QStringLiteral("X-BRELVO-ORIGINAL-SOURCE:series-1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("X-BRELVO-ORIGIN-ID:origin-9")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CLASS:CONFIDENTIAL")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TRANSP:TRANSPARENT")));
    EXPECT_TRUE(linesStartingWith(lines, QStringLiteral("RECURRENCE-ID")).isEmpty());

    // Undeleting brings back the stored CONFIRMED status in place of CANCELLED.
    event->markUndeleted();
    event->setSequence(4);
    const QStringList again = exported(*event);
    EXPECT_TRUE(again.contains(QStringLiteral("STATUS:CONFIRMED")));
    EXPECT_TRUE(again.contains(QStringLiteral("SEQUENCE:4")));

    // A file export has no source: no item id, no CLASS or TRANSP of a link.
    ICalExportFactory fileFactory(nullptr);
    const QStringList file = exported(*event, fileFactory);
    EXPECT_TRUE(linesStartingWith(file, QStringLiteral("X-BRELVO-EVENT-SOURCE")).isEmpty());
    EXPECT_TRUE(linesStartingWith(file, QStringLiteral("CLASS")).isEmpty());
}

TEST_F(ICalExportMappingTest, FreeBusyCopyShowsOnlyTheTime) {
    auto event = timedEvent("Private appointment", at(2009, 3, 1, 10), at(2009, 3, 1, 11));
    event->setDescription(QStringLiteral("secret"));
    event->setLocation(std::make_shared<Location>(QStringLiteral("home")));
    event->reminders().append(Reminder(ReminderType::POP_UP));
    ICalExportFactory factory(source);
    // createFreeBusyEvent keeps only the span. The summary becomes Busy, and UID, description,
    // location, reminders and attendees are dropped. The time stays as the floating Berlin value
    // because the event has no tzId.
    IcalComponentPtr vevent = factory.createFreeBusyEvent(*event);
    const QStringList lines = linesOf(vevent.get());
    EXPECT_TRUE(lines.contains(QStringLiteral("SUMMARY:Busy")));
    // The property name is streamed with each failure, to show which property was still written.
    for (const char* absent : {"UID", "DESCRIPTION", "LOCATION", "X-BRELVO-REMINDER", "ATTENDEE"}) {
        EXPECT_TRUE(linesStartingWith(lines, QLatin1String(absent)).isEmpty()) << absent;
    }
    EXPECT_EQ(linesStartingWith(lines, QStringLiteral("DTSTART")), QStringList{"DTSTART:20090301T100000"});
}

TEST_F(ICalExportMappingTest, ExtensionPropertiesAndTheirParameters) {
    auto event = timedEvent("x", at(2009, 3, 1, 10), at(2009, 3, 1, 11));
    Reminder relative(ReminderType::POP_UP);
    // A reminder with only a relative trigger is written with X-BRELVO-REMINDER-RELATIVE carrying
    // the raw millisecond value as given.
    relative.setRelativeTrigger(900000);
    Reminder absolute(ReminderType::SMS);
    // This reminder has both triggers, and the expected line carries only the ABSOLUTE parameter.
    // So the absolute trigger takes precedence, and the relative 60000 is not written.
    absolute.setRelativeTrigger(60000);
    absolute.setAbsoluteTrigger(QDateTime::fromMSecsSinceEpoch(1235898000000LL, Qt::UTC));
    event->setReminders({relative, absolute});
    event->setPreDescription(QStringLiteral("Prepare"));
    // A pre-action with time 0 is written with no time parameter, and the read-back below drops
    // its description.
    event->setPreTime(0);
    event->setPostDescription(QStringLiteral("Follow up"));
    // A post time of 20 is carried as the X-BRELVO-POST-TIME=20 parameter on the post-action line.
    event->setPostTime(20);
    // An X property becomes an X-BRELVO-XPROPERTY line: its name is the line's value and its value
    // is a parameter.
    event->setXProperties({XProperty(QStringLiteral("Plain"), QStringLiteral("V"))});
    const QStringList lines = exported(*event);
    EXPECT_EQ(linesStartingWith(lines, QStringLiteral("X-BRELVO-REMINDER")),
              (QStringList{"X-BRELVO-REMINDER;X-BRELVO-REMINDER-RELATIVE=900000:POP_UP",
                           "X-BRELVO-REMINDER;X-BRELVO-REMINDER-ABSOLUTE=1235898000000:SMS"}));
    EXPECT_EQ(linesStartingWith(lines, QStringLiteral("X-BRELVO-PRE-ACTION")), QStringList{"X-BRELVO-PRE-ACTION:Prepare"});
    EXPECT_EQ(linesStartingWith(lines, QStringLiteral("X-BRELVO-POST-ACTION")),
              QStringList{"X-BRELVO-POST-ACTION;X-BRELVO-POST-TIME=20:Follow up"});
    EXPECT_EQ(linesStartingWith(lines, QStringLiteral("X-BRELVO-XPROPERTY")),
              QStringList{"X-BRELVO-XPROPERTY;X-BRELVO-XPROPERTY-VALUE=V:Plain"});
    // Reminders stay in extension properties, so no VALARM component is written for them.
    EXPECT_TRUE(linesStartingWith(lines, QStringLiteral("BEGIN:VALARM")).isEmpty());

    // Read back: the pre-action without a time is not taken.
    const auto back = ICalTransformation::importEvents(ICalTransformation::exportEvents({event}, source), source);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0]->getPreTime(), 0);
    EXPECT_TRUE(back[0]->getPreDescription().isNull());
    EXPECT_EQ(back[0]->getPostTime(), 20);
    ASSERT_EQ(back[0]->getReminders().size(), 2);
    // Reminder order survives export and import, so index 1 is still the SMS reminder, and its
    // absolute trigger must come back unchanged.
    EXPECT_EQ(back[0]->getReminders()[1].getAbsoluteTrigger(), absolute.getAbsoluteTrigger());
}

TEST_F(ICalExportMappingTest, ExtraPropertyValuesSurviveTheRoundTrip) {
    // Each value holds characters that have a meaning in iCalendar text: separators, quotes, a
    // newline, carets (which RFC 6868 uses to escape parameter values), commas and backslashes.
    // The value ends up as a parameter, so all of these must be escaped and read back.
    const QString values[] = {
        QStringLiteral("a;b:c \"quoted\" d"),
        QStringLiteral("line one\nline two"),
        QStringLiteral("caret ^n and ^^ and ^' stay as typed"),
        QStringLiteral("comma, and back\\slash"),
        QStringLiteral("Ann;Bob;Carol"),
    };
    auto event = timedEvent("x", at(2009, 3, 1, 10), at(2009, 3, 1, 11));
    QList<XProperty> properties;
    int n = 0;
    // Names are awkward as well, and a counter keeps them distinct: "name 1; with: \"odd\" text",
    // "name 2; ..." and so on.
    for (const QString& value : values) properties << XProperty(QStringLiteral("name %1; with: \"odd\" text").arg(++n), value);
    event->setXProperties(properties);
    // Both export forms must round-trip. On failure the full text is streamed, to show how it was
    // escaped.
    for (auto form : {ICalTransformation::ExportForm::WIRE, ICalTransformation::ExportForm::FILE}) {
        const QString text = ICalTransformation::exportEvents({event}, source, form);
        const auto back = ICalTransformation::importEvents(text, source);
        ASSERT_EQ(back.size(), 1);
        ASSERT_EQ(back[0]->getXProperties().size(), properties.size()) << text.toStdString();
        // Compared by index, so the import must also keep the properties in their written order.
        for (qsizetype i = 0; i < properties.size(); ++i) {
            EXPECT_EQ(back[0]->getXProperties()[i].getName(), properties[i].getName());
            EXPECT_EQ(back[0]->getXProperties()[i].getValue(), properties[i].getValue()) << text.toStdString();
        }
    }
}

TEST_F(ICalExportMappingTest, AttendeesOrganiserAndCategories) {
    auto event = timedEvent("x", at(2009, 3, 1, 10), at(2009, 3, 1, 11));
    auto ann = std::make_shared<RvPerson>(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    // A name made only of blanks counts as no name, so the expected ATTENDEE line for this person
    // has no CN.
    auto blank = std::make_shared<RvPerson>(QStringLiteral("  "), QStringLiteral("tim@example.org"));
    EventAttendee a(ann);
    a.setAttendeeRole(AttendeeRole::CHAIR);
    a.setAttendeeStatus(EventStatus::ACCEPTED);
    EventAttendee b(blank);
    b.setAttendeeRole(AttendeeRole::NON_PARTICIPANT);
    // This attendee's status is written with no PARTSTAT parameter, leaving only
    // ROLE=NON-PARTICIPANT.
    b.setAttendeeStatus(EventStatus::COMPLETED);
    event->setAttendees({a, b});
    // The author is written as ORGANIZER with its name as CN.
    event->setAuthors({std::make_shared<RvPerson>(QStringLiteral("Olga"), QStringLiteral("olga@example.org"))});
    event->setTags({Tag(QStringLiteral("Work")), Tag(QStringLiteral("Daily"))});
    const QStringList lines = exported(*event);
    // Parameters appear in the order CN, PARTSTAT, ROLE, the underscore in NON_PARTICIPANT becomes
    // a hyphen, and each address gets a MAILTO: prefix.
    EXPECT_EQ(linesStartingWith(lines, QStringLiteral("ATTENDEE")),
              (QStringList{"ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED;ROLE=CHAIR:MAILTO:ann@example.org",
                           "ATTENDEE;ROLE=NON-PARTICIPANT:MAILTO:tim@example.org"}));
    EXPECT_EQ(linesStartingWith(lines, QStringLiteral("ORGANIZER")), QStringList{"ORGANIZER;CN=Olga:MAILTO:olga@example.org"});

    const QString text = ICalTransformation::exportEvents({event}, source);
    // CATEGORIES is checked on the full calendar text, with tags joined by commas in their given
    // order. The surrounding newline and carriage return make the match cover the whole line.
    EXPECT_TRUE(ICalText::prepare(text).contains(QLatin1String("\nCATEGORIES:Work,Daily\r"))) << text.toStdString();

    // An attendee whose address cannot be written fails the event; an organiser is left out.
    for (const char* address : {"bad address", "", "quote\"d@example.org"}) {
        SCOPED_TRACE(address);
        EventAttendee broken(std::make_shared<RvPerson>(QStringLiteral("B"), QLatin1String(address)));
        event->setAttendees({broken});
        ICalExportFactory factory(source);
        // A space, an empty address and a double quote each make createEvent throw
        // std::invalid_argument, so the whole event fails rather than just losing the attendee.
        EXPECT_THROW(factory.createEvent(*event), std::invalid_argument);
    }
    event->setAttendees({});
    // An organiser with an unusable address is only left out, and the export still succeeds.
    event->setAuthors({std::make_shared<RvPerson>(QStringLiteral("O"), QStringLiteral("no address"))});
    EXPECT_TRUE(linesStartingWith(exported(*event), QStringLiteral("ORGANIZER")).isEmpty());
}

TEST_F(ICalExportMappingTest, RecurrenceRuleDatesAndExceptionDates) {
    struct Case {
        const char* name;
        const char* rule;
        const char* tzId;
        bool multiple;
        QStringList expected;  // DTSTART, DTEND, RRULE and EXDATE lines
    };
    // Trace of the second case: 10:00 in Berlin in March 2009 is 09:00Z, so each Berlin EXDATE is
    // rewritten as a UTC time with Z. All three share one line unless multiple mode is on. The
    // first case has no DTEND, so one day is added to its DATE start. The last case shows that no
    // COUNT part is added when the rule has none.
    const Case cases[] = {
        {"all-day rule without an end gets the next day, UNTIL as a date",
         "DTSTART;VALUE=DATE:20090301\r\nRRULE:FREQ=YEARLY;UNTIL=20150301\r\n", "", false,
         {"DTSTART;VALUE=DATE:20090301", "DTEND;VALUE=DATE:20090302", "RRULE:FREQ=YEARLY;UNTIL=20150301"}},
        {"timed rule: UNTIL in UTC, one EXDATE line with all dates",
         "DTSTART;TZID=Europe/Berlin:20090302T100000\r\nDTEND;TZID=Europe/Berlin:20090302T110000\r\n"
         "RRULE:FREQ=DAILY;UNTIL=20090320T090000Z\r\n"
         "EXDATE;TZID=Europe/Berlin:20090303T100000,20090305T100000,20090310T100000\r\n",
         "Europe/Berlin", false,
         {"DTSTART;TZID=Europe/Berlin:20090302T100000", "DTEND;TZID=Europe/Berlin:20090302T110000",
          "RRULE:FREQ=DAILY;UNTIL=20090320T090000Z",
          "EXDATE:20090303T090000Z,20090305T090000Z,20090310T090000Z"}},
        {"multiple mode writes one EXDATE line per date",
         "DTSTART;TZID=Europe/Berlin:20090302T100000\r\nDTEND;TZID=Europe/Berlin:20090302T110000\r\n"
         "RRULE:FREQ=DAILY;COUNT=10\r\nEXDATE;TZID=Europe/Berlin:20090303T100000,20090305T100000,20090310T100000\r\n",
         "Europe/Berlin", true,
         {"DTSTART;TZID=Europe/Berlin:20090302T100000", "DTEND;TZID=Europe/Berlin:20090302T110000", "RRULE:FREQ=DAILY;COUNT=10",
          "EXDATE:20090303T090000Z", "EXDATE:20090305T090000Z", "EXDATE:20090310T090000Z"}},
        {"all-day exception dates as dates",
         "DTSTART;VALUE=DATE:20090302\r\nDTEND;VALUE=DATE:20090303\r\nRRULE:FREQ=WEEKLY;COUNT=5;BYDAY=MO\r\n"
         "EXDATE;VALUE=DATE:20090309,20090316\r\n",
         "", false,
         {"DTSTART;VALUE=DATE:20090302", "DTEND;VALUE=DATE:20090303", "RRULE:FREQ=WEEKLY;COUNT=5;BYDAY=MO",
          "EXDATE;VALUE=DATE:20090309,20090316"}},
        {"no COUNT without a count", "DTSTART:20090302T100000\r\nDTEND:20090302T110000\r\nRRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=2\r\n",
         "", false, {"DTSTART:20090302T100000", "DTEND:20090302T110000", "RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto event = recurringEvent(QStringLiteral("r"), QLatin1String(c.rule), QLatin1String(c.tzId));
        ICalExportFactory factory(source);
        // The mode is set per case on a fresh factory, so it never leaks into another case.
        factory.setMultipleExDates(c.multiple);
        IcalComponentPtr vevent = factory.createEvent(*event);
        QStringList lines;
        // Only the four date-related properties are kept, in written order, so the expected list
        // also fixes their order.
        for (const QString& line : linesOf(vevent.get()))
            if (line.startsWith(QLatin1String("DTSTART")) || line.startsWith(QLatin1String("DTEND"))
                || line.startsWith(QLatin1String("RRULE")) || line.startsWith(QLatin1String("EXDATE")))
                lines << line;
        EXPECT_EQ(lines, c.expected);

        // Whatever the form, reading the text back gives the same exception dates.
        const QString text = ICalTransformation::toText(vevent.get());
        // toText gives only the VEVENT, so it is wrapped in a minimal VCALENDAR before import.
        const auto back = ICalTransformation::importEvents(
            QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + text + QStringLiteral("END:VCALENDAR\r\n"), source);
        ASSERT_EQ(back.size(), 1);
        ASSERT_TRUE(back[0]->isRecurring());
        // Both recurrences are prepared before their exception dates are read, so the original and
        // the re-imported one are compared in the same state.
        event->getRecurrence()->prepare();
        back[0]->getRecurrence()->prepare();
        EXPECT_EQ(back[0]->getRecurrence()->getExDates(), event->getRecurrence()->getExDates());
    }
}

TEST_F(ICalExportMappingTest, UsedTimeZonesAreCollectedOnce) {
    ICalExportFactory factory(source);
    auto a1 = timedEvent("a1", at(2009, 3, 1, 10), at(2009, 3, 1, 11), QStringLiteral("America/New_York"));
    auto b = timedEvent("b", at(2009, 3, 1, 10), at(2009, 3, 1, 11), QStringLiteral("Asia/Tokyo"));
    auto a2 = timedEvent("a2", at(2009, 3, 2, 10), at(2009, 3, 2, 11), QStringLiteral("America/New_York"));
    // An id that names no known zone adds nothing to the collection.
    auto unknown = timedEvent("u", at(2009, 3, 2, 10), at(2009, 3, 2, 11), QStringLiteral("Nowhere/Else"));
    // One factory exports all four events, so zones build up across createEvent calls, and New
    // York, used twice, must be listed only once.
    for (const auto& event : {a1, b, a2, unknown}) factory.createEvent(*event);
    QStringList ids;
    for (const IcalComponentPtr& zone : factory.getUsedTimeZones()) {
        ids << QString::fromUtf8(icalproperty_get_tzid(icalcomponent_get_first_property(zone.get(), ICAL_TZID_PROPERTY)));
    }
    // Sorted, so the check does not depend on the order in which the factory returns the zones.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"America/New_York", "Asia/Tokyo"}));
}

TEST_F(ICalExportMappingTest, CalendarTextPutsZonesFirstAndMarksAnEmptyCalendar) {
    // An empty FILE export with no source still has a body: an X-NO-CONTENT component is written
    // in place of events, next to the usual calendar header properties.
    const QString empty = ICalText::prepare(ICalTransformation::exportEvents({}, nullptr, ICalTransformation::ExportForm::FILE));
    EXPECT_TRUE(empty.contains(QLatin1String("BEGIN:X-NO-CONTENT\r\nEND:X-NO-CONTENT"))) << empty.toStdString();
    for (const char* header : {"PRODID:-//Brelvo Software//Brelvo version//EN", "VERSION:2.0", "CALSCALE:GREGORIAN", "METHOD:PUBLISH"}) {
        EXPECT_TRUE(empty.contains(QLatin1String(header))) << header;
    }

    auto event = timedEvent("a", at(2009, 3, 1, 10), at(2009, 3, 1, 11), QStringLiteral("America/New_York"));
    const QString text = ICalTransformation::exportEvents({event}, nullptr, ICalTransformation::ExportForm::FILE);
    // The New York VTIMEZONE must exist and come before the VEVENT that refers to it. With an
    // event present, the empty marker is gone.
    ASSERT_GE(text.indexOf(QLatin1String("BEGIN:VTIMEZONE")), 0);
    EXPECT_LT(text.indexOf(QLatin1String("BEGIN:VTIMEZONE")), text.indexOf(QLatin1String("BEGIN:VEVENT")));
    EXPECT_FALSE(text.contains(QLatin1String("X-NO-CONTENT")));
}

TEST_F(ICalExportMappingTest, ExceptionsCarryRecurrenceIdOnlyInFiles) {
    const QString calendar = QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:daily\r\nDTSTART;TZID=Europe/Berlin:20090310T090000\r\n"
        "DTEND;TZID=Europe/Berlin:20090310T100000\r\nRRULE:FREQ=DAILY;COUNT=10\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:moved\r\nRECURRENCE-ID;TZID=Europe/Berlin:20090315T090000\r\n"
        "DTSTART;TZID=Europe/Berlin:20090315T140000\r\nDTEND;TZID=Europe/Berlin:20090315T150000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:other\r\nSUMMARY:own uid\r\nX-BRELVO-ORIGINAL-SOURCE:u1\r\n"
        "DTSTART;TZID=Europe/Berlin:20090316T140000\r\nDTEND;TZID=Europe/Berlin:20090316T150000\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    auto events = ICalTransformation::importEvents(calendar, source);
    ASSERT_EQ(events.size(), 3);
    // The third one names the series but has its own UID and no original start.
    events[2]->setOriginalStartDate(at(2009, 3, 16, 9));

    // The wire form, exported with the source, carries no RECURRENCE-ID for any of the three
    // events.
    const QString wire = ICalText::prepare(ICalTransformation::exportEvents(events, source));
    EXPECT_FALSE(wire.contains(QLatin1String("RECURRENCE-ID")));

    // The file form writes RECURRENCE-ID only for the moved occurrence that shares UID u1, at its
    // original Berlin start. The third event, with its own UID, gets none even though it now has
    // an original start.
    const QString file = ICalText::prepare(ICalTransformation::exportEvents(events, nullptr, ICalTransformation::ExportForm::FILE));
    EXPECT_EQ(file.count(QLatin1String("RECURRENCE-ID")), 1) << file.toStdString();
    EXPECT_TRUE(file.contains(QLatin1String("RECURRENCE-ID;TZID=Europe/Berlin:20090315T090000")));

    // Another program reading the file sees one series with one moved occurrence.
    const auto back = ICalTransformation::importEvents(file, source);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[1]->getOriginalStartDate(), at(2009, 3, 15, 9));
    // On import, the exception's item id is the series UID joined to its original date (u1, "_",
    // 20090315). The series gains that original start as its one exception date.
    EXPECT_EQ(back[1]->getEventSources().first().getSourceString(), QStringLiteral("u1_20090315"));
    EXPECT_EQ(back[0]->getRecurrence()->getExDates(), QList<QDateTime>{at(2009, 3, 15, 9)});
}

} // namespace
