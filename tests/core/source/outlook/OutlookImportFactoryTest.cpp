/*
 * Tests how OutlookImportFactory turns in-memory Outlook appointments into events, checking the
 * result field by field. Each test builds appointments through the fixture, which places them in
 * its calendar folder, and imports them with a factory bound to the fixture's sync source. A plain
 * appointment gives one event, checked through importOne. A recurring appointment gives a master
 * event followed by one event per changed or deleted occurrence, so the series tests call import
 * and check the list in order. Expected values are written out in each test, so a changed mapping
 * rule shows up as a single failing comparison.
 */
#include "core/source/outlook/transform/OutlookImportFactory.h"

#include "core/business/BEvent.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookProperties.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "support/OutlookFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class OutlookImportFactoryTest : public ::testing::Test {
protected:
    // Builds a new factory over the fixture's source on every call. Passing single as true makes a
    // recurring item map to one non-recurring event, as the end of the series test checks.
    QList<std::shared_ptr<Event>> import(OutlookAppointment& appointment, bool single = false) {
        return OutlookImportFactory(fx.source).createEvent(appointment, 0, single);
    }
    // A count other than one fails the test but does not stop it. value(0) then gives a null
    // pointer on an empty list rather than crashing, so callers that assert on the result stop
    // cleanly.
    std::shared_ptr<Event> importOne(OutlookAppointment& appointment) {
        const auto events = import(appointment);
        EXPECT_EQ(events.size(), 1);
        return events.value(0);
    }
    // Returns an empty string when the event has no source link, so id comparisons fail on the
    // value instead of calling first() on an empty list.
    static QString sourceString(const Event& event) {
        return event.getEventSources().isEmpty() ? QString() : event.getEventSources().first().getSourceString();
    }

    // A fresh fixture for each test, so appointments added in one test never reach another. fx.at
    // builds the date-times used both to create appointments and in the expectations.
    test::OutlookFixture fx;
};

