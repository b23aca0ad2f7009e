/*
 * Plans synchronisation passes for the whole process through one lazily built manager. Each
 * re-plan makes a new SyncExecutor with the fixed-rate schedule and shuts the old one down,
 * keeping it in retired_ until its thread has ended, so tests and the exit can still wait for it.
 * The pass task calls synchronizationStarted and synchronizationFinished under monitor_, and a
 * reset asked for during a pass runs from the finish. The length of a minute and the calendar
 * store are process-wide and guarded apart from any manager, so they outlive resetForTesting until
 * it clears them.
 */
#include "core/synchronize/SynchronizationMgr.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SyncCalendarStore.h"
#include "core/synchronize/SyncExecutor.h"
#include "core/synchronize/SynchronizationThread.h"

#include <algorithm>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("SynchronizationMgr");

constexpr qint64 MINUTE_MILLIS = 60000;

std::mutex instanceMutex;
std::unique_ptr<SynchronizationMgr> instance;
std::atomic<qint64> minute{MINUTE_MILLIS};
std::mutex calendarStoreMutex;
std::shared_ptr<SyncCalendarStore> calendarStore;

} // namespace

SynchronizationMgr& SynchronizationMgr::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance.reset(new SynchronizationMgr());
    return *instance;
}

SynchronizationMgr::SynchronizationMgr()
    : syncThread_(std::make_unique<SynchronizationThread>(*this)), executor_(std::make_shared<SyncExecutor>()) {}

// The executors are copied out under fieldsMutex_ and stopped outside it, so this lock is not held
// while their runs end.
SynchronizationMgr::~SynchronizationMgr() {
    std::vector<std::shared_ptr<SyncExecutor>> executors;
    {
        std::lock_guard<std::mutex> lock(fieldsMutex_);
        executors = retired_;
        executors.push_back(executor_);
        retired_.clear();
        executor_.reset();
    }
    for (const auto& executor : executors) executor->shutdownNow();
    executors.clear(); // joins the threads
}

qint64 SynchronizationMgr::minuteMillis() { return minute.load(); }

// Zero or a negative value restores the real 60000 ms minute.
void SynchronizationMgr::setMinuteForTesting(qint64 millis) { minute.store(millis > 0 ? millis : MINUTE_MILLIS); }

void SynchronizationMgr::setCalendarStore(std::shared_ptr<SyncCalendarStore> store) {
    std::lock_guard<std::mutex> lock(calendarStoreMutex);
    calendarStore = std::move(store);
}

std::shared_ptr<SyncCalendarStore> SynchronizationMgr::getCalendarStore() {
    std::lock_guard<std::mutex> lock(calendarStoreMutex);
    return calendarStore;
}

std::shared_ptr<SyncExecutor> SynchronizationMgr::currentExecutor() {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    return executor_;
}

void SynchronizationMgr::replaceExecutor(qint64 periodMillis) {
    auto fresh = std::make_shared<SyncExecutor>();
    SynchronizationThread* task = syncThread_.get();
    if (periodMillis > 0) {
        // An initial delay of 0 makes the first pass of a new schedule start at once on the new
        // executor.
        fresh->scheduleAtFixedRate([task] { task->run(); }, SyncExecutor::Millis(0), SyncExecutor::Millis(periodMillis));
    }
    std::shared_ptr<SyncExecutor> old;
    {
        std::lock_guard<std::mutex> lock(fieldsMutex_);
        old = executor_;
        executor_ = fresh;
        // Forget replaced executors whose thread has ended; the others may still finish a run.
        std::erase_if(retired_, [](const std::shared_ptr<SyncExecutor>& e) { return e->isTerminated(); });
        // The replaced executor is kept until its thread has ended, so stopAndWait and the idle
        // wait for tests still see a pass it is running.
        if (old) retired_.push_back(old);
    }
    // Called outside the lock: shutdown() lets one-off runs already queued on the old executor,
    // such as a user's run, still happen there; runMutex_ in the task keeps them from overlapping
    // a pass on the new executor.
    if (old) old->shutdown();
}

