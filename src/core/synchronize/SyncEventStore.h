#pragma once

#include <QDateTime>
#include <QList>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace brelvo {

class AbstractCalendar;
class Event;
class SyncSource;

// What the pass needs of the event service to apply a source's changes to the store and
// to collect the local changes for the write-back. The event service's implementation is
// installed at start-up (every write of an event goes through it); tests install one
// over events held in memory.
class SyncEventStore {
public:
    virtual ~SyncEventStore() = default;
    // The stored event with that key, or null.
    virtual std::shared_ptr<Event> loadEventOnPK(qint64 key) = 0;
    virtual void updateEvent(const std::shared_ptr<Event>& event, bool fromSync) = 0;
    // Normalises every event's links and stores the list in one go (new events get keys).
    virtual void saveEventsAsBatch(const QList<std::shared_ptr<Event>>& events) = 0;
    // Marks the event deleted when a source holds it, otherwise removes it.
    virtual void deleteEvent(const std::shared_ptr<Event>& event) = 0;
    // Marks deleted every event of the source's connector that came from this source.
    virtual void deleteEventsOnSyncSource(const std::shared_ptr<SyncSource>& source, bool originOnly) = 0;

    // The connector's events not marked deleted that changed for this source since it was
    // last synchronised; each one without a link to the source is given an unsaved one.
    virtual QList<std::shared_ptr<Event>> loadEventsSinceLastSync(const std::shared_ptr<SyncSource>& source) = 0;
    // Every event of the source's connector marked deleted (linked to the source like above).
    virtual QList<std::shared_ptr<Event>> loadDeletedEvents(const std::shared_ptr<SyncSource>& source) = 0;
    // Whether the event, or an occurrence of a recurring event, falls inside the window
    // (a missing bound is open).
    virtual bool isInRange(const std::shared_ptr<Event>& event, const std::optional<QDateTime>& first, const std::optional<QDateTime>& last) = 0;
    // Removes the event from the store for good.
    virtual void purge(const std::shared_ptr<Event>& event) = 0;
    // The stored occurrence exceptions of a recurring event.
    virtual QList<std::shared_ptr<Event>> loadEventExceptions(const std::shared_ptr<Event>& event) = 0;
    virtual QList<std::shared_ptr<Event>> loadEventsOnCalendar(const std::shared_ptr<AbstractCalendar>& calendar) = 0;
    // Removes the duplicates among the events of one connector (the losers are marked
    // deleted so that the next write-back passes their deletion on).
    virtual void removeDuplicates(const QList<std::shared_ptr<Event>>& events) = 0;
};

} // namespace brelvo
