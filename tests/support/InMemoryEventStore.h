#pragma once

#include "core/synchronize/SyncEventStore.h"

#include <QList>
#include <QMap>
#include <mutex>

namespace brelvo::test {

// Stored events held in memory for tests of the pass, recording every write. Events
// are stored by key; a batch gives new events the next free keys.
class InMemoryEventStore : public SyncEventStore {
public:
    std::shared_ptr<Event> loadEventOnPK(qint64 key) override;
    void updateEvent(const std::shared_ptr<Event>& event, bool fromSync) override;
    void saveEventsAsBatch(const QList<std::shared_ptr<Event>>& events) override;
    void deleteEvent(const std::shared_ptr<Event>& event) override;
    void deleteEventsOnSyncSource(const std::shared_ptr<SyncSource>& source, bool originOnly) override;

    // Stores `event` under its key (a new key when 0) and returns it.
    std::shared_ptr<Event> put(const std::shared_ptr<Event>& event);

    std::mutex mutex;
    QMap<qint64, std::shared_ptr<Event>> events;
    qint64 nextKey = 1;
    QList<int> batches;    // sizes of the batch saves, in order
    QList<qint64> updates; // keys given to updateEvent
    QList<qint64> deletes; // keys given to deleteEvent
    int sourceDeletions = 0;
};

} // namespace brelvo::test
