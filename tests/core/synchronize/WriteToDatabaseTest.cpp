/*
 * Tests EventSynchronizer::writeToDatabase, which applies each source's created, updated and
 * deleted events to the local event store. The fixture installs an in-memory store, builds a
 * calendar 'Work' with two owner-access sources A and B, and listens on the event bus for the
 * deletion question the synchronizer raises. Helpers make a stored event modified at the fixed
 * instant BASE and a source's copy of it modified some minutes later, so each case controls which
 * side changed last. The checks cover the deletion threshold and its refusal, batched inserts with
 * progress lines, conflicts decided by modification time, update sequence bookkeeping and a source
 * whose changes must not reach the store.
 */
#include "core/synchronize/EventSynchronizer.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/synchronize/SynchronizationThread.h"
#include "support/InMemoryEventStore.h"
#include "support/LogCapture.h"
#include "support/MessageLog.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QVariantMap>
#include <mutex>

using namespace brelvo;

namespace {

// Fixed instant that every stored event carries as its last modification, so the minute offsets
// given to version() decide which side is newer.
const QDateTime BASE = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());

// Records and answers the deletion question.
class Bus : public BrelvoEventListener {
public:
    // Every event but the deletion alert is ignored; the alert's source is a map with 'calendar'
    // and 'count'. With refuse set, the answer is a skip request to SynchronizationMgr for that
    // calendar, which is why the threshold test registers its engine with the sync thread.
    void uiEventOccurred(const BrelvoEvent& event) override {
        if (event.type != UIEventType::SYNCHRONIZE_DELETION_ALERT) return;
        // Appends under the lock, so alerts delivered on different threads cannot interleave.
        std::lock_guard<std::mutex> lock(mutex);
        const auto* map = event.sourceAs<QVariantMap>();
        ASSERT_NE(map, nullptr);
        questions.append(*map);
        if (refuse) SynchronizationMgr::getInstance().skipDeletionFor(map->value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>());
    }
    std::mutex mutex;
    QList<QVariantMap> questions;
    // Set per case before writing; when true the alert is answered with a skip.
    bool refuse = false;
};

class WriteToDatabaseTest : public ::testing::Test {
protected:
    // The listener is registered before any write, so no deletion alert can go unseen.
    void SetUp() override {
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        eventStore = std::make_shared<test::InMemoryEventStore>();
        EventSynchronizer::setEventStore(eventStore);
        calendar = makeCalendar(QStringLiteral("Work"), {QStringLiteral("A"), QStringLiteral("B")}, AccessLevel::OWNER);
    }
    void TearDown() override {
        EventSynchronizer::setEventStore(nullptr);
        SynchronizationMgr::resetForTesting();
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
    }

    // Each source is a THIRTY_BOXES connector with the given access, a primary key unique within
    // the test (1, 2, ... across every calendar made) and a link back to the calendar, and is
    // appended to the calendar's own source list.
    std::shared_ptr<BrCalendar> makeCalendar(const QString& name, const QStringList& sources, AccessLevel access) {
        auto c = std::make_shared<BrCalendar>(name);
        for (const QString& sourceName : sources) {
            auto s = std::make_shared<SyncSource>(sourceName, QStringLiteral("mem:") + sourceName);
            s->setCalendarType(CalendarType::THIRTY_BOXES);
            s->setAccessLevel(access);
            s->setPrimaryKey(++sourceKeys);
            s->setCalendar(c);
            c->getSyncSources().append(s);
        }
        return c;
    }
    // A stored event of `c`, last modified at BASE.
    std::shared_ptr<Event> stored(const std::shared_ptr<BrCalendar>& c, const QString& name) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        e->setCalendar(c);
        e->setLastModifiedDate(BASE);
        // The event returned by put() is the one tests later look up by primary key.
        return eventStore->put(e);
    }
    // The source's version of a stored event.
    static std::shared_ptr<Event> version(const std::shared_ptr<Event>& storedEvent, const QString& name, qint64 minutesLater) {
        // Copy of the stored event with a new name, modified minutesLater after BASE; 1 minute is
        // already newer than a stored event at BASE.
        auto e = std::make_shared<Event>(*storedEvent, true);
        e->setName(name);
        e->setLastModifiedDate(BASE.addSecs(60 * minutesLater));
        return e;
    }
    // Index 0 is A and index 1 is B, in creation order.
    std::shared_ptr<SyncSource> source(int i) const { return calendar->getSyncSources()[i]; }

    test::StoreFixture store;
    test::LogCapture log;
    Bus bus;
    test::MessageLog messages;
    std::shared_ptr<test::InMemoryEventStore> eventStore;
    std::shared_ptr<BrCalendar> calendar;
    qint64 sourceKeys = 0;
};

