#include "core/synchronize/EventSynchronizer.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/CalendarFeature.h"
#include "core/model/event/Event.h"
#include "core/synchronize/SyncEventStore.h"
#include "core/synchronize/TaskFactory.h"
#include "core/synchronize/WorkerPool.h"

#include <QVariantMap>
#include <algorithm>
#include <log4cxx/logger.h>
#include <map>
#include <stdexcept>

namespace brelvo {
namespace {

// The engine writes under the scheduler's logger.
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("SynchronizationMgr");

void postMessage(const QString& text) {
    BrelvoEventHandler::getInstance().fireEvent(std::any(Message(text, Message::ProductTarget::ALL)), UIEventType::DISPLAY_MESSAGE_LOG);
}

// Workers of a slow "sync_speed" (below 3, or not a number) run at the lowest priority.
bool slowSpeed() {
    const auto value = BConfiguration::getInstance().get(QString::fromLatin1(BConfiguration::SYNCHRONIZATION_SPEED));
    if (!value) return true;
    bool ok = false;
    const int speed = value->toInt(&ok, 10);
    return !ok || speed < 3;
}

QString kindName(const SyncSource& source) { return source.getCalendarType() ? getName(*source.getCalendarType()) : QString(); }

} // namespace

EventSynchronizer::EventSynchronizer(QList<std::shared_ptr<SyncSource>> sources)
    : sources_(std::move(sources)),
      cachedThreadPool_(std::make_unique<WorkerPool>(BConfiguration::getInstance().getSyncSpeed(), slowSpeed())) {}

EventSynchronizer::~EventSynchronizer() { shutdownPool(); }

void EventSynchronizer::shutdownPool() {
    if (cachedThreadPool_) cachedThreadPool_->shutdown();
}

int EventSynchronizer::getPoolSize() const { return cachedThreadPool_ ? cachedThreadPool_->size() : 0; }

std::optional<SyncEventMap> EventSynchronizer::loadFromSources() {
    BConfiguration& config = BConfiguration::getInstance();
    if (const auto first = config.getSyncRangeStart()) {
        LOG4CXX_DEBUG(logger, "Load events: Limit to after " << first->toString(Qt::ISODateWithMs).toStdString());
    }
    if (const auto last = config.getSyncRangeEnd()) {
        LOG4CXX_DEBUG(logger, "Load events: Limit to before " << last->toString(Qt::ISODateWithMs).toStdString());
    }
    std::vector<std::pair<std::shared_ptr<SyncSource>, std::shared_ptr<TaskFactory::LoadFuture>>> tasks;
    for (const auto& source : sources_) {
        source->setCalSyncState(CalSyncState::ACTIVE);
        auto future = TaskFactory::createLoadTask(source);
        if (!future) continue;
        tasks.emplace_back(source, future);
        cachedThreadPool_->submit([future] { future->run(); });
    }
    SyncEventMap result;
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

void EventSynchronizer::skipDeletionFor(const std::shared_ptr<AbstractCalendar>& calendar) {
    if (!calendar) return;
    std::lock_guard<std::mutex> lock(skipMutex_);
    skipDeletionCalendars_.push_back(calendar);
}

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

std::mutex eventStoreMutex;
std::shared_ptr<SyncEventStore> eventStore;

qint64 keyOf(const std::shared_ptr<Event>& event) { return event ? event->getPrimaryKey() : 0; }

QString nameOf(const std::shared_ptr<Event>& event) { return event ? event->getName() : QString(); }

} // namespace

void EventSynchronizer::setEventStore(std::shared_ptr<SyncEventStore> store) {
    std::lock_guard<std::mutex> lock(eventStoreMutex);
    eventStore = std::move(store);
}

std::shared_ptr<SyncEventStore> EventSynchronizer::getEventStore() {
    std::lock_guard<std::mutex> lock(eventStoreMutex);
    return eventStore;
}

void EventSynchronizer::initActionLog(int size) {
    logActionCount_ = -99;
    logActionSize_ = size;
}

void EventSynchronizer::countActionLog() {
    logActionCount_ += 100;
    postMessage(QStringLiteral("Saving events %1-%2 of %3 to local database")
                    .arg(logActionCount_)
                    .arg(std::min(logActionSize_, logActionCount_ + 99))
                    .arg(logActionSize_));
}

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

void EventSynchronizer::writeToDatabase(const SyncEventMap& loaded) {
    const std::shared_ptr<SyncEventStore> store = getEventStore();
    if (!store) throw std::logic_error("No event store installed");
    LOG4CXX_DEBUG(logger, "Synchronize: Write changes to local database");

    std::map<qint64, SyncEvent> changes;
    std::vector<std::pair<std::shared_ptr<AbstractCalendar>, int>> deletionCounts;
    QList<std::shared_ptr<Event>> newEvents;
    QList<SyncEvent> newExceptions;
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
        const CalendarType kind = source->getCalendarType().value_or(CalendarType::LOCAL);
        // A changed feed replaces everything that came from it.
        if (kind == CalendarType::ICAL) store->deleteEventsOnSyncSource(source, true);
        const bool overriding = source->getSyncType() == SyncType::EXPORT_OVERRIDE;
        for (SyncEvent change : list) {
            const std::shared_ptr<Event> event = change.getEvent();
            if (!event) continue;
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
                if (change.getAction() == SyncAction::DELETE) countDeletion(event->getCalendar());
                break;
            }
            case SyncAction::CREATE: {
                if (!event->getEventSources().isEmpty()) event->eventSources().first().setOrigin(true);
                const Event empty;
                handleUnsupportedImportFeatures(kind, empty, *event);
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
        if (!calendar || calendar->isReadOnly() || count < DELETION_WARNING_THRESHOLD) continue;
        QVariantMap question;
        question.insert(QStringLiteral("calendar"), QVariant::fromValue(std::dynamic_pointer_cast<BrCalendar>(calendar)));
        question.insert(QStringLiteral("count"), count);
        BrelvoEventHandler::getInstance().fireEvent(std::any(question), UIEventType::SYNCHRONIZE_DELETION_ALERT);
    }

    LOG4CXX_DEBUG(logger, "Synchronize: Apply changes to local events");
    int updated = 0;
    int deleted = 0;
    int skipped = 0;
    for (auto& [key, change] : changes) {
        const std::shared_ptr<Event> event = change.getEvent();
        const std::shared_ptr<Event> stored = store->loadEventOnPK(key);
        if (!stored) {
            LOG4CXX_DEBUG(logger, "Database inconsistency: Unable to find event " << nameOf(event).toStdString() << ".");
            continue;
        }
        if (stored->getLastModifiedDate() > event->getLastModifiedDate()) continue; // the local version is newer
        const CalendarType kind = change.getSource() && change.getSource()->getCalendarType() ? *change.getSource()->getCalendarType() : CalendarType::LOCAL;
        handleUnsupportedImportFeatures(kind, *stored, *event);
        if (change.getAction() == SyncAction::UPDATE) {
            if (change.getSource()) {
                if (EventSource* link = event->getEventSourceOnCalendar(*change.getSource())) {
                    link->setUpdateSequence(link->getUpdateSequence() + 1);
                    if (event->getLastUpdateSequence() < link->getUpdateSequence()) event->setLastUpdateSequence(link->getUpdateSequence());
                }
            }
            store->updateEvent(event, true);
            ++updated;
        } else {
            const auto calendar = event->getCalendar();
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
        for (qsizetype from = 0; from < newEvents.size(); from += 100) {
            countActionLog();
            store->saveEventsAsBatch(newEvents.mid(from, 100));
        }
        postMessage(QStringLiteral("Saved %1 new events to local database").arg(newEvents.size()));
    }
    if (!newExceptions.isEmpty()) {
        QList<std::shared_ptr<Event>> exceptions;
        for (const SyncEvent& change : newExceptions) {
            change.getEvent()->setOriginalPK(keyOf(change.getOriginalEvent()));
            exceptions.append(change.getEvent());
        }
        store->saveEventsAsBatch(exceptions);
    }
}

} // namespace brelvo

namespace brelvo {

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
            auto copy = std::make_shared<Event>(*event, true);
            copy->setPrimaryKey(event->getPrimaryKey());
            copy->setDeleted(event->isDeleted());
            handleUnsupportedExportFeatures(kind, *copy);
            const Pair pair{event, copy};
            switch (change.getAction()) {
            case SyncAction::UPDATE:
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
        const std::pair<DataAccessAction, QList<Pair>*> steps[] = {
            {DataAccessAction::DELETE, &deletes}, {DataAccessAction::CREATE, &creates}, {DataAccessAction::UPDATE, &updates}};
        for (const auto& [action, pairs] : steps) {
            if (pairs->isEmpty()) continue;
            QList<std::shared_ptr<Event>> copies;
            for (const Pair& pair : *pairs) copies.append(pair.second);
            const auto future = TaskFactory::createSaveTask(source, copies, action);
            if (!future) continue;
            cachedThreadPool_->submit([future] { future->run(); });
            try {
                future->get();
            } catch (const std::exception& e) {
                LOG4CXX_DEBUG(logger, "Unable to synchronize with " << kindName(*source).toStdString() << " calendar '" << source->getName().toStdString() << "' "
                                                                    << e.what());
                source->setCalSyncState(CalSyncState::ERROR);
                break;
            }
            // The item ids and sequences the task wrote live on the copies' links.
            for (const Pair& pair : *pairs) {
                pair.first->setEventSources(pair.second->getEventSources());
                for (EventSource& link : pair.first->eventSources()) link.setEvent(pair.first.get());
            }
        }
    }
    shutdownPool();
}

} // namespace brelvo
