/*
 * Implements the event service that other layers use to store, move, delete and query calendar
 * events and tasks, on top of the event and calendar stores taken from the store context. Writes
 * go through saveEvent. It first normalises the event's source links, then stamps a new event with
 * an origin id or raises an edited event's update sequence. It then stores the event inside one
 * database transaction and, if that throws, gives the event back its key, UUID and links. The
 * connector helpers toDeleteEvent, toUpdateEvent and handleOriginId graft a stored event's
 * identity onto an incoming copy before that copy is written. Reads expand events and tasks into
 * time spans, each holding its event alive, filtered by date window and by the task-view settings
 * read from BConfiguration.
 */
#include "core/business/BEvent.h"

#include "core/business/BConfiguration.h"
#include "core/business/BHelper.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/Database.h"
#include "core/dao/EventDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/DateRangeFilter.h"
#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/AbstractSyncSource.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/EncryptionUtils.h"
#include "core/util/StringUtils.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>
#include <log4cxx/logger.h>
#include <mutex>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BEvent");

// Holds the single service; resetForTesting empties it so the next getInstance builds a fresh one.
std::unique_ptr<BEvent>& instance() {
    static std::unique_ptr<BEvent> single;
    return single;
}

// Every thread of the program asks for the service; it is built once.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Origin ids longer than this are cut by createOriginSourceId.
constexpr int ORIGIN_ID_MAX = 255;
// Count of random characters added to the seed text of a new origin id, so events created in the
// same millisecond with the same name still get different ids.
constexpr int RANDOM_TAIL_LENGTH = 200;

// The current time as a UTC date-time, read from Clock rather than straight from the system; used
// for the connector modification stamps.
QDateTime now() { return QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), Qt::UTC); }

// A fresh random UUID as text without braces, given to events whose stored identity is dropped.
QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Random characters of the Basic Multilingual Plane outside the surrogate range, so the text
// always has a well-formed encoding.
QString randomText(int length) {
    // The lower bound 1 keeps the zero unit out; skipped surrogates are retried, so the result
    // always has exactly `length` units.
    QString text;
    text.reserve(length);
    auto* random = QRandomGenerator::system();
    while (text.size() < length) {
        const auto unit = static_cast<char16_t>(random->bounded(1, 0x10000));
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        text.append(QChar(unit));
    }
    return text;
}

// Every link forgets its item id and sync time, so each source receives the event as new.
void forgetItemIds(Event& event) {
    for (EventSource& link : event.eventSources()) {
        // The loop works on the event's own list by reference, so the cleared ids reach the event
        // itself.
        link.setSourceString(QString());
        link.setEventLastSynchronized(QDateTime());
    }
}

// The date of `date` with the hour and minute of `time`, in the default zone.
QDateTime withTimeOf(const QDateTime& date, const QDateTime& time) {
    // An invalid date or time returns `date` unchanged, so a rule without a start or end keeps it
    // as it was.
    if (!date.isValid() || !time.isValid()) return date;
    const QTimeZone zone = DateUtils::defaultZone();
    const QDateTime day = date.toTimeZone(zone);
    const QTime t = time.toTimeZone(zone).time();
    // Seconds come from `date`, not from `time`: a date at 09:15:30 combined with a time of
    // 14:45:10 gives 14:45:30 on the date's day.
    return QDateTime(day.date(), QTime(t.hour(), t.minute(), day.time().second()), zone);
}

// A span of the query results that keeps its event alive once the loaded list is gone.
std::shared_ptr<TimeSpace> heldSpan(const std::shared_ptr<TimeSpace>& span, const std::shared_ptr<Event>& event) {
    // The span is changed in place and the same pointer is returned.
    span->holdEvent(event);
    return span;
}

// A new all-day span on the rule's until date (without dates when the rule has none).
std::shared_ptr<TimeSpace> untilSpan(const std::shared_ptr<Event>& task) {
    // The span points at the task by raw pointer; heldSpan makes the span keep the task alive.
    auto span = std::make_shared<TimeSpace>(task.get());
    // getRecurrence is dereferenced, so only recurring tasks may be passed in; an invalid until
    // date gives a span with invalid dates.
    const QDateTime until = task->getRecurrence()->getUntil();
    span->setStoredStartDate(until);
    span->setStoredEndDate(until);
    span->setAllDay(true);
    return heldSpan(span, task);
}

