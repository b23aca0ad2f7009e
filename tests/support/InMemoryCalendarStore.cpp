/*
 * Serves the connectors in the public `calendars` list to a sync pass and records each mark the
 * pass makes as names in string lists. Every access holds one mutex, so worker threads can call in
 * while a test reads the lists.
 */
#include "support/InMemoryCalendarStore.h"

#include "support/InMemoryEventStore.h"

#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"

namespace brelvo::test {

QList<std::shared_ptr<SyncSource>> InMemoryCalendarStore::loadSyncSources() {
    std::lock_guard<std::mutex> lock(mutex);
    QList<std::shared_ptr<SyncSource>> result;
    for (const auto& calendar : calendars) {
        // Deleted connectors add no sources. The sources of the others are added in list order.
        if (!calendar->isDeleted()) result.append(calendar->getSyncSources());
    }
    return result;
}

QList<std::shared_ptr<BrCalendar>> InMemoryCalendarStore::loadCalendars() {
    std::lock_guard<std::mutex> lock(mutex);
    return calendars;
}

void InMemoryCalendarStore::markAsModified(const QList<std::shared_ptr<BrCalendar>>& list) {
    std::lock_guard<std::mutex> lock(mutex);
    QStringList names;
    for (const auto& calendar : list) {
        calendar->setModifiedSinceLastSync(true);
        names << calendar->getName();
    }
    // One entry per call: marking connectors A and B together adds "A,B", and an empty list adds
    // an empty string.
    modified << names.join(QLatin1Char(','));
}

void InMemoryCalendarStore::markAsSynchronized(const std::shared_ptr<SyncSource>& source) {
    // The date is read before this mutex is taken, because the event store locks its own mutex.
    if (eventStore) source->setLastSynchronizedDate(eventStore->lastSynchronizationTime(*source));
    std::lock_guard<std::mutex> lock(mutex);
    synchronized << source->getName();
}

void InMemoryCalendarStore::markSynchronizationFailed(const std::shared_ptr<SyncSource>& source) {
    std::lock_guard<std::mutex> lock(mutex);
    failed << source->getName();
}

} // namespace brelvo::test
