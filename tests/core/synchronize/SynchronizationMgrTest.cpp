/*
 * Checks when the synchronisation manager runs, drops, queues and stops passes, with the pass body
 * replaced by a counter so no calendar is touched. SetUp fixes the clock, points the online probe
 * at a fake HTTP server, sets sync_time to 60 and installs a pass that counts passes and the most
 * passes that ever run at once, optionally sleeping or calling duringPass. Tests move the fixed
 * clock across the interval guard, which at sync_time 60 is 54 minutes, and read the outcome from
 * the pass counters, the log, the message log and the events on the bus.
 */
#include "core/synchronize/SynchronizationMgr.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/synchronize/SynchronizationThread.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "support/BusRecorder.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"
#include "support/MessageLog.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace brelvo;

namespace {

constexpr qint64 T0 = 1'800'000'000'000; // a fixed "now"
// One minute in milliseconds, used for moving the fixed clock.
constexpr qint64 MINUTE = 60'000;

class SynchronizationMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setFixedForTesting(T0);
        // The probe answers from the fake server, so passes count as online; the offline test
        // points it at a port where nothing listens.
        Endpoints::setForTesting(QStringLiteral("online.probe"), probeServer.url(QStringLiteral("/")));
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        config().set(QStringLiteral("sync_time"), QStringLiteral("60"));
        // passes is raised only after concurrent falls, so once a pass is counted it has already
        // left the body.
        mgr().getSyncThread().setPass([this](SynchronizationThread&) {
            const int now = ++concurrent;
            int seen = maxConcurrent.load();
            // compare_exchange_weak reloads seen when it fails, so the loop stops once the stored
            // maximum is at least now: with one pass running (max 1), a second raises it to 2.
            while (now > seen && !maxConcurrent.compare_exchange_weak(seen, now)) {
            }
            if (passSleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(passSleepMs));
            if (duringPass) duringPass();
            --concurrent;
            ++passes;
        });
    }
    void TearDown() override {
        SynchronizationMgr::resetForTesting();
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        Clock::resetForTesting();
        Endpoints::resetForTesting();
    }
    static BConfiguration& config() { return BConfiguration::getInstance(); }
    static SynchronizationMgr& mgr() { return SynchronizationMgr::getInstance(); }
    void idle() { ASSERT_TRUE(mgr().waitUntilIdleForTesting(10000)); }

    test::StoreFixture store;
    test::FakeHttpServer probeServer;
    test::LogCapture log;
    test::BusRecorder bus;
    test::MessageLog messages;
    std::atomic<int> passes{0};
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    // Set by the test thread before a pass starts; the pass thread only reads it.
    int passSleepMs = 0;
    std::function<void()> duringPass;
};

