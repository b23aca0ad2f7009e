/*
 * Drives EventSynchronizer and SynchronizationMgr against an in-memory connector, calendar store
 * and event store, which SetUp installs for the THIRTY_BOXES type. The fixture members capture
 * settings, log output and user messages for each test. connector builds a calendar whose sources
 * point at in-memory remote calendars. changes queues pending updates on those remotes. Some tests
 * call loadFromSources directly on an engine. Others run a full pass with schedule(true) and
 * waitUntilIdleForTesting, then check what the calendar store recorded.
 */
#include "core/synchronize/EventSynchronizer.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/synchronize/SynchronizationThread.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "support/InMemoryCalendarStore.h"
#include "support/InMemoryConnector.h"
#include "support/InMemoryEventStore.h"
#include "support/LogCapture.h"
#include "support/MessageLog.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>


using namespace brelvo;

namespace {


class EventSynchronizerTest : public ::testing::Test {
protected:
    // The connector is reset and installed before the stores are set, and sync_time is fixed at 60
    // so every test starts from the same settings.
    void SetUp() override {
        test::InMemoryConnector::reset();
        test::InMemoryConnector::install(CalendarType::THIRTY_BOXES);
        calendarStore = std::make_shared<test::InMemoryCalendarStore>();
        SynchronizationMgr::setCalendarStore(calendarStore);
        eventStore = std::make_shared<test::InMemoryEventStore>();
        EventSynchronizer::setEventStore(eventStore);
        BConfiguration::getInstance().set(QStringLiteral("sync_time"), QStringLiteral("60"));
    }
    // Undoes every static hook SetUp or a test installs, including a fixed Clock, so state does
    // not leak into the next test.
    void TearDown() override {
        SynchronizationMgr::resetForTesting();
        EventSynchronizer::setEventStore(nullptr);
        test::InMemoryConnector::reset();
        Clock::resetForTesting();
    }

    // A connector named `name` with one in-memory source per entry of `sources`.
    std::shared_ptr<BrCalendar> connector(const QString& name, const QList<QPair<QString, SyncType>>& sources) {
        // Each source gets the URL "mem:" plus its name, owner access and a back link to the
        // calendar. The calendar is appended to calendarStore so that a full pass finds it.
        auto calendar = std::make_shared<BrCalendar>(name);
        for (const auto& [sourceName, direction] : sources) {
            auto s = std::make_shared<SyncSource>(sourceName, QStringLiteral("mem:") + sourceName);
            s->setCalendarType(CalendarType::THIRTY_BOXES);
            s->setSyncType(direction);
            s->setAccessLevel(AccessLevel::OWNER);
            s->setCalendar(calendar);
            calendar->getSyncSources().append(s);
        }
        calendarStore->calendars.append(calendar);
        return calendar;
    }
    static void changes(const QString& sourceName, int count) {
        auto fake = test::InMemoryConnector::calendar(sourceName);
        // The queued SyncEvents carry no event; only their number matters to the expectations.
        for (int i = 0; i < count; ++i) fake->changes.append(SyncEvent(nullptr, SyncAction::UPDATE));
    }

