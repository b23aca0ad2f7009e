/*
 * Tests the import and export factories of the AppleICal source in both directions, in UTC, with
 * the clock fixed at 2026-03-10 12:00. read wraps VEVENT texts in a VCALENDAR, parses it with
 * ICalTransformation and passes each VEVENT to AppleICalImportFactory. readOne wraps extra lines
 * with a fixed UID, record id, summary and times. write turns an event back into text through
 * AppleICalExportFactory. The tests fix which item id, reminders, attendees, repetition end and
 * extra properties survive reading, and what a written VEVENT keeps or leaves out.
 */
#include "core/business/BrTimeZoneFactory.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/source/appleIcal/AppleICalExportFactory.h"
#include "core/source/appleIcal/AppleICalImportFactory.h"
#include "core/source/appleIcal/AppleICalRecord.h"
#include "core/source/appleIcal/AppleICalService.h"
#include "core/source/ical/ICalProperties.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "support/CipherSettings.h"
#include "support/ScopedTimeZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// The time parts default to zero, so utc(2026, 3, 12) is midnight.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone::utc());
}

// Both directions of the Apple iCal dialect, in UTC.
class AppleICalMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
        // A fixed clock makes Clock::now() a constant that last-modified dates can be compared
        // with.
        Clock::setFixedForTesting(utc(2026, 3, 10, 12).toMSecsSinceEpoch());
        source = std::make_shared<SyncSource>(QStringLiteral("Home"), QStringLiteral("CAL-1"));
        // The single source every factory in these tests is built on, marked as the APPLE_ICAL
        // calendar type.
        source->setCalendarType(CalendarType::APPLE_ICAL);
    }
    void TearDown() override {
        Clock::resetForTesting();
        DateUtils::resetForTesting();
        // The time zone factory is reset as well, so no zone state carries over to the next test.
        BrTimeZoneFactory::resetForTesting();
    }

    // The events of VEVENT texts as the bridge hands them over.
    QList<std::shared_ptr<Event>> read(const QString& vevents) {
        // calendar owns every component. The raw pointers collected below are valid only while it
        // lives, which is why createEvents is called inside this method.
        const IcalComponentPtr calendar = ICalTransformation::build(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + vevents +
                                                                    QStringLiteral("END:VCALENDAR\r\n"));
        QList<icalcomponent*> list;
        for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
            list << c;
        }
        AppleICalImportFactory factory(source);
        return factory.createEvents(list);
    }

    // By default the event runs from 10:00 to 11:00 UTC on 2026-03-12.
    std::shared_ptr<Event> readOne(const QString& extraLines, const QString& times = QStringLiteral(
                                                                  "DTSTART:20260312T100000Z\r\nDTEND:20260312T110000Z\r\n")) {
        const auto events = read(QStringLiteral("BEGIN:VEVENT\r\nUID:u1\r\nX-RECORD-ID:R1\r\nSUMMARY:Lunch\r\n") + times + extraLines +
                                 QStringLiteral("END:VEVENT\r\n"));
        // EXPECT rather than ASSERT because this helper returns a value; when nothing was read,
        // value(0) gives a null pointer.
        EXPECT_EQ(events.size(), 1);
        return events.value(0);
    }

    QString write(Event& event) {
        AppleICalExportFactory factory(source);
        return ICalTransformation::toText(factory.createEvent(event).get());
    }

    test::ScopedTimeZone tz{"UTC"};
    test::CipherSettings cipher;
    std::shared_ptr<SyncSource> source;
};

