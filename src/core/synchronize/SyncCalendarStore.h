#pragma once

#include <QList>
#include <memory>

namespace brelvo {

class BrCalendar;
class SyncSource;

// What the scheduler and the pass need of the calendar service: the pass's sources and
// the bookkeeping at the end of a pass. The calendar service installs its implementation
// at start-up; without one a pass has no sources and marks nothing.
class SyncCalendarStore {
public:
    virtual ~SyncCalendarStore() = default;
    // Every sync source whose connector is not marked deleted.
    virtual QList<std::shared_ptr<SyncSource>> loadSyncSources() = 0;
    // Every connector not marked deleted.
    virtual QList<std::shared_ptr<BrCalendar>> loadCalendars() = 0;
    virtual void markAsModified(const QList<std::shared_ptr<BrCalendar>>& calendars) = 0;
    // Stores the source's state and the newest synchronised time of its links.
    virtual void markAsSynchronized(const std::shared_ptr<SyncSource>& source) = 0;
    // Stores the state of a source whose load or save failed (ERROR); its stored
    // last-synchronised date stays as it was.
    virtual void markSynchronizationFailed(const std::shared_ptr<SyncSource>& source) = 0;
};

} // namespace brelvo
