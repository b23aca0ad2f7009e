/*
 * Declares the event store that the synchronization pass uses for every read and write of local
 * events. Each override forwards to the event business service. The exception is removeDuplicates,
 * which goes to DuplicateResolver. Installing this store lets the pass run against another
 * SyncEventStore, for example in tests.
 */
#pragma once

#include "core/synchronize/SyncEventStore.h"

namespace brelvo {

// The pass's access to stored events through the event service, installed at start-up.
class BEventSyncStore : public SyncEventStore {
public:
    std::shared_ptr<Event> loadEventOnPK(qint64 key) override;
    void updateEvent(const std::shared_ptr<Event>& event, bool fromSync) override;
    void saveEventsAsBatch(const QList<std::shared_ptr<Event>>& events) override;
    void deleteEvent(const std::shared_ptr<Event>& event) override;
    void deleteEventsOnSyncSource(const std::shared_ptr<SyncSource>& source, bool originOnly) override;
    QList<std::shared_ptr<Event>> loadEventsSinceLastSync(const std::shared_ptr<SyncSource>& source) override;
    QList<std::shared_ptr<Event>> loadDeletedEvents(const std::shared_ptr<SyncSource>& source) override;
    // Either bound may be absent, which means no limit on that side. Both are passed on as they
    // come from the configured sync range.
    bool isInRange(const std::shared_ptr<Event>& event, const std::optional<QDateTime>& first, const std::optional<QDateTime>& last) override;
    void purge(const std::shared_ptr<Event>& event) override;
    QList<std::shared_ptr<Event>> loadEventExceptions(const std::shared_ptr<Event>& event) override;
    QList<std::shared_ptr<Event>> loadEventsOnCalendar(const std::shared_ptr<AbstractCalendar>& calendar) override;
    void removeDuplicates(const QList<std::shared_ptr<Event>>& events) override;
};

} // namespace brelvo
