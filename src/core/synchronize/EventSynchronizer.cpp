/*
 * Runs one synchronization pass between the configured sources and the local event store.
 * loadFromSources runs a load task per source on a worker pool and gathers their changes per
 * source. writeToDatabase applies those changes through the process-wide SyncEventStore set by
 * setEventStore. loadFromDatabase collects the local changes each writable source should receive,
 * and writeToSources sends them with save tasks. Along the way, writeToSources records the written
 * links in written_ and the accepted and refused deletions in their two lists. reconcile must run
 * after it: it reads those lists to purge deleted events and store links, then empties them.
 * writeToDatabase, loadFromDatabase, fixIllegalExceptions and reconcile throw std::logic_error
 * when no store is installed.
 */
#include "core/synchronize/EventSynchronizer.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/CalendarFeature.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/DuplicateResolver.h"
#include "core/synchronize/ExDateResolver.h"
#include "core/synchronize/SyncEventStore.h"
#include "core/synchronize/TaskFactory.h"
#include "core/synchronize/WorkerPool.h"

#include <QHash>
#include <QSet>
#include <QUuid>
#include <QVariantMap>
#include <algorithm>
#include <log4cxx/logger.h>
#include <map>
#include <stdexcept>

namespace brelvo {
namespace {

// The engine writes under the scheduler's logger.
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("SynchronizationMgr");

// Shows text in the user interface's message log by firing a DISPLAY_MESSAGE_LOG event that
// carries a Message aimed at all products.
void postMessage(const QString& text) {
    BrelvoEventHandler::getInstance().fireEvent(std::any(Message(text, Message::ProductTarget::ALL)), UIEventType::DISPLAY_MESSAGE_LOG);
}

// Workers of a slow "sync_speed" (below 3, or not a number) run at the lowest priority.
bool slowSpeed() {
    // A missing setting is treated like a slow one, so the pool then also runs at the lowest
    // priority.
    const auto value = BConfiguration::getInstance().get(QString::fromLatin1(BConfiguration::SYNCHRONIZATION_SPEED));
    if (!value) return true;
    bool ok = false;
    const int speed = value->toInt(&ok, 10);
    return !ok || speed < 3;
}

// Gives the readable kind of a source for log lines, or an empty string when the source has no
// calendar type.
QString kindName(const SyncSource& source) { return source.getCalendarType() ? getName(*source.getCalendarType()) : QString(); }

} // namespace

// The pool is built once per engine: its size comes from the configured sync speed and its
// priority from slowSpeed. Both settings are read when the engine is constructed, not per task.
EventSynchronizer::EventSynchronizer(QList<std::shared_ptr<SyncSource>> sources)
    : sources_(std::move(sources)),
      cachedThreadPool_(std::make_unique<WorkerPool>(BConfiguration::getInstance().getSyncSpeed(), slowSpeed())) {}

// The destructor shuts the pool down again. writeToSources also calls shutdownPool at its end, so
// both paths reach it.
EventSynchronizer::~EventSynchronizer() { shutdownPool(); }

void EventSynchronizer::shutdownPool() {
    if (cachedThreadPool_) cachedThreadPool_->shutdown();
}

// Reports 0 when the engine has no pool.
int EventSynchronizer::getPoolSize() const { return cachedThreadPool_ ? cachedThreadPool_->size() : 0; }

// Each source is marked ACTIVE before its load task is made, and only a failed task turns it to
// ERROR. A source whose task cannot be created keeps ACTIVE and adds nothing. The result only
// lists sources that returned at least one change.
std::optional<SyncEventMap> EventSynchronizer::loadFromSources() {
    BConfiguration& config = BConfiguration::getInstance();
    if (const auto first = config.getSyncRangeStart()) {
        LOG4CXX_DEBUG(logger, "Load events: Limit to after " << first->toString(Qt::ISODateWithMs).toStdString());
    }
    if (const auto last = config.getSyncRangeEnd()) {
        LOG4CXX_DEBUG(logger, "Load events: Limit to before " << last->toString(Qt::ISODateWithMs).toStdString());
    }
    // Each future stays paired with its source, so a failure can be logged against the right
    // calendar and its state set.
    std::vector<std::pair<std::shared_ptr<SyncSource>, std::shared_ptr<TaskFactory::LoadFuture>>> tasks;
    for (const auto& source : sources_) {
        source->setCalSyncState(CalSyncState::ACTIVE);
        auto future = TaskFactory::createLoadTask(source);
        if (!future) continue;
        tasks.emplace_back(source, future);
        // When the pool refuses the task, it runs on the calling thread. Every collected future
        // has then been run before get is called below.
        if (!cachedThreadPool_->submit([future] { future->run(); })) future->run();
    }
    SyncEventMap result;
    // Results are awaited in submission order. A slow source delays collection of the ones after
    // it, but all tasks already run in parallel.
    for (const auto& [source, future] : tasks) {
        try {
            QList<SyncEvent> changes = future->get();
            if (!changes.isEmpty()) result[source] = std::move(changes);
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "Unable to synchronize with " << kindName(*source).toStdString() << " calendar '" << source->getName().toStdString()
                                                                << "' " << e.what());
            postMessage(QStringLiteral("Failed to synchronize with calendar: ") + source->getName());
            source->setCalSyncState(CalSyncState::ERROR);
        } catch (...) {
            LOG4CXX_DEBUG(logger, "Unable to synchronize with " << kindName(*source).toStdString() << " calendar '" << source->getName().toStdString() << "'");
            postMessage(QStringLiteral("Failed to synchronize with calendar: ") + source->getName());
            source->setCalSyncState(CalSyncState::ERROR);
        }
    }
    return result;
}

