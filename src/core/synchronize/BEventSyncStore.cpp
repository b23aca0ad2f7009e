/*
 * Implements the event-side store used by synchronization by forwarding each call to the event
 * business service. Duplicate removal is the exception: it goes to DuplicateResolver, which reads
 * its three matching options from the settings and stores the losers itself. Methods that take an
 * event or calendar dereference it, so callers must never pass null.
 */
#include "core/synchronize/BEventSyncStore.h"

#include "core/business/BEvent.h"
#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/synchronize/DuplicateResolver.h"

namespace brelvo {

std::shared_ptr<Event> BEventSyncStore::loadEventOnPK(qint64 key) { return BEvent::getInstance().loadEventOnPK(key); }

void BEventSyncStore::updateEvent(const std::shared_ptr<Event>& event, bool fromSync) { BEvent::getInstance().updateEvent(event, fromSync); }

void BEventSyncStore::saveEventsAsBatch(const QList<std::shared_ptr<Event>>& events) { BEvent::getInstance().saveEventsAsBatch(events); }

void BEventSyncStore::deleteEvent(const std::shared_ptr<Event>& event) { BEvent::getInstance().deleteEvent(event); }

void BEventSyncStore::deleteEventsOnSyncSource(const std::shared_ptr<SyncSource>& source, bool originOnly) {
    BEvent::getInstance().deleteEventsOnSyncSource(source, originOnly);
}

QList<std::shared_ptr<Event>> BEventSyncStore::loadEventsSinceLastSync(const std::shared_ptr<SyncSource>& source) {
    return BEvent::getInstance().loadEventsSinceLastSync(source);
}

QList<std::shared_ptr<Event>> BEventSyncStore::loadDeletedEvents(const std::shared_ptr<SyncSource>& source) {
    return BEvent::getInstance().loadDeletedEvents(source);
}

// A missing bound becomes a default-constructed, invalid QDateTime. BEvent::isInRange therefore
// gets a value for both ends, whether or not a range is configured.
bool BEventSyncStore::isInRange(const std::shared_ptr<Event>& event, const std::optional<QDateTime>& first, const std::optional<QDateTime>& last) {
    return BEvent::isInRange(*event, first.value_or(QDateTime()), last.value_or(QDateTime()));
}

// The event is passed by reference after dereferencing, so a null pointer must never reach purge,
// loadEventExceptions or loadEventsOnCalendar.
void BEventSyncStore::purge(const std::shared_ptr<Event>& event) { BEvent::getInstance().purge(*event); }

QList<std::shared_ptr<Event>> BEventSyncStore::loadEventExceptions(const std::shared_ptr<Event>& event) {
    return BEvent::getInstance().loadEventExceptions(*event);
}

QList<std::shared_ptr<Event>> BEventSyncStore::loadEventsOnCalendar(const std::shared_ptr<AbstractCalendar>& calendar) {
    return BEvent::getInstance().loadEventsOnCalendar(*calendar);
}

// The list of surviving events that DuplicateResolver returns is dropped here. Callers only get
// the side effect: the losers are marked deleted and stored in one batch.
void BEventSyncStore::removeDuplicates(const QList<std::shared_ptr<Event>>& events) { DuplicateResolver::removeDuplicates(events); }

} // namespace brelvo
