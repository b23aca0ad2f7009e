/*
 * Runs one synchronisation pass at a time for the manager. run() holds runMutex_ for its whole
 * length, so runs from the current and retired executors queue behind each other. It applies the
 * interval guard unless the run was asked for by the user, and runGuardedPass brackets the pass
 * with the manager's start and finish calls. The pass, by default synchronize(), fills
 * loadedEventMap_, whose keys tell the finish which calendars changed, and the map is reset after
 * every run. stateMutex_ guards the fields that other threads read.
 */
#include "core/synchronize/SynchronizationThread.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SyncCalendarStore.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("SynchronizationMgr");

} // namespace

SynchronizationThread::SynchronizationThread(SynchronizationMgr& manager) : manager_(manager) {}

void SynchronizationThread::setPass(Pass pass) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    pass_ = std::move(pass);
}

std::shared_ptr<EventSynchronizer> SynchronizationThread::getSynchronizer() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return synchronizer_;
}

void SynchronizationThread::setSynchronizer(std::shared_ptr<EventSynchronizer> synchronizer) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    synchronizer_ = std::move(synchronizer);
}

qint64 SynchronizationThread::getLastSynchronizationStart() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return lastSynchronizationStart_;
}

bool SynchronizationThread::isLastSynchronizationAborted() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return lastSynchronizationAborted_;
}

void SynchronizationThread::run() {
    std::lock_guard<std::mutex> runLock(runMutex_);
    try {
        BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
        // An empty map rather than none, so a pass that fails before loading still reports no
        // sources to the finish.
        loadedEventMap_ = SyncEventMap();
        const qint64 now = Clock::currentTimeMillis();
        if (!manager_.takeUserSynchronization()) {
            // 64-bit: "sync_time" × 54000 overflows 32 bits from about 39768 minutes on.
            const qint64 limit = static_cast<qint64>(BConfiguration::getInstance().getSyncTime()) * SynchronizationMgr::minuteMillis() * 9 / 10;
            std::lock_guard<std::mutex> lock(stateMutex_);
            if (now - lastSynchronizationStart_ < limit) {
                // Only the first of consecutive skips is logged.
                if (!lastSynchronizationAborted_) LOG4CXX_DEBUG(logger, "Synchronization aborted: Interval too short");
                lastSynchronizationAborted_ = true;
                loadedEventMap_.reset();
                return;
            }
        }
        runGuardedPass(now);
    } catch (const std::exception& e) {
        // Only a failure before the pass began (the guard's setting) comes here.
        LOG4CXX_DEBUG(logger, "Unexpected Error " << e.what());
        loadedEventMap_.reset();
    }
}

void SynchronizationThread::runGuardedPass(qint64 start) {
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        lastSynchronizationAborted_ = false;
        // The start is recorded before the pass runs, so the guard of the next run measures from
        // this start even when the pass fails.
        lastSynchronizationStart_ = start;
    }
    try {
        manager_.synchronizationStarted();
        LOG4CXX_INFO(logger, "Synchronization started...");
        Pass pass;
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            pass = pass_;
        }
        if (pass) {
            pass(*this);
        } else {
            synchronize();
        }
        LOG4CXX_INFO(logger, "Synchronization finished after " << (Clock::currentTimeMillis() - start) / 1000 << "s.");
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Unexpected Error " << e.what());
    } catch (...) {
        LOG4CXX_DEBUG(logger, "Unexpected Error");
    }
    QList<std::shared_ptr<SyncSource>> sources;
    // The sources come from the source changes and, once merged in, from the local changes.
    if (loadedEventMap_) sources = loadedEventMap_->keys();
    try {
        manager_.synchronizationFinished(sources);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Unexpected Error " << e.what());
    }
    // The limit set by setCalendars holds for this pass only, whether it succeeded or not.
    manager_.clearCalendars();
    loadedEventMap_.reset();
}

void SynchronizationThread::synchronize() {
    // Cleared first, so that skipDeletionFor does not reach the previous pass's engine while this
    // pass is being set up.
    setSynchronizer(nullptr);
    TaskFactory::testZovadivions();

    const std::shared_ptr<SyncCalendarStore> store = SynchronizationMgr::getCalendarStore();
    QList<std::shared_ptr<SyncSource>> sources;
    const QList<std::shared_ptr<BrCalendar>> limit = manager_.getCalendars();
    // With no limit and no calendar store, the pass has no sources.
    if (limit.isEmpty()) {
        if (store) sources = store->loadSyncSources();
    } else {
        for (const auto& calendar : limit) sources.append(calendar->getSyncSources());
    }
    sources.removeIf([](const std::shared_ptr<SyncSource>& source) {
        if (!source) return true;
        if (source->getCalendarType() == CalendarType::LOCAL) return true;
        const auto calendar = std::dynamic_pointer_cast<BrCalendar>(source->getCalendar());
        // A source whose calendar is not a BrCalendar is kept.
        return calendar && !calendar->isSyncEnabled();
    });
    // Connectors drop what they cached in the previous pass.
    TaskFactory::startPass();

    auto synchronizer = std::make_shared<EventSynchronizer>(sources);
    setSynchronizer(synchronizer);
    std::optional<SyncEventMap> loaded = synchronizer->loadFromSources();
    if (!loaded) {
        // A pass whose load did not complete writes nothing and leaves every source's bookkeeping,
        // and the last-synchronised date, as they were.
        synchronizer->shutdownPool();
        return;
    }
    loadedEventMap_ = *loaded;
    synchronizer->writeToDatabase(*loaded);

    // The local changes are read only after the source changes were written, so they are collected
    // from the updated store.
    SyncEventMap local = synchronizer->loadFromDatabase();
    synchronizer->writeToSources(local);
    // Merged before reconcile, so the finish also marks the calendars whose sources received local
    // changes.
    loadedEventMap_->addAll(local);
    synchronizer->reconcile(local);

    if (!sources.isEmpty()) {
        const QDateTime now = Clock::now();
        LOG4CXX_DEBUG(logger, "Last synchronization at " << now.toString(Qt::ISODateWithMs).toStdString());
        BConfiguration::getInstance().setLastSynchronized(now);
    }
    if (store) {
        // A source that failed keeps its last-synchronised date, so the next good pass
        // still collects everything it missed.
        for (const auto& source : sources) {
            if (source->getCalSyncState() == CalSyncState::ERROR) {
                store->markSynchronizationFailed(source);
            } else {
                store->markAsSynchronized(source);
            }
        }
    }
}

} // namespace brelvo