// Whether the rule can be shown to have no occurrence from now on: it is readable, it ends
// (UNTIL or COUNT), and its recurrence set has no start left after now.
bool provablyFinished(Recurrence& rule) {
    if (rule.isUnreadable()) return false;
    // A rule with neither UNTIL nor a positive COUNT goes on without end and is never treated as
    // finished.
    if (!rule.getUntil().isValid() && rule.getCount() < 1) return false;
    const qint64 nowMs = Clock::currentTimeMillis();
    // Upper bound of the period search, far beyond any occurrence the program deals with.
    const qint64 far = QDateTime(QDate(9000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    for (const Recurrence::Period& period : rule.periods(nowMs, far)) {
        // Any period that still ends now or later means an occurrence is current or lies ahead.
        if (period.end >= nowMs) return false;
    }
    return true;
}

// The match ignores case, so "ALL" and "all" count too.
bool isAll(const QString& value) { return value.compare(QStringLiteral("All"), Qt::CaseInsensitive) == 0; }

// "All" (no filter) or a decimal number.
std::optional<int> numberSetting(const QString& key) {
    const std::optional<QString> value = BConfiguration::getInstance().get(key);
    // A missing setting and "All" both mean no filter.
    if (!value || isAll(*value)) return std::nullopt;
    bool ok = false;
    // Blanks around the value are trimmed, so " 2 " gives 2, while a word such as "high" throws
    // invalid_argument.
    const int number = value->trimmed().toInt(&ok, 10);
    if (!ok) throw std::invalid_argument("The setting \"" + key.toStdString() + "\" is neither \"All\" nor a number: " + value->toStdString());
    return number;
}

} // namespace

BEvent::BEvent() {
    log = logger;
    // Fails with logic_error before any store is fetched when the store context is missing.
    if (!appContext) throw std::logic_error("BEvent needs the store context");
    eventDAO = appContext->getBean<EventDAO>("eventDAOTarget");
    calendarDAO = appContext->getBean<CalendarDAO>("calendarDAOTarget");
}

BEvent& BEvent::getInstance() {
    // The lock covers both the check and the construction, so concurrent first callers build one
    // service; a constructor that throws leaves the holder empty and a later call tries again.
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& single = instance();
    if (!single) single.reset(new BEvent());
    return *single;
}

void BEvent::resetForTesting() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    // References handed out earlier dangle after this.
    instance().reset();
}

// --- Link normalisation ---

void BEvent::correctEventSources(Event& event) {
    QList<EventSource>& links = event.eventSources();
    // A lone link is always made the origin. With several links, only the first one marked as
    // origin keeps the mark; when none is marked, none is added.
    if (links.size() == 1) {
        links.first().setOrigin(true);
    } else {
        bool seen = false;
        for (EventSource& link : links) {
            if (!link.isOrigin()) continue;
            if (seen) link.setOrigin(false);
            seen = true;
        }
    }
    const auto calendar = event.getCalendar();
    if (!calendar) return;
    const auto sources = calendar->getSyncSources();
    // Every sync source of the event's connector then gets a link if it lacks one.
    for (const auto& source : sources) correctEventSource(event, source);
}

void BEvent::correctEventSource(Event& event, const SourcePtr& source) {
    if (!source) return;
    // Links are matched by the source's primary key, so a second call with the same source adds
    // nothing.
    for (const EventSource& link : event.getEventSources()) {
        if (link.getSyncSource() && link.getSyncSource()->getPrimaryKey() == source->getPrimaryKey()) return;
    }
    EventSource link(source);
    // For a stored event the store records the new link at once; an unsaved event (key 0) holds it
    // in memory only until the event itself is saved.
    if (event.getPrimaryKey() != 0) eventDAO->correctEventSource(event, link);
    event.addEventSource(link);
}

// Same as correctEventSource, under the name the connectors call.
void BEvent::addEventSourceIfNotExists(Event& event, const SourcePtr& source) { correctEventSource(event, source); }

// --- Writes ---

void BEvent::saveEvent(const EventPtr& event) { saveEvent(event, RecurrenceFlag::NOT_RECURRING, false); }

void BEvent::saveEvent(const EventPtr& event, RecurrenceFlag flag, bool fromSync) {
    // The connector's bookkeeping is stored first, whatever happens to the event.
    if (const auto calendar = std::dynamic_pointer_cast<BrCalendar>(event->getCalendar())) {
        // Saving always clears the connector's modified-since-last-sync flag, but only a user edit
        // (not fromSync) stamps its last-modified time.
        calendar->setModifiedSinceLastSync(false);
        if (!fromSync) calendar->setEventLastModified(now());
        calendarDAO->save(calendar);
    }
    correctEventSources(*event);
    if (!fromSync) {
        if (event->getPrimaryKey() == 0) {
            // A new event without an origin id gets one derived from the current milliseconds, the
            // Java-style hash of its name and the random tail. A stored event that is edited goes
            // up one in update sequence, for example from 3 to 4. Writes from sync change neither.
            if (event->getOriginSourceId().isEmpty()) {
                const QString text = QString::number(Clock::currentTimeMillis()) +
                                     QString::number(StringUtils::javaHashCode(event->getName())) + randomText(RANDOM_TAIL_LENGTH);
                event->setOriginSourceId(createOriginSourceId(text));
            }
        } else {
            event->setLastUpdateSequence(event->getLastUpdateSequence() + 1);
        }
    }

    // Replacing the stored version and storing the new one succeed or fail together; on a
    // failure the event keeps the identity it came with.
    const qint64 key = event->getPrimaryKey();
    // Captured before the transaction because eventChangedSingleRecurring may zero the key, give a
    // new UUID and clear item ids.
    const QString uuid = event->getUuid();
    const QList<EventSource> links = event->getEventSources();
    try {
        appContext->database()->inTransaction([&](SQLite::Database&) {
            // Must run first: it may remove the stored version and turn this into a new event.
            const RecurrenceFlag scope = eventChangedSingleRecurring(*event, flag);
            event->conformanceCheck();
            switch (event->getEventType()) {
            case EventType::EVENT: eventDAO->save(event, scope); break;
            case EventType::TODO: saveTask(event); break;
            // Only events and tasks are stored; any other type is logged at debug level and
            // skipped without error.
            default: LOG4CXX_DEBUG(logger, "Not stored (type " << getName(event->getEventType()).toStdString() << "): " << event->toString().toStdString()); break;
            }
        });
    } catch (...) {
        event->setPrimaryKey(key);
        event->setUuid(uuid);
        event->setEventSources(links);
        // The original exception goes on to the caller after the identity is restored.
        throw;
    }
}

