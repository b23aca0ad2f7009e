#pragma once

#include "core/model/calendar/CalendarType.h"
#include "core/synchronize/SyncEvent.h"

#include <QList>
#include <memory>
#include <optional>
#include <mutex>
#include <vector>

namespace brelvo {

class AbstractCalendar;
class Event;
class SyncEventStore;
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
    // Applies loaded changes to the store: the later last-modified version wins (equal:
    // the first met), large deletions are asked about on the bus first, new events are
    // stored 100 at a time. The question (SYNCHRONIZE_DELETION_ALERT) carries a
    // QVariantMap: "calendar" (std::shared_ptr<BrCalendar>) and "count" (int).
    void writeToDatabase(const SyncEventMap& loaded);

    // Writes the local changes of every source through its save tasks, one at a time, in
    // the order delete, create, update. Each source gets copies of the events with the
    // features its kind cannot hold removed; the links the save tasks wrote are copied
    // back to the map's events. A failed save sets the source to ERROR and skips the rest
    // of that source. Ends the worker pool.
    void writeToSources(SyncEventMap& changes);
    // Removes from `event` the features the source kind cannot hold.
    static void handleUnsupportedExportFeatures(CalendarType kind, Event& event);

    // The local changes for every source of the pass that takes them (above CONTRIBUTOR,
    // not LOCAL) inside the write window: changed events as CREATE or UPDATE, deleted ones
    // as DELETE. Moved exceptions are repaired on the way; a cancelled exception without
    // its recurring event and an event without span or rule are purged.
    SyncEventMap loadFromDatabase();
    // Splits every exception moved past another occurrence of its series into a new
    // independent event (stored and appended to the list) and a cancelled exception at the
    // old place (stored).
    void fixIllegalExceptions(QList<std::shared_ptr<Event>>& events);
    // After writeToSources: stores the links the save tasks wrote (an event created in
    // several sources ends with every item id) and purges a deletion once every writable
    // source that held the event accepted it; otherwise the deleted mark stays for the next
    // pass, without the item ids of the sources that already removed it.
    void reconcile(const SyncEventMap& changes);
    // Whether the write-back hands local changes to the source: not LOCAL and above
    // CONTRIBUTOR.
    static bool takesLocalChanges(const SyncSource& source);

    // Progress of the batch save of new events.
    void initActionLog(int size);
    void countActionLog();

    // A feature the source kind cannot hold takes the stored event's value (a new
    // event's: the default).
    static void handleUnsupportedImportFeatures(CalendarType kind, const Event& stored, Event& incoming);

    // The event service's side of the pass (none: writeToDatabase cannot run).
    static void setEventStore(std::shared_ptr<SyncEventStore> store);
    static std::shared_ptr<SyncEventStore> getEventStore();

    // Ends the worker pool (waits for running tasks).
    void shutdownPool();
    int getPoolSize() const;

    // The user refused the deletions of this connector in this pass.
    void skipDeletionFor(const std::shared_ptr<AbstractCalendar>& calendar);
    // Matched by primary key (the question hands over the pass's own connector object,
    // but a listener may hold a copy).
    bool isDeletionSkipped(const AbstractCalendar& calendar) const;

private:
    // Connectors met for the first time may hold copies of one another's events.
    void removeDuplicatesOnNewCalendars();

    QList<std::shared_ptr<SyncSource>> sources_;
    std::unique_ptr<WorkerPool> cachedThreadPool_;
    mutable std::mutex skipMutex_;
    std::vector<std::shared_ptr<AbstractCalendar>> skipDeletionCalendars_;
    int logActionCount_ = 0;
    int logActionSize_ = 0;
    // What the save tasks of this pass did: the map's events whose link to the source a
    // task wrote, the sources that accepted their deletions, and the single deletions
    // such a source still refused.
    std::vector<std::pair<std::shared_ptr<SyncSource>, std::shared_ptr<Event>>> written_;
    std::vector<const SyncSource*> deletionsAccepted_;
    std::vector<std::pair<const SyncSource*, qint64>> deletionsRefused_; // by event key
};

} // namespace brelvo