// X-BRELVO-LOCAL-ID takes precedence over X-RECORD-ID as the event source string; without it,
// readOne's R1 is used.
TEST_F(AppleICalMappingTest, ItemIdIsTheLocalIdElseTheRecordId) {
    struct Case {
        const char* lines;
        const char* itemId;
    } cases[] = {
        {"X-BRELVO-LOCAL-ID:L7\r\n", "L7"},
        {"", "R1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        const auto event = readOne(QString::fromLatin1(c.lines));
        ASSERT_EQ(event->getEventSources().size(), 1);
        EXPECT_EQ(event->getEventSources().first().getSourceString(), QString::fromLatin1(c.itemId));
        // UTC start times give the event the zone id UTC.
        EXPECT_EQ(event->getTzId(), QStringLiteral("UTC"));
        // Apple iCal gives no change time the program trusts: read now.
        EXPECT_EQ(event->getLastModifiedDate(), Clock::now());
    }
}

TEST_F(AppleICalMappingTest, UntitledEventAndUrlAreRead) {
    // A SUMMARY of <unknown> is read as an empty name, and URL is kept as an extra property.
    const auto event = read(QStringLiteral("BEGIN:VEVENT\r\nUID:u1\r\nX-RECORD-ID:R1\r\nSUMMARY:<unknown>\r\n"
                                           "DTSTART:20260312T100000Z\r\nURL:http://example.org/a\r\nEND:VEVENT\r\n"))
                           .value(0);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->getName(), QString());
    const XProperty* url = event->getXProperty(QStringLiteral("URL"));
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->getValue(), QStringLiteral("http://example.org/a"));
    // The URL travels back as the VEVENT's own URL.
    EXPECT_TRUE(write(*event).contains(QStringLiteral("URL:http://example.org/a")));
}

