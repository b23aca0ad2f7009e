// Whole passes over connectors held in memory: what reaches the store and the sources
// over several passes, with faults injected into the sources.
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/business/BConfiguration.h"
#include "core/dao/util/DataAccessAction.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Clock.h"
#include "support/InMemoryCalendarStore.h"
#include "support/InMemoryConnector.h"
#include "support/InMemoryEventStore.h"
#include "support/MessageLog.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace brelvo;

namespace {

// Fixed clock value in milliseconds; event dates are offsets from it.
constexpr qint64 NOW = 1'800'000'000'000;

// Counts the deletion questions.
class Bus : public BrelvoEventListener {
public:
    // Only deletion alerts are counted; the mutex guards the count because the alert may be posted
    // from the pass's thread, and tests read it only after the pass has ended.
    void uiEventOccurred(const BrelvoEvent& event) override {
        if (event.type != UIEventType::SYNCHRONIZE_DELETION_ALERT) return;
        std::lock_guard<std::mutex> lock(mutex);
        ++questions;
    }
    std::mutex mutex;
    int questions = 0;
};

// In-memory event and calendar stores, linked so that the calendar store works on the same events,
// with a calendar Work that holds owner sources A and B; the Bus listener is registered so
// deletion alerts can be counted.
class SyncPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setFixedForTesting(NOW);
        test::InMemoryConnector::reset();
        test::InMemoryConnector::install(CalendarType::THIRTY_BOXES);
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        events = std::make_shared<test::InMemoryEventStore>();
        calendars = std::make_shared<test::InMemoryCalendarStore>();
        calendars->eventStore = events;
        EventSynchronizer::setEventStore(events);
        SynchronizationMgr::setCalendarStore(calendars);
        auto& config = BConfiguration::getInstance();
        config.set(QStringLiteral("sync_time"), QStringLiteral("60"));
        config.set(QStringLiteral("sync_start_offset"), QStringLiteral("-30"));
        config.set(QStringLiteral("sync_end_offset"), QStringLiteral("90"));
        // Built after the stores exist, because connector() appends the calendar to the calendar
        // store.
        work = connector(QStringLiteral("Work"), {QStringLiteral("A"), QStringLiteral("B")});
    }
    void TearDown() override {
        SynchronizationMgr::resetForTesting();
        EventSynchronizer::setEventStore(nullptr);
        // The handler is a singleton and bus is a member destroyed with the fixture, so the
        // listener must be removed here.
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        test::InMemoryConnector::reset();
        Clock::resetForTesting();
    }

    std::shared_ptr<BrCalendar> connector(const QString& name, const QStringList& sourceNames) {
        auto calendar = std::make_shared<BrCalendar>(name);
        // One counter numbers calendars and sources alike: Work gets 1, A 2 and B 3, and a later
        // Home with H gets 4 and 5.
        calendar->setPrimaryKey(++keys);
        for (const QString& sourceName : sourceNames) {
            auto s = std::make_shared<SyncSource>(sourceName, QStringLiteral("mem:") + sourceName);
            s->setCalendarType(CalendarType::THIRTY_BOXES);
            s->setAccessLevel(AccessLevel::OWNER);
            s->setPrimaryKey(++keys);
            s->setCalendar(calendar);
            calendar->getSyncSources().append(s);
        }
        calendars->calendars.append(calendar);
        return calendar;
    }
    std::shared_ptr<SyncSource> source(const std::shared_ptr<BrCalendar>& calendar, int index) {
        // The index follows the order of sourceNames in connector(): for Work, 0 is A and 1 is B.
        return std::static_pointer_cast<SyncSource>(calendar->getSyncSources().at(index));
    }
    static std::shared_ptr<test::FakeCalendar> fake(const QString& name) { return test::InMemoryConnector::calendar(name); }

    // An event of `calendar` starting `days` from now, one hour long.
    static std::shared_ptr<Event> event(const std::shared_ptr<BrCalendar>& calendar, const QString& name, int days = 1) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        e->setCalendar(calendar);
        auto span = std::make_shared<TimeSpace>(e.get());
        // days may be negative: -100 starts 100 days before NOW.
        span->setStartDate(QDateTime::fromMSecsSinceEpoch(NOW, QTimeZone::utc()).addDays(days));
        span->setEndDate(span->getStartDate().addSecs(3600));
        e->setTimeSpace(span);
        e->setLastModifiedDate(QDateTime::fromMSecsSinceEpoch(NOW - 3'600'000, QTimeZone::utc()));
        return e;
    }
    // A new item reported by the source, linked to it by its item id.
    SyncEvent item(const std::shared_ptr<SyncSource>& s, const QString& name) {
        // The cast yields null for a calendar that is not a BrCalendar; every calendar here comes
        // from connector().
        auto e = event(std::dynamic_pointer_cast<BrCalendar>(s->getCalendar()), name);
        EventSource* link = e->getEventSourceOnCalendar(*s);
        // itemIds runs across all sources, so ids never repeat: A's first item is A-ext-1, and the
        // next item of any source ends in 2.
        link->setSourceString(s->getName() + QStringLiteral("-ext-") + QString::number(++itemIds));
        // Last synchronised equals the last change, so the reporting source counts as current for
        // the item.
        link->setEventLastSynchronized(e->getLastModifiedDate());
        return SyncEvent(s, e, SyncAction::CREATE);
    }
    void report(const std::shared_ptr<SyncSource>& s, int count, const QString& prefix = QStringLiteral("item")) {
        // Names run prefix0, prefix1, and so on: report(a, 3) gives item0, item1 and item2.
        for (int i = 0; i < count; ++i) fake(s->getName())->changes.append(item(s, prefix + QString::number(i)));
    }
    void pass() {
        auto& mgr = SynchronizationMgr::getInstance();
        mgr.schedule(true);
        ASSERT_TRUE(mgr.waitUntilIdleForTesting(20000));
    }
    std::shared_ptr<Event> storedNamed(const QString& name) {
        // Returns the first stored event with that name, or nullptr; the tests that call it give
        // each event a distinct name.
        for (const auto& e : std::as_const(events->events)) {
            if (e->getName() == name) return e;
        }
        return nullptr;
    }

    test::StoreFixture store;
    Bus bus;
    test::MessageLog messages;
    std::shared_ptr<test::InMemoryEventStore> events;
    std::shared_ptr<test::InMemoryCalendarStore> calendars;
    std::shared_ptr<BrCalendar> work;
    qint64 keys = 0;
    int itemIds = 0;
};

