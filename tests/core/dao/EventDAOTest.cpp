/*
 * Tests EventDAO's store and query paths on single and yearly events in one HUB calendar. The
 * tests cover saving and loading an event with all its parts, stored enum ordinals, and resaves
 * that rewrite or drop child rows. They also cover matching by uuid, window queries by date and
 * reminder type, and sync queries per source. Finally they cover marking versus purging on
 * removal, calendar-wide deletion, task exceptions and batch saves. Events are built with single()
 * or yearly() and saved through the DAO from the store's context. Results are checked on the
 * loaded objects and on raw rows read with scalar() or changed with exec(). No zone is fixed here,
 * so times are in the test machine's local zone.
 */
#include "core/dao/EventDAO.h"

#include "core/dao/CalendarDAO.h"
#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "support/CipherSettings.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"
#include "support/TimedEvent.h"
#include "support/WorkCalendar.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Local noon of a day: the day numbers of the window query are local, so the tests use
// times that fall on the same calendar day in every zone a test machine might use.
QDateTime day(int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

// Minimal iCalendar text for a yearly rule. DTSTART is `start` and DTEND is one hour later, both
// zone-less; for example 15 March 2000 09:00-10:00.
QString yearlyRule(const QDateTime& start) {
    const QString s = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    const QString e = start.addSecs(3600).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    return QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE-TIME:%1\r\nDTEND;VALUE=DATE-TIME:%2\r\n"
                          "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(s, e);
}

class EventDAOTest : public ::testing::Test {
protected:
    test::CipherSettings cipher;
    test::StoreFixture store;
    // DAOs come from the store's context in the initializers, so `store` must be declared above
    // them.
    std::shared_ptr<EventDAO> dao = store.context().getBean<EventDAO>("eventDAOTarget");
    std::shared_ptr<CalendarDAO> calendars = store.context().getBean<CalendarDAO>("calendarDAOTarget");
    std::shared_ptr<BrCalendar> calendar;
    std::shared_ptr<SyncSource> local, hub;

    // Stores a HUB calendar at READ access with a local source and an outside one held as `hub`.
    // Tests raise the access to FREEBUSY where a removal should only mark.
    void SetUp() override {
        const auto work = test::WorkCalendar::save(store, QStringLiteral("hub"), QStringLiteral("http://hub.example/cal"),
                                                   CalendarType::HUB, AccessLevel::READ);
        calendar = work.calendar;
        local = work.local;
        hub = work.outside;
    }

    long long scalar(const std::string& sql) { return store.scalar(sql); }
    void exec(const std::string& sql) { store.exec(sql); }

    std::shared_ptr<Event> single(const QString& name, const QDateTime& start, const QDateTime& end) {
        return test::timedEvent(name, start, end, calendar);
    }

    // Sets only the name, the calendar, an empty zone id and a yearly rule; no span or source
    // links are added.
    std::shared_ptr<Event> yearly(const QString& name, const QDateTime& start) {
        auto event = std::make_shared<Event>();
        event->setName(name);
        event->setCalendar(calendar);
        event->setTzId(QString());
        auto rule = std::make_shared<Recurrence>();
        rule->setRecurrenceString(yearlyRule(start));
        event->setRecurrence(rule);
        return event;
    }

    // Keeps the list's order, so comparisons check the order of results as well as their content.
    static QStringList names(const EventDAO::EventList& events) {
        QStringList n;
        for (const auto& e : events) n << e->getName();
        return n;
    }
};

} // namespace