RecurrenceFlag BEvent::eventChangedSingleRecurring(Event& event, RecurrenceFlag flag) {
    // The returned value is the scope for the save. An unsaved event, or one whose stored row is
    // gone, has nothing to replace and keeps the caller's flag.
    if (event.getPrimaryKey() <= 0) return flag;
    const EventPtr stored = eventDAO->loadOnId(event.getPrimaryKey());
    if (!stored) return flag;
    // A stored single event that now recurs is removed and saved anew with NOT_RECURRING. A stored
    // series that is now single and has a time span is replaced the same way, but keeps the
    // caller's flag.
    const bool becameSeries = event.isRecurring() && !stored->isRecurring();
    const bool becameSingle = !event.isRecurring() && event.getTimeSpace() && stored->isRecurring();
    if (!becameSeries && !becameSingle) return flag;
    LOG4CXX_DEBUG(logger, "Replacing stored event " << event.getPrimaryKey() << (becameSeries ? " by a series" : " by a single event"));
    eventDAO->remove(stored);
    event.setPrimaryKey(0);
    event.setUuid(newUuid());
    forgetItemIds(event);
    return becameSeries ? RecurrenceFlag::NOT_RECURRING : flag;
}

void BEvent::saveEvents(const EventList& events) {
    // Each event is saved as coming from sync (no origin id, no sequence bump, no last-modified
    // stamp) and in its own transaction.
    for (const auto& event : events) saveEvent(event, RecurrenceFlag::NOT_RECURRING, true);
}

void BEvent::saveEventsAsBatch(const EventList& events) {
    // Only the links are normalised here; there is no transaction, conformance check or connector
    // bookkeeping.
    for (const auto& event : events) correctEventSources(*event);
    eventDAO->save(events);
}

void BEvent::saveTask(const EventPtr& task) {
    // A new task is stored as it is, with no series handling.
    if (task->getPrimaryKey() == 0) {
        eventDAO->save(task, RecurrenceFlag::NOT_RECURRING);
        return;
    }
    appContext->database()->inTransaction([&](SQLite::Database&) {
        // An original key of -1 marks a task that is not an exception of a series.
        if (task->getOriginalPK() == -1) {
            if (!task->isRecurring()) {
                eventDAO->save(task);
                return;
            }
            Recurrence& rule = *task->getRecurrence();
            rule.prepare();
            // An unstarted task on its first occurrence, or one without an original start, changes
            // the whole series.
            const bool noProgress = task->getPercentCompleted() <= 0 && task->getStatus() == EventStatus::NOT_STARTED;
            const bool first = !task->getOriginalStartDate().isValid() || rule.getDtStart() == task->getOriginalStartDate();
            if (noProgress && first) {
                eventDAO->save(task, RecurrenceFlag::ALL);
                return;
            }
            // Otherwise the change is split: the occurrence becomes a single exception task, and
            // the series throws runtime_error if it is no longer stored.
            const EventPtr master = eventDAO->loadOnId(task->getPrimaryKey());
            if (!master) throw std::runtime_error("The series of task " + std::to_string(task->getPrimaryKey()) + " is not stored");
            const auto span = task->getTimeSpace();
            const QDateTime original = span ? span->getOriginalStartDate() : QDateTime();
            if (master->getRecurrence()) {
                master->getRecurrence()->prepare();
                // The occurrence's original start is excluded, so the series stops producing it
                // and the exception stands in for it.
                master->getRecurrence()->addExDate(original);
                master->getRecurrence()->commit();
            }
            master->setName(task->getName());
            master->setDescription(task->getDescription());
            master->setAttendees(task->getAttendees());
            master->setTags(task->getTags());
            // The series takes a copy of the task's links, and the task's own list is cleared
            // below, so the links move to the series.
            master->setEventSources(QList<EventSource>(task->getEventSources()));
            master->setPriority(task->getPriority());
            task->setOriginalPK(master->getPrimaryKey());
            // Key 0 makes the store insert the exception as a new row, bound to the series through
            // its original key.
            task->setPrimaryKey(0);
            // Under the series' UUID the store would take the exception for the series itself.
            task->setUuid(newUuid());
            task->setOriginalStartDate(original);
            task->markModified();
            task->eventSources().clear();
            task->removeRecurrence();
            // The series is saved before its exception, and both are inside the same transaction,
            // so both land or neither does.
            eventDAO->save(master);
            eventDAO->save(task);
            return;
        }
        // For an existing exception the shared fields flow back into the series, which is saved
        // for all occurrences; a missing series is skipped and only the exception is saved.
        const EventPtr master = eventDAO->loadOnId(task->getOriginalPK());
        if (master) {
            master->setName(task->getName());
            master->setContent(task->getContent());
            master->setDescription(task->getDescription());
            master->setAttendees(task->getAttendees());
            master->setTags(task->getTags());
            master->setEventSources(task->getEventSources());
            eventDAO->save(master, RecurrenceFlag::ALL);
        }
        task->removeRecurrence();
        eventDAO->save(task, RecurrenceFlag::NOT_RECURRING);
    });
}

