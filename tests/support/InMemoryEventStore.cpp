/*
 * Implements the sync pass's event store over a key-to-event map guarded by one mutex. Writes go
 * through putLocked, which assigns keys, links every source of the event's connector and stores a
 * copy. Reads hand back fresh copies, so callers cannot alter what is stored. The public lists and
 * counters record each write for assertions. std::mutex does not allow recursive locking, so
 * locked methods call the *Locked helpers instead of each other, and removeDuplicates releases the
 * lock before it calls saveEventsAsBatch.
 */
#include "support/InMemoryEventStore.h"

#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/DuplicateResolver.h"

namespace brelvo::test {
namespace {

// Two calendars match when they are the same object or share a non-zero key. Two unsaved
// calendars, both with key 0, match only when they are the same object.
bool sameCalendar(const AbstractCalendar* a, const AbstractCalendar* b) {
    if (!a || !b) return false;
    if (a == b) return true;
    return a->getPrimaryKey() != 0 && a->getPrimaryKey() == b->getPrimaryKey();
}

// A copy as the store would hand it out, with its key and deleted mark.
std::shared_ptr<Event> copyOf(const Event& event) {
    auto copy = std::make_shared<Event>(event, true);
    copy->setPrimaryKey(event.getPrimaryKey());
    copy->setDeleted(event.isDeleted());
    // Without this step the copied links would still point at the original event.
    for (EventSource& link : copy->eventSources()) link.setEvent(copy.get());
    return copy;
}

// Links every source of the event's connector, as the event service does before a save.
void normaliseLinks(Event& event) {
    const auto calendar = event.getCalendar();
    // An event without a connector is stored without any added links.
    if (!calendar) return;
    for (const auto& source : calendar->getSyncSources()) {
        // Only sources that have no link yet get one, so calling this again adds no duplicates.
        if (!event.getEventSourceOnCalendar(*source)) {
            EventSource link(source);
            link.setEvent(&event);
            event.addEventSource(link);
        }
    }
}

EventSource* linkTo(Event& event, const SyncSource& source) { return event.getEventSourceOnCalendar(source); }

} // namespace

std::shared_ptr<Event> InMemoryEventStore::putLocked(const std::shared_ptr<Event>& event) {
    // Key 0 gets the next free key. An explicit key pushes nextKey past itself: with nextKey 1,
    // putting key 5 sets nextKey to 6, and the next new event gets 6.
    if (event->getPrimaryKey() == 0) event->setPrimaryKey(nextKey++);
    if (event->getPrimaryKey() >= nextKey) nextKey = event->getPrimaryKey() + 1;
    normaliseLinks(*event);
    auto stored = copyOf(*event);
    // This replaces any earlier copy under the same key.
    events.insert(event->getPrimaryKey(), stored);
    // The caller receives the map's own object, not a further copy, so changing it changes what is
    // stored.
    return stored;
}

std::shared_ptr<Event> InMemoryEventStore::put(const std::shared_ptr<Event>& event) {
    std::lock_guard<std::mutex> lock(mutex);
    return putLocked(event);
}

std::shared_ptr<Event> InMemoryEventStore::loadEventOnPK(qint64 key) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto stored = events.value(key);
    // A copy, as a store would give: the pass must not change the stored object in place.
    return stored ? copyOf(*stored) : nullptr;
}

void InMemoryEventStore::updateEvent(const std::shared_ptr<Event>& event, bool) {
    std::lock_guard<std::mutex> lock(mutex);
    // The key is recorded before putLocked runs, so an event that was never stored shows up here
    // as 0.
    updates.append(event->getPrimaryKey());
    putLocked(event);
}

void InMemoryEventStore::saveEventsAsBatch(const QList<std::shared_ptr<Event>>& list) {
    std::lock_guard<std::mutex> lock(mutex);
    // The size is recorded even for an empty batch, and each call counts as one write.
    batches.append(static_cast<int>(list.size()));
    for (const auto& event : list) putLocked(event);
}