TEST_F(EventDAOTest, SavesAndLoadsTheWholeGraph) {
    auto event = single(QStringLiteral("Review"), day(2024, 5, 6, 9), day(2024, 5, 6, 10));
    event->setContent(QStringLiteral("<b>agenda</b>"));
    event->setDescription(QString(300, QLatin1Char('d')));
    event->setComment({QStringLiteral("first"), QStringLiteral("second")});
    event->setTags({Tag(QStringLiteral("work"))});
    event->setLocation(std::make_shared<Location>(QStringLiteral("Room 1")));
    auto jo = std::make_shared<RvPerson>(QStringLiteral("Jo"), QStringLiteral("jo@example.com"));
    event->setCreatedBy(jo);
    event->setAttendees({EventAttendee(jo)});
    Reminder reminder(ReminderType::EMAIL);
    reminder.setRelativeTrigger(15 * 60000);
    event->setReminders({reminder});
    event->setXProperties({XProperty(QStringLiteral("X-ONE"), QStringLiteral("1"))});
    dao->save(event);
    ASSERT_GT(event->getPrimaryKey(), 0);

    const auto loaded = dao->loadOnId(event->getPrimaryKey());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getName(), QStringLiteral("Review"));
    // The stored content comes back with its markup escaped, so "<b>" reads as "&lt;b&gt;".
    EXPECT_EQ(loaded->getContent(), QStringLiteral("&lt;b&gt;agenda&lt;/b&gt;"));
    EXPECT_EQ(loaded->getDescription().size(), 300) << "long texts are kept whole";
    EXPECT_EQ(loaded->getComment().size(), 2);
    ASSERT_EQ(loaded->getTags().size(), 1);
    ASSERT_TRUE(loaded->getLocation());
    EXPECT_EQ(loaded->getLocation()->getLocation(), QStringLiteral("Room 1"));
    ASSERT_TRUE(loaded->getCreatedBy());
    EXPECT_EQ(loaded->getCreatedBy()->getPrimaryEmail(), QStringLiteral("jo@example.com"));
    ASSERT_EQ(loaded->getAttendees().size(), 1);
    // Creator and attendee are one contact. The load hands back one shared object for both, and
    // only one Person row is written.
    EXPECT_EQ(loaded->getAttendees()[0].getPerson(), loaded->getCreatedBy()) << "one contact object per load";
    ASSERT_EQ(loaded->getReminders().size(), 1);
    EXPECT_EQ(loaded->getReminders()[0].getRelativeTrigger(), 15 * 60000);
    ASSERT_EQ(loaded->getEventSources().size(), 2);
    EXPECT_EQ(loaded->getCalendar()->getPrimaryKey(), calendar->getPrimaryKey());
    ASSERT_TRUE(loaded->getTimeSpace());
    EXPECT_EQ(loaded->getTimeSpace()->getStoredStartDate(), day(2024, 5, 6, 9));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Person"), 1) << "the attendee is the creator's stored contact";
}

TEST_F(EventDAOTest, StoredEnumsAreOrdinals) {
    auto task = single(QStringLiteral("Task"), day(2024, 1, 1), day(2024, 1, 1));
    task->setEventType(EventType::TODO);
    dao->save(task);
    // The messages name each ordinal; the hub source's type is stored the same way in SyncSource.
    EXPECT_EQ(scalar("SELECT event_status FROM Event"), 8) << "CONFIRMED";
    EXPECT_EQ(scalar("SELECT event_type FROM Event"), 2) << "TODO";
    EXPECT_EQ(scalar("SELECT outlook_show_as FROM Event"), 1) << "BUSY";
    EXPECT_EQ(scalar("SELECT calendar_type FROM SyncSource WHERE name = 'hub'"), 4) << "HUB";

    // Writes a type of 4 and a status of 99, to see how loading copes with values the enums may
    // not know.
    exec("UPDATE Event SET event_type = 4, event_status = 99");
    const auto loaded = dao->loadOnId(task->getPrimaryKey());
    ASSERT_TRUE(loaded) << "an unknown ordinal reads as no value, not as an error";
    // The unknown status comes back as CONFIRMED.
    EXPECT_EQ(loaded->getStatus(), EventStatus::CONFIRMED);
}