void BEvent::updateEvent(const EventPtr& event, bool fromSync) {
    correctEventSources(*event);
    // A user edit needs the connector to be stored: it is reloaded by key and stamped. When it is
    // missing, the error is logged, runtime_error is thrown and the event is not written. Updates
    // from sync skip the connector entirely.
    if (!fromSync) {
        const auto calendar = event->getCalendar();
        const auto stored = calendar ? calendarDAO->load(calendar->getPrimaryKey()) : nullptr;
        if (!stored) {
            const std::string which = calendar ? std::to_string(calendar->getPrimaryKey()) : std::string("(none)");
            LOG4CXX_ERROR(logger, "Event not updated, its connector " << which << " is not stored: " << event->toString().toStdString());
            throw std::runtime_error("The connector " + which + " of the event is not stored; the event was not updated");
        }
        stored->setEventLastModified(now());
        calendarDAO->save(stored);
    }
    event->conformanceCheck();
    // Unlike saveEvent, there is no transaction here and no origin-id or sequence handling.
    eventDAO->save(event);
}

void BEvent::updateEventsInSyncCal(const EventList& events) {
    // Events are checked and saved in turn; a throw stops the loop, leaving the earlier ones
    // saved.
    for (const auto& event : events) {
        correctEventSources(*event);
        event->conformanceCheck();
        eventDAO->save(event);
    }
}

namespace {

// The copy carries its own copy of the span: handing it the caller's span would rebind that
// span to a copy that is gone when the call returns.
std::shared_ptr<Event> copyCarrying(const std::shared_ptr<TimeSpace>& span) {
    // A null span, or one without an event, throws invalid_argument.
    if (!span || !span->getEvent()) throw std::invalid_argument("The time span is not bound to an event");
    auto copy = std::make_shared<Event>(*span->getEvent(), false);
    // The new span is bound to the copy by raw pointer, and the copy owns it.
    copy->setTimeSpace(std::make_shared<TimeSpace>(*span, copy.get()));
    return copy;
}

} // namespace

// The change is written as if from sync, so the connector's last-modified stamp is left alone.
void BEvent::updateTimeSpace(const SpanPtr& span) { updateEvent(copyCarrying(span), true); }

void BEvent::deleteEvent(const EventPtr& event) { deleteEvent(event, RecurrenceFlag::NOT_RECURRING); }

void BEvent::deleteEvent(const EventPtr& event, RecurrenceFlag flag) {
    // Single tasks go through purge; events and recurring tasks go through remove with the given
    // scope.
    if (event->getEventType() == EventType::TODO && !event->isRecurring()) {
        eventDAO->purge(*event);
    } else {
        eventDAO->remove(event, flag);
    }
}

void BEvent::deleteTimeSpace(const SpanPtr& span) { deleteTimeSpace(span, RecurrenceFlag::NOT_RECURRING); }

void BEvent::deleteTimeSpace(const SpanPtr& span, RecurrenceFlag flag) { deleteEvent(copyCarrying(span), flag); }

void BEvent::purge(const Event& event) { eventDAO->purge(event); }

void BEvent::deleteEventSources(const AbstractSyncSource& source) { eventDAO->deleteSources(source); }

void BEvent::deleteEventsOnCalendar(const AbstractCalendar& calendar) { eventDAO->purgeOnCalendar(calendar); }

void BEvent::deleteEventsOnSyncSource(const SourcePtr& source, bool originOnly) {
    // With originOnly false, every event of the source's connector is purged, not only this
    // source's. With originOnly true, only events whose origin source has this source's key are
    // marked deleted and modified, then removed.
    const auto calendar = source->getCalendar();
    if (!calendar) throw std::invalid_argument("The source has no connector");
    if (!originOnly) {
        eventDAO->purgeOnCalendar(*calendar);
        return;
    }
    for (const EventPtr& event : eventDAO->load(*calendar)) {
        const auto origin = event->getOriginSyncSource();
        if (!origin || origin->getPrimaryKey() != source->getPrimaryKey()) continue;
        event->markDeleted();
        event->markModified();
        eventDAO->remove(event);
    }
}

void BEvent::correctStateOnUuid(Event& event) { eventDAO->correctStateOnUuid(event); }