TEST_F(WriteToDatabaseTest, DeletionQuestionFromTwentyDeletionsOfOneWritableConnector) {
    struct Case {
        int deletions;
        bool refuse;
        int questions;
        QString line;
        int left;
    };
    // The question is asked from 20 deletions on: 19 go through silently, 20 ask once with the
    // count and the calendar, and refusing keeps all 20 events in the store.
    const Case cases[] = {
        {19, false, 0, QStringLiteral("Deleted 19 events from local database"), 0},
        {20, false, 1, QStringLiteral("Deleted 20 events from local database"), 0},
        {20, true, 1, QStringLiteral("Skipped deletion of 20 events from local database"), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deletions);
        // The fixture is shared by every case of the loop, so the store and both logs are emptied
        // first.
        eventStore->events.clear();
        messages.clear();
        bus.questions.clear();
        bus.refuse = c.refuse;
        SyncEventMap loaded;
        // Each deletion targets a freshly stored event, so the store holds exactly the given
        // number of events before the write.
        for (int i = 0; i < c.deletions; ++i) loaded[source(0)].append(SyncEvent(source(0), version(stored(calendar, QString::number(i)), QStringLiteral("x"), 1), SyncAction::DELETE));
        auto engine = std::make_shared<EventSynchronizer>(QList<std::shared_ptr<SyncSource>>{source(0)});
        // The engine is set as the sync thread's synchronizer because a refusal goes through
        // SynchronizationMgr, not through the engine.
        SynchronizationMgr::getInstance().getSyncThread().setSynchronizer(engine);
        engine->writeToDatabase(loaded);
        ASSERT_EQ(bus.questions.size(), c.questions);
        if (c.questions == 1) {
            EXPECT_EQ(bus.questions[0].value(QStringLiteral("count")).toInt(), c.deletions);
            EXPECT_EQ(bus.questions[0].value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>(), calendar);
        }
        EXPECT_EQ(messages.lines(), QStringList{c.line});
        EXPECT_EQ(eventStore->events.size(), c.left);
    }
}

TEST_F(WriteToDatabaseTest, ReadOnlyConnectorIsNeverAsked) {
    // READ access: 25 deletions, above the threshold of 20, still go through without a question.
    auto feed = makeCalendar(QStringLiteral("Feed"), {QStringLiteral("R")}, AccessLevel::READ);
    SyncEventMap loaded;
    for (int i = 0; i < 25; ++i) {
        loaded[feed->getSyncSources()[0]].append(
            SyncEvent(feed->getSyncSources()[0], version(stored(feed, QString::number(i)), QStringLiteral("x"), 1), SyncAction::DELETE));
    }
    EventSynchronizer engine({feed->getSyncSources()[0]});
    engine.writeToDatabase(loaded);
    EXPECT_TRUE(bus.questions.isEmpty());
    EXPECT_EQ(messages.lines(), QStringList{QStringLiteral("Deleted 25 events from local database")});
}

TEST_F(WriteToDatabaseTest, NewEventsAreStoredAHundredAtATimeWithProgress) {
    SyncEventMap loaded;
    // Each new event is linked to source A only; the first stored event is expected to mark that
    // link as its origin.
    for (int i = 0; i < 250; ++i) {
        auto e = std::make_shared<Event>();
        e->setName(QString::number(i));
        e->addEventSource(EventSource(source(0)));
        loaded[source(0)].append(SyncEvent(source(0), e, SyncAction::CREATE));
    }
    EventSynchronizer engine({source(0)});
    engine.writeToDatabase(loaded);
    EXPECT_EQ(messages.lines(), (QStringList{QStringLiteral("Saving events 1-100 of 250 to local database"), QStringLiteral("Saving events 101-200 of 250 to local database"),
                                      QStringLiteral("Saving events 201-250 of 250 to local database"),
                                      QStringLiteral("Saved 250 new events to local database")}));
    EXPECT_EQ(eventStore->batches, (QList<int>{100, 100, 50}));
    EXPECT_TRUE(eventStore->events.first()->getEventSources().first().isOrigin());
}

TEST_F(WriteToDatabaseTest, LaterModificationWinsAndEqualDatesKeepTheFirst) {
    struct Case {
        qint64 aMinutes;
        qint64 bMinutes;
        QString expected;
    };
    // Later B wins, later A wins, and equal times keep the version from source(0), the first
    // source given to the engine.
    const Case cases[] = {{5, 10, QStringLiteral("from B")}, {10, 5, QStringLiteral("from A")}, {7, 7, QStringLiteral("from A")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString() + " " + std::to_string(c.aMinutes) + "/" + std::to_string(c.bMinutes));
        // A fresh stored event per case; events from earlier cases stay in the store but are not
        // looked at.
        auto e = stored(calendar, QStringLiteral("meeting"));
        SyncEventMap loaded;
        loaded[source(0)].append(SyncEvent(source(0), version(e, QStringLiteral("from A"), c.aMinutes), SyncAction::UPDATE));
        loaded[source(1)].append(SyncEvent(source(1), version(e, QStringLiteral("from B"), c.bMinutes), SyncAction::UPDATE));
        EventSynchronizer engine({source(0), source(1)});
        engine.writeToDatabase(loaded);
        EXPECT_EQ(eventStore->events.value(e->getPrimaryKey())->getName(), c.expected);
    }
}