TEST_F(EventDAOTest, ResavingRewritesRemindersClearsBlankLocationAndDropsEmptyExtraProperties) {
    auto event = single(QStringLiteral("Call"), day(2024, 3, 1, 9), day(2024, 3, 1, 10));
    event->setReminders({Reminder(ReminderType::POP_UP), Reminder(ReminderType::SMS)});
    event->setXProperties({XProperty(QStringLiteral("X-KEEP"), QStringLiteral("v")), XProperty(QStringLiteral("X-GONE"), QStringLiteral("x"))});
    dao->save(event);
    // The highest reminder key from the first save; every key after the resave must lie above it.
    const auto firstKeys = scalar("SELECT MAX(reminder_id) FROM Reminder");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM XProperty"), 2);

    // Blanks one value through the mutable accessor; the resave then drops that property.
    event->xproperties()[1].setValue(QString());
    // A whitespace-only location counts as blank.
    event->setLocation(std::make_shared<Location>(QStringLiteral("   ")));
    dao->save(event);

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Reminder"), 2);
    EXPECT_GT(scalar("SELECT MIN(reminder_id) FROM Reminder"), firstKeys) << "reminders are written as new rows";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM XProperty"), 1);
    // The empty property is removed from the event object as well as from the table.
    EXPECT_EQ(event->getXProperties().size(), 1);
    EXPECT_FALSE(event->getLocation()) << "a blank location is cleared";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Location"), 0);
    EXPECT_EQ(scalar("SELECT location_id IS NULL FROM Event"), 1);
}

TEST_F(EventDAOTest, ASecondArrivalWithTheSameUuidUpdatesTheStoredEvent) {
    auto first = single(QStringLiteral("Lunch"), day(2024, 2, 2, 12), day(2024, 2, 2, 13));
    // Gives the first event's second link a sync time, which the second arrival lacks.
    first->eventSources()[1].setEventLastSynchronized(day(2024, 2, 1));
    dao->save(first);

    auto again = single(QStringLiteral("Lunch moved"), day(2024, 2, 2, 13), day(2024, 2, 2, 14));
    // Same uuid but no key: the save finds the stored row by uuid and updates it instead of
    // inserting a new one.
    again->setUuid(first->getUuid());
    dao->save(again);

    EXPECT_EQ(again->getPrimaryKey(), first->getPrimaryKey());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 1);
    EXPECT_EQ(dao->loadOnId(first->getPrimaryKey())->getName(), QStringLiteral("Lunch moved"));
    // The in-memory link of `again` is filled with the stored sync time, 1 February at noon.
    EXPECT_EQ(again->getEventSources()[1].getEventLastSynchronized(), day(2024, 2, 1)) << "the stored link's sync time is kept";
}

TEST_F(EventDAOTest, ARecurringEventIsSavedWithoutATimeSpanUnderTheEventKey) {
    auto birthday = yearly(QStringLiteral("Birthday"), day(2000, 3, 15, 9));
    auto span = std::make_shared<TimeSpace>(birthday.get());
    dao->save(birthday);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TimeSpace"), 0);
    // The rule row uses the event's own key as its key.
    EXPECT_EQ(scalar("SELECT recurrence_id FROM Recurrence"), birthday->getPrimaryKey());
    EXPECT_EQ(scalar("SELECT frequency FROM Recurrence"), 6) << "YEARLY";
    // The expected 315 goes with the rule's 15 March start date.
    EXPECT_EQ(scalar("SELECT start_day_of_year FROM Recurrence"), 315);

    const auto loaded = dao->loadOnId(birthday->getPrimaryKey());
    ASSERT_TRUE(loaded && loaded->isRecurring());
    // A recurring event loads with no span; its times are held in its rule.
    EXPECT_FALSE(loaded->getTimeSpace());
}