// Key 0 and a new UUID make the store insert rather than update; the reminder and x-property keys
// are zeroed so that their rows are inserted too instead of being shared with the original.
BEvent::EventPtr BEvent::toMoveEvent(const Event& event, const std::shared_ptr<AbstractCalendar>& target) {
    // A copy of its own span: the original keeps its span until it is deleted.
    auto copy = std::make_shared<Event>(event, true);
    copy->setPrimaryKey(0);
    copy->setUuid(newUuid());
    copy->markModified();
    copy->setCalendar(target);
    for (Reminder& reminder : copy->reminders()) reminder.setPrimaryKey(0);
    for (XProperty& property : copy->xproperties()) property.setPrimaryKey(0);
    return copy;
}

void BEvent::moveEvent(const EventPtr& event, const std::shared_ptr<AbstractCalendar>& target) {
    // A null target throws before any transaction starts.
    if (!target) throw std::invalid_argument("No connector to move the event to");
    appContext->database()->inTransaction([&](SQLite::Database&) {
        const EventPtr copy = toMoveEvent(*event, target);
        if (copy->isRecurring()) {
            // The copy's rule keeps the stored series' days with the copy's times of day. For
            // example, a stored start at 08:00 and a copy rule at 10:30 give the stored day at
            // 10:30. The stored exclusions are then added to the copy's rule.
            if (const EventPtr stored = eventDAO->loadOnId(event->getPrimaryKey()); stored && stored->getRecurrence()) {
                Recurrence& storedRule = *stored->getRecurrence();
                storedRule.prepare();
                Recurrence& rule = *copy->getRecurrence();
                rule.prepare();
                rule.setDtStart(withTimeOf(storedRule.getDtStart(), rule.getDtStart()));
                rule.setDtEnd(withTimeOf(storedRule.getDtEnd(), rule.getDtEnd()));
                const QList<QDateTime> exDates = storedRule.getExDates();
                if (!exDates.isEmpty()) rule.addExDate(exDates, false);
                rule.commit();
            }
            // The series is saved first, so its new key exists when the exceptions point at it.
            saveEvent(copy, RecurrenceFlag::NOT_RECURRING, false);
            for (const EventPtr& exception : eventDAO->loadEventExceptions(*event)) {
                const EventPtr exceptionCopy = toMoveEvent(*exception, target);
                // Each exception moves under the new series with its original start kept; the old
                // exception is removed before its copy is saved.
                exceptionCopy->setOriginalPK(copy->getPrimaryKey());
                exceptionCopy->setOriginalStartDate(exception->getOriginalStartDate());
                eventDAO->remove(exception);
                saveEvent(exceptionCopy, RecurrenceFlag::NOT_RECURRING, false);
            }
            // The old series goes last, after all its exceptions have been moved.
            eventDAO->remove(std::make_shared<Event>(*event, false));
        } else {
            // A single event is removed first and its copy then saved; both steps share the
            // transaction, so a failure keeps the original in place.
            eventDAO->remove(std::make_shared<Event>(*event, false));
            saveEvent(copy, RecurrenceFlag::NOT_RECURRING, false);
        }
    });
}

// --- Reads for synchronisation ---

BEvent::EventPtr BEvent::loadEventOnPK(qint64 key) { return eventDAO->loadOnId(key); }
BEvent::EventPtr BEvent::loadEventOnSource(const QString& itemId) { return eventDAO->loadOnSource(itemId); }
BEvent::EventPtr BEvent::loadEventOnCalendarAndOriginId(const AbstractCalendar& calendar, const QString& originId) {
    return eventDAO->loadOrigin(calendar, originId);
}
BEvent::EventList BEvent::loadEventExceptions(const Event& event) { return eventDAO->loadEventExceptions(event); }
BEvent::EventList BEvent::loadEventsOnCalendar(const AbstractCalendar& calendar) { return eventDAO->load(calendar); }
BEvent::EventList BEvent::loadEventsOnCalendarAndSummary(const AbstractCalendar& calendar, const QString& summary) {
    return eventDAO->load(calendar, summary);
}
BEvent::EventList BEvent::loadEventsOnSource(const SourcePtr& source) { return eventDAO->load(source); }
BEvent::EventList BEvent::loadEventsSinceLastSync(const SourcePtr& source) {
    // "Since last sync" means after the source's own last-synchronised date.
    return eventDAO->load(source, source->getLastSynchronizedDate());
}

BEvent::EventList BEvent::loadDeletedEvents(const SourcePtr& source) {
    // Failures are logged and an empty list is returned instead of an exception.
    try {
        return eventDAO->load(source, true);
    } catch (const std::exception& e) {
        LOG4CXX_ERROR(logger, "Could not load the deleted events of a source: " << e.what());
        return {};
    }
}

