#pragma once

#include "core/business/BObject.h"
#include "core/model/event/Event.h"
#include "core/model/event/RecurrenceFlag.h"
#include "core/model/event/ReminderType.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

class AbstractCalendar;
class AbstractSyncSource;
class BrCalendar;
class CalendarDAO;
class DateRangeFilter;
class EventDAO;
class TimeSpace;

// The event service: the one path by which the pass, the connectors' tasks, the calendar
// service and the clean-ups write events into the store and read them back. Every write
// keeps the event's links to its connector's sources, the connector's change bookkeeping
// and the event's identity (origin id, update sequence, UUID) in step. Also answers the
// time questions of the views, the agenda and the task list.
class BEvent : public BObject {
public:
    using EventPtr = std::shared_ptr<Event>;
    using EventList = QList<EventPtr>;
    using SpanPtr = std::shared_ptr<TimeSpace>;
    using SpanList = QList<SpanPtr>;
    using SourcePtr = std::shared_ptr<AbstractSyncSource>;

    // Look-ahead of the upcoming-events query, in milliseconds.
    static constexpr qint32 FACEBOOK_UPCOMING_TIME_LIMIT = 300000;

    static BEvent& getInstance();
    static void resetForTesting();

    // --- Writes ---
    void saveEvent(const EventPtr& event);
    // Connector bookkeeping (stored before the event is checked), link normalisation,
    // identity (unless fromSync), then the store by type: EVENT with the scope, TODO through
    // saveTask, FREEBUSY and JOURNAL not at all. A stored single event that became a series
    // (or the reverse) is replaced in one transaction under a new key and UUID.
    void saveEvent(const EventPtr& event, RecurrenceFlag flag, bool fromSync);
    // saveEvent(event, NOT_RECURRING, true) for each, in list order.
    void saveEvents(const EventList& events);
    // Link normalisation only, then one batch save.
    void saveEventsAsBatch(const EventList& events);
    void saveTask(const EventPtr& task);
    // Throws std::runtime_error (and stores nothing) when, not fromSync, the store does not
    // hold the event's connector.
    void updateEvent(const EventPtr& event, bool fromSync);
    void updateEventsInSyncCal(const EventList& events);
    // Stores a copy of the span's event carrying this span.
    void updateTimeSpace(const SpanPtr& span);
    // Moves the event, with its occurrence exceptions, to another connector.
    void moveEvent(const EventPtr& event, const std::shared_ptr<AbstractCalendar>& target);
    void deleteEvent(const EventPtr& event);
    // A task that is not recurring is purged; anything else goes to the store's delete.
    void deleteEvent(const EventPtr& event, RecurrenceFlag flag);
    void deleteTimeSpace(const SpanPtr& span);
    void deleteTimeSpace(const SpanPtr& span, RecurrenceFlag flag);
    void purge(const Event& event);
    void deleteEventSources(const AbstractSyncSource& source);
    void deleteEventsOnCalendar(const AbstractCalendar& calendar);
    // originOnly: the connector's events that came from this source are marked deleted and
    // handed to the store's delete; otherwise every event of the connector is purged.
    void deleteEventsOnSyncSource(const SourcePtr& source, bool originOnly);
    void correctStateOnUuid(Event& event);
    void addEventSourceIfNotExists(Event& event, const SourcePtr& source);

    // --- Reads for synchronisation ---
    EventPtr loadEventOnPK(qint64 key);
    EventPtr loadEventOnSource(const QString& itemId);
    EventPtr loadEventOnCalendarAndOriginId(const AbstractCalendar& calendar, const QString& originId);
    EventList loadEventExceptions(const Event& event);
    EventList loadEventsOnCalendar(const AbstractCalendar& calendar);
    EventList loadEventsOnCalendarAndSummary(const AbstractCalendar& calendar, const QString& summary);
    EventList loadEventsOnSource(const SourcePtr& source);
    EventList loadEventsSinceLastSync(const SourcePtr& source);
    // Always a list: a store failure is logged and gives an empty list.
    EventList loadDeletedEvents(const SourcePtr& source);
    // 1 January 1970 when the source has no synchronised link.
    QDateTime loadLastSynchronizationTime(const AbstractSyncSource& source);

    // --- Time queries ---
    // The spans of the connector's events and tasks inside the window (strict at both ends),
    // cancelled events left out, sorted. With a reminder kind only events and tasks with such
    // a reminder are searched by the window query.
    SpanList loadTimeSpaces(const std::shared_ptr<AbstractCalendar>& calendar, const DateRangeFilter& filter,
                            std::optional<ReminderType> kind = std::nullopt);
    SpanList loadTimeSpaces(const QList<std::shared_ptr<BrCalendar>>& calendars, const DateRangeFilter& filter);
    // Whether another event of the span's connector has a timed span overlapping it.
    bool checkEventForTimeConflict(const TimeSpace& span);
    // The connector's single events overlapping today; with the flag only Facebook-tagged ones.
    EventList loadAgendaEvents(const BrCalendar& calendar, bool facebookOnly);
    EventList loadDaysEvents(const BrCalendar& calendar, bool facebookOnly);
    EventList loadRecentlyFinishedEvents(const BrCalendar& calendar, bool facebookOnly);
    EventList loadUpcomingEvents(const BrCalendar& calendar, bool facebookOnly);
    SpanList loadTasks(const QList<std::shared_ptr<BrCalendar>>& calendars);
    // The task spans of the enabled connectors under the task settings; with the flag,
    // finished occurrence exceptions are left out. Throws std::invalid_argument for a status
    // or priority setting that is neither "All" nor a number.
    SpanList loadTasks(const QList<std::shared_ptr<BrCalendar>>& calendars, bool skipFinishedExceptions);

    // --- Helpers for the connectors' load tasks ---
    // Whether the event, or an occurrence of a recurring event, falls into the window. A
    // missing start is time 0, a missing end far in the future.
    static bool isInRange(Event& event, const QDateTime& start, const QDateTime& end);
    // An id of at most 255 characters without "=", CR, LF, tab or space; the same text
    // always gives the same id.
    static QString createOriginSourceId(const QString& text);
    static void handleOriginId(const Event& stored, Event& incoming);
    // The incoming version takes the stored event's identity and links, so storing it
    // replaces the stored event. Changes the stored event's link list in place. The incoming
    // event must have a link (std::invalid_argument otherwise).
    static void toDeleteEvent(Event& stored, Event& incoming);
    static void toUpdateEvent(Event& stored, Event& incoming);
    // Strips the event down to a busy block, in place.
    static Event& toFreeBusyEvent(Event& event);

private:
    BEvent();

    void correctEventSources(Event& event);
    void correctEventSource(Event& event, const SourcePtr& source);
    RecurrenceFlag eventChangedSingleRecurring(Event& event, RecurrenceFlag flag);
    EventPtr toMoveEvent(const Event& event, const std::shared_ptr<AbstractCalendar>& target);
    EventList todaysEvents(const BrCalendar& calendar, const QDateTime& from, const QDateTime& to, bool facebookOnly);

    std::shared_ptr<EventDAO> eventDAO;
    std::shared_ptr<CalendarDAO> calendarDAO;
};

} // namespace brelvo