void InMemoryEventStore::deleteEvent(const std::shared_ptr<Event>& event) {
    std::lock_guard<std::mutex> lock(mutex);
    // The key is recorded whether the event ends up removed or only marked.
    deletes.append(event->getPrimaryKey());
    // Held by a source: only marked, so that the write-back passes the deletion on.
    bool held = false;
    // A link holds the event when it has an item id and its source's access level is FREEBUSY or
    // higher in enum order.
    for (const EventSource& link : event->getEventSources()) {
        if (!link.getSourceString().isEmpty() && link.getSyncSource() &&
            static_cast<int>(link.getSyncSource()->getAccessLevel()) >= static_cast<int>(AccessLevel::FREEBUSY)) {
            held = true;
        }
    }
    // An event no source holds is dropped outright. A held event is marked deleted and stored
    // again, so loadDeletedEvents hands it out.
    if (!held) {
        events.remove(event->getPrimaryKey());
        return;
    }
    event->markDeleted();
    putLocked(event);
}

void InMemoryEventStore::deleteEventsOnSyncSource(const std::shared_ptr<SyncSource>& source, bool originOnly) {
    std::lock_guard<std::mutex> lock(mutex);
    ++sourceDeletions;
    for (auto it = events.begin(); it != events.end();) {
        Event& stored = *it.value();
        // Without the origin flag, every event of the source's connector is erased. `erase`
        // returns the next iterator, which is why the increment is skipped.
        if (!originOnly) {
            if (sameCalendar(stored.getCalendar().get(), source->getCalendar().get())) {
                it = events.erase(it);
                continue;
            }
        } else if (const auto origin = stored.getOriginSyncSource();
                   origin && (origin.get() == source.get() || (source->getPrimaryKey() != 0 && origin->getPrimaryKey() == source->getPrimaryKey()))) {
            // With the flag, an event whose origin is this source, by identity or equal non-zero
            // key, is only marked deleted and stays in the map.
            stored.setDeleted(true);
        }
        ++it;
    }
}

QList<std::shared_ptr<Event>> InMemoryEventStore::ofCalendarLocked(const AbstractCalendar* calendar, bool deleted) {
    QList<std::shared_ptr<Event>> result;
    for (const auto& stored : std::as_const(events)) {
        if (stored->isDeleted() != deleted) continue;
        if (!sameCalendar(stored->getCalendar().get(), calendar)) continue;
        result.append(copyOf(*stored));
    }
    return result;
}

QList<std::shared_ptr<Event>> InMemoryEventStore::loadEventsSinceLastSync(const std::shared_ptr<SyncSource>& source) {
    std::lock_guard<std::mutex> lock(mutex);
    // With no last-sync date, the cut-off is the epoch, so any valid change time counts as newer.
    const QDateTime since = source->getLastSynchronizedDate().isValid() ? source->getLastSynchronizedDate() : QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    QList<std::shared_ptr<Event>> result;
    for (const auto& stored : std::as_const(events)) {
        if (stored->isDeleted() || !sameCalendar(stored->getCalendar().get(), source->getCalendar().get())) continue;
        if (EventSource* link = linkTo(*stored, *source)) {
            const QDateTime synced = link->getEventLastSynchronized();
            const QDateTime changed = stored->getLastModifiedDate().isValid() ? stored->getLastModifiedDate() : synced;
            // A linked event is skipped only when its link is not behind on update sequence, has a
            // valid sync time, and was either changed before the cut-off or last changed at its
            // sync time. Example: cut-off 10:00, synced 09:00, changed 09:00 is skipped; changed
            // 11:00 is returned. Events with no link are always returned.
            if (link->getUpdateSequence() >= stored->getLastUpdateSequence() && synced.isValid() && (changed < since || changed == synced)) continue;
        }
        auto event = copyOf(*stored);
        // The missing link is added only on the copy handed out, never on the stored event.
        if (!linkTo(*event, *source)) {
            EventSource link(source);
            link.setEvent(event.get());
            event->addEventSource(link);
        }
        result.append(event);
    }
    return result;
}