void SynchronizationMgr::schedule(bool user) {
    // After the exit's stop nothing is planned again (a re-plan at the end of the last pass
    // included).
    if (stopped_) return;
    const int syncTime = BConfiguration::getInstance().getSyncTime();
    LOG4CXX_DEBUG(logger, "Schedule synchronizers");
    if (user) {
        userSynchronization_ = true;
        SynchronizationThread* task = syncThread_.get();
        // The flag set just before lets the next run that starts skip the interval guard.
        currentExecutor()->submit([task] { task->run(); });
        return;
    }
    // While the deletion lasts, the existing executor and its schedule stay as they are; only the
    // missed flag records that a re-plan was refused.
    if (BConfiguration::isInDeletion()) {
        BConfiguration::setSyncMissed(true);
        LOG4CXX_DEBUG(logger, "Cannot synchronize while a Zovadivor is being deleted. The synchronizer will be run when the deletion is complete.");
        return;
    }
    BConfiguration::setSyncMissed(false);
    if (syncTime > 0) {
        LOG4CXX_INFO(logger, "Scheduling event synchronizer");
        // For a "sync_time" of 30 the period is 30 × 60000 = 1800000 ms.
        replaceExecutor(static_cast<qint64>(syncTime) * minuteMillis());
    } else {
        // On demand only: the periodic schedule made earlier ends too, so a "sync_time"
        // of 0 really stops the automatic passes.
        replaceExecutor(0);
    }
}

bool SynchronizationMgr::stopAndWait(int timeoutMs) {
    stopped_ = true;
    std::vector<std::shared_ptr<SyncExecutor>> executors;
    {
        std::lock_guard<std::mutex> lock(fieldsMutex_);
        executors = retired_;
        if (executor_) executors.push_back(executor_);
    }
    // Every executor is stopped before any is waited for, so they wind down in parallel within one
    // deadline.
    for (const auto& executor : executors) executor->shutdownNow();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool stopped = true;
    for (const auto& executor : executors) {
        const auto left = std::chrono::duration_cast<SyncExecutor::Millis>(deadline - std::chrono::steady_clock::now());
        // awaitTermination is evaluated before `&& stopped`, so every executor is waited for even
        // after one has timed out; the result is true only when all have ended.
        stopped = executor->awaitTermination(left.count() > 0 ? left : SyncExecutor::Millis(0)) && stopped;
    }
    return stopped;
}

void SynchronizationMgr::resetSynchronizer() {
    std::lock_guard<std::recursive_mutex> lock(monitor_);
    LOG4CXX_DEBUG(logger, "Reset synchronizer");
    if (running_) {
        // synchronizationFinished sees the flag and calls back here once running_ is false, which
        // then re-plans.
        resetSynchronizer_ = true;
    } else {
        resetSynchronizer_ = false;
        schedule(false);
    }
}

void SynchronizationMgr::setCalendars(const QList<std::shared_ptr<BrCalendar>>& calendars) {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    calendars_ = calendars;
}

QList<std::shared_ptr<BrCalendar>> SynchronizationMgr::getCalendars() const {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    return calendars_;
}

void SynchronizationMgr::clearCalendars() {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    calendars_.clear();
}

bool SynchronizationMgr::takeUserSynchronization() { return userSynchronization_.exchange(false); }

void SynchronizationMgr::skipDeletionFor(const std::shared_ptr<AbstractCalendar>& calendar) {
    if (auto synchronizer = syncThread_->getSynchronizer()) synchronizer->skipDeletionFor(calendar);
}

bool SynchronizationMgr::getResetSynchronizer() const { return resetSynchronizer_; }

void SynchronizationMgr::setResetSynchronizer(bool value) { resetSynchronizer_ = value; }

bool SynchronizationMgr::isRunning() const { return running_; }

QList<std::shared_ptr<BrCalendar>> SynchronizationMgr::getUpdatedCalendars() const {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    return updatedCalendars_;
}

void SynchronizationMgr::synchronizationStarted() {
    std::lock_guard<std::recursive_mutex> lock(monitor_);
    running_ = true;
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::SYNCHRONIZE_START_ALERT);
}