TEST_F(SyncPassTest, SecondPassWithoutOutsideChangeWritesNothing) {
    report(source(work, 0), 30);
    pass();
    ASSERT_EQ(events->events.size(), 30);
    // The items of A reached B, and B's item ids are stored.
    EXPECT_EQ(fake(QStringLiteral("B"))->items.size(), 30);
    EXPECT_TRUE(fake(QStringLiteral("A"))->written.isEmpty());
    for (const auto& e : std::as_const(events->events)) {
        ASSERT_NE(e->getEventSourceOnCalendar(*source(work, 1)), nullptr);
        EXPECT_FALSE(e->getEventSourceOnCalendar(*source(work, 1))->getSourceString().isEmpty()) << e->getName().toStdString();
    }

    // A's creates are cleared so the second pass sees no outside change; then neither the store
    // nor either source may be written.
    fake(QStringLiteral("A"))->changes.clear();
    const int writes = events->writeCount();
    const int savesA = fake(QStringLiteral("A"))->saves;
    const int savesB = fake(QStringLiteral("B"))->saves;
    pass();
    EXPECT_EQ(events->writeCount(), writes);
    EXPECT_EQ(fake(QStringLiteral("A"))->saves, savesA);
    EXPECT_EQ(fake(QStringLiteral("B"))->saves, savesB);
}

TEST_F(SyncPassTest, LocalEventCreatedInTwoSourcesEndsWithBothItemIds) {
    auto local = event(work, QStringLiteral("planned here"));
    // The event has no item id in A or B before the pass; afterwards each source must hold it
    // under an id stored on the event.
    local->setLastUpdateSequence(1);
    events->put(local);
    pass();
    const auto stored = events->events.value(local->getPrimaryKey());
    ASSERT_NE(stored, nullptr);
    for (int i = 0; i < 2; ++i) {
        const EventSource* link = stored->getEventSourceOnCalendar(*source(work, i));
        ASSERT_NE(link, nullptr);
        EXPECT_FALSE(link->getSourceString().isEmpty()) << "source " << i;
        // The fake keeps its items as item id to name, so this checks that each stored id names
        // the created item.
        EXPECT_EQ(fake(source(work, i)->getName())->items.value(link->getSourceString()), QStringLiteral("planned here"));
    }
}