QList<std::shared_ptr<Event>> InMemoryEventStore::loadDeletedEvents(const std::shared_ptr<SyncSource>& source) {
    std::lock_guard<std::mutex> lock(mutex);
    // Only events marked deleted are taken, each given a link to the source on its copy.
    QList<std::shared_ptr<Event>> result = ofCalendarLocked(source->getCalendar().get(), true);
    for (const auto& event : result) {
        if (!linkTo(*event, *source)) {
            EventSource link(source);
            link.setEvent(event.get());
            event->addEventSource(link);
        }
    }
    return result;
}

bool InMemoryEventStore::isInRange(const std::shared_ptr<Event>& event, const std::optional<QDateTime>& first, const std::optional<QDateTime>& last) {
    // Recurring events always count as in range, even without a time span.
    if (event->getRecurrence()) return true;
    const auto span = event->getTimeSpace();
    if (!span) return false;
    // Like the event service: the start decides.
    const QDateTime start = span->getStartDate();
    if (!start.isValid()) return false;
    // Both bounds are inclusive, and a missing bound leaves that side open.
    if (first && start < *first) return false;
    if (last && start > *last) return false;
    return true;
}

void InMemoryEventStore::purge(const std::shared_ptr<Event>& event) {
    std::lock_guard<std::mutex> lock(mutex);
    purges.append(event->getPrimaryKey());
    // The key is recorded even when nothing is stored under it.
    events.remove(event->getPrimaryKey());
}

QList<std::shared_ptr<Event>> InMemoryEventStore::loadEventExceptions(const std::shared_ptr<Event>& event) {
    std::lock_guard<std::mutex> lock(mutex);
    QList<std::shared_ptr<Event>> result;
    for (const auto& stored : std::as_const(events)) {
        // Exceptions are found by their original key pointing at this event's key.
        if (stored->getOriginalPK() == event->getPrimaryKey()) result.append(copyOf(*stored));
    }
    return result;
}

QList<std::shared_ptr<Event>> InMemoryEventStore::loadEventsOnCalendar(const std::shared_ptr<AbstractCalendar>& calendar) {
    std::lock_guard<std::mutex> lock(mutex);
    QList<std::shared_ptr<Event>> result = ofCalendarLocked(calendar.get(), false);
    // Events that are not deleted come first, then deleted ones.
    result.append(ofCalendarLocked(calendar.get(), true));
    return result;
}

void InMemoryEventStore::removeDuplicates(const QList<std::shared_ptr<Event>>& list) {
    // The resolver runs outside the lock and reads its three match settings on every call.
    const auto outcome = DuplicateResolver::resolve(list, DuplicateResolver::isMatchOnOriginEnabled(), DuplicateResolver::isMatchOnLocationEnabled(),
                                                    DuplicateResolver::isMatchOnAttendeeEnabled());
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++duplicateRuns;
    }
    // The events the resolver reports as removed are written back as one batch, which adds one
    // entry to `batches`.
    if (!outcome.removed.isEmpty()) saveEventsAsBatch(outcome.removed);
}

QDateTime InMemoryEventStore::lastSynchronizationTime(const SyncSource& source) {
    std::lock_guard<std::mutex> lock(mutex);
    // Without any valid link time the result stays at the epoch.
    QDateTime newest = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    for (const auto& stored : std::as_const(events)) {
        if (EventSource* link = linkTo(*stored, source)) {
            if (link->getEventLastSynchronized().isValid() && link->getEventLastSynchronized() > newest) newest = link->getEventLastSynchronized();
        }
    }
    return newest;
}

int InMemoryEventStore::writeCount() {
    std::lock_guard<std::mutex> lock(mutex);
    // duplicateRuns is not counted as a write.
    return static_cast<int>(updates.size() + batches.size() + deletes.size() + purges.size()) + sourceDeletions;
}

} // namespace brelvo::test