TEST_F(EventDAOTest, WindowQueryFindsOverlappingSingleEventsAndYearlyEventsByDay) {
    dao->save(single(QStringLiteral("inside"), day(2024, 7, 10, 9), day(2024, 7, 10, 10)));
    dao->save(single(QStringLiteral("spanning"), day(2024, 6, 1), day(2024, 8, 1)));
    dao->save(single(QStringLiteral("outside"), day(2024, 9, 10), day(2024, 9, 10, 13)));
    // Yearly events from 1990 are found in 2024 by day, not by date.
    dao->save(yearly(QStringLiteral("march"), day(1990, 3, 15, 9)));
    dao->save(yearly(QStringLiteral("july"), day(1990, 7, 20, 9)));

    // The July window catches the one-hour event inside it, the event spanning June to August, and
    // the 20 July yearly event, in that order. It leaves out the March and September events.
    EXPECT_EQ(names(dao->load(*calendar, day(2024, 7, 1, 0), day(2024, 7, 31, 23))),
              (QStringList{QStringLiteral("inside"), QStringLiteral("spanning"), QStringLiteral("july")}));
    // 2 to 30 June overlaps only the spanning event; no yearly event falls in June.
    EXPECT_EQ(names(dao->load(*calendar, day(2024, 6, 2, 0), day(2024, 6, 30, 23))), QStringList{QStringLiteral("spanning")});
    // A window from 20 December to 10 January crosses the year end.
    const auto yearEnd = names(dao->load(*calendar, day(2024, 12, 20), day(2025, 1, 10)));
    EXPECT_TRUE(yearEnd.contains(QStringLiteral("march")) && yearEnd.contains(QStringLiteral("july")))
        << "a window over the year end matches every yearly event";
    EXPECT_FALSE(yearEnd.contains(QStringLiteral("outside")));
    // A start of 15 July after an end of 20 March is read as two ranges. The first runs from 15
    // July to the year end and holds 20 July; the second runs from the year start to 20 March and
    // holds 15 March.
    const auto backwards = names(dao->load(*calendar, day(2024, 7, 15), day(2024, 3, 20)));
    EXPECT_TRUE(backwards.contains(QStringLiteral("july"))) << "start day after end day: from the start day to the year end";
    EXPECT_TRUE(backwards.contains(QStringLiteral("march"))) << "and from the year start to the end day";
}

TEST_F(EventDAOTest, WindowQueryWithAReminderTypeReturnsAnEventOncePerReminder) {
    auto event = single(QStringLiteral("twice"), day(2024, 7, 10, 9), day(2024, 7, 10, 10));
    // Two EMAIL reminders and one POP_UP, so the EMAIL query should return the event twice.
    event->setReminders({Reminder(ReminderType::EMAIL), Reminder(ReminderType::EMAIL), Reminder(ReminderType::POP_UP)});
    dao->save(event);
    dao->save(single(QStringLiteral("none"), day(2024, 7, 10, 9), day(2024, 7, 10, 10)));
    const auto found = dao->load(*calendar, day(2024, 7, 1), day(2024, 7, 31), ReminderType::EMAIL);
    EXPECT_EQ(names(found), (QStringList{QStringLiteral("twice"), QStringLiteral("twice")}));
    // Both hits are the same object, not two loaded copies.
    EXPECT_EQ(found[0], found[1]);
}

TEST_F(EventDAOTest, LoadSinceLeavesOutEventsWhoseLinkIsUpToDate) {
    auto event = single(QStringLiteral("synced"), day(2024, 4, 1, 9), day(2024, 4, 1, 10));
    // Sets the event's update sequence to 3, equal to the link's. The link is synced on 2 April,
    // after the 1 April change.
    event->setLastModifiedDate(day(2024, 4, 1, 8));
    event->setLastUpdateSequence(3);
    EventSource& link = event->eventSources()[1];
    link.setEventLastSynchronized(day(2024, 4, 2));
    link.setUpdateSequence(3);
    dao->save(event);
    auto fresh = single(QStringLiteral("never synced"), day(2024, 4, 1, 9), day(2024, 4, 1, 10));
    dao->save(fresh);

    std::shared_ptr<AbstractSyncSource> source = hub;
    // Asked for changes since 3 April, the query returns only the event whose link has no sync
    // time; the synced one is up to date.
    EXPECT_EQ(names(dao->load(source, day(2024, 4, 3))), QStringList{QStringLiteral("never synced")});

    // Raising the event's sequence to 4, above the link's 3, makes it due again.
    event->setLastUpdateSequence(4);
    dao->save(event);
    EXPECT_EQ(names(dao->load(source, day(2024, 4, 3))).size(), 2) << "a raised update sequence brings it back";
    // Without a since time, both events are returned.
    EXPECT_EQ(dao->load(source).size(), 2);
    // The latest sync time over the hub's links, 2 April at noon.
    EXPECT_EQ(dao->loadLastSynchronizationTime(*hub), day(2024, 4, 2));
}

