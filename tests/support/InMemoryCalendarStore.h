#pragma once

#include "core/synchronize/SyncCalendarStore.h"

#include <QList>
#include <QStringList>
#include <mutex>

namespace brelvo::test {

class InMemoryEventStore;

// The calendar service's side of a pass over connectors held in memory, recording what
// the pass marked.
class InMemoryCalendarStore : public SyncCalendarStore {
public:
    QList<std::shared_ptr<SyncSource>> loadSyncSources() override;
    QList<std::shared_ptr<BrCalendar>> loadCalendars() override;
    void markAsModified(const QList<std::shared_ptr<BrCalendar>>& list) override;
    void markAsSynchronized(const std::shared_ptr<SyncSource>& source) override;
    void markSynchronizationFailed(const std::shared_ptr<SyncSource>& source) override;

    // With an event store: markAsSynchronized sets the source's last-synchronised date to
    // the newest last-synchronised time of its links, as the calendar service does.
    std::shared_ptr<InMemoryEventStore> eventStore;

    std::mutex mutex;
    QList<std::shared_ptr<BrCalendar>> calendars;
    QStringList modified;     // connector names, per markAsModified call joined by ","
    QStringList synchronized; // source names in call order
    QStringList failed;       // source names given to markSynchronizationFailed
};

} // namespace brelvo::test