// An UNTIL at midnight on 2026-04-02 is moved to the event's end time on that day, 11:00, because
// readOne's default event ends at 11:00. prepare() is called before getUntil is read.
TEST_F(AppleICalMappingTest, UntilOfATimedRuleTakesTheEndTimeOfDay) {
    const auto event = readOne(QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20260402T000000Z\r\n"));
    ASSERT_TRUE(event && event->getRecurrence());
    Recurrence& rule = *event->getRecurrence();
    rule.prepare();
    EXPECT_EQ(rule.getUntil().toUTC(), utc(2026, 4, 2, 11));
    EXPECT_EQ(rule.getTzid(), QStringLiteral("UTC"));
}

// A relative value of -1 marks cases where no reminder may be read. A DISPLAY alarm set seconds
// before the start becomes 900000 ms, and an alarm at a fixed time gives relative 0 plus that
// time. Alarms given in minutes, alarms after the start and AUDIO alarms are dropped.
TEST_F(AppleICalMappingTest, OnlyDisplayAlarmsInSecondsOrAtATimeAreRead) {
    struct Case {
        const char* name;
        const char* alarm;
        qint32 relative;
        QDateTime absolute;
    } cases[] = {
        {"minutes only", "ACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n", -1, {}},
        {"seconds", "ACTION:DISPLAY\r\nTRIGGER:-PT900S\r\n", 900000, {}},
        {"after the start", "ACTION:DISPLAY\r\nTRIGGER:PT900S\r\n", -1, {}},
        {"sound", "ACTION:AUDIO\r\nTRIGGER:-PT900S\r\n", -1, {}},
        {"at a time", "ACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20260312T093000Z\r\n", 0, utc(2026, 3, 12, 9, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto event = readOne(QStringLiteral("BEGIN:VALARM\r\n") + QString::fromLatin1(c.alarm) +
                                   QStringLiteral("DESCRIPTION:x\r\nEND:VALARM\r\n"));
        if (c.relative < 0) {
            EXPECT_TRUE(event->getReminders().isEmpty());
            continue;
        }
        ASSERT_EQ(event->getReminders().size(), 1);
        const Reminder& reminder = event->getReminders().first();
        EXPECT_EQ(reminder.getType(), ReminderType::POP_UP);
        EXPECT_EQ(reminder.getRelativeTrigger(), c.relative);
        EXPECT_EQ(reminder.getAbsoluteTrigger(), c.absolute);
    }
}

TEST_F(AppleICalMappingTest, AttendeesWithoutAddressTravelByName) {
    // Ann has no mail address, so she is not read as an attendee; her name goes into the
    // attendee-names property instead. On export, both come back as ATTENDEE lines with their CN.
    const auto event = readOne(QStringLiteral("ATTENDEE;CN=Ann:invalid:nomail\r\nATTENDEE;CN=Bob:mailto:bob@example.org\r\n"));
    ASSERT_EQ(event->getAttendees().size(), 1);
    EXPECT_EQ(event->getAttendees().first().getPrimaryEmail(), QStringLiteral("bob@example.org"));
    const XProperty* names = event->getXProperty(QString::fromLatin1(ICalProperties::PROPERTY_ATTENDEE_NAMES));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->getValue(), QStringLiteral("Ann"));

    const IcalComponentPtr vevent = [&] {
        AppleICalExportFactory factory(source);
        return factory.createEvent(*event);
    }();
    QStringList attendees;
    for (icalproperty* p = icalcomponent_get_first_property(vevent.get(), ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent.get(), ICAL_ATTENDEE_PROPERTY)) {
        icalparameter* cn = icalproperty_get_first_parameter(p, ICAL_CN_PARAMETER);
        attendees << QString::fromUtf8(icalproperty_get_attendee(p)) + QLatin1Char('|') +
                         (cn ? QString::fromUtf8(icalparameter_get_cn(cn)) : QString());
    }
    // Sorted so the check does not depend on the order in which the export writes the attendees;
    // note the MAILTO scheme comes back in upper case.
    attendees.sort();
    EXPECT_EQ(attendees, QStringList({"MAILTO:bob@example.org|Bob", "invalid:nomail|Ann"}));
}

// For timed, all-day and repeating all-day events, the written VEVENT keeps local id L7 and the
// all-day mark "1", which is absent for timed events. It drops the organizer, every alarm and any
// REMINDER text.
TEST_F(AppleICalMappingTest, WrittenEventCarriesItsIdsAndMarksButNoOrganizerOrAlarm) {
    struct Case {
        const char* name;
        bool allDay;
        bool recurring;
    } cases[] = {{"timed", false, false}, {"all-day", true, false}, {"all-day series", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event event;
        event.setName(QStringLiteral("Holiday"));
        event.setUuid(QStringLiteral("uuid-1"));
        auto span = std::make_shared<TimeSpace>(&event);
        span->setAllDay(c.allDay);
        span->setStartDate(c.allDay ? utc(2026, 3, 12) : utc(2026, 3, 12, 10));
        // An all-day span ends at 23:59:59.999 on the same day.
        span->setEndDate(c.allDay ? utc(2026, 3, 12, 23, 59, 59, 999) : utc(2026, 3, 12, 11));
        event.setTimeSpace(span);
        if (c.recurring) {
            auto rule = std::make_shared<Recurrence>();
            rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260312\r\n"
                                                     "DTEND;VALUE=DATE:20260312\r\nRRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR"));
            event.setRecurrence(rule);
        }
        auto organizer = std::make_shared<RvPerson>(QStringLiteral("Org"), QStringLiteral("org@example.org"));
        event.setAuthors({organizer});
        Reminder reminder(ReminderType::POP_UP);
        reminder.setRelativeTrigger(600000);
        event.reminders().append(reminder);
        // The source link with string L7 is what the LOCAL_ID field is written from.
        EventSource link(source);
        link.setSourceString(QStringLiteral("L7"));
        event.addEventSource(link);

        AppleICalExportFactory factory(source);
        const IcalComponentPtr vevent = factory.createEvent(event);
        EXPECT_EQ(AppleICalRecord::get(vevent.get(), AppleICalService::LOCAL_ID), QStringLiteral("L7"));
        EXPECT_EQ(AppleICalRecord::get(vevent.get(), AppleICalService::ALLDAY),
                  c.allDay ? std::optional<QString>(QStringLiteral("1")) : std::nullopt);
        EXPECT_EQ(icalcomponent_get_first_property(vevent.get(), ICAL_ORGANIZER_PROPERTY), nullptr);
        EXPECT_EQ(icalcomponent_get_first_component(vevent.get(), ICAL_VALARM_COMPONENT), nullptr);
        EXPECT_FALSE(ICalTransformation::toText(vevent.get()).contains(QLatin1String(ICalProperties::REMINDER)));
    }
}

// Two exception dates read from one EXDATE line are written back as two separate EXDATE
// properties.
TEST_F(AppleICalMappingTest, ExceptionDatesAreWrittenOnePerLine) {
    const auto event = readOne(QStringLiteral("RRULE:FREQ=DAILY;COUNT=10\r\nEXDATE:20260313T100000Z,20260314T100000Z\r\n"));
    ASSERT_TRUE(event && event->getRecurrence());
    EXPECT_EQ(write(*event).count(QStringLiteral("EXDATE")), 2);
}

} // namespace