TEST_F(WriteToDatabaseTest, UpdateRaisesTheSourcesLinkAndTheEventsSequence) {
    auto e = stored(calendar, QStringLiteral("meeting"));
    // The A link and the event both start at sequence 3, so the write must raise each to 4.
    e->eventSources()[0].setUpdateSequence(3);
    e->setLastUpdateSequence(3);
    SyncEventMap loaded;
    loaded[source(0)].append(SyncEvent(source(0), version(e, QStringLiteral("moved"), 1), SyncAction::UPDATE));
    EventSynchronizer engine({source(0)});
    engine.writeToDatabase(loaded);
    const auto after = eventStore->events.value(e->getPrimaryKey());
    EXPECT_EQ(after->getEventSourceOnCalendar(*source(0))->getUpdateSequence(), 4);
    EXPECT_EQ(after->getLastUpdateSequence(), 4);
    // The other source is now behind and gets the change in the write-back.
    EXPECT_EQ(after->getEventSourceOnCalendar(*source(1))->getUpdateSequence(), 0);
    EXPECT_EQ(messages.lines(), QStringList{QStringLiteral("Updated 1 events in local database")});
}

TEST_F(WriteToDatabaseTest, OlderSourceVersionIsDroppedAndAMissingEventIsLogged) {
    auto e = stored(calendar, QStringLiteral("local edit"));
    // The local copy is now modified an hour after BASE, later than the remote version at BASE
    // plus 1 minute, so that update is dropped.
    e->setLastModifiedDate(BASE.addSecs(3600));
    auto ghost = std::make_shared<Event>();
    ghost->setName(QStringLiteral("ghost"));
    // Key 999 is absent from the store, so this update has no event to apply to.
    ghost->setPrimaryKey(999);
    SyncEventMap loaded;
    loaded[source(0)].append(SyncEvent(source(0), version(e, QStringLiteral("older remote"), 1), SyncAction::UPDATE));
    loaded[source(0)].append(SyncEvent(source(0), ghost, SyncAction::UPDATE));
    EventSynchronizer engine({source(0)});
    engine.writeToDatabase(loaded);
    EXPECT_EQ(eventStore->events.value(e->getPrimaryKey())->getName(), QStringLiteral("local edit"));
    EXPECT_TRUE(eventStore->updates.isEmpty());
    // Neither the dropped update nor the missing event counts toward a summary line.
    EXPECT_TRUE(messages.lines().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Database inconsistency: Unable to find event ghost.")));
}

TEST_F(WriteToDatabaseTest, ExportOverrideSourceNeverChangesTheStore) {
    // B only exports over the store, so nothing it reports may change the store.
    source(1)->setSyncType(SyncType::EXPORT_OVERRIDE);
    auto e = stored(calendar, QStringLiteral("meeting"));
    // B's link gets a source string, a sequence and a sync time, which the write is expected to
    // clear.
    e->eventSources()[1].setSourceString(QStringLiteral("item-7"));
    e->eventSources()[1].setUpdateSequence(2);
    e->eventSources()[1].setEventLastSynchronized(BASE);
    auto created = std::make_shared<Event>();
    created->addEventSource(EventSource(source(1)));
    SyncEventMap loaded;
    // A create and a delete from B are both ignored: the store keeps one event under its old name
    // and records no deletion.
    loaded[source(1)].append(SyncEvent(source(1), created, SyncAction::CREATE));
    loaded[source(1)].append(SyncEvent(source(1), version(e, QStringLiteral("gone"), 5), SyncAction::DELETE));
    EventSynchronizer engine({source(1)});
    engine.writeToDatabase(loaded);
    EXPECT_EQ(eventStore->events.size(), 1);
    const auto after = eventStore->events.value(e->getPrimaryKey());
    EXPECT_EQ(after->getName(), QStringLiteral("meeting"));
    // The link to B is reset rather than removed: empty source string, sequence 0 and no last-sync
    // time.
    const EventSource* link = after->getEventSourceOnCalendar(*source(1));
    EXPECT_TRUE(link->getSourceString().isEmpty());
    EXPECT_EQ(link->getUpdateSequence(), 0);
    EXPECT_FALSE(link->getEventLastSynchronized().isValid());
    EXPECT_TRUE(eventStore->deletes.isEmpty());
}

} // namespace