TEST_F(SyncPassTest, FailedLoadSetsErrorKeepsTheDateAndTheNextGoodPassCatchesUp) {
    // A second connector, whose single source H fails to load, sits beside Work to show that one
    // connector's failure does not stop the other.
    auto home = connector(QStringLiteral("Home"), {QStringLiteral("H")});
    auto h = source(home, 0);
    const QDateTime before = QDateTime::fromMSecsSinceEpoch(NOW - 86'400'000, QTimeZone::utc());
    // A date a day before NOW, so the check can show that the failed pass left it untouched.
    h->setLastSynchronizedDate(before);
    fake(QStringLiteral("H"))->failOnLoad = true;
    report(h, 2, QStringLiteral("home"));
    report(source(work, 0), 3, QStringLiteral("work"));
    pass();

    EXPECT_EQ(h->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_EQ(h->getLastSynchronizedDate(), before);
    EXPECT_EQ(calendars->failed, QStringList{QStringLiteral("H")});
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("Failed to synchronize with calendar: H")));
    EXPECT_EQ(events->events.size(), 3) << "the other connector is still applied";

    // H loads again, and A's creates are cleared, so only H's reported items are new.
    fake(QStringLiteral("H"))->failOnLoad = false;
    fake(QStringLiteral("A"))->changes.clear();
    pass();
    EXPECT_NE(h->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_NE(storedNamed(QStringLiteral("home0")), nullptr);
    EXPECT_NE(storedNamed(QStringLiteral("home1")), nullptr);
}

