/*
 * Round-trip tests: an event is written into a new folder appointment by OutlookExportFactory and
 * read back by OutlookImportFactory, then the copy is compared with the original. timedEvent gives
 * events the fixture's zone and a link to its source. rule builds a Recurrence by setting its
 * parts between prepare and commit. exportEvent saves the appointment so the import sees the
 * written state. Rule cases also check the exported Outlook pattern itself, and compare occurrence
 * counts over six months to show both rules produce the same number of dates.
 */
#include "core/source/outlook/transform/OutlookExportFactory.h"
#include "core/source/outlook/transform/OutlookImportFactory.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookProperties.h"
#include "support/OutlookFixture.h"
#include "support/TimedEvent.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class OutlookMappingRoundTripTest : public ::testing::Test {
protected:
    std::shared_ptr<Event> timedEvent(const QString& name, const QDateTime& start, const QDateTime& end) {
        auto event = test::timedEvent(name, start, end);
        // The fixture zone's id is used so that times written and read back are compared in one
        // zone.
        event->setTzId(QString::fromUtf8(fx.zone().id()));
        // The export and import need this link: visibility lives on it and the factories find the
        // sync source through it.
        event->addEventSource(EventSource(fx.source));
        return event;
    }
    // A rule in the system zone from `start` to `end` with the given RRULE parts.
    std::shared_ptr<Recurrence> rule(const QDateTime& start, const QDateTime& end, bool allDay, const std::function<void(Recurrence&)>& parts) {
        auto r = std::make_shared<Recurrence>();
        // Fields are changed only between prepare and commit. commit at the end stores what was
        // set before the rule is attached to an event.
        r->prepare();
        r->setTzid(QString::fromUtf8(fx.zone().id()));
        r->setAllDay(allDay);
        r->setDtStart(start);
        r->setDtEnd(end);
        parts(*r);
        r->commit();
        return r;
    }
    std::shared_ptr<OutlookAppointment> exportEvent(Event& event, const std::shared_ptr<SyncSource>& source = nullptr) {
        auto appointment = fx.folder->createAppointment();
        // A null source falls back to the fixture's source, so only the subscription test passes
        // another one.
        OutlookExportFactory(source ? source : fx.source).createEvent(event, *appointment);
        appointment->save();
        return appointment;
    }
    QList<std::shared_ptr<Event>> importBack(OutlookAppointment& appointment) { return OutlookImportFactory(fx.source).createEvent(appointment); }

    test::OutlookFixture fx;
};