// A null calendar is ignored. The same calendar may be added twice, which does no harm because
// lookups stop at the first match.
void EventSynchronizer::skipDeletionFor(const std::shared_ptr<AbstractCalendar>& calendar) {
    if (!calendar) return;
    std::lock_guard<std::mutex> lock(skipMutex_);
    skipDeletionCalendars_.push_back(calendar);
}

// A calendar matches by object identity, or by equal primary key when its key is non-zero. An
// unsaved calendar with key 0 only matches the very object that was registered.
bool EventSynchronizer::isDeletionSkipped(const AbstractCalendar& calendar) const {
    std::lock_guard<std::mutex> lock(skipMutex_);
    for (const auto& skipped : skipDeletionCalendars_) {
        if (skipped.get() == &calendar) return true;
        if (calendar.getPrimaryKey() != 0 && skipped->getPrimaryKey() == calendar.getPrimaryKey()) return true;
    }
    return false;
}

} // namespace brelvo

namespace brelvo {
namespace {

// The store is shared by every engine in the process and guarded by its own mutex, since it can be
// replaced while a pass runs.
std::mutex eventStoreMutex;
std::shared_ptr<SyncEventStore> eventStore;

// Gives 0 for a missing event, which for exceptions means their original has no key.
qint64 keyOf(const std::shared_ptr<Event>& event) { return event ? event->getPrimaryKey() : 0; }

QString nameOf(const std::shared_ptr<Event>& event) { return event ? event->getName() : QString(); }

} // namespace

// Replacing the store affects every engine. A pass already holding the previous store through
// getEventStore keeps using it.
void EventSynchronizer::setEventStore(std::shared_ptr<SyncEventStore> store) {
    std::lock_guard<std::mutex> lock(eventStoreMutex);
    eventStore = std::move(store);
}

// Returns a copy of the shared pointer taken under the lock, so the caller keeps the store alive
// even if another thread installs a new one.
std::shared_ptr<SyncEventStore> EventSynchronizer::getEventStore() {
    std::lock_guard<std::mutex> lock(eventStoreMutex);
    return eventStore;
}

// The counter starts at -99 so that the first countActionLog reports items 1 to 100.
void EventSynchronizer::initActionLog(int size) {
    logActionCount_ = -99;
    logActionSize_ = size;
}

// Moves the counter to the next block of 100 and reports it, capped at the total. For 250 events,
// three calls report 1-100, 101-200 and 201-250.
void EventSynchronizer::countActionLog() {
    logActionCount_ += 100;
    postMessage(QStringLiteral("Saving events %1-%2 of %3 to local database")
                    .arg(logActionCount_)
                    .arg(std::min(logActionSize_, logActionCount_ + 99))
                    .arg(logActionSize_));
}

// For every feature the source kind cannot carry, the incoming event takes the stored event's
// value. An import from such a source therefore does not wipe data kept only locally. New events
// are passed an empty Event, which resets those fields to its defaults.
void EventSynchronizer::handleUnsupportedImportFeatures(CalendarType kind, const Event& stored, Event& incoming) {
    for (CalendarFeature feature : getUnsupportedFeatures(kind)) {
        switch (feature) {
        case CalendarFeature::ATTENDEES: incoming.setAttendees(stored.getAttendees()); break;
        case CalendarFeature::AUTHORS: incoming.setAuthors(stored.getAuthors()); break;
        case CalendarFeature::CREATED_BY: incoming.setCreatedBy(stored.getCreatedBy()); break;
        case CalendarFeature::LAST_MODIFIED_BY: incoming.setLastUpdatedBy(stored.getLastUpdatedBy()); break;
        case CalendarFeature::LOCATION: incoming.setLocation(stored.getLocation()); break;
        case CalendarFeature::PRE_ACTION:
            incoming.setPreTime(stored.getPreTime());
            incoming.setPreDescription(stored.getPreDescription());
            break;
        case CalendarFeature::POST_ACTION:
            incoming.setPostTime(stored.getPostTime());
            incoming.setPostDescription(stored.getPostDescription());
            break;
        case CalendarFeature::PUBLISHED_DATE: incoming.setPublishedDate(stored.getPublishedDate()); break;
        case CalendarFeature::REMINDERS: incoming.setReminders(stored.getReminders()); break;
        case CalendarFeature::SEQUENCE: incoming.setSequence(stored.getSequence()); break;
        case CalendarFeature::TAGS: incoming.setTags(stored.getTags()); break;
        case CalendarFeature::XPROPERTIES: incoming.setXProperties(stored.getXProperties()); break;
        }
    }
}

// Works in three phases. It first collects the loaded changes per event key and new events. It
// then alerts on large deletions and applies the updates and deletions one by one. Finally it
// stores new events, exceptions and generated exception-date events in batches, and ends with
// duplicate removal on first-time calendars.
void EventSynchronizer::writeToDatabase(const SyncEventMap& loaded) {
    const std::shared_ptr<SyncEventStore> store = getEventStore();
    if (!store) throw std::logic_error("No event store installed");
    LOG4CXX_DEBUG(logger, "Synchronize: Write changes to local database");

    // Updates and deletions are keyed by primary key, so an event changed by several sources ends
    // up with one change. std::map also applies them in ascending key order.
    std::map<qint64, SyncEvent> changes;
    // Deletions are counted per calendar object. The counts are kept in a small vector, compared
    // by pointer in countDeletion.
    std::vector<std::pair<std::shared_ptr<AbstractCalendar>, int>> deletionCounts;
    QList<std::shared_ptr<Event>> newEvents;
    QList<SyncEvent> newExceptions;
    QList<std::shared_ptr<Event>> exDateEvents;
    auto countDeletion = [&deletionCounts](const std::shared_ptr<AbstractCalendar>& calendar) {
        for (auto& entry : deletionCounts) {
            if (entry.first.get() == calendar.get()) {
                ++entry.second;
                return;
            }
        }
        deletionCounts.emplace_back(calendar, 1);
    };

    for (const auto& [source, list] : loaded) {
        LOG4CXX_DEBUG(logger, "Synchronize: Determine changes for " << source->getName().toStdString());
        // A source without a calendar type is handled as LOCAL.
        const CalendarType kind = source->getCalendarType().value_or(CalendarType::LOCAL);
        // A changed feed replaces everything that came from it.
        if (kind == CalendarType::ICAL) store->deleteEventsOnSyncSource(source, true);
        const bool overriding = source->getSyncType() == SyncType::EXPORT_OVERRIDE;
        for (SyncEvent change : list) {
            const std::shared_ptr<Event> event = change.getEvent();
            if (!event) continue;
            // A change linked to a stored original is an exception of a recurring event: it takes
            // the original's key. A deletion of it becomes an update, so the exception is kept in
            // the store rather than deleted.
            if (change.getOriginalEvent() && change.getOriginalEvent()->getPrimaryKey() != 0) {
                event->setOriginalPK(change.getOriginalEvent()->getPrimaryKey());
                if (change.getAction() == SyncAction::DELETE) change.setAction(SyncAction::UPDATE);
            }
            if (overriding) {
                // The connector overrides this source: its version never reaches the store;
                // the lowered or cleared link makes the write-back put the local one back.
                if (change.getAction() == SyncAction::CREATE || change.getAction() == SyncAction::NONE) continue;
                const std::shared_ptr<Event> stored = store->loadEventOnPK(event->getPrimaryKey());
                if (!stored) continue;
                EventSource* link = stored->getEventSourceOnCalendar(*source);
                if (link) {
                    if (change.getAction() == SyncAction::UPDATE) {
                        // The sequence is lowered by one but never below 0, for example from 3 to
                        // 2. Clearing the synchronized date as well marks the link as out of date.
                        if (link->getUpdateSequence() > 0) link->setUpdateSequence(link->getUpdateSequence() - 1);
                        link->setEventLastSynchronized(QDateTime());
                    } else {
                        link->setSourceString(QString());
                        link->setAlternateSourceString(QString());
                        link->setEventLastSynchronized(QDateTime());
                        link->setUpdateSequence(0);
                    }
                }
                store->updateEvent(stored, true);
                continue;
            }
            switch (change.getAction()) {
            case SyncAction::UPDATE:
            case SyncAction::DELETE: {
                const qint64 key = event->getPrimaryKey();
                auto it = changes.find(key);
                // The later modification wins; equal dates keep the first.
                if (it != changes.end() && !(it->second.getEvent()->getLastModifiedDate() < event->getLastModifiedDate())) break;
                changes.insert_or_assign(key, change);
                // A deletion is counted only when it is the change kept for its key at that
                // moment.
                if (change.getAction() == SyncAction::DELETE) countDeletion(event->getCalendar());
                break;
            }
            case SyncAction::CREATE: {
                // The first link of a newly imported event is marked as its origin.
                if (!event->getEventSources().isEmpty()) event->eventSources().first().setOrigin(true);
                const Event empty;
                handleUnsupportedImportFeatures(kind, empty, *event);
                // Exceptions are held back and stored after the new events, so an original created
                // in this same pass is already saved when its key is read.
                if (change.getOriginalEvent()) {
                    newExceptions.append(change);
                } else {
                    newEvents.append(event);
                }
                break;
            }
            case SyncAction::NONE: break;
            }
        }
    }

    // Large deletions are asked about first; the listener answers on this thread.
    for (const auto& [calendar, count] : deletionCounts) {
        // Read-only calendars and calendars with fewer deletions than DELETION_WARNING_THRESHOLD
        // are never asked about. Null calendars are skipped too.
        if (!calendar || calendar->isReadOnly() || count < DELETION_WARNING_THRESHOLD) continue;
        QVariantMap question;
        // The calendar is passed as a BrCalendar. The cast yields null for a calendar of any other
        // type.
        question.insert(QStringLiteral("calendar"), QVariant::fromValue(std::dynamic_pointer_cast<BrCalendar>(calendar)));
        question.insert(QStringLiteral("count"), count);
        BrelvoEventHandler::getInstance().fireEvent(std::any(question), UIEventType::SYNCHRONIZE_DELETION_ALERT);
    }

    LOG4CXX_DEBUG(logger, "Synchronize: Apply changes to local events");
    int updated = 0;
    int deleted = 0;
    int skipped = 0;
    // The deletion alerts above are answered on this thread before this loop starts. Any calendar
    // registered through skipDeletionFor during those answers is therefore already honoured here.
    for (auto& [key, change] : changes) {
        const std::shared_ptr<Event> event = change.getEvent();
        const std::shared_ptr<Event> stored = store->loadEventOnPK(key);
        if (!stored) {
            // A change for an event missing from the store is logged and dropped. It is neither
            // counted nor retried.
            LOG4CXX_DEBUG(logger, "Database inconsistency: Unable to find event " << nameOf(event).toStdString() << ".");
            continue;
        }
        if (stored->getLastModifiedDate() > event->getLastModifiedDate()) continue; // the local version is newer
        // The kind of the source that sent this change decides which features keep their stored
        // values.
        const CalendarType kind = change.getSource() && change.getSource()->getCalendarType() ? *change.getSource()->getCalendarType() : CalendarType::LOCAL;
        handleUnsupportedImportFeatures(kind, *stored, *event);
        if (change.getAction() == SyncAction::UPDATE) {
            if (change.getSource()) {
                if (EventSource* link = event->getEventSourceOnCalendar(*change.getSource())) {
                    // The link's update sequence goes up by one, and the event's last update
                    // sequence is raised to at least that value. For example, link 4 with event 3
                    // becomes link 5 with event 5.
                    link->setUpdateSequence(link->getUpdateSequence() + 1);
                    if (event->getLastUpdateSequence() < link->getUpdateSequence()) event->setLastUpdateSequence(link->getUpdateSequence());
                }
            }
            store->updateEvent(event, true);
            // Exception dates are turned into cancelled events for every kind except Google and
            // Outlook. The resulting events are stored together after the new events.
            if (kind != CalendarType::GOOGLE && kind != CalendarType::OUTLOOK) exDateEvents.append(ExDateResolver::resolveExDates(event));
            ++updated;
        } else {
            const auto calendar = event->getCalendar();
            // A deletion in a calendar marked through skipDeletionFor is counted as skipped and
            // the local event stays.
            if (calendar && isDeletionSkipped(*calendar)) {
                ++skipped;
            } else {
                store->deleteEvent(event);
                ++deleted;
            }
        }
    }
    if (updated > 0) postMessage(QStringLiteral("Updated %1 events in local database").arg(updated));
    if (deleted > 0) postMessage(QStringLiteral("Deleted %1 events from local database").arg(deleted));
    if (skipped > 0) postMessage(QStringLiteral("Skipped deletion of %1 events from local database").arg(skipped));

    if (!newEvents.isEmpty()) {
        initActionLog(static_cast<int>(newEvents.size()));
        // New events are stored in batches of 100, each announced with its range. 250 events make
        // three batches of 100, 100 and 50.
        for (qsizetype from = 0; from < newEvents.size(); from += 100) {
            countActionLog();
            store->saveEventsAsBatch(newEvents.mid(from, 100));
        }
        postMessage(QStringLiteral("Saved %1 new events to local database").arg(newEvents.size()));
        for (const auto& event : newEvents) {
            const auto& links = event->getEventSources();
            // A new event's kind comes from the source on its first link, and it is LOCAL when
            // there is none.
            const auto linked = links.isEmpty() ? nullptr : links.first().getSyncSource();
            const CalendarType kind = linked && linked->getCalendarType() ? *linked->getCalendarType() : CalendarType::LOCAL;
            if (kind != CalendarType::GOOGLE && kind != CalendarType::OUTLOOK) exDateEvents.append(ExDateResolver::resolveExDates(event));
        }
    }
    if (!newExceptions.isEmpty()) {
        QList<std::shared_ptr<Event>> exceptions;
        for (const SyncEvent& change : newExceptions) {
            // The original's key is read only now, after the new events were saved in the batches
            // above. A missing original gives key 0.
            change.getEvent()->setOriginalPK(keyOf(change.getOriginalEvent()));
            exceptions.append(change.getEvent());
        }
        store->saveEventsAsBatch(exceptions);
    }
    if (!exDateEvents.isEmpty()) {
        store->saveEventsAsBatch(exDateEvents);
        LOG4CXX_DEBUG(logger, "Saved " << exDateEvents.size() << " EXDATES as CANCELLED events to LOCAL DB");
    }
    // Duplicate removal runs last, when every change of this pass is already in the store.
    removeDuplicatesOnNewCalendars();
}

// Only calendars of sources that have never been synchronized are cleaned. Each calendar is taken
// once even when several sources share it, and only when automatic removal is switched on.
void EventSynchronizer::removeDuplicatesOnNewCalendars() {
    const std::shared_ptr<SyncEventStore> store = getEventStore();
    std::vector<std::shared_ptr<AbstractCalendar>> calendars;
    for (const auto& source : sources_) {
        if (source->getLastSynchronizedDate().isValid()) continue;
        const auto calendar = source->getCalendar();
        if (!calendar) continue;
        const bool known = std::any_of(calendars.begin(), calendars.end(), [&](const auto& c) { return c.get() == calendar.get(); });
        if (!known) calendars.push_back(calendar);
    }
    if (calendars.empty() || !DuplicateResolver::isAutomaticRemovalEnabled()) return;
    for (const auto& calendar : calendars) {
        LOG4CXX_DEBUG(logger, "Remove duplicates on calendar " << calendar->getName().toStdString());
        try {
            store->removeDuplicates(store->loadEventsOnCalendar(calendar));
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, e.what());
        }
    }
}

} // namespace brelvo