QDateTime BEvent::loadLastSynchronizationTime(const AbstractSyncSource& source) {
    const QDateTime time = eventDAO->loadLastSynchronizationTime(source);
    // When no time is stored, epoch 0 in UTC is returned rather than an invalid date.
    return time.isValid() ? time : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

// --- Helpers for the connectors ---

bool BEvent::isInRange(Event& event, const QDateTime& start, const QDateTime& end) {
    // With neither bound set, every event is in range.
    if (!start.isValid() && !end.isValid()) return true;
    // An open start counts as epoch 0; an open end becomes a fixed far date at the current local
    // time of day.
    const QDateTime from = start.isValid() ? start : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QDateTime to = end;
    if (!to.isValid()) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone());
        to = QDateTime(QDate(2041, 1, 31), local.time(), DateUtils::defaultZone());
    }
    if (event.isRecurring()) {
        Recurrence& rule = *event.getRecurrence();
        // A recurring event asks its rule, first bound to this event, in the application time
        // zone.
        rule.setEvent(&event);
        rule.prepare();
        return rule.isInRange(BConfiguration::getInstance().getTimeZone(), from, to);
    }
    const auto span = event.getTimeSpace();
    // A single event needs a valid start; only the start is tested, inclusive at both bounds.
    if (!span || !span->getStartDate().isValid()) return false;
    const qint64 s = span->getStartDate().toMSecsSinceEpoch();
    return from.toMSecsSinceEpoch() <= s && s <= to.toMSecsSinceEpoch();
}

QString BEvent::createOriginSourceId(const QString& text) {
    // Line breaks, tabs, blanks and '=' padding are stripped from the encrypted text, and then two
    // more characters are dropped from the end. A result longer than 255 is cut to 254 characters.
    QString id = EncryptionUtils::encrypt(text);
    id.remove(QLatin1Char('\r'));
    id.remove(QLatin1Char('\n'));
    id.remove(QLatin1Char('\t'));
    id.remove(QLatin1Char(' '));
    id.remove(QLatin1Char('='));
    id.chop(2);
    if (id.size() > ORIGIN_ID_MAX) id.truncate(ORIGIN_ID_MAX - 1);
    return id;
}

void BEvent::handleOriginId(const Event& stored, Event& incoming) {
    // The stored origin id is taken over when it is non-empty, or when any stored link to a
    // non-local source carries an item id; in the second case even an empty stored id replaces the
    // incoming one.
    bool known = !stored.getOriginSourceId().isEmpty();
    for (const EventSource& link : stored.getEventSources()) {
        const auto& source = link.getSyncSource();
        if (source && source->getCalendarType() != CalendarType::LOCAL && !link.getSourceString().isEmpty()) known = true;
    }
    if (known) incoming.setOriginSourceId(stored.getOriginSourceId());
}

void BEvent::toDeleteEvent(Event& stored, Event& incoming) {
    // The incoming event's first link is the one its connector reported; without any link this
    // throws invalid_argument.
    if (incoming.getEventSources().isEmpty()) throw std::invalid_argument("The incoming event has no link to its source");
    incoming.setPrimaryKey(stored.getPrimaryKey());
    incoming.setOriginalPK(stored.getOriginalPK());
    incoming.setOriginalSourceString(stored.getOriginalSourceString());
    incoming.setLastUpdateSequence(stored.getLastUpdateSequence());
    incoming.setUuid(stored.getUuid());
    // The change lands in the stored event's connector: the stored links taken over below
    // may name sources whose connector object the incoming event never had.
    if (!incoming.getCalendarField()) incoming.setCalendarField(stored.getCalendarField());

    EventSource first = incoming.getEventSources().first();
    QList<EventSource>& storedLinks = stored.eventSources();
    // A stored link with the same item id is replaced by the incoming first link, which keeps the
    // stored origin mark and moves to the end. `storedLinks` is the stored event's own list, so
    // the stored event changes too. An empty item id or no match drops the incoming link.
    if (!first.getSourceString().isEmpty()) {
        for (qsizetype i = 0; i < storedLinks.size(); ++i) {
            if (storedLinks[i].getSourceString() != first.getSourceString()) continue;
            first.setOrigin(storedLinks[i].isOrigin());
            storedLinks.removeAt(i);
            storedLinks.append(first);
            break;
        }
    }
    // The incoming event ends up with a copy of the stored links, each rebound to it.
    QList<EventSource> links(storedLinks);
    for (EventSource& link : links) link.setEvent(&incoming);
    incoming.setEventSources(links);

    handleOriginId(stored, incoming);

    // X-properties whose name is already stored reuse the stored key, so the store updates those
    // rows instead of adding new ones.
    for (XProperty& property : incoming.xproperties()) {
        if (const XProperty* known = stored.getXProperty(property.getName())) property.setPrimaryKey(known->getPrimaryKey());
    }
}

void BEvent::toUpdateEvent(Event& stored, Event& incoming) {
    toDeleteEvent(stored, incoming);
    // Only when both versions recur are the stored exclusions added to the incoming rule, so
    // occurrences excluded in the store stay excluded after the update.
    if (!stored.isRecurring() || !incoming.isRecurring()) return;
    Recurrence& rule = *incoming.getRecurrence();
    rule.setEvent(&incoming);
    rule.prepare();
    Recurrence& storedRule = *stored.getRecurrence();
    storedRule.prepare();
    const QList<QDateTime> exDates = storedRule.getExDates();
    if (!exDates.isEmpty()) rule.addExDate(exDates, false);
    rule.commit();
}

