#pragma once

#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/AbstractSyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/model/event/RecurrenceFlag.h"
#include "core/model/event/ReminderType.h"

#include <QDateTime>
#include <QList>
#include <memory>

namespace brelvo {

// Reads and writes events with their whole graph (span or rule, links, tags, comments,
// authors, attendees, reminders, extra properties, location, calendar). Loads are eager:
// one query per table for the whole set of events. `remove` is the delete operation.
class EventDAO {
public:
    using EventPtr = std::shared_ptr<Event>;
    using EventList = QList<EventPtr>;

    virtual ~EventDAO() = default;

    // --- One event (null when none) ---
    virtual EventPtr loadOnId(qint64 key) = 0;
    // The first event with a link whose item id is `id`, in any source.
    virtual EventPtr loadOnSource(const QString& id) = 0;
    // The first event of the calendar, not marked deleted, with that origin id; null for an empty id.
    virtual EventPtr loadOrigin(const AbstractCalendar& calendar, const QString& originId) = 0;

    // --- Lists ---
    virtual EventList load(const AbstractCalendar& calendar) = 0;
    virtual EventList load(const AbstractCalendar& calendar, const QString& name) = 0;
    // The window query: single events overlapping [from, to], recurring events of other
    // frequencies that start before `to` and do not end before `from`, and yearly events
    // whose start or end day (month and day) lies in the window, whatever their year.
    virtual EventList load(const AbstractCalendar& calendar, const QDateTime& from, const QDateTime& to) = 0;
    // Events and tasks of the window that have a reminder of that type, once per such reminder.
    virtual EventList load(const AbstractCalendar& calendar, const QDateTime& from, const QDateTime& to, ReminderType type) = 0;
    // Tasks not marked deleted: single and recurring ones first, then the exceptions, which
    // take their master's name, description, attendees and tags.
    virtual EventList loadTasks(const AbstractCalendar& calendar) = 0;
    // Every event of the source's calendar, marked deleted or not; each gets a new link to
    // the source when it has none.
    virtual EventList load(const std::shared_ptr<AbstractSyncSource>& source) = 0;
    // The events not marked deleted that changed for the source since `since` (a null date
    // counts as time 0): an event whose link is up to date is left out.
    virtual EventList load(const std::shared_ptr<AbstractSyncSource>& source, const QDateTime& since) = 0;
    // With the flag, only the events marked deleted.
    virtual EventList load(const std::shared_ptr<AbstractSyncSource>& source, bool deleted) = 0;
    virtual QList<EventSource> loadEventSources(const Event& event) = 0;
    virtual EventList loadEventExceptions(const Event& event) = 0;
    // The latest time any event was synchronised with the source; null when none.
    virtual QDateTime loadLastSynchronizationTime(const AbstractSyncSource& source) = 0;

    // --- Saving ---
    // A new event that arrives again with a stored UUID updates the stored event. Reminders
    // are written anew every time; a blank location is cleared; extra properties with an
    // empty value are dropped (and their rows deleted); a recurring event is saved without
    // a time span. Keys of new rows are written back. One transaction.
    virtual void save(const EventPtr& event) = 0;
    // Edits of one occurrence: FORWARD splits the series, ONCE makes an exception, ALL
    // updates the master's rule; NOT_RECURRING is a plain save.
    virtual void save(const EventPtr& event, RecurrenceFlag flag) = 0;
    // A batch of events in one transaction: contacts, locations and tags are resolved once
    // per batch.
    virtual void save(const EventList& events) = 0;
    virtual void correctStateOnUuid(Event& event) = 0;
    virtual void correctEventSource(const Event& event, EventSource& link) = 0;

    // --- Deleting ---
    // A recurring event's cancelled exceptions go with it, its other exceptions become single
    // events. Known with an item id to a source of FREEBUSY access or higher, the event is
    // only marked deleted (so the deletion reaches the source); otherwise it is purged.
    virtual void remove(const EventPtr& event) = 0;
    virtual void remove(const EventPtr& event, RecurrenceFlag flag) = 0;
    // Marks every event of the calendar deleted. Throws std::invalid_argument
    // "Invalid calendar (key is 0)." for an unsaved calendar.
    virtual void deleteOnCalendar(const AbstractCalendar& calendar) = 0;
    // Removes every event link to the source. Throws std::invalid_argument
    // "Invalid syncsource (key is 0)." for an unsaved source.
    virtual void deleteSources(const AbstractSyncSource& source) = 0;
    virtual void purge(const Event& event) = 0;
    virtual void purge(const EventList& events) = 0;
    // Removes every event of the calendar for good, with all its rows.
    virtual void purgeOnCalendar(const AbstractCalendar& calendar) = 0;
};

} // namespace brelvo