TEST_F(SynchronizationMgrTest, ScheduledRunIsDroppedInsideNineTenthsOfThePeriodButAUserRunIsNot) {
    mgr().schedule(false);
    idle();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(bus.count(UIEventType::SYNCHRONIZE_START_ALERT), 1);
    EXPECT_EQ(bus.count(UIEventType::SYNCHRONIZE_FINISH_ALERT), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Synchronization started...")));
    EXPECT_TRUE(log.contains(QStringLiteral("Synchronization finished after 0s.")));

    // Ten minutes later a re-plan restarts the period; its immediate run is dropped.
    Clock::setFixedForTesting(T0 + 10 * MINUTE);
    // At T0+10 min, inside the 54 minutes since the T0 pass, so the scheduled run is dropped:
    // passes stays 1 and one abort is logged.
    mgr().schedule(false);
    idle();
    mgr().schedule(false);
    idle();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(log.count(QStringLiteral("Synchronization aborted: Interval too short")), 1);
    EXPECT_TRUE(mgr().getSyncThread().isLastSynchronizationAborted());
    // A dropped run posts no start or finish.
    EXPECT_EQ(bus.count(UIEventType::SYNCHRONIZE_START_ALERT), 1);
    EXPECT_EQ(bus.count(UIEventType::CURSOR_DEFAULT), 3);

    // The user's run bypasses the guard, and the next periodic run is measured from it.
    Clock::setFixedForTesting(T0 + 10 * MINUTE + 1000);
    mgr().schedule(true);
    idle();
    EXPECT_EQ(passes, 2);
    // The user run's start, T0+10 min+1 s, becomes the base the guard measures from.
    EXPECT_EQ(mgr().getSyncThread().getLastSynchronizationStart(), T0 + 10 * MINUTE + 1000);
    // One millisecond short of 54 minutes after the user run, so the run is dropped.
    Clock::setFixedForTesting(T0 + 10 * MINUTE + 1000 + 54 * MINUTE - 1);
    mgr().schedule(false);
    idle();
    EXPECT_EQ(passes, 2);
    // Exactly 54 minutes (3 240 000 ms) after the user run, so the run goes through.
    Clock::setFixedForTesting(T0 + 10 * MINUTE + 1000 + 54 * MINUTE);
    mgr().schedule(false);
    idle();
    EXPECT_EQ(passes, 3);
}

TEST_F(SynchronizationMgrTest, IntervalGuardUses64BitArithmetic) {
    // 50000 × 54000 does not fit 32 bits; wrapped it would never drop a run.
    config().set(QStringLiteral("sync_time"), QStringLiteral("50000"));
    mgr().schedule(false);
    idle();
    // A day is 1440 minutes, far inside 45000 minutes (nine tenths of 50000), so the run must be
    // dropped.
    Clock::setFixedForTesting(T0 + 24 * 60 * MINUTE);
    mgr().schedule(false);
    idle();
    EXPECT_EQ(passes, 1);
}

TEST_F(SynchronizationMgrTest, PeriodicScheduleRunsAtFixedRateAndSyncTimeZeroCancelsIt) {
    // Real clock, so periodic runs pass the guard by their own timing; setMinuteForTesting
    // shortens the scheduler's minute so that sync_time 1 fires several times within the 5-second
    // polling loop.
    Clock::resetForTesting();
    SynchronizationMgr::setMinuteForTesting(40);
    config().set(QStringLiteral("sync_time"), QStringLiteral("1"));
    mgr().schedule(false);
    for (int i = 0; i < 500 && passes < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(passes, 3);

    // sync_time 0 cancels the period, so no pass may start in the next 200 ms.
    config().set(QStringLiteral("sync_time"), QStringLiteral("0"));
    mgr().schedule(false);
    idle();
    const int after = passes;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(passes, after);
    // On demand still works.
    mgr().schedule(true);
    idle();
    EXPECT_EQ(passes, after + 1);
}

TEST_F(SynchronizationMgrTest, RefusedWhileAZovadivorIsBeingDeletedButUserRunStillRuns) {
    // While in deletion, a scheduled run is refused and recorded as missed, but a user run still
    // goes through.
    BConfiguration::setInDeletion(true);
    mgr().schedule(false);
    idle();
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(BConfiguration::isSyncMissed());
    mgr().schedule(true);
    idle();
    EXPECT_EQ(passes, 1);
    BConfiguration::setInDeletion(false);
    // An hour later, past the 54-minute guard, a scheduled run goes through and clears the missed
    // flag.
    Clock::setFixedForTesting(T0 + 60 * MINUTE);
    mgr().schedule(false);
    idle();
    EXPECT_FALSE(BConfiguration::isSyncMissed());
    EXPECT_EQ(passes, 2);
}

TEST_F(SynchronizationMgrTest, OfflineFinishPostsWorkingOfflineAndTheMessageLogLine) {
    // Nothing listens on port 1 of the loopback address, so the probe fails; the pass still
    // counts, but its finish posts WORKING_OFFLINE instead of the finish alert.
    Endpoints::setForTesting(QStringLiteral("online.probe"), QStringLiteral("http://127.0.0.1:1/"));
    mgr().schedule(true);
    idle();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(bus.count(UIEventType::WORKING_OFFLINE), 1);
    EXPECT_EQ(bus.count(UIEventType::SYNCHRONIZE_FINISH_ALERT), 0);
    EXPECT_EQ(messages.lines(), QStringList{QStringLiteral("Unable to synchronize - Reason: Not online.")});
    EXPECT_FALSE(mgr().isRunning());
}

TEST_F(SynchronizationMgrTest, ResetDuringAPassReplansAtItsEnd) {
    // The reset arrives while the pass runs, so it is taken at the pass's end: the flag is cleared
    // and the re-plan's immediate run falls inside the guard.
    duringPass = [] { SynchronizationMgr::getInstance().resetSynchronizer(); };
    mgr().schedule(true);
    idle();
    duringPass = nullptr;
    EXPECT_FALSE(mgr().getResetSynchronizer());
    EXPECT_TRUE(log.contains(QStringLiteral("--> reset synchronizer")));
    // The re-plan's immediate run comes right after the pass and is dropped by the guard.
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(log.count(QStringLiteral("Synchronization aborted: Interval too short")), 1);

    // Idle: a reset re-plans at once.
    Clock::setFixedForTesting(T0 + 60 * MINUTE);
    mgr().resetSynchronizer();
    idle();
    EXPECT_EQ(passes, 2);
}

TEST_F(SynchronizationMgrTest, TwoPassesNeverOverlapAcrossReplacedExecutors) {
    // The long pass keeps the first run going while the schedule is replaced; the second scheduled
    // run falls at the same T0 and is dropped, so the two passes are the first run and the user
    // run, which must wait for the first to end.
    passSleepMs = 300;
    mgr().schedule(false);
    for (int i = 0; i < 1000 && concurrent == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the first pass runs
    mgr().schedule(false);                                     // new executor, old pass still running
    mgr().schedule(true);                                      // user run on the new executor
    idle();
    EXPECT_EQ(maxConcurrent, 1);
    EXPECT_EQ(passes, 2);
}

TEST_F(SynchronizationMgrTest, StopWaitsForTheRunningPassAndDropsTheQueuedOnes) {
    passSleepMs = 200;
    mgr().schedule(false);
    for (int i = 0; i < 1000 && concurrent == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the first pass runs
    mgr().schedule(true); // queued behind it
    EXPECT_TRUE(mgr().stopAndWait(5000));
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(concurrent, 0);
    mgr().schedule(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(passes, 1);
}

TEST_F(SynchronizationMgrTest, StopGivesUpAfterItsTimeOut) {
    passSleepMs = 400;
    mgr().schedule(false);
    for (int i = 0; i < 1000 && concurrent == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // 20 ms is shorter than the 400 ms pass, so the first stop gives up; the second waits long
    // enough.
    EXPECT_FALSE(mgr().stopAndWait(20));
    EXPECT_TRUE(mgr().stopAndWait(5000));
}

TEST_F(SynchronizationMgrTest, FailingPassIsLoggedAndStillFinishes) {
    // The throwing pass replaces the counting one, so passes stays 0, yet the finish alert must
    // still be posted.
    mgr().getSyncThread().setPass([](SynchronizationThread&) { throw std::runtime_error("store gone"); });
    mgr().setCalendars({std::make_shared<BrCalendar>(QStringLiteral("Work"))});
    mgr().schedule(true);
    idle();
    EXPECT_TRUE(log.containsFragment(QStringLiteral("Unexpected Error")));
    EXPECT_EQ(bus.count(UIEventType::SYNCHRONIZE_FINISH_ALERT), 1);
    EXPECT_FALSE(mgr().isRunning());
    // The limit to a wizard's connectors lasts one pass.
    EXPECT_TRUE(mgr().getCalendars().isEmpty());
}

TEST_F(SynchronizationMgrTest, MalformedSyncTimeFailsTheScheduleCall) {
    // A non-numeric value makes schedule throw rather than choose a period.
    config().set(QStringLiteral("sync_time"), QStringLiteral("often"));
    EXPECT_THROW(mgr().schedule(false), std::runtime_error);
}

} // namespace

namespace {

TEST_F(SynchronizationMgrTest, StopWaitsForTheRunningPassDropsQueuedRunsAndEndsTheSchedule) {
    // Atomic because the pass thread polls it while the test thread sets it.
    std::atomic<bool> release{false};
    duringPass = [&release] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    mgr().schedule(true);
    mgr().schedule(true); // queued behind the running pass: dropped by the stop
    // Waits up to about 4 s for the first pass to start before stopping.
    for (int i = 0; i < 2000 && concurrent == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(concurrent, 1);
    // The pass has not reached its end: the bounded wait gives up.
    EXPECT_FALSE(mgr().stopAndWait(50));
    release = true;
    EXPECT_TRUE(mgr().stopAndWait(10000));
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(mgr().isRunning());
    // Nothing runs after the stop, neither a user run nor a re-plan.
    mgr().schedule(true);
    mgr().schedule(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(passes, 1);
}

} // namespace