Event& BEvent::toFreeBusyEvent(Event& event) {
    // Times, recurrence, connector and links are kept. Description and content become empty, while
    // the pre and post descriptions become null.
    event.setName(QStringLiteral("Busy"));
    event.setDescription(QLatin1String(""));
    event.setContent(QLatin1String(""));
    event.setPreDescription(QString());
    event.setPreTime(0);
    event.setPostDescription(QString());
    event.setPostTime(0);
    event.setLocation(nullptr);
    event.setAttachment({});
    event.setAttendees({});
    event.setAuthors({});
    event.setReminders({});
    event.setTags({});
    event.setXProperties({});
    return event;
}

// --- Time queries ---

BEvent::SpanList BEvent::loadTimeSpaces(const std::shared_ptr<AbstractCalendar>& calendar, const DateRangeFilter& filter,
                                        std::optional<ReminderType> kind) {
    const QDateTime from = filter.getStartDate();
    const QDateTime to = filter.getEndDate();
    // Events come from the store's window, limited to a reminder kind when one is given; every
    // task of the connector is added regardless of the window and filtered below like the events.
    EventList events = kind ? eventDAO->load(*calendar, from, to, *kind) : eventDAO->load(*calendar, from, to);
    events += eventDAO->loadTasks(*calendar);

    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    SpanList kept;
    for (const EventPtr& event : events) {
        // Cancelled events and tasks never produce spans.
        if (event->getStatus() == EventStatus::CANCELED) continue;
        SpanList spans;
        if (event->isRecurring()) {
            // Recurring events yield their occurrences in the window; a single event yields a copy
            // of its span, so the loaded span is left untouched.
            for (const SpanPtr& span : event->getRecurringTimeSpaces(from, to)) spans.append(heldSpan(span, event));
        } else if (const SpanPtr own = event->getTimeSpace()) {
            spans.append(heldSpan(std::make_shared<TimeSpace>(*own, event.get()), event));
        }
        for (const SpanPtr& span : spans) {
            const QDateTime start = span->getStartDate();
            const QDateTime end = span->getEndDate();
            bool keep = false;
            // Spans with both ends must overlap the window, with both comparisons strict: a window
            // of 10:00 to 11:00 keeps a span of 09:00 to 10:30 but not one ending exactly at
            // 10:00. A span with only one end counts when that end lies in the window, bounds
            // included; a span with neither is dropped.
            if (start.isValid() && end.isValid()) {
                keep = fromMs < end.toMSecsSinceEpoch() && start.toMSecsSinceEpoch() < toMs;
            } else if (end.isValid()) {
                keep = fromMs <= end.toMSecsSinceEpoch() && end.toMSecsSinceEpoch() <= toMs;
            } else if (start.isValid()) {
                keep = fromMs <= start.toMSecsSinceEpoch() && start.toMSecsSinceEpoch() <= toMs;
            }
            if (keep) kept.append(span);
        }
    }
    // The stable sort keeps the load order among spans that TimeSpaceLess treats as equal.
    std::stable_sort(kept.begin(), kept.end(), [](const SpanPtr& a, const SpanPtr& b) { return TimeSpaceLess()(*a, *b); });
    return kept;
}

BEvent::SpanList BEvent::loadTimeSpaces(const QList<std::shared_ptr<BrCalendar>>& calendars, const DateRangeFilter& filter) {
    QElapsedTimer timer;
    timer.start();
    SpanList spans;
    // Each connector's sorted list is appended in turn; there is no sort across connectors.
    for (const auto& calendar : calendars) spans += loadTimeSpaces(calendar, filter);
    LOG4CXX_DEBUG(logger, "Loaded " << spans.size() << " Timespaces in " << timer.elapsed() << " ms.");
    return spans;
}

bool BEvent::checkEventForTimeConflict(const TimeSpace& span) {
    // All-day spans never conflict. Otherwise the connector is marked enabled on the shared
    // object, and any non-all-day span of a different event (by key) in this span's window counts
    // as a conflict.
    if (span.isAllDay()) return false;
    Event* own = span.getEvent();
    const auto calendar = own ? own->getCalendar() : nullptr;
    if (!calendar) throw std::invalid_argument("The time span's event has no connector");
    calendar->setEnabled(true);
    DateRangeFilter filter(span.getStartDate(), span.getEndDate());
    filter.setName(QLatin1String(""));
    for (const SpanPtr& other : loadTimeSpaces(calendar, filter, std::nullopt)) {
        if (!other->isAllDay() && other->getEvent()->getPrimaryKey() != own->getPrimaryKey()) return true;
    }
    return false;
}

BEvent::EventList BEvent::todaysEvents(const BrCalendar& calendar, const QDateTime& from, const QDateTime& to, bool facebookOnly) {
    EventList events = eventDAO->load(calendar, from, to);
    // The Facebook-only mode keeps events that carry at least one tag equal to a Facebook tag.
    if (facebookOnly) {
        const QList<Tag> facebookTags = BHelper::getInstance().loadFacebookTags();
        EventList tagged;
        for (const EventPtr& event : events) {
            const bool hasTag = std::any_of(event->getTags().begin(), event->getTags().end(), [&](const Tag& tag) {
                return std::any_of(facebookTags.begin(), facebookTags.end(), [&](const Tag& fb) { return tag.equals(fb); });
            });
            if (hasTag) tagged.append(event);
        }
        events = tagged;
    }
    // Recurring events are always dropped, so these lists hold single events only.
    events.removeIf([](const EventPtr& event) { return event->isRecurring(); });
    return events;
}