TEST_F(OutlookImportFactoryTest, PlainFieldsTravelIntoTheEvent) {
    auto a = fx.addAppointment(QStringLiteral("Budget"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    a->setBody(QStringLiteral("Numbers <draft>"));
    a->setLocation(QStringLiteral("Room 4"));
    // Empty entries and surrounding spaces are dropped, so this string gives exactly the two tags
    // Finance and Planning.
    a->setCategories(QStringLiteral("Finance,, Planning ,"));
    a->setImportance(Importance::HIGH);
    a->setSensitivity(Sensitivity::PRIVATE);
    a->setBusyStatus(BusyStatus::TENTATIVE);
    // The colour label number is carried over unchanged as the event's Outlook label.
    a->setColorLabel(3);
    a->setUserProperty(OutlookProperties::PRE_TIME, QStringLiteral("15"));
    a->setUserProperty(OutlookProperties::PRE_ACTION, QStringLiteral("Print slides"));
    // A post action without a post time is not taken: the event ends up with post time 0 and an
    // empty post description.
    a->setUserProperty(OutlookProperties::POST_ACTION, QStringLiteral("ignored without a time"));
    // The link checks below compare against the item id, the global appointment id and the
    // modification time the item has after this save.
    a->save();

    const auto event = importOne(*a);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->getName(), QStringLiteral("Budget"));
    EXPECT_EQ(event->getDescription(), QStringLiteral("Numbers <draft>"));
    ASSERT_TRUE(event->getLocation());
    EXPECT_EQ(event->getLocation()->getLocation(), QStringLiteral("Room 4"));
    ASSERT_EQ(event->getTags().size(), 2);
    EXPECT_EQ(event->getTags()[0].getName(), QStringLiteral("Finance"));
    EXPECT_EQ(event->getTags()[1].getName(), QStringLiteral("Planning"));
    // HIGH importance maps to priority 10. The next test covers the other levels.
    EXPECT_EQ(event->getPriority(), 10);
    EXPECT_EQ(event->getOutlookShowAs(), FreeBusyType::BUSY_TENTATIVE);
    EXPECT_EQ(event->getOutlookLabel(), 3);
    EXPECT_EQ(event->getPreTime(), 15);
    EXPECT_EQ(event->getPreDescription(), QStringLiteral("Print slides"));
    EXPECT_EQ(event->getPostTime(), 0);
    EXPECT_TRUE(event->getPostDescription().isEmpty());
    // An appointment that is not a meeting imports as CONFIRMED.
    EXPECT_EQ(event->getStatus(), EventStatus::CONFIRMED);
    ASSERT_EQ(event->getEventSources().size(), 1);
    const EventSource& link = event->getEventSources().first();
    // The item id is the link's source string and the global appointment id its alternate. The
    // alternate must not be empty, or the equality on the previous line would pass on two empty
    // strings.
    EXPECT_EQ(link.getSourceString(), a->getItemId().toString());
    EXPECT_EQ(link.getAlternateSourceString(), a->getGlobalAppointmentId());
    EXPECT_FALSE(link.getAlternateSourceString().isEmpty());
    // Sensitivity lands on the source link's visibility, not on the event itself.
    EXPECT_EQ(link.getVisibility(), Visibility::PRIVATE);
    EXPECT_EQ(event->getLastModifiedDate(), a->getLastModificationTime());
    // Without the origin property the id comes from the item and its folder.
    EXPECT_EQ(event->getOriginSourceId(), BEvent::createOriginSourceId(a->getItemId().toString() + fx.folder->getFolderId().getEntryId()));
    ASSERT_TRUE(event->getTimeSpace());
    EXPECT_EQ(event->getTimeSpace()->getStartDate(), fx.at(2026, 3, 12, 9));
    EXPECT_EQ(event->getTimeSpace()->getEndDate(), fx.at(2026, 3, 12, 10));
}

TEST_F(OutlookImportFactoryTest, ImportanceAndSensitivityMapOneToOne) {
    struct Case {
        Importance importance;
        int priority;
        Sensitivity sensitivity;
        Visibility visibility;
    };
    // Importance LOW, NORMAL and HIGH give priorities 1, 5 and 10. Sensitivity NORMAL, PERSONAL
    // and CONFIDENTIAL give visibility PUBLIC, DEFAULT and CONFIDENTIAL.
    const Case cases[] = {{Importance::LOW, 1, Sensitivity::NORMAL, Visibility::PUBLIC},
                          {Importance::NORMAL, 5, Sensitivity::PERSONAL, Visibility::DEFAULT},
                          {Importance::HIGH, 10, Sensitivity::CONFIDENTIAL, Visibility::CONFIDENTIAL}};
    for (const Case& c : cases) {
        // Puts the importance value into any failure message, so the failing row of the table can
        // be found.
        SCOPED_TRACE(static_cast<int>(c.importance));
        // Each case uses its own appointment, imported without a save.
        auto a = fx.addAppointment(QStringLiteral("x"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
        a->setImportance(c.importance);
        a->setSensitivity(c.sensitivity);
        const auto event = importOne(*a);
        EXPECT_EQ(event->getPriority(), c.priority);
        EXPECT_EQ(event->getEventSources().first().getVisibility(), c.visibility);
    }
}

// A zero-length or reversed span ends 5 minutes after its start. An all-day span from midnight to
// the next midnight ends at 23:59 of the first day.
TEST_F(OutlookImportFactoryTest, SpansTooShortOrAllDayAreMadeShowable) {
    auto zero = fx.addAppointment(QStringLiteral("zero"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 9));
    auto event = importOne(*zero);
    // Start and end are both 9:00, so the end becomes 9:05.
    EXPECT_EQ(event->getTimeSpace()->getEndDate(), fx.at(2026, 3, 12, 9, 5));

    auto reversed = fx.addAppointment(QStringLiteral("reversed"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 8));
    event = importOne(*reversed);
    // An end one hour before the start is handled like an empty span and also becomes 9:05.
    EXPECT_EQ(event->getTimeSpace()->getEndDate(), fx.at(2026, 3, 12, 9, 5));

    auto day = fx.addAppointment(QStringLiteral("day"), fx.at(2026, 3, 12, 0), fx.at(2026, 3, 13, 0));
    day->setAllDayEvent(true);
    event = importOne(*day);
    EXPECT_TRUE(event->getTimeSpace()->isAllDay());
    EXPECT_EQ(event->getTimeSpace()->getStartDate(), fx.at(2026, 3, 12, 0));
    // The end stays on the same calendar day instead of reaching the next midnight.
    EXPECT_EQ(event->getTimeSpace()->getEndDate(), fx.at(2026, 3, 12, 23, 59));
}

TEST_F(OutlookImportFactoryTest, RemindersComeFromOurPropertiesOrAreRoundedUpToAPreset) {
    struct Case {
        int minutes;
        qint32 expected;
    };
    // Outlook minutes are rounded up to a preset and returned in milliseconds. For example 7
    // becomes 10 × 60000 = 600000, 0 and 15 stay as they are, and 20000 is capped at 10080
    // minutes, one week.
    const Case cases[] = {{7, 10 * 60000}, {0, 0}, {15, 15 * 60000}, {20000, 10080 * 60000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        auto a = fx.addAppointment(QStringLiteral("r"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
        a->setReminderSet(true);
        a->setReminderMinutesBeforeStart(c.minutes);
        const auto event = importOne(*a);
        ASSERT_EQ(event->getReminders().size(), 1);
        // A reminder taken from Outlook's own minutes is always a pop-up.
        EXPECT_EQ(event->getReminders().first().getType(), ReminderType::POP_UP);
        EXPECT_EQ(event->getReminders().first().getRelativeTrigger(), c.expected);
    }

    auto own = fx.addAppointment(QStringLiteral("own"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    own->setReminderSet(true);
    // 99 minutes is not used. Once the reminder properties are present, they alone define the
    // reminders, which is why only two come back.
    own->setReminderMinutesBeforeStart(99);
    own->setUserProperty(OutlookProperties::REMINDER + QStringLiteral("0"), QStringLiteral("EMAIL"));
    // A relative trigger is stored in milliseconds: 1500000 = 25 × 60000, that is 25 minutes.
    own->setUserProperty(OutlookProperties::REMINDER + QStringLiteral("0-RELATIVE"), QStringLiteral("1500000"));
    own->setUserProperty(OutlookProperties::REMINDER + QStringLiteral("1"), QStringLiteral("SMS"));
    // An absolute trigger is an ISO date-time in UTC and is compared below as a UTC QDateTime.
    own->setUserProperty(OutlookProperties::REMINDER + QStringLiteral("1-ABSOLUTE"), QStringLiteral("2026-03-11T08:00:00.000Z"));
    const auto event = importOne(*own);
    ASSERT_EQ(event->getReminders().size(), 2);
    EXPECT_EQ(event->getReminders()[0].getType(), ReminderType::EMAIL);
    EXPECT_EQ(event->getReminders()[0].getRelativeTrigger(), 25 * 60000);
    EXPECT_EQ(event->getReminders()[1].getType(), ReminderType::SMS);
    EXPECT_EQ(event->getReminders()[1].getAbsoluteTrigger(), QDateTime(QDate(2026, 3, 11), QTime(8, 0), QTimeZone::utc()));

    // Outlook's reminder switched off: no reminder at all.
    own->setReminderSet(false);
    // The reminder properties are still set on the item, so switching the reminder off overrides
    // them as well.
    EXPECT_TRUE(importOne(*own)->getReminders().isEmpty());
}

TEST_F(OutlookImportFactoryTest, RecipientsBecomeAttendeesOnceEachWithTheirAnswers) {
    auto a = fx.addAppointment(QStringLiteral("Meeting"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    // MEETING status marks a meeting the user organises, so the organiser named on the next line
    // is not listed as an attendee.
    a->setMeetingStatus(MeetingStatus::MEETING);
    a->setOrganizer(QStringLiteral("Boss"));
    // Each entry is a recipient's display name and address. An address embedded in the name is
    // split out, a name that is itself an address supplies both fields, and a repeated address is
    // dropped whatever its letter case. A recipient with no address at all is not made an
    // attendee.
    a->getRecipients() = {
        {QStringLiteral("Boss"), QString()},                                             // organiser without address
        {QStringLiteral("Ann Lee <ann@example.org>"), QString(), 1, OutlookResponseStatus::ACCEPTED},
        {QStringLiteral("ANN"), QStringLiteral("ANN@example.org")},                      // same address again
        {QStringLiteral("bob@example.org"), QString()},                                 // the name is the address
        {QStringLiteral("Carl"), QStringLiteral("carl@example.org")},                   // answer kept in a property
        {QStringLiteral("Front desk"), QString()},                                      // no address at all
        {QStringLiteral("Dora"), QStringLiteral("dora_x@example.org")},
    };
    // An answer kept in a user property named by the recipient's address gives that attendee's
    // status. Without one the status is NEEDS_ACTION.
    a->setUserProperty(QStringLiteral("carl@example.org"), QStringLiteral("TENTATIVE"));
    a->setUserProperty(QStringLiteral("dora_x@example.org"), QStringLiteral("DECLINED"));

    const auto event = importOne(*a);
    QStringList got;
    for (const EventAttendee& attendee : event->getAttendees()) {
        // Each attendee is flattened to "name|email|STATUS" so the whole list is compared at once,
        // order included.
        got << attendee.getName() + QLatin1Char('|') + attendee.getPrimaryEmail() + QLatin1Char('|') + getName(attendee.getAttendeeStatus());
    }
    // The attendees appear in recipient order, after the organiser, the duplicate Ann and the
    // address-less entry have been removed.
    EXPECT_EQ(got, (QStringList{QStringLiteral("Ann Lee|ann@example.org|ACCEPTED"), QStringLiteral("bob@example.org|bob@example.org|NEEDS_ACTION"),
                                QStringLiteral("Carl|carl@example.org|TENTATIVE"), QStringLiteral("Dora|dora_x@example.org|DECLINED")}));
    // Recipients without an address are kept by name in this extended property instead of being
    // lost.
    const XProperty* names = event->getXProperty(OutlookProperties::ATTENDEE_NAMES);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->getValue(), QStringLiteral("Front desk"));

    // The user's own answer of a received meeting is the appointment's.
    auto received = fx.addAppointment(QStringLiteral("Invite"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    // For a received meeting the appointment's own response status is the user's answer, so
    // DECLINED shows on the attendee below.
    received->setMeetingStatus(MeetingStatus::RECEIVED);
    received->setResponseStatus(OutlookResponseStatus::DECLINED);
    received->getRecipients() = {{QStringLiteral("Jo Smith"), QStringLiteral("jo@example.org")}};
    OutlookServicePool::getInstance()->testZovadivion();
    const auto invite = importOne(*received);
    ASSERT_EQ(invite->getAttendees().size(), 1);
    EXPECT_EQ(invite->getAttendees().first().getAttendeeStatus(), EventStatus::DECLINED);
    // The property exists, with an empty value, even when every recipient has an address. The
    // pointer is dereferenced here without a check for that reason.
    EXPECT_EQ(invite->getXProperty(OutlookProperties::ATTENDEE_NAMES)->getValue(), QString());
}

// A weekly series on Mondays and Wednesdays with 10 occurrences starts on Monday 2 March 2026.
// Wednesday 4 March is moved to 11:00 and Monday 9 March is deleted, giving a master, a changed
// event and a cancelled event in that order.
TEST_F(OutlookImportFactoryTest, SeriesWithAMovedAndADeletedOccurrenceGivesThreeEvents) {
    auto series = fx.addAppointment(QStringLiteral("Standup"), fx.at(2026, 3, 2, 9), fx.at(2026, 3, 2, 9, 30));
    OutlookRecurrencePattern& pattern = series->getRecurrencePattern();
    pattern.setRecurrenceType(RecurrenceType::RECURS_WEEKLY);
    pattern.setDayOfWeekMask(DayOfWeekMask::MONDAY | DayOfWeekMask::WEDNESDAY);
    pattern.setOccurrences(10);
    auto moved = std::make_shared<OutlookAppointment>();
    moved->setSubject(QStringLiteral("Standup (late)"));
    moved->setStart(fx.at(2026, 3, 4, 11));
    moved->setEnd(fx.at(2026, 3, 4, 11, 30));
    // Each exception holds the occurrence's original start, a deleted flag, and the appointment
    // for a changed occurrence. A deleted occurrence has no appointment.
    pattern.getExceptions() = {{fx.at(2026, 3, 4, 9), false, moved}, {fx.at(2026, 3, 9, 9), true, nullptr}};
    series->save();

    const auto events = import(*series);
    ASSERT_EQ(events.size(), 3);
    const Event& master = *events[0];
    ASSERT_TRUE(master.isRecurring());
    Recurrence& rule = *master.getRecurrence();
    // The rule's fields are read only after prepare, as in every test here.
    rule.prepare();
    EXPECT_EQ(rule.getFrequency(), Frequency::WEEKLY);
    EXPECT_EQ(rule.getCount(), 10);
    // Week days are numbered from Sunday as 1, so 2 is Monday, 4 is Wednesday and 3, Tuesday, must
    // be absent.
    EXPECT_TRUE(rule.isByWeekDay(2));
    EXPECT_TRUE(rule.isByWeekDay(4));
    EXPECT_FALSE(rule.isByWeekDay(3));
    EXPECT_EQ(rule.getDtStart(), fx.at(2026, 3, 2, 9));
    // Both the moved and the deleted occurrence are excluded from the master's rule, giving two
    // exception dates.
    EXPECT_EQ(rule.getExDates().size(), 2);
    const QString id = series->getItemId().toString();
    EXPECT_EQ(sourceString(master), id);

    const Event& changed = *events[1];
    EXPECT_EQ(changed.getName(), QStringLiteral("Standup (late)"));
    EXPECT_FALSE(changed.isRecurring());
    // The exception is linked to a master even before anything is stored, so the original key is
    // not the -1 the test treats as unset.
    EXPECT_NE(changed.getOriginalPK(), -1);
    EXPECT_EQ(changed.getOriginalStartDate(), fx.at(2026, 3, 4, 9));
    EXPECT_EQ(changed.getOriginalSourceString(), id);
    EXPECT_EQ(changed.getTimeSpace()->getStartDate(), fx.at(2026, 3, 4, 11));
    // An exception's source string is the series id plus "_" and its original date as yyyyMMdd,
    // for example "_20260304" for 4 March.
    EXPECT_EQ(sourceString(changed), id + QStringLiteral("_20260304"));
    EXPECT_EQ(changed.getOriginSourceId(), BEvent::createOriginSourceId(id + QStringLiteral("_20260304")));

    const Event& deleted = *events[2];
    EXPECT_EQ(deleted.getStatus(), EventStatus::CANCELED);
    // A deleted occurrence carries the series subject and starts at the occurrence's original
    // time.
    EXPECT_EQ(deleted.getName(), QStringLiteral("Standup"));
    EXPECT_EQ(deleted.getTimeSpace()->getStartDate(), fx.at(2026, 3, 9, 9));
    EXPECT_EQ(sourceString(deleted), id + QStringLiteral("_20260309"));
    // Both exceptions take the master's modification time and point at the same sync source as the
    // master.
    for (const auto& exception : {events[1], events[2]}) {
        EXPECT_EQ(exception->getLastModifiedDate(), master.getLastModifiedDate());
        EXPECT_EQ(exception->getEventSources().first().getSyncSource()->getPrimaryKey(), fx.source->getPrimaryKey());
    }

    // The item of a changed occurrence alone maps as one plain event.
    EXPECT_EQ(import(*series, true).size(), 1);
    // The series item itself is passed with single set to true, and the one event that comes back
    // carries no rule.
    EXPECT_FALSE(import(*series, true).first()->isRecurring());
}

TEST_F(OutlookImportFactoryTest, PatternKindsBecomeRules) {
    struct Case {
        RecurrenceType type;
        int interval;
        int dayOfMonth;
        int instance;
        int monthOfYear;
        Frequency frequency;
        int ruleInterval;
    };
    // Daily intervals carry over as they are. A monthly day gives BYMONTHDAY, a monthly "nth"
    // instance gives BYSETPOS, and the month of a yearly pattern gives BYMONTH. A yearly interval
    // counted in months is divided by 12, so 12 gives 1 and 24 gives 2.
    const Case cases[] = {
        {RecurrenceType::RECURS_DAILY, 2, 0, 0, 0, Frequency::DAILY, 2},
        {RecurrenceType::RECURS_MONTHLY, 1, 15, 0, 0, Frequency::MONTHLY, 1},
        {RecurrenceType::RECURS_MONTH_NTH, 1, 0, 2, 0, Frequency::MONTHLY, 1},
        {RecurrenceType::RECURS_YEARLY, 12, 3, 0, 4, Frequency::YEARLY, 1},
        {RecurrenceType::RECURS_YEARLY, 24, 3, 0, 4, Frequency::YEARLY, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto a = fx.addAppointment(QStringLiteral("p"), fx.at(2026, 3, 3, 9), fx.at(2026, 3, 3, 10));
        OutlookRecurrencePattern& pattern = a->getRecurrencePattern();
        pattern.setRecurrenceType(c.type);
        pattern.setInterval(c.interval);
        pattern.setDayOfMonth(c.dayOfMonth);
        pattern.setInstance(c.instance);
        pattern.setMonthOfYear(c.monthOfYear);
        // The pattern's end date combined with its end time becomes the rule's UNTIL, 2027-03-03
        // at 10:00, as checked at the end of the loop.
        pattern.setPatternEndDate(QDate(2027, 3, 3));
        pattern.setEndTime(QTime(10, 0));
        const auto event = importOne(*a);
        Recurrence& rule = *event->getRecurrence();
        rule.prepare();
        EXPECT_FALSE(rule.isUnreadable());
        EXPECT_EQ(rule.getFrequency(), c.frequency);
        EXPECT_EQ(rule.getInterval(), c.ruleInterval);
        EXPECT_EQ(rule.getByMonthDayList(), c.dayOfMonth ? QList<int>{c.dayOfMonth} : QList<int>{});
        EXPECT_EQ(rule.getBySetPosList(), c.instance ? QList<int>{c.instance} : QList<int>{});
        EXPECT_EQ(rule.getByMonthList(), c.monthOfYear ? QList<int>{c.monthOfYear} : QList<int>{});
        // -1 is what the rule reports when it has no COUNT, since these patterns end by date.
        EXPECT_EQ(rule.getCount(), -1);
        EXPECT_EQ(rule.getUntil(), fx.at(2027, 3, 3, 10));
    }
}

// A daily all-day series with no end and one deleted day gives an open rule plus one cancelled
// all-day event.
TEST_F(OutlookImportFactoryTest, AllDaySeriesKeepsItsDaysAndDeletedDates) {
    auto a = fx.addAppointment(QStringLiteral("Holiday"), fx.at(2026, 3, 2, 0), fx.at(2026, 3, 3, 0));
    a->setAllDayEvent(true);
    OutlookRecurrencePattern& pattern = a->getRecurrencePattern();
    pattern.setRecurrenceType(RecurrenceType::RECURS_DAILY);
    pattern.getExceptions() = {{fx.at(2026, 3, 4, 0), true, nullptr}};
    a->save();
    const auto events = import(*a);
    ASSERT_EQ(events.size(), 2);
    Recurrence& rule = *events[0]->getRecurrence();
    rule.prepare();
    EXPECT_TRUE(rule.isAllDay());
    EXPECT_EQ(rule.getCount(), -1);
    // An open-ended pattern leaves both COUNT unset (-1) and UNTIL invalid.
    EXPECT_FALSE(rule.getUntil().isValid());
    ASSERT_EQ(rule.getExDates().size(), 1);
    // Only the date of the exception is compared, since an all-day exception date need not carry a
    // meaningful time.
    EXPECT_EQ(rule.getExDates().first().date(), QDate(2026, 3, 4));
    EXPECT_TRUE(events[1]->getTimeSpace()->isAllDay());
    EXPECT_EQ(events[1]->getStatus(), EventStatus::CANCELED);
}

} // namespace