TEST_F(OutlookMappingRoundTripTest, EveryMappedFieldSurvivesAppointmentAndBack) {
    auto event = timedEvent(QStringLiteral("Review"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10, 30));
    event->setDescription(QStringLiteral("Bring the numbers"));
    event->setLocation(std::make_shared<Location>(QStringLiteral("Room 4")));
    event->setTags({Tag(QStringLiteral("Finance")), Tag(QStringLiteral("Q1"))});
    event->setPriority(1);
    event->setOutlookLabel(4);
    event->setOutlookShowAs(FreeBusyType::OUT_OF_OFFICE);
    event->setPreTime(10);
    event->setPreDescription(QStringLiteral("Print"));
    event->setPostTime(20);
    event->setPostDescription(QStringLiteral("Minutes"));
    event->setOriginSourceId(QStringLiteral("origin-1"));
    // Visibility is set on the source link, where the import also puts it.
    event->eventSources().first().setVisibility(Visibility::CONFIDENTIAL);
    EventAttendee ann(std::make_shared<RvPerson>(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org")));
    ann.setAttendeeStatus(EventStatus::ACCEPTED);
    EventAttendee bob(std::make_shared<RvPerson>(QStringLiteral("Bob"), QStringLiteral("bob_b@example.org")));
    bob.setAttendeeStatus(EventStatus::TENTATIVE);
    event->setAttendees({ann, bob});
    // The names of attendees without an address travel in this extended property and are checked
    // again after import.
    event->xproperties().append(XProperty(OutlookProperties::ATTENDEE_NAMES, QStringLiteral("Front desk")));
    Reminder popUp(ReminderType::POP_UP);
    popUp.setRelativeTrigger(10 * 60000);
    Reminder mail(ReminderType::EMAIL);
    mail.setAbsoluteTrigger(QDateTime(QDate(2026, 3, 11), QTime(8, 0), QTimeZone::utc()));
    // A relative pop-up of 10 minutes becomes the appointment's own reminder minutes. The email
    // reminder with an absolute time has no such field and must survive through the reminder
    // properties.
    event->setReminders({popUp, mail});

    const auto appointment = exportEvent(*event);
    EXPECT_EQ(appointment->getReminderMinutesBeforeStart(), 10);
    EXPECT_TRUE(appointment->isReminderSet());
    const auto back = importBack(*appointment);
    ASSERT_EQ(back.size(), 1);
    const Event& copy = *back.first();
    EXPECT_EQ(copy.getName(), event->getName());
    EXPECT_EQ(copy.getDescription(), event->getDescription());
    EXPECT_EQ(copy.getLocation()->getLocation(), QStringLiteral("Room 4"));
    EXPECT_EQ(copy.getTags(), event->getTags());
    // Priority 1 exports as low importance and comes back as 1, matching the import table in the
    // factory test.
    EXPECT_EQ(copy.getPriority(), 1);
    EXPECT_EQ(copy.getOutlookLabel(), 4);
    EXPECT_EQ(copy.getOutlookShowAs(), FreeBusyType::OUT_OF_OFFICE);
    EXPECT_EQ(copy.getPreTime(), 10);
    EXPECT_EQ(copy.getPreDescription(), QStringLiteral("Print"));
    EXPECT_EQ(copy.getPostTime(), 20);
    EXPECT_EQ(copy.getPostDescription(), QStringLiteral("Minutes"));
    EXPECT_EQ(copy.getOriginSourceId(), QStringLiteral("origin-1"));
    EXPECT_EQ(copy.getEventSources().first().getVisibility(), Visibility::CONFIDENTIAL);
    EXPECT_EQ(copy.getTimeSpace()->getStartDate(), fx.at(2026, 3, 12, 9));
    EXPECT_EQ(copy.getTimeSpace()->getEndDate(), fx.at(2026, 3, 12, 10, 30));
    QStringList attendees;
    // Flattened as "name|email|STATUS" so order and answers are compared together.
    for (const EventAttendee& a : copy.getAttendees()) attendees << a.getName() + QLatin1Char('|') + a.getPrimaryEmail() + QLatin1Char('|') + getName(a.getAttendeeStatus());
    EXPECT_EQ(attendees, (QStringList{QStringLiteral("Ann Lee|ann@example.org|ACCEPTED"), QStringLiteral("Bob|bob_b@example.org|TENTATIVE")}));
    EXPECT_EQ(copy.getXProperty(OutlookProperties::ATTENDEE_NAMES)->getValue(), QStringLiteral("Front desk"));
    ASSERT_EQ(copy.getReminders().size(), 2);
    EXPECT_EQ(copy.getReminders()[0].getType(), ReminderType::POP_UP);
    EXPECT_EQ(copy.getReminders()[0].getRelativeTrigger(), 10 * 60000);
    EXPECT_EQ(copy.getReminders()[1].getType(), ReminderType::EMAIL);
    EXPECT_EQ(copy.getReminders()[1].getAbsoluteTrigger(), mail.getAbsoluteTrigger());
}

TEST_F(OutlookMappingRoundTripTest, RulesBecomePatternsAndComeBackAlike) {
    struct Case {
        const char* name;
        bool allDay;
        std::function<void(Recurrence&)> parts;
        RecurrenceType type;
        int interval;
        int instance;
        int mask;
        int dayOfMonth;
    };
    // Two of the cases rewrite the rule: a daily rule limited to Tuesday (day 3) exports as
    // weekly, and a yearly rule on 12 March exports as RECURS_YEARLY with an interval of 12
    // months. Each must still import back to an equal rule.
    const Case cases[] = {
        {"weekly on two days, counted", false, [](Recurrence& r) { r.setFrequency(Frequency::WEEKLY); r.setByWeekDay(2, true); r.setByWeekDay(4, true); r.setCount(10); },
         RecurrenceType::RECURS_WEEKLY, 1, 0, DayOfWeekMask::MONDAY | DayOfWeekMask::WEDNESDAY, 0},
        {"daily on weekdays becomes weekly", false, [](Recurrence& r) { r.setFrequency(Frequency::DAILY); r.setByWeekDay(3, true); },
         RecurrenceType::RECURS_WEEKLY, 1, 0, DayOfWeekMask::TUESDAY, 0},
        {"monthly on the 15th", false, [](Recurrence& r) { r.setFrequency(Frequency::MONTHLY); r.addByMonthDayList(15); },
         RecurrenceType::RECURS_MONTHLY, 1, 0, 0, 15},
        {"monthly on the second Monday", false, [](Recurrence& r) { r.setFrequency(Frequency::MONTHLY); r.setInterval(2); r.addByDay(2, DaysOfWeekOption::MONDAY); },
         RecurrenceType::RECURS_MONTH_NTH, 2, 2, DayOfWeekMask::MONDAY, 0},
        {"yearly", false, [](Recurrence& r) { r.setFrequency(Frequency::YEARLY); r.addByMonthDayList(12); r.addByMonthList(3); },
         RecurrenceType::RECURS_YEARLY, 12, 0, 0, 12},
        {"all-day daily", true, [](Recurrence& r) { r.setFrequency(Frequency::DAILY); r.setInterval(3); },
         RecurrenceType::RECURS_DAILY, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime start = c.allDay ? fx.at(2026, 3, 12, 0) : fx.at(2026, 3, 12, 9);
        const QDateTime end = c.allDay ? fx.at(2026, 3, 13, 0) : fx.at(2026, 3, 12, 10);
        auto event = timedEvent(QStringLiteral("series"), start, end);
        event->setRecurrence(rule(start, end, c.allDay, c.parts));
        const auto appointment = exportEvent(*event);
        OutlookRecurrencePattern& pattern = appointment->getRecurrencePattern();
        EXPECT_EQ(pattern.getRecurrenceType(), c.type);
        if (c.type != RecurrenceType::RECURS_YEAR_NTH) EXPECT_EQ(pattern.getInterval(), c.interval);
        EXPECT_EQ(pattern.getInstance(), c.instance);
        EXPECT_EQ(pattern.getDayOfWeekMask(), c.mask);
        EXPECT_EQ(pattern.getDayOfMonth(), c.dayOfMonth);
        // A one-day all-day span exports a pattern duration of 2 × 1440 = 2880 minutes, and a
        // one-hour timed span exports 60.
        if (c.allDay) EXPECT_EQ(pattern.getDuration(), 2 * 1440);
        else EXPECT_EQ(pattern.getDuration(), 60);

        const auto back = importBack(*appointment);
        ASSERT_EQ(back.size(), 1);
        Recurrence& original = *event->getRecurrence();
        Recurrence& copy = *back.first()->getRecurrence();
        original.prepare();
        copy.prepare();
        EXPECT_EQ(copy.getDtStart(), original.getDtStart());
        EXPECT_EQ(copy.getDtEnd(), original.getDtEnd());
        EXPECT_EQ(copy.isAllDay(), c.allDay);
        EXPECT_EQ(copy.getInterval(), original.getInterval());
        EXPECT_EQ(copy.getCount(), original.getCount());
        // All seven week days are compared, numbered from Sunday as 1, and the streamed day names
        // the one that differs.
        for (int day = 1; day <= 7; ++day) EXPECT_EQ(copy.isByWeekDay(day), original.isByWeekDay(day)) << day;
        EXPECT_EQ(copy.getByMonthDayList(), original.getByMonthDayList());
        // The occurrences are the same over the next months.
        const auto a = original.getOccurrences(fx.at(2026, 3, 1, 0), fx.at(2026, 9, 1, 0), QString::fromUtf8(fx.zone().id()));
        const auto b = copy.getOccurrences(fx.at(2026, 3, 1, 0), fx.at(2026, 9, 1, 0), QString::fromUtf8(fx.zone().id()));
        // Only the number of occurrences between 1 March and 1 September is compared, not each
        // date.
        EXPECT_EQ(a.size(), b.size());
    }
}

TEST_F(OutlookMappingRoundTripTest, SubscriptionSourcesMarkTheirCategories) {
    auto event = timedEvent(QStringLiteral("x"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    event->setTags({Tag(QStringLiteral("One")), Tag(QStringLiteral("Two"))});
    // Tags are joined with ", " into Outlook's categories.
    EXPECT_EQ(exportEvent(*event)->getCategories(), QStringLiteral("One, Two"));
    auto subscription = std::make_shared<SyncSource>(QStringLiteral("sub"), QStringLiteral("sub"));
    subscription->setCalendarType(CalendarType::OUTLOOK);
    subscription->setSyncType(SyncType::EXPORT);
    // An export-only Outlook source puts "Subscribed" ahead of the event's own tags.
    EXPECT_EQ(exportEvent(*event, subscription)->getCategories(), QStringLiteral("Subscribed, One, Two"));
    // Without tags or mark, the categories Outlook has stay.
    auto plain = timedEvent(QStringLiteral("y"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    auto appointment = fx.folder->createAppointment();
    appointment->setCategories(QStringLiteral("Kept"));
    // The event has no tags and the source adds no mark, so the categories already on the
    // appointment are left alone.
    OutlookExportFactory(fx.source).createEvent(*plain, *appointment);
    EXPECT_EQ(appointment->getCategories(), QStringLiteral("Kept"));
}

// A daily rule whose UNTIL of 1 March lies before its start on 12 March exports with the pattern
// end raised to the start date.
TEST_F(OutlookMappingRoundTripTest, AnUntilBeforeTheStartIsRaisedToTheStart) {
    auto event = timedEvent(QStringLiteral("odd"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    event->setRecurrence(rule(fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10), false, [this](Recurrence& r) {
        r.setFrequency(Frequency::DAILY);
        r.setUntil(fx.at(2026, 3, 1, 9));
    }));
    const auto appointment = exportEvent(*event);
    EXPECT_EQ(appointment->getRecurrencePattern().getPatternEndDate(), QDate(2026, 3, 12));
    Recurrence& stored = *event->getRecurrence();
    stored.prepare();
    // The export also writes the raised UNTIL back into the event's own rule, moving it to the
    // start time 9:00 on 12 March.
    EXPECT_EQ(stored.getUntil(), fx.at(2026, 3, 12, 9));
}

} // namespace