    test::StoreFixture store;
    test::LogCapture log;
    test::MessageLog recorder;
    std::shared_ptr<test::InMemoryCalendarStore> calendarStore;
    std::shared_ptr<test::InMemoryEventStore> eventStore;
};

TEST_F(EventSynchronizerTest, FailingSourceIsReportedAndTheOthersAreStillLoaded) {
    auto work = connector(QStringLiteral("Work"), {{QStringLiteral("Good"), SyncType::SYNC}, {QStringLiteral("Bad"), SyncType::SYNC},
                                                   {QStringLiteral("Quiet"), SyncType::SYNC}});
    changes(QStringLiteral("Good"), 3);
    test::InMemoryConnector::calendar(QStringLiteral("Bad"))->failOnLoad = true;
    changes(QStringLiteral("Quiet"), 2);
    test::InMemoryConnector::calendar(QStringLiteral("Quiet"))->returnNothing = true;
    const auto sources = work->getSyncSources();
    // A source in ERROR is set back to ACTIVE after it loads successfully, as the check on
    // sources[0] below shows.
    sources[0]->setCalSyncState(CalSyncState::ERROR); // a source that failed last time is ACTIVE again

    EventSynchronizer engine(sources);
    const auto loaded = engine.loadFromSources();
    ASSERT_TRUE(loaded.has_value());
    // Only Good appears in the map: Bad fails to load, and Quiet answers with nothing even though
    // changes were queued.
    EXPECT_EQ(loaded->size(), 1);
    ASSERT_NE(loaded->find(sources[0].get()), nullptr);
    EXPECT_EQ(loaded->find(sources[0].get())->size(), 3);
    EXPECT_FALSE(loaded->contains(sources[2].get())); // empty answer: left out
    EXPECT_EQ(sources[0]->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(sources[1]->getCalSyncState(), CalSyncState::ERROR);
    // The user sees exactly one "Failed" message, for Bad, while the log holds the detailed
    // reason.
    EXPECT_EQ(recorder.lines().filter(QStringLiteral("Failed")), QStringList{QStringLiteral("Failed to synchronize with calendar: Bad")});
    EXPECT_TRUE(log.containsFragment(QStringLiteral("Unable to synchronize with THIRTY_BOXES calendar 'Bad'")));
}

TEST_F(EventSynchronizerTest, ExportSourcesAreNeverLoaded) {
    auto work = connector(QStringLiteral("Work"), {{QStringLiteral("Out"), SyncType::EXPORT}, {QStringLiteral("In"), SyncType::IMPORT}});
    changes(QStringLiteral("Out"), 1);
    changes(QStringLiteral("In"), 1);
    EventSynchronizer engine(work->getSyncSources());
    const auto loaded = engine.loadFromSources();
    // An EXPORT source is never asked to load; the IMPORT source is loaded once and is the only
    // key in the map.
    EXPECT_EQ(test::InMemoryConnector::calendar(QStringLiteral("Out"))->loads, 0);
    EXPECT_EQ(test::InMemoryConnector::calendar(QStringLiteral("In"))->loads, 1);
    EXPECT_EQ(loaded->keys().size(), 1);
}

TEST_F(EventSynchronizerTest, PoolSizeFollowsSyncSpeed) {
    struct Case {
        const char* speed;
        int threads;
    };
    // sync_speed persists across iterations. Its absence gives 2 threads and "5" gives 5. "fast"
    // after "5" gives 2, so an unparsable value falls back to 2 rather than keeping the previous
    // value.
    const Case cases[] = {{nullptr, 2}, {"5", 5}, {"fast", 2}, {"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed ? c.speed : "unset");
        if (c.speed) BConfiguration::getInstance().set(QStringLiteral("sync_speed"), QString::fromLatin1(c.speed));
        EventSynchronizer engine({});
        EXPECT_EQ(engine.getPoolSize(), c.threads);
    }
}

TEST_F(EventSynchronizerTest, PassTakesEnabledNonLocalSourcesStoresLastSynchronizedAndMarksTheConnectors) {
    // A fixed clock lets the stored last-synchronized time be compared exactly.
    Clock::setFixedForTesting(1'800'000'000'000);
    auto work = connector(QStringLiteral("Work"), {{QStringLiteral("W1"), SyncType::SYNC}});
    // A LOCAL source with an empty URL on an enabled connector is left out of the pass: it never
    // appears in synchronized.
    auto local = std::make_shared<SyncSource>(QStringLiteral("Work local"), QString());
    local->setCalendarType(CalendarType::LOCAL);
    local->setCalendar(work);
    work->getSyncSources().append(local);
    auto off = connector(QStringLiteral("Off"), {{QStringLiteral("O1"), SyncType::SYNC}});
    off->setSyncEnabled(false);
    connector(QStringLiteral("Idle"), {{QStringLiteral("I1"), SyncType::SYNC}});
    changes(QStringLiteral("W1"), 2);

    auto& mgr = SynchronizationMgr::getInstance();
    // schedule(true) starts a pass; waitUntilIdleForTesting allows up to 10 s for it to finish.
    mgr.schedule(true);
    ASSERT_TRUE(mgr.waitUntilIdleForTesting(10000));

    // W1 and I1 are listed in calendar order; Idle takes part even with no pending changes, while
    // Off and the local source do not.
    EXPECT_EQ(calendarStore->synchronized, (QStringList{QStringLiteral("W1"), QStringLiteral("I1")}));
    EXPECT_EQ(test::InMemoryConnector::calendar(QStringLiteral("O1"))->loads, 0);
    // Only connectors whose sources brought changes count as taking part.
    EXPECT_EQ(calendarStore->modified, QStringList{QStringLiteral("Work")});
    // After a pass that had sources, last-synchronized equals the fixed clock value.
    EXPECT_EQ(BConfiguration::getInstance().getLastSynchronized().toMSecsSinceEpoch(), 1'800'000'000'000);
}

TEST_F(EventSynchronizerTest, PassLimitedToAWizardsConnectorsThenCoversAllAgain) {
    auto first = connector(QStringLiteral("First"), {{QStringLiteral("F1"), SyncType::SYNC}});
    connector(QStringLiteral("Second"), {{QStringLiteral("S1"), SyncType::SYNC}});
    auto& mgr = SynchronizationMgr::getInstance();
    // setCalendars limits the next pass to First; the following pass covers every connector again,
    // giving F1, F1, S1.
    mgr.setCalendars({first});
    mgr.schedule(true);
    ASSERT_TRUE(mgr.waitUntilIdleForTesting(10000));
    EXPECT_EQ(calendarStore->synchronized, QStringList{QStringLiteral("F1")});
    mgr.schedule(true);
    ASSERT_TRUE(mgr.waitUntilIdleForTesting(10000));
    EXPECT_EQ(calendarStore->synchronized, (QStringList{QStringLiteral("F1"), QStringLiteral("F1"), QStringLiteral("S1")}));
}

TEST_F(EventSynchronizerTest, PassWithoutSourcesStoresNoLastSynchronized) {
    Clock::setFixedForTesting(1'800'000'000'000);
    // With no connectors at all, a pass leaves last_synchronized untouched even though the clock
    // is fixed.
    const auto before = BConfiguration::getInstance().get(QStringLiteral("last_synchronized"));
    auto& mgr = SynchronizationMgr::getInstance();
    mgr.schedule(true);
    ASSERT_TRUE(mgr.waitUntilIdleForTesting(10000));
    EXPECT_EQ(BConfiguration::getInstance().get(QStringLiteral("last_synchronized")), before);
}

} // namespace
