#pragma once

#include "core/synchronize/SyncEvent.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace brelvo {

class AbstractCalendar;
class EventSynchronizer;
class SynchronizationMgr;

// The task the synchronisation executor runs: the interval guard, the start and finish
// notifications around one pass, and the pass itself. Runs of several executors (the
// schedule is replaced on every re-plan) are serialised here, so two passes never overlap.
class SynchronizationThread {
public:
    // One pass; the default is synchronize(). Tests install a step of their own.
    using Pass = std::function<void(SynchronizationThread&)>;

    explicit SynchronizationThread(SynchronizationMgr& manager);
    SynchronizationThread(const SynchronizationThread&) = delete;
    SynchronizationThread& operator=(const SynchronizationThread&) = delete;

    void run();
    // The pass: reachability, the pass's sources, load, apply, write back, bookkeeping.
    void synchronize();

    // Null installs the default pass.
    void setPass(Pass pass);

    // The engine object of the current or last pass (null before the first).
    std::shared_ptr<EventSynchronizer> getSynchronizer() const;
    // The pass installs its engine object here so that skipDeletionFor reaches it.
    void setSynchronizer(std::shared_ptr<EventSynchronizer> synchronizer);
    // The current pass's changes by source; none between passes.
    std::optional<SyncEventMap>& loadedEventMap() { return loadedEventMap_; }

    qint64 getLastSynchronizationStart() const;
    bool isLastSynchronizationAborted() const;

private:
    void runGuardedPass(qint64 start);

    SynchronizationMgr& manager_;
    Pass pass_;
    // Held for a whole run: a run of a freshly replaced executor waits for the pass
    // still running on the old executor's thread.
    std::mutex runMutex_;
    mutable std::mutex stateMutex_;
    std::shared_ptr<EventSynchronizer> synchronizer_;
    std::optional<SyncEventMap> loadedEventMap_;
    qint64 lastSynchronizationStart_ = 0;
    bool lastSynchronizationAborted_ = false;
};

} // namespace brelvo
