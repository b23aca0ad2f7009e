#pragma once

#include "core/synchronize/SyncEvent.h"

#include <QList>
#include <memory>
#include <optional>
#include <mutex>
#include <vector>

namespace brelvo {

class AbstractCalendar;
class SyncSource;
class WorkerPool;

// The engine object of one pass over a list of sources: loads their changes on a pool of
// worker threads, applies them to the store and writes the local changes back.
class EventSynchronizer {
public:
    // Connectors with this many deletions in one pass are asked about first.
    static constexpr int DELETION_WARNING_THRESHOLD = 20;

    explicit EventSynchronizer(QList<std::shared_ptr<SyncSource>> sources);
    ~EventSynchronizer();
    EventSynchronizer(const EventSynchronizer&) = delete;
    EventSynchronizer& operator=(const EventSynchronizer&) = delete;

    const QList<std::shared_ptr<SyncSource>>& getSources() const { return sources_; }

    // Runs the load task of every source on the worker pool and collects their changes:
    // a source whose task fails is set to ERROR and reported in the message log, and the
    // others go on. Sources without changes are left out.
    std::optional<SyncEventMap> loadFromSources();
    // Ends the worker pool (waits for running tasks).
    void shutdownPool();
    int getPoolSize() const;

    // The user refused the deletions of this connector in this pass.
    void skipDeletionFor(const std::shared_ptr<AbstractCalendar>& calendar);
    // Matched by primary key (the question hands over the pass's own connector object,
    // but a listener may hold a copy).
    bool isDeletionSkipped(const AbstractCalendar& calendar) const;

private:
    QList<std::shared_ptr<SyncSource>> sources_;
    std::unique_ptr<WorkerPool> cachedThreadPool_;
    mutable std::mutex skipMutex_;
    std::vector<std::shared_ptr<AbstractCalendar>> skipDeletionCalendars_;
};

} // namespace brelvo