void SynchronizationMgr::synchronizationFinished(const QList<std::shared_ptr<SyncSource>>& sources) {
    std::lock_guard<std::recursive_mutex> lock(monitor_);
    QList<std::shared_ptr<BrCalendar>> updated;
    // Without a calendar store no calendar is marked and the updated list is emptied.
    if (auto store = getCalendarStore()) {
        // A failing store must not keep the pass "running" for ever: the finish follows.
        try {
            for (const auto& calendar : store->loadCalendars()) {
                for (const auto& own : calendar->getSyncSources()) {
                    // A calendar counts as updated when any of its own sources compares equal to a
                    // source the pass recorded; the break adds each calendar at most once.
                    const bool took = std::any_of(sources.begin(), sources.end(),
                                                  [&own](const std::shared_ptr<SyncSource>& s) { return s && own && own->compareTo(*s) == 0; });
                    if (took) {
                        updated.append(calendar);
                        break;
                    }
                }
            }
            store->markAsModified(updated);
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "Unexpected Error " << e.what());
        }
    }
    {
        std::lock_guard<std::mutex> fieldsLock(fieldsMutex_);
        updatedCalendars_ = updated;
    }
    // A finish without a matching start only stores the updated list and sends no notification.
    if (!running_) return;
    running_ = false;
    auto& bus = BrelvoEventHandler::getInstance();
    if (BConfiguration::isOnline()) {
        bus.fireEvent(std::any(this), UIEventType::SYNCHRONIZE_FINISH_ALERT);
        if (resetSynchronizer_) {
            LOG4CXX_DEBUG(logger, "--> reset synchronizer");
            // running_ is already false, so the reset re-plans at once; monitor_ is recursive, so
            // re-entering it here does not block.
            resetSynchronizer();
        }
    } else {
        bus.fireEvent(std::any(this), UIEventType::WORKING_OFFLINE);
        if (resetSynchronizer_) {
            LOG4CXX_DEBUG(logger, "--> reset synchronizer");
            resetSynchronizer();
        }
        LOG4CXX_DEBUG(logger, "Brelvo Not Online.");
        bus.fireEvent(std::any(Message(QStringLiteral("Unable to synchronize - Reason: Not online."), Message::ProductTarget::ALL)),
                      UIEventType::DISPLAY_MESSAGE_LOG);
    }
}

bool SynchronizationMgr::waitUntilIdleForTesting(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Quiet: nothing queued on any executor and no pass running. A queued run is
        // detected by submitting a marker and waiting for it.
        std::vector<std::shared_ptr<SyncExecutor>> executors;
        {
            std::lock_guard<std::mutex> lock(fieldsMutex_);
            executors = retired_;
            executors.push_back(executor_);
        }
        bool allDone = true;
        // The current executor is the last one added; comparing it again after the loop detects a
        // re-plan made while waiting.
        const std::shared_ptr<SyncExecutor> current = executors.back();
        for (const auto& executor : executors) {
            if (executor->isTerminated()) continue;
            auto done = std::make_shared<std::atomic<bool>>(false);
            // Runs are handled in order on one thread, so the marker running proves that
            // everything queued before it on this executor has run.
            executor->submit([done] { *done = true; });
            if (executor->isShutdown()) {
                // A shut-down executor ignores the marker, so ending its thread is the sign that
                // it is done; an expired deadline gives a timeout of zero or less, which returns
                // at once.
                if (!executor->awaitTermination(std::chrono::duration_cast<SyncExecutor::Millis>(deadline - std::chrono::steady_clock::now()))) return false;
                continue;
            }
            while (!*done) {
                if (std::chrono::steady_clock::now() > deadline) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // running_ is read after each marker, since a pass may still be finishing on another
            // executor's thread.
            allDone = allDone && !running_;
        }
        // A pass that ended meanwhile may have re-planned onto a new executor: look again.
        if (allDone && !running_ && currentExecutor() == current) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
}

void SynchronizationMgr::resetForTesting() {
    std::unique_ptr<SynchronizationMgr> old;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        // The manager is moved out under the lock and destroyed after it, so getInstance is not
        // blocked while the executors' threads end.
        old = std::move(instance);
    }
    old.reset();
    minute.store(MINUTE_MILLIS);
    setCalendarStore(nullptr);
}

} // namespace brelvo
