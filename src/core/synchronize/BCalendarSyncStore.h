#pragma once

#include "core/synchronize/SyncCalendarStore.h"

namespace brelvo {

// The scheduler's and the pass's access to connectors and sources through the calendar
// service, installed at start-up.
class BCalendarSyncStore : public SyncCalendarStore {
public:
    QList<std::shared_ptr<SyncSource>> loadSyncSources() override;
    QList<std::shared_ptr<BrCalendar>> loadCalendars() override;
    void markAsModified(const QList<std::shared_ptr<BrCalendar>>& calendars) override;
    void markAsSynchronized(const std::shared_ptr<SyncSource>& source) override;
    void markSynchronizationFailed(const std::shared_ptr<SyncSource>& source) override;
};

} // namespace brelvo
