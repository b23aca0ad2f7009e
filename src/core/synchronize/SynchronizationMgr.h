#pragma once

#include <QList>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace brelvo {

class AbstractCalendar;
class BrCalendar;
class SyncCalendarStore;
class SyncExecutor;
class SyncSource;
class SynchronizationThread;

// Decides when a synchronisation pass runs: at once and then every "sync_time" minutes
// on a single-thread executor that is replaced on every re-plan, and at once whenever
// the user asks. Brackets each pass with its start and finish notifications.
class SynchronizationMgr {
public:
    static SynchronizationMgr& getInstance();

    // user: run once at once, skipping the interval guard. Otherwise (re)plan the
    // periodic schedule from "sync_time" (minutes): refused while a connector is being
    // deleted (remembered in syncMissed); 0 or less cancels the schedule. Throws
    // std::runtime_error for a missing or malformed "sync_time".
    void schedule(bool user);
    // Re-plans now, or at the end of the running pass.
    void resetSynchronizer();
    // Limits the next pass to these connectors.
    void setCalendars(const QList<std::shared_ptr<BrCalendar>>& calendars);
    QList<std::shared_ptr<BrCalendar>> getCalendars() const;
    // The exit's step: ends the schedule, drops runs not yet begun and waits at most
    // `timeoutMs` for a running pass; false when it still runs. Later runs are ignored.
    bool stopAndWait(int timeoutMs);
    // Hands the user's refusal of a large deletion to the running pass.
    void skipDeletionFor(const std::shared_ptr<AbstractCalendar>& calendar);

    // Called by the task only.
    void synchronizationStarted();
    void synchronizationFinished(const QList<std::shared_ptr<SyncSource>>& sources);
    void clearCalendars();
    // True once: the next run was asked for by the user.
    bool takeUserSynchronization();

    bool getResetSynchronizer() const;
    void setResetSynchronizer(bool value);
    bool isRunning() const;
    QList<std::shared_ptr<BrCalendar>> getUpdatedCalendars() const;
    SynchronizationThread& getSyncThread() { return *syncThread_; }

    // The length of one "sync_time" minute in milliseconds (60000; tests shorten it).
    static qint64 minuteMillis();
    // The calendar service's side of a pass (none: no sources, nothing marked).
    static void setCalendarStore(std::shared_ptr<SyncCalendarStore> store);
    static std::shared_ptr<SyncCalendarStore> getCalendarStore();

    // Tests: a shorter minute for the schedule and the interval guard.
    static void setMinuteForTesting(qint64 millis);
    // Tests: waits until every executor made so far has run what it was given and no pass
    // runs; false on time-out.
    bool waitUntilIdleForTesting(int timeoutMs);
    // Tests: stop every executor (dropping queued runs), wait for them and forget the
    // manager, the minute and the calendar store.
    static void resetForTesting();

    ~SynchronizationMgr();

private:
    SynchronizationMgr();
    std::shared_ptr<SyncExecutor> currentExecutor();
    // A new executor with a fixed-rate schedule of that period (none for 0); the old one
    // finishes what it runs and ends.
    void replaceExecutor(qint64 periodMillis);

    std::unique_ptr<SynchronizationThread> syncThread_;
    // Serialises the start, finish and reset of a pass; re-entered by finish → reset.
    mutable std::recursive_mutex monitor_;
    mutable std::mutex fieldsMutex_;
    QList<std::shared_ptr<BrCalendar>> calendars_;
    QList<std::shared_ptr<BrCalendar>> updatedCalendars_;
    std::shared_ptr<SyncExecutor> executor_;
    // Executors replaced by a re-plan that may still finish a run.
    std::vector<std::shared_ptr<SyncExecutor>> retired_;
    std::atomic<bool> running_{false};
    std::atomic<bool> resetSynchronizer_{false};
    std::atomic<bool> userSynchronization_{false};
    std::atomic<bool> stopped_{false};
};

} // namespace brelvo
