/*
 * Implements the calendar-side store used by synchronization by handing each call to the calendar
 * business service. Four of the methods forward one to one. Recording a failure goes a different
 * way: it reloads the stored source and saves only its state.
 */
#include "core/synchronize/BCalendarSyncStore.h"

#include "core/business/BCalendar.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"

namespace brelvo {

QList<std::shared_ptr<SyncSource>> BCalendarSyncStore::loadSyncSources() { return BCalendar::getInstance().loadSyncSources(); }

QList<std::shared_ptr<BrCalendar>> BCalendarSyncStore::loadCalendars() { return BCalendar::getInstance().loadCalendars(); }

void BCalendarSyncStore::markAsModified(const QList<std::shared_ptr<BrCalendar>>& calendars) { BCalendar::getInstance().markAsModified(calendars); }

void BCalendarSyncStore::markAsSynchronized(const std::shared_ptr<SyncSource>& source) { BCalendar::getInstance().markAsSynchronized(source); }

// The stored copy of the source is looked up by primary key, so a source that was never stored, or
// has since been removed, is silently ignored. The primary key is narrowed to qint32 for the
// lookup. Only the sync state is carried over, so other fields changed on the in-memory source
// during the pass are not written.
void BCalendarSyncStore::markSynchronizationFailed(const std::shared_ptr<SyncSource>& source) {
    BCalendar& calendars = BCalendar::getInstance();
    const auto stored = calendars.loadSourceOnId(static_cast<qint32>(source->getPrimaryKey()));
    if (!stored) return;
    stored->setCalSyncState(source->getCalSyncState());
    calendars.saveSource(stored);
}

} // namespace brelvo