namespace brelvo {

// Clears every field the source kind cannot carry. writeToSources calls it on the copy it sends,
// so the local event keeps its values.
void EventSynchronizer::handleUnsupportedExportFeatures(CalendarType kind, Event& event) {
    for (CalendarFeature feature : getUnsupportedFeatures(kind)) {
        switch (feature) {
        case CalendarFeature::ATTENDEES: event.setAttendees({}); break;
        case CalendarFeature::AUTHORS: event.setAuthors({}); break;
        case CalendarFeature::CREATED_BY: event.setCreatedBy(nullptr); break;
        case CalendarFeature::LAST_MODIFIED_BY: event.setLastUpdatedBy(nullptr); break;
        case CalendarFeature::LOCATION: event.setLocation(nullptr); break;
        case CalendarFeature::PRE_ACTION:
            event.setPreTime(0);
            event.setPreDescription(QString());
            break;
        case CalendarFeature::POST_ACTION:
            event.setPostTime(0);
            event.setPostDescription(QString());
            break;
        case CalendarFeature::PUBLISHED_DATE: event.setPublishedDate(QDateTime()); break;
        case CalendarFeature::REMINDERS: event.setReminders({}); break;
        case CalendarFeature::SEQUENCE: event.setSequence(0); break;
        case CalendarFeature::TAGS: event.setTags({}); break;
        case CalendarFeature::XPROPERTIES: event.setXProperties({}); break;
        }
    }
}

namespace {

// The event's link to the source: by primary key where both have one, else by value.
EventSource* linkTo(Event& event, const AbstractSyncSource& source) {
    // When the source has no key, or no link matches it by key, the lookup falls back to
    // getEventSourceOnCalendar.
    if (source.getPrimaryKey() != 0) {
        for (EventSource& link : event.eventSources()) {
            if (link.getSyncSource() && link.getSyncSource()->getPrimaryKey() == source.getPrimaryKey()) return &link;
        }
    }
    return event.getEventSourceOnCalendar(source);
}

// Two links count as the same when their item ids, sync date, update sequence, transparency and
// visibility agree. The owning event and the origin flag are not compared.
bool sameLink(const EventSource& a, const EventSource& b) {
    return a.getSourceString() == b.getSourceString() && a.getAlternateSourceString() == b.getAlternateSourceString() &&
           a.getEventLastSynchronized() == b.getEventLastSynchronized() && a.getUpdateSequence() == b.getUpdateSequence() &&
           a.getTransparency() == b.getTransparency() && a.getVisibility() == b.getVisibility();
}

// Puts `from` (a link to `source`) into `target` in place of its own link to the source.
void takeLink(Event& target, const SyncSource& source, const EventSource& from) {
    // Copying `from` would overwrite the link's owner and origin flag, so both are saved first and
    // restored after. A link added for a source that had none is never the origin.
    if (EventSource* mine = linkTo(target, source)) {
        Event* owner = mine->getEvent();
        const bool origin = mine->isOrigin();
        *mine = from;
        mine->setEvent(owner ? owner : &target);
        mine->setOrigin(origin);
        return;
    }
    EventSource added = from;
    added.setEvent(&target);
    added.setOrigin(false);
    target.addEventSource(added);
}

} // namespace

// Each source gets masked copies of its changed events. These are sent in up to three save tasks,
// one each for deletions, creations and updates, each awaited before the next. A failed task stops
// the remaining steps for that source only. Links the task wrote on the copies are copied back to
// the events of the change map.
void EventSynchronizer::writeToSources(SyncEventMap& changes) {
    LOG4CXX_DEBUG(logger, "Synchronize: Write changes to sources");
    for (auto& [source, list] : changes) {
        LOG4CXX_DEBUG(logger, "Synchronize: Write changes: " << source->getName().toStdString());
        if (list.isEmpty()) continue;
        const CalendarType kind = source->getCalendarType().value_or(CalendarType::LOCAL);
        // The masked copy sent to the source, beside the event of the change map.
        using Pair = std::pair<std::shared_ptr<Event>, std::shared_ptr<Event>>;
        QList<Pair> updates;
        QList<Pair> deletes;
        QList<Pair> creates;
        QList<Pair> googleExceptions;
        for (const SyncEvent& change : list) {
            const std::shared_ptr<Event>& event = change.getEvent();
            if (!event || change.getAction() == SyncAction::NONE) continue;
            // The copy is explicitly given the event's primary key and deleted flag. The save task
            // then sees the same values as the stored event.
            auto copy = std::make_shared<Event>(*event, true);
            copy->setPrimaryKey(event->getPrimaryKey());
            copy->setDeleted(event->isDeleted());
            handleUnsupportedExportFeatures(kind, *copy);
            const Pair pair{event, copy};
            switch (change.getAction()) {
            case SyncAction::UPDATE:
                // Cancelled exceptions of a recurring event are not sent as updates.
                if (!(event->getOriginalPK() != -1 && event->getStatus() == EventStatus::CANCELED)) updates.append(pair);
                break;
            case SyncAction::DELETE: deletes.append(pair); break;
            case SyncAction::CREATE:
                if (event->getOriginalPK() != -1 && kind == CalendarType::GOOGLE) {
                    googleExceptions.append(pair);
                } else {
                    creates.append(pair);
                }
                break;
            case SyncAction::NONE: break;
            }
        }
        // A Google calendar must receive recurring events before their exceptions.
        creates.append(googleExceptions);
        // The three steps run in this fixed order: delete, then create, then update. Steps with an
        // empty list are skipped, so a source with two deletions and nothing else runs a single
        // task.
        const std::pair<DataAccessAction, QList<Pair>*> steps[] = {
            {DataAccessAction::DELETE, &deletes}, {DataAccessAction::CREATE, &creates}, {DataAccessAction::UPDATE, &updates}};
        for (const auto& [action, pairs] : steps) {
            if (pairs->isEmpty()) continue;
            QList<std::shared_ptr<Event>> copies;
            for (const Pair& pair : *pairs) copies.append(pair.second);
            const auto future = TaskFactory::createSaveTask(source, copies, action);
            if (!future) continue;
            // A task the pool refuses runs on this thread. Either way, the get below waits for its
            // result.
            if (!cachedThreadPool_->submit([future] { future->run(); })) future->run();
            bool failed = false;
            QList<std::shared_ptr<Event>> refused;
            try {
                // For a deletion step, the returned list holds the copies the source refused to
                // delete.
                refused = future->get();
            } catch (const std::exception& e) {
                LOG4CXX_DEBUG(logger, "Unable to synchronize with " << kindName(*source).toStdString() << " calendar '" << source->getName().toStdString() << "' "
                                                                    << e.what());
                failed = true;
            } catch (...) {
                LOG4CXX_DEBUG(logger, "Unable to synchronize with " << kindName(*source).toStdString() << " calendar '" << source->getName().toStdString() << "'");
                failed = true;
            }
            // The item ids and sequences the task wrote live on the copies' links; those
            // written before a failure are kept too, so the next pass does not create the
            // items a second time.
            for (const Pair& pair : *pairs) {
                const EventSource* written = linkTo(*pair.second, *source);
                if (!written) continue;
                const EventSource* before = linkTo(*pair.first, *source);
                // Links the task left unchanged are skipped, so written_ only receives events
                // whose link actually changed.
                if (before && sameLink(*before, *written)) continue;
                takeLink(*pair.first, *source, *written);
                // Deleted events are not queued in written_. reconcile handles them from the
                // change map instead.
                if (action != DataAccessAction::DELETE) written_.emplace_back(source, pair.first);
            }
            if (failed) {
                // A task that already named its failure (no permission, calendar gone) keeps it.
                if (source->getCalSyncState() == CalSyncState::ACTIVE) source->setCalSyncState(CalSyncState::ERROR);
                // The failed step ends this source's pass, and later steps for it are not run. The
                // other sources still get their turn.
                break;
            }
            if (action == DataAccessAction::DELETE) {
                // The source is recorded as having accepted deletions only after the whole
                // deletion step succeeded. Refused events are matched by pointer against the
                // copies that were sent.
                deletionsAccepted_.push_back(source.get());
                for (const Pair& pair : *pairs) {
                    if (refused.contains(pair.second)) deletionsRefused_.emplace_back(source.get(), pair.first->getPrimaryKey());
                }
            }
        }
    }
    // The pool is shut down once every source is written, so no later step of this pass can submit
    // more work to it.
    shutdownPool();
}

// A source without a calendar type, or a LOCAL one, never receives local changes. Otherwise the
// source needs an access level ordered above CONTRIBUTOR in the AccessLevel enum.
bool EventSynchronizer::takesLocalChanges(const SyncSource& source) {
    const auto kind = source.getCalendarType();
    if (!kind || *kind == CalendarType::LOCAL) return false;
    return static_cast<int>(source.getAccessLevel()) > static_cast<int>(AccessLevel::CONTRIBUTOR);
}

SyncEventMap EventSynchronizer::loadFromDatabase() {
    const std::shared_ptr<SyncEventStore> store = getEventStore();
    if (!store) throw std::logic_error("No event store installed");
    LOG4CXX_DEBUG(logger, "Synchronize: Load modified events from local database");
    BConfiguration& config = BConfiguration::getInstance();
    // An unset bound stays absent and is passed on as such to the store's range check.
    const std::optional<QDateTime> first = config.getSyncRangeStart();
    const std::optional<QDateTime> last = config.getSyncRangeEnd();
    if (first) LOG4CXX_DEBUG(logger, "Save events: Limit to after " << first->toString(Qt::ISODateWithMs).toStdString());
    if (last) LOG4CXX_DEBUG(logger, "Save events: Limit to before " << last->toString(Qt::ISODateWithMs).toStdString());

    SyncEventMap result;
    for (const auto& source : sources_) {
        if (!takesLocalChanges(*source)) continue;
        LOG4CXX_DEBUG(logger, "Synchronize: Load modified events for " << source->getName().toStdString());
        QList<std::shared_ptr<Event>> events = store->loadEventsSinceLastSync(source);
        // Illegal exceptions are split before filtering, so the standalone copies they produce are
        // appended to events and handled by the loop below.
        fixIllegalExceptions(events);
        QList<SyncEvent> list;
        for (const auto& event : events) {
            if (!event) continue;
            // A cancelled exception whose recurring event no longer exists is purged and sent
            // nowhere.
            if (event->getOriginalPK() != -1 && event->getStatus() == EventStatus::CANCELED && !store->loadEventOnPK(event->getOriginalPK())) {
                LOG4CXX_DEBUG(logger, "Delete canceled exception event (original recurring event not found)");
                store->purge(event);
                continue;
            }
            if (event->getEventType() == EventType::TODO) continue;
            // An event with neither a time span nor a recurrence is purged instead of sent.
            if (!event->getTimeSpace() && !event->getRecurrence()) {
                store->purge(event);
                continue;
            }
            if (!store->isInRange(event, first, last)) continue;
            const EventSource* link = linkTo(*event, *source);
            // A link carrying an item id means the source already has the event, which makes this
            // an update; anything else is a creation.
            const bool known = link && !link->getSourceString().isEmpty();
            list.append(SyncEvent(event, known ? SyncAction::UPDATE : SyncAction::CREATE));
        }
        // Deleted events are added after the changed ones and are not filtered by the sync range.
        for (const auto& event : store->loadDeletedEvents(source)) {
            if (!event || event->getEventType() == EventType::TODO) continue;
            list.append(SyncEvent(event, SyncAction::DELETE));
        }
        if (!list.isEmpty()) result[source] = std::move(list);
    }
    return result;
}

// Handles an exception moved past another occurrence of its recurring event. It becomes a
// standalone event at its new time, and the exception itself goes back to its original time,
// cancelled and deleted. For example, with a daily 9:00 series, moving Monday's exception to
// Wednesday 9:00 passes Tuesday 9:00 and is split. Moving it to Monday 15:00 is kept as it is.
void EventSynchronizer::fixIllegalExceptions(QList<std::shared_ptr<Event>>& events) {
    const std::shared_ptr<SyncEventStore> store = getEventStore();
    if (!store) throw std::logic_error("No event store installed");
    QList<std::shared_ptr<Event>> copies;
    for (const auto& e : events) {
        if (!e || e->getOriginalPK() == -1 || e->getStatus() == EventStatus::CANCELED) continue;
        const std::shared_ptr<TimeSpace> span = e->getTimeSpace();
        if (!span) continue;
        // The event's own original start is preferred, and the time span's original start is used
        // when the event has none.
        const QDateTime originalStart = e->getOriginalStartDate().isValid() ? e->getOriginalStartDate() : span->getOriginalStartDate();
        const QDateTime start = span->getStartDate();
        // Nothing is done when either date is invalid or when the exception starts at its original
        // instant.
        if (!originalStart.isValid() || !start.isValid() || start.toMSecsSinceEpoch() == originalStart.toMSecsSinceEpoch()) continue;
        const std::shared_ptr<Event> master = store->loadEventOnPK(e->getOriginalPK());
        // Without its recurring event the exception is passed on as it is.
        if (!master || !master->getRecurrence()) continue;
        const QDateTime from = std::min(start, originalStart);
        const QDateTime to = std::max(start, originalStart);
        bool moved = false;
        for (const auto& occurrence : master->getRecurrence()->getTimeSpaces(from, to, master.get())) {
            const qint64 at = occurrence->getStartDate().toMSecsSinceEpoch();
            // Occurrences outside the window between the two starts are ignored. Only one at a
            // third instant inside the window counts as passed.
            if (at < from.toMSecsSinceEpoch() || at > to.toMSecsSinceEpoch()) continue;
            if (at != start.toMSecsSinceEpoch() && at != originalStart.toMSecsSinceEpoch()) {
                moved = true;
                break;
            }
        }
        if (!moved) continue;

        auto copy = std::make_shared<Event>(*e, false);
        // The copy must be a new event with no tie to the series. It gets key 0, a fresh uuid, no
        // original, no original start and no links.
        copy->setPrimaryKey(0);
        copy->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        copy->setOriginalPK(-1);
        copy->setOriginalStartDate(QDateTime());
        copy->setOriginalSourceString(QString());
        copy->setEventSources({});
        // Reminder and extra-property keys are reset to 0 like the copy's own key.
        for (Reminder& reminder : copy->reminders()) reminder.setPrimaryKey(0);
        for (XProperty& property : copy->xproperties()) property.setPrimaryKey(0);
        // The copy gets its own TimeSpace owned by it with key 0, so changing the exception's span
        // below leaves the copy's time untouched.
        auto copySpan = std::make_shared<TimeSpace>(*span, copy.get());
        copySpan->setPrimaryKey(0);
        copy->setTimeSpace(copySpan);
        copies.append(copy);

        e->setStatus(EventStatus::CANCELED);
        e->markDeleted();
        // The end keeps the same distance from the start. For example, start 10:00, end 11:00 and
        // original start 9:00 give an end of 10:00.
        if (span->getEndDate().isValid()) span->setEndDate(originalStart.addMSecs(start.msecsTo(span->getEndDate())));
        span->setStartDate(originalStart);
        store->updateEvent(e, true);
    }
    if (!copies.isEmpty()) {
        store->saveEventsAsBatch(copies);
        // The copies are stored first and then added to the caller's list. Having no links, they
        // are sent as creations.
        events.append(copies);
    }
}

void EventSynchronizer::reconcile(const SyncEventMap& changes) {
    const std::shared_ptr<SyncEventStore> store = getEventStore();
    if (!store) throw std::logic_error("No event store installed");
    // Finds the first accepted source matching the link, by key when the link's source has one and
    // by equals otherwise. It answers true unless that source refused this event. A source whose
    // deletion step failed or never ran gives false.
    auto accepted = [this](qint64 eventKey, qint64 sourceKey, const AbstractSyncSource& linked) {
        for (const SyncSource* source : deletionsAccepted_) {
            if (sourceKey != 0 ? source->getPrimaryKey() != sourceKey : !source->equals(linked)) continue;
            const std::pair<const SyncSource*, qint64> refusal{source, eventKey};
            return std::find(deletionsRefused_.begin(), deletionsRefused_.end(), refusal) == deletionsRefused_.end();
        }
        return false;
    };

    // Deletions: purged once every writable source holding the event has removed it.
    QSet<qint64> purged;
    // An event listed as deleted under several sources is settled only once.
    QSet<qint64> seen;
    for (const auto& [source, list] : changes) {
        for (const SyncEvent& change : list) {
            if (change.getAction() != SyncAction::DELETE || !change.getEvent()) continue;
            const std::shared_ptr<Event>& event = change.getEvent();
            const qint64 key = event->getPrimaryKey();
            if (seen.contains(key)) continue;
            seen.insert(key);
            bool pending = false;
            bool cleared = false;
            for (EventSource& link : event->eventSources()) {
                const auto linked = std::dynamic_pointer_cast<SyncSource>(link.getSyncSource());
                if (!linked || link.getSourceString().isEmpty()) continue;
                // Links to sources that take no local changes, import only or are iCal feeds never
                // hold back a purge.
                if (!takesLocalChanges(*linked) || linked->getSyncType() == SyncType::IMPORT || linked->getCalendarType() == CalendarType::ICAL) continue;
                if (accepted(key, linked->getPrimaryKey(), *linked)) {
                    link.setSourceString(QString());
                    link.setAlternateSourceString(QString());
                    cleared = true;
                } else {
                    pending = true;
                }
            }
            // An event with no link waiting on a source is purged, including one with no
            // qualifying links at all.
            if (!pending) {
                store->purge(event);
                purged.insert(key);
            } else if (cleared) {
                store->updateEvent(event, true);
            }
        }
    }

    // Written links: one stored event per key, completed from every source that wrote it.
    std::vector<std::shared_ptr<Event>> kept;
    // Several sources may have written links onto different objects with the same key. The first
    // object per key is kept and the others' links are merged into it, so each event is updated in
    // the store once.
    QHash<qint64, std::shared_ptr<Event>> byKey;
    for (const auto& [source, event] : written_) {
        const qint64 key = event->getPrimaryKey();
        // Unsaved events with key 0, and events purged above, are not written back.
        if (key == 0 || purged.contains(key)) continue;
        auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            byKey.insert(key, event);
            kept.push_back(event);
            continue;
        }
        if (found->get() == event.get()) continue;
        if (const EventSource* link = linkTo(*event, *source)) takeLink(**found, *source, *link);
    }
    for (const auto& event : kept) store->updateEvent(event, true);
    // The engine object outlives its pass (until the next one starts).
    written_.clear();
    written_.shrink_to_fit();
    // The deletion lists hold raw pointers to this pass's sources. They are emptied so that a
    // later call never reads them.
    deletionsAccepted_.clear();
    deletionsRefused_.clear();
}

} // namespace brelvo