TEST_F(SyncPassTest, FailedSaveLosesNothingAndTheNextGoodPassWritesIt) {
    auto b = source(work, 1);
    // Makes B's save fail in the first pass: A's items are stored but none reach B, and B's date,
    // never set, stays invalid.
    fake(QStringLiteral("B"))->failOnSave = 1;
    report(source(work, 0), 4);
    pass();
    EXPECT_EQ(b->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_TRUE(fake(QStringLiteral("B"))->items.isEmpty());
    EXPECT_FALSE(b->getLastSynchronizedDate().isValid()) << "a failed source keeps its date";
    EXPECT_EQ(events->events.size(), 4);

    // The second pass must write the four items B missed, with no new change from A.
    fake(QStringLiteral("A"))->changes.clear();
    pass();
    EXPECT_EQ(fake(QStringLiteral("B"))->items.size(), 4);
    EXPECT_NE(b->getCalSyncState(), CalSyncState::ERROR);
}

TEST_F(SyncPassTest, DeletionReachesEveryWritableHolderAndIsPurgedOnlyThen) {
    report(source(work, 0), 2);
    pass();
    fake(QStringLiteral("A"))->changes.clear();
    auto doomed = storedNamed(QStringLiteral("item0"));
    ASSERT_NE(doomed, nullptr);
    const qint64 key = doomed->getPrimaryKey();
    const QString idInA = doomed->getEventSourceOnCalendar(*source(work, 0))->getSourceString();
    const QString idInB = doomed->getEventSourceOnCalendar(*source(work, 1))->getSourceString();
    // A's fake holds only what is written to it, not what it reported, so item0 is put there to
    // make A's removal visible.
    fake(QStringLiteral("A"))->items.insert(idInA, QStringLiteral("item0"));
    // The store marks the event deleted rather than removing it, since A and B still hold it.
    events->deleteEvent(events->loadEventOnPK(key));
    ASSERT_TRUE(events->events.value(key)->isDeleted());

    // failOnSave is set one past B's current save count, so the save that fails is B's save in the
    // coming pass.
    fake(QStringLiteral("B"))->failOnSave = fake(QStringLiteral("B"))->saves + 1;
    pass();
    // A removed its item but B's save failed, so the event stays in the store, still marked.
    EXPECT_FALSE(fake(QStringLiteral("A"))->items.contains(idInA));
    EXPECT_TRUE(fake(QStringLiteral("B"))->items.contains(idInB));
    ASSERT_TRUE(events->events.contains(key)) << "B still holds the event";
    EXPECT_TRUE(events->events.value(key)->isDeleted());

    // B's save now works, so its removal goes through and the event is purged, while item1 is
    // untouched.
    pass();
    EXPECT_FALSE(fake(QStringLiteral("B"))->items.contains(idInB));
    EXPECT_FALSE(events->events.contains(key));
    EXPECT_TRUE(events->events.contains(storedNamed(QStringLiteral("item1"))->getPrimaryKey()));
}

TEST_F(SyncPassTest, SourceThatSuddenlyReturnsNothingDeletesNothing) {
    report(source(work, 0), 25);
    pass();
    fake(QStringLiteral("A"))->changes.clear();
    // A loads an empty result as if all its items were gone; the pass must neither delete nor mark
    // anything, ask no deletion question, and leave B's 25 items.
    fake(QStringLiteral("A"))->returnNothing = true;
    pass();
    EXPECT_EQ(events->events.size(), 25);
    EXPECT_TRUE(events->deletes.isEmpty());
    EXPECT_EQ(bus.questions, 0);
    EXPECT_EQ(fake(QStringLiteral("B"))->items.size(), 25);
}

TEST_F(SyncPassTest, EventsOutsideTheWindowAreNeitherWrittenNorDeleted) {
    // These start 200 days ahead and 100 days back; the test expects both to lie outside the
    // window set by the offsets in SetUp, so no source gets them and the store neither deletes nor
    // purges them.
    auto far = event(work, QStringLiteral("next year"), 200);
    auto past = event(work, QStringLiteral("long ago"), -100);
    events->put(far);
    events->put(past);
    pass();
    EXPECT_TRUE(fake(QStringLiteral("A"))->written.isEmpty());
    EXPECT_TRUE(fake(QStringLiteral("B"))->written.isEmpty());
    EXPECT_EQ(events->events.size(), 2);
    EXPECT_TRUE(events->deletes.isEmpty());
    EXPECT_TRUE(events->purges.isEmpty());
}

TEST_F(SyncPassTest, DuplicatesOfAConnectorMetForTheFirstTimeAreRemovedAndTheRemovalReachesTheSource) {
    BConfiguration::getInstance().set(QStringLiteral("dup_removal.automatic"), QStringLiteral("true"));
    auto a = source(work, 0);
    // Each item() call takes a new id, so "twice" arrives as two items with different ids in A.
    fake(QStringLiteral("A"))->changes = {item(a, QStringLiteral("twice")), item(a, QStringLiteral("twice")), item(a, QStringLiteral("once"))};
    pass();
    // One duplicate run on Work's first sync leaves two events, and A gets exactly one write: a
    // DELETE of the removed copy.
    EXPECT_EQ(events->duplicateRuns, 1);
    EXPECT_EQ(events->events.size(), 2);
    QList<DataAccessAction> actions;
    // written holds pairs of action and items; only the actions are compared.
    for (const auto& written : fake(QStringLiteral("A"))->written) actions << written.first;
    EXPECT_EQ(actions, QList<DataAccessAction>{DataAccessAction::DELETE});

    fake(QStringLiteral("A"))->changes.clear();
    pass();
    EXPECT_EQ(events->duplicateRuns, 1) << "only connectors never synchronised before";
}

TEST_F(SyncPassTest, UpdateFromOneSourceReachesTheOtherAndThenSettles) {
    auto a = source(work, 0);
    report(a, 3);
    pass();
    fake(QStringLiteral("A"))->changes.clear();
    const auto before = storedNamed(QStringLiteral("item1"));
    ASSERT_NE(before, nullptr);
    const QString idInB = before->getEventSourceOnCalendar(*source(work, 1))->getSourceString();
    auto changed = events->loadEventOnPK(before->getPrimaryKey());
    changed->setName(QStringLiteral("item1 moved"));
    // The new change is a minute before NOW, later than the hour-old date from the first pass, and
    // A's link is stamped with it, so A counts as current and B as behind.
    changed->setLastModifiedDate(QDateTime::fromMSecsSinceEpoch(NOW - 60'000, QTimeZone::utc()));
    changed->getEventSourceOnCalendar(*a)->setEventLastSynchronized(changed->getLastModifiedDate());
    fake(QStringLiteral("A"))->changes = {SyncEvent(a, changed, SyncAction::UPDATE)};
    pass();
    // B's last write must be one UPDATE of one item, which carries the new name under B's existing
    // id.
    const auto writtenB = fake(QStringLiteral("B"))->written;
    ASSERT_FALSE(writtenB.isEmpty());
    EXPECT_EQ(writtenB.last().first, DataAccessAction::UPDATE);
    ASSERT_EQ(writtenB.last().second.size(), 1);
    EXPECT_EQ(fake(QStringLiteral("B"))->items.value(idInB), QStringLiteral("item1 moved"));
    EXPECT_TRUE(fake(QStringLiteral("A"))->written.isEmpty()) << "the source the change came from is up to date";

    // A third pass with no new change: B gets no save and the store no write.
    fake(QStringLiteral("A"))->changes.clear();
    const int savesB = fake(QStringLiteral("B"))->saves;
    const int writes = events->writeCount();
    pass();
    EXPECT_EQ(fake(QStringLiteral("B"))->saves, savesB);
    EXPECT_EQ(events->writeCount(), writes);
    EXPECT_TRUE(fake(QStringLiteral("A"))->written.isEmpty());
}

} // namespace