namespace {

struct Today {
    QDateTime start;
    QDateTime end;
    QDateTime now;
};

Today today() {
    const QTimeZone zone = DateUtils::defaultZone();
    const QDateTime current = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), zone);
    const QDateTime start = current.date().startOfDay(zone);
    const QDateTime end = current.date().addDays(1).startOfDay(zone).addMSecs(-1);
    return {start, end, current};
}

} // namespace

BEvent::EventList BEvent::loadAgendaEvents(const BrCalendar& calendar, bool facebookOnly) {
    const Today t = today();
    return todaysEvents(calendar, t.start, t.end, facebookOnly);
}

// The same as loadAgendaEvents.
BEvent::EventList BEvent::loadDaysEvents(const BrCalendar& calendar, bool facebookOnly) { return loadAgendaEvents(calendar, facebookOnly); }

BEvent::EventList BEvent::loadRecentlyFinishedEvents(const BrCalendar& calendar, bool facebookOnly) {
    const Today t = today();
    // From the start of today up to now.
    return todaysEvents(calendar, t.start, t.now, facebookOnly);
}

BEvent::EventList BEvent::loadUpcomingEvents(const BrCalendar& calendar, bool facebookOnly) {
    const Today t = today();
    // From now to now plus the upcoming limit in milliseconds.
    return todaysEvents(calendar, t.now, t.now.addMSecs(FACEBOOK_UPCOMING_TIME_LIMIT), facebookOnly);
}

BEvent::SpanList BEvent::loadTasks(const QList<std::shared_ptr<BrCalendar>>& calendars) { return loadTasks(calendars, true); }

BEvent::SpanList BEvent::loadTasks(const QList<std::shared_ptr<BrCalendar>>& calendars, bool skipFinishedExceptions) {
    const std::optional<QString> show = BConfiguration::getInstance().get(QStringLiteral("show_tasks"));
    // Any other value of "show_tasks" shows all tasks. Bad status or priority settings throw
    // invalid_argument before any connector is read.
    const bool onlyCompleted = show && show->compare(QStringLiteral("Completed Tasks"), Qt::CaseInsensitive) == 0;
    const bool onlyIncomplete = show && show->compare(QStringLiteral("Incomplete Tasks"), Qt::CaseInsensitive) == 0;
    const std::optional<int> status = numberSetting(QStringLiteral("status_tasks"));
    const std::optional<int> priority = numberSetting(QStringLiteral("priority_tasks"));

    SpanList spans;
    for (const auto& calendar : calendars) {
        // Disabled connectors contribute no tasks.
        if (!calendar->isEnabled()) continue;
        for (const EventPtr& task : eventDAO->loadTasks(*calendar)) {
            // Completed means exactly 100 percent; the status is compared by its integer value.
            if (onlyCompleted && task->getPercentCompleted() != 100) continue;
            if (onlyIncomplete && task->getPercentCompleted() == 100) continue;
            if (status && static_cast<int>(task->getStatus()) != *status) continue;
            if (priority && task->getPriority() != *priority) continue;

            if (!task->isRecurring()) {
                // With skipFinishedExceptions set, completed exceptions of a series (original key
                // other than -1) are hidden.
                if (skipFinishedExceptions && task->getOriginalPK() != -1 && task->getStatus() == EventStatus::COMPLETED) continue;
                if (const SpanPtr own = task->getTimeSpace()) spans.append(heldSpan(std::make_shared<TimeSpace>(*own, task.get()), task));
                continue;
            }
            Recurrence& rule = *task->getRecurrence();
            rule.setEvent(task.get());
            rule.prepare();
            // A completed series shows one all-day span on its until date.
            if (task->getStatus() == EventStatus::COMPLETED) {
                spans.append(untilSpan(task));
                continue;
            }
            const SpanList occurrences = Recurrence::getTimeSpaces(task.get());
            if (!occurrences.isEmpty()) {
                for (const SpanPtr& span : occurrences) spans.append(heldSpan(span, task));
                continue;
            }
            // When there are no occurrences and the rule cannot be shown to be over, the task
            // shows nothing and stays unchanged.
            if (!provablyFinished(rule)) {
                LOG4CXX_DEBUG(logger, "No occurrence found for the recurring task " << task->getPrimaryKey() << "; left open");
                continue;
            }
            // A rule that is provably over marks the task completed at 100 percent, shows it on
            // its until date and saves it for the whole series, so later loads take the completed
            // branch.
            task->setStatus(EventStatus::COMPLETED);
            task->setPercentCompleted(100);
            spans.append(untilSpan(task));
            eventDAO->save(task, RecurrenceFlag::ALL);
        }
    }
    return spans;
}

} // namespace brelvo
