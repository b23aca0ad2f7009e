#pragma once

#include "core/synchronize/SyncEventStore.h"

#include <QList>
#include <QMap>
#include <mutex>

namespace brelvo::test {

// Stored events held in memory for tests of the pass, recording every write. Events
// are stored by key as copies (a batch gives new events the next free keys); the change
// rule of the write-back and the soft deletion follow the real event service.
class InMemoryEventStore : public SyncEventStore {
public:
    std::shared_ptr<Event> loadEventOnPK(qint64 key) override;
    void updateEvent(const std::shared_ptr<Event>& event, bool fromSync) override;
    void saveEventsAsBatch(const QList<std::shared_ptr<Event>>& events) override;
    void deleteEvent(const std::shared_ptr<Event>& event) override;
    void deleteEventsOnSyncSource(const std::shared_ptr<SyncSource>& source, bool originOnly) override;
    QList<std::shared_ptr<Event>> loadEventsSinceLastSync(const std::shared_ptr<SyncSource>& source) override;
    QList<std::shared_ptr<Event>> loadDeletedEvents(const std::shared_ptr<SyncSource>& source) override;
    bool isInRange(const std::shared_ptr<Event>& event, const std::optional<QDateTime>& first, const std::optional<QDateTime>& last) override;
    void purge(const std::shared_ptr<Event>& event) override;
    QList<std::shared_ptr<Event>> loadEventExceptions(const std::shared_ptr<Event>& event) override;
    QList<std::shared_ptr<Event>> loadEventsOnCalendar(const std::shared_ptr<AbstractCalendar>& calendar) override;
    void removeDuplicates(const QList<std::shared_ptr<Event>>& events) override;

    // Stores a copy of `event` under its key (a new key, also set on `event`, when 0) and
    // returns the stored copy.
    std::shared_ptr<Event> put(const std::shared_ptr<Event>& event);
    // The newest last-synchronised time of the source's links (1970 without links).
    QDateTime lastSynchronizationTime(const SyncSource& source);
    // Every write so far: updates, batch saves, deletions, purges.
    int writeCount();

    std::mutex mutex;
    QMap<qint64, std::shared_ptr<Event>> events;
    qint64 nextKey = 1;
    QList<int> batches;    // sizes of the batch saves, in order
    QList<qint64> updates; // keys given to updateEvent
    QList<qint64> deletes; // keys given to deleteEvent
    QList<qint64> purges;  // keys given to purge
    // Calls of deleteEventsOnSyncSource. With the origin flag it marks deleted the events
    // that came from the source; without it, it drops every event of the connector.
    int sourceDeletions = 0;
    int duplicateRuns = 0;

private:
    std::shared_ptr<Event> putLocked(const std::shared_ptr<Event>& event);
    QList<std::shared_ptr<Event>> ofCalendarLocked(const AbstractCalendar* calendar, bool deleted);
};

} // namespace brelvo::test
