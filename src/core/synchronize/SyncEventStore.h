#pragma once

#include <QList>
#include <QtGlobal>
#include <memory>

namespace brelvo {

class Event;
class SyncSource;

// What the pass needs of the event service to apply a source's changes to the store.
// The event service installs its implementation at start-up (every write of an event
// goes through it); tests install one over events held in memory.
class SyncEventStore {
public:
    virtual ~SyncEventStore() = default;
    // The stored event with that key, or null.
    virtual std::shared_ptr<Event> loadEventOnPK(qint64 key) = 0;
    virtual void updateEvent(const std::shared_ptr<Event>& event, bool fromSync) = 0;
    // Normalises every event's links and stores the list in one go.
    virtual void saveEventsAsBatch(const QList<std::shared_ptr<Event>>& events) = 0;
    virtual void deleteEvent(const std::shared_ptr<Event>& event) = 0;
    // Marks deleted every event of the source's connector that came from this source.
    virtual void deleteEventsOnSyncSource(const std::shared_ptr<SyncSource>& source, bool originOnly) = 0;
};

} // namespace brelvo