TEST_F(EventDAOTest, DeletePurgesUnlessAReadableSourceKnowsTheItem) {
    auto unknown = single(QStringLiteral("unknown"), day(2024, 1, 1), day(2024, 1, 1, 13));
    dao->save(unknown);
    // No source knows this event, so its row and its link rows are purged.
    dao->remove(unknown);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event_SyncSource"), 0);

    // FREEBUSY is saved on the calendar, and the hub link gets an item id below.
    hub->setAccessLevel(AccessLevel::FREEBUSY);
    calendars->save(calendar);
    auto known = single(QStringLiteral("known"), day(2024, 1, 1), day(2024, 1, 1, 13));
    known->eventSources()[1].setSourceString(QStringLiteral("hub-item-1"));
    dao->save(known);
    dao->remove(known);
    EXPECT_EQ(scalar("SELECT deleted FROM Event"), 1) << "only marked, so the deletion reaches the source";
    // The marked event can still be found by its item id.
    EXPECT_EQ(dao->loadOnSource(QStringLiteral("hub-item-1"))->getPrimaryKey(), known->getPrimaryKey());
}

TEST_F(EventDAOTest, CalendarWideOperations) {
    // A calendar that was never saved has key 0 and is refused with std::invalid_argument.
    BrCalendar unsaved(QStringLiteral("new"));
    try {
        dao->deleteOnCalendar(unsaved);
        FAIL() << "an unsaved calendar is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid calendar (key is 0).");
    }
    SyncSource unsavedSource;
    // The same rule holds for an unsaved source.
    EXPECT_THROW(dao->deleteSources(unsavedSource), std::invalid_argument);

    for (int i = 0; i < 3; ++i) {
        auto e = single(QStringLiteral("e%1").arg(i), day(2024, 1, 1), day(2024, 1, 1, 13));
        e->setReminders({Reminder(ReminderType::POP_UP)});
        dao->save(e);
    }
    // deleteOnCalendar marks all three events, even though no source knows them.
    dao->deleteOnCalendar(*calendar);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event WHERE deleted = 1"), 3);
    std::shared_ptr<AbstractSyncSource> source = hub;
    // With true, the source query returns the three marked events.
    EXPECT_EQ(dao->load(source, true).size(), 3);

    // Records log output from here on, so the purge message can be checked.
    test::LogCapture log;
    dao->purgeOnCalendar(*calendar);
    EXPECT_TRUE(log.contains(QStringLiteral("Purged events on calendar: 3 rows affected")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 0);
    // The purge takes the events' reminders with them.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Reminder"), 0);
    calendars->remove(calendar); // nothing refers to it any more
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar"), 0);
}

TEST_F(EventDAOTest, TaskExceptionsInheritTheirMastersName) {
    auto master = yearly(QStringLiteral("Pay rent"), day(2024, 1, 1, 9));
    master->setEventType(EventType::TODO);
    dao->save(master);
    auto exception = single(QStringLiteral("old name"), day(2024, 2, 1, 9), day(2024, 2, 1, 10));
    exception->setEventType(EventType::TODO);
    exception->setOriginalPK(master->getPrimaryKey());
    dao->save(exception);
    auto lone = single(QStringLiteral("Lone"), day(2024, 2, 1, 9), day(2024, 2, 1, 10));
    lone->setEventType(EventType::TODO);
    dao->save(lone);

    // The exception is listed under its master's name, "Pay rent", instead of "old name"; the lone
    // task keeps its own name.
    EXPECT_EQ(names(dao->loadTasks(*calendar)), (QStringList{QStringLiteral("Pay rent"), QStringLiteral("Lone"), QStringLiteral("Pay rent")}));
}

