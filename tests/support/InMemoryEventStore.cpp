#include "support/InMemoryEventStore.h"

#include "core/model/event/Event.h"

namespace brelvo::test {

std::shared_ptr<Event> InMemoryEventStore::put(const std::shared_ptr<Event>& event) {
    std::lock_guard<std::mutex> lock(mutex);
    if (event->getPrimaryKey() == 0) event->setPrimaryKey(nextKey++);
    if (event->getPrimaryKey() >= nextKey) nextKey = event->getPrimaryKey() + 1;
    events.insert(event->getPrimaryKey(), event);
    return event;
}

std::shared_ptr<Event> InMemoryEventStore::loadEventOnPK(qint64 key) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto stored = events.value(key);
    // A copy, as a store would give: the pass must not change the stored object in place.
    return stored ? std::make_shared<Event>(*stored, true) : nullptr;
}

void InMemoryEventStore::updateEvent(const std::shared_ptr<Event>& event, bool) {
    updates.append(event->getPrimaryKey());
    put(event);
}

void InMemoryEventStore::saveEventsAsBatch(const QList<std::shared_ptr<Event>>& list) {
    batches.append(static_cast<int>(list.size()));
    for (const auto& event : list) put(event);
}

void InMemoryEventStore::deleteEvent(const std::shared_ptr<Event>& event) {
    std::lock_guard<std::mutex> lock(mutex);
    deletes.append(event->getPrimaryKey());
    events.remove(event->getPrimaryKey());
}

void InMemoryEventStore::deleteEventsOnSyncSource(const std::shared_ptr<SyncSource>&, bool) { ++sourceDeletions; }

} // namespace brelvo::test