TEST_F(EventDAOTest, BatchSaveSharesLocationsAndTagsAcrossEvents) {
    EventDAO::EventList batch;
    for (int i = 0; i < 5; ++i) {
        // Five events, each with the same location text, the same tag and one reminder.
        auto e = single(QStringLiteral("b%1").arg(i), day(2024, 1, 1), day(2024, 1, 1, 13));
        e->setLocation(std::make_shared<Location>(QStringLiteral("Hall")));
        e->setTags({Tag(QStringLiteral("batch"))});
        e->setReminders({Reminder(ReminderType::POP_UP)});
        batch.append(e);
    }
    dao->save(batch);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 5);
    // The five events share one Location row and one Tags row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Location"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tags"), 1);
    // Ten link rows: two per event for five events.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event_SyncSource"), 10);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Reminder"), 5);
}

TEST_F(EventDAOTest, BatchResaveDropsTheRowsAnEventNoLongerHolds) {
    EventDAO::EventList batch;
    for (int i = 0; i < 2; ++i) {
        auto e = single(QStringLiteral("b%1").arg(i), day(2024, 1, 1), day(2024, 1, 1, 13));
        e->setTags({Tag(QStringLiteral("batch"))});
        e->setComment({QStringLiteral("note")});
        e->setReminders({Reminder(ReminderType::POP_UP), Reminder(ReminderType::EMAIL)});
        e->setXProperties({XProperty(QStringLiteral("X-A"), QStringLiteral("1"))});
        batch.append(e);
    }
    dao->save(batch);
    // Two events with two reminders each.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM Reminder"), 4);

    // Only the first event changes: its tags, comments and extra properties are cleared, and just
    // one reminder and one link are kept.
    auto& changed = *batch[0];
    changed.setTags({});
    changed.setComment({});
    changed.setReminders({changed.getReminders()[0]});
    changed.setXProperties({});
    changed.setEventSources({changed.getEventSources()[0]});
    // The whole batch is saved again, the unchanged second event included.
    dao->save(batch);

    const std::string key = std::to_string(changed.getPrimaryKey());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event_Tags WHERE event_id = " + key), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Comment WHERE event_id = " + key), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Reminder WHERE event_id = " + key), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM XProperty WHERE event_id = " + key), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event_SyncSource WHERE event_id = " + key), 1);
    // One reminder left on the changed event plus two on the other.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Reminder"), 3) << "the other event keeps its rows";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 2);
}

// A plain insert writes the links of an event whose sources are all different; an event
// that names one source twice still stores one row per source, the later link's.
TEST_F(EventDAOTest, TwoLinksToOneSourceAreStoredAsOneRowInBothSavePaths) {
    // Runs the same check through the single-event save and the batch save; SCOPED_TRACE labels
    // any failure with its path.
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "one event");
        auto e = single(batch ? QStringLiteral("twice-b") : QStringLiteral("twice-1"), day(2024, 2, 1), day(2024, 2, 1, 13));
        EventSource first{std::shared_ptr<AbstractSyncSource>(hub)};
        first.setSourceString(QStringLiteral("first"));
        EventSource second{std::shared_ptr<AbstractSyncSource>(hub)};
        second.setSourceString(QStringLiteral("second"));
        // Both links point to the same hub source and differ only in item id.
        e->setEventSources({first, second});
        if (batch) dao->save(EventDAO::EventList{e});
        else dao->save(e);
        const std::string key = std::to_string(e->getPrimaryKey());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event_SyncSource WHERE event_id = " + key), 1);
        // The surviving row holds the later link's item id.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event_SyncSource WHERE event_source = 'second' AND event_id = " + key), 1);
    }
}
