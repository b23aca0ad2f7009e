/*
 * Loads one Hub source's changes for a sync pass. call wraps load and turns each kind of Hub
 * failure into a user message, a CalSyncState on the source and an empty change list. load first
 * asks the Hub for the calendar's information. Through rewriteForAccessLevel it reshapes the
 * stored events when the access level moves into or out of FREEBUSY, and saves the new level. It
 * then fetches the events modified since the last synchronised date, drops those outside the
 * configured sync range, and sorts the rest against the local store into creations, updates and
 * deletions. install registers the Hub's load task, save task and reachability test with
 * TaskFactory under CalendarType::HUB.
 */
#include "core/source/hub/HubLoadTask.h"

#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/exception/CalendarNotFoundException.h"
#include "core/exception/NoPermissionException.h"
#include "core/exception/ZovadivionFailureException.h"
#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/source/hub/HubSaveTask.h"
#include "core/source/hub/HubService.h"
#include "core/synchronize/TaskFactory.h"

#include <QTimeZone>
#include <stdexcept>

namespace brelvo {
namespace {

QString levelText(AccessLevel level) { return getLongTypeString(level); }

// The source's own copy of the events linked to it gets a new update sequence.
void raiseSequence(Event& event, const SyncSource& source) {
    // One new sequence is shared by the link and the event. For example, a last sequence of 4
    // becomes 5 on this source's link (when the event has one) and on the event itself, so the two
    // agree.
    const qint32 sequence = event.getLastUpdateSequence() + 1;
    if (EventSource* link = event.getEventSourceOnCalendar(source)) link->setUpdateSequence(sequence);
    event.setLastUpdateSequence(sequence);
}

} // namespace

// The member syncSource is read here, not the parameter, because the parameter has already been
// moved into the base class.
HubLoadTask::HubLoadTask(std::shared_ptr<SyncSource> source) : AbstractLoadTask(std::move(source), "HubLoadTask") {
    hubClient = std::make_shared<HubService>(syncSource->getAccount());
}

HubLoadTask::HubLoadTask(std::shared_ptr<SyncSource> source, std::shared_ptr<HubService> client)
    : AbstractLoadTask(std::move(source), "HubLoadTask"), hubClient(std::move(client)) {}

void HubLoadTask::install() {
    // Three callbacks are registered: a load-task maker, a save-task maker that takes the pass's
    // events and action, and a reachability test delegated to HubService::testHUBZovadivion.
    TaskFactory::registerKind(
        CalendarType::HUB, [](const std::shared_ptr<SyncSource>& source) { return std::make_shared<HubLoadTask>(source); },
        [](const std::shared_ptr<SyncSource>& source, const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
            return std::make_shared<HubSaveTask>(source, events, action);
        },
        [] { return HubService::testHUBZovadivion(); });
}

QList<SyncEvent> HubLoadTask::call() {
    // The three Hub exceptions are caught before the std::exception fallback, which posts the bare
    // failure message with no suffix. Any failure ends with an empty list, so the pass applies no
    // change from this source.
    try {
        return load();
    } catch (const NoPermissionException& e) {
        fail(". Insufficient permissions to access this calendar.", CalSyncState::NO_PERMISSION, e.what());
    } catch (const CalendarNotFoundException& e) {
        fail(". This calendar could not be found.", CalSyncState::CAL_NOT_FOUND, e.what());
    } catch (const ZovadivionFailureException& e) {
        fail(". There was an error connecting to Brelvo Hub.", CalSyncState::ERROR, e.what());
    } catch (const std::exception& e) {
        fail("", CalSyncState::ERROR, e.what());
    }
    return {};
}

// The suffix is appended to the user message as Latin-1 text. The raw error text reaches only the
// debug log.
void HubLoadTask::fail(const char* suffix, CalSyncState state, const char* error) {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Failed to load events from HUB calendar: " << name.toStdString() << " " << error);
    postMessage(QStringLiteral("Failed to synchronize with HUB calendar: ") + name + QLatin1String(suffix));
    syncSource->setCalSyncState(state);
}

QList<SyncEvent> HubLoadTask::load() {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Load from HUB " << name.toStdString());
    // getCalendarInfo raises on 404 and 403 and returns null for an unreadable answer. Null is
    // turned into a generic error here, so call reports it like any other failure.
    const std::shared_ptr<SyncSource> info = hubClient->getCalendarInfo(syncSource->getSource());
    if (!info) throw std::runtime_error("No calendar information from Brelvo Hub");
    const AccessLevel before = syncSource->getAccessLevel();
    const AccessLevel after = info->getAccessLevel();
    // Read before the access-level rewrite. This stored date is the cutoff for the Hub query; an
    // invalid date makes the query start at the epoch.
    const QDateTime since = syncSource->getLastSynchronizedDate();
    // Runs before the fetch, so the stored events already have their new shape when the fetched
    // events are matched against them.
    rewriteForAccessLevel(before, after);

    BConfiguration& config = BConfiguration::getInstance();
    // A missing range bound becomes an invalid QDateTime. Filtering happens only when at least one
    // bound is set, and it also drops null events.
    const QDateTime start = config.getSyncRangeStart().value_or(QDateTime());
    const QDateTime end = config.getSyncRangeEnd().value_or(QDateTime());
    QList<std::shared_ptr<Event>> events = hubClient->getEventsByLastModifiedDate(syncSource, since);
    if (start.isValid() || end.isValid()) {
        events.removeIf([&](const std::shared_ptr<Event>& event) { return !event || !BEvent::isInRange(*event, start, end); });
    }

    BEvent& store = BEvent::getInstance();
    QList<SyncEvent> result;
    for (const auto& event : events) {
        if (!event) continue;
        SyncEvent change(syncSource, event, SyncAction::NONE);
        // The Hub item address is the first event source of the fetched event. An event without
        // one has no local match, so it counts as new unless it is cancelled.
        const QString itemId = event->getEventSources().isEmpty() ? QString() : event->getEventSources().first().getSourceString();
        const std::shared_ptr<Event> local = itemId.isEmpty() ? nullptr : store.loadEventOnSource(itemId);
        // An exception of a recurring event names its master by Hub address. When that master is
        // stored locally, its primary key is copied in as the original key.
        if (!event->getOriginalSourceString().isEmpty()) {
            if (const std::shared_ptr<Event> master = store.loadEventOnSource(event->getOriginalSourceString())) {
                event->setOriginalPK(master->getPrimaryKey());
            }
        }
        // Decision table: not stored and live gives CREATE. Stored and live gives UPDATE, with the
        // fetched data copied onto the local event by toUpdateEvent. Stored and cancelled gives
        // DELETE. Not stored and cancelled stays NONE and is dropped, because there is nothing
        // local to remove.
        const bool cancelled = event->getStatus() == EventStatus::CANCELED;
        if (!local && !cancelled) {
            change.setAction(SyncAction::CREATE);
        } else if (local && !cancelled) {
            change.setAction(SyncAction::UPDATE);
            BEvent::toUpdateEvent(*local, *event);
        } else if (local && cancelled) {
            change.setAction(SyncAction::DELETE);
            BEvent::toDeleteEvent(*local, *event);
        }
        if (change.getAction() != SyncAction::NONE) result.append(change);
    }
    LOG4CXX_DEBUG(logger, "Loading " << result.size() << " events from HUB " << name.toStdString() << " completed");
    return result;
}

void HubLoadTask::rewriteForAccessLevel(AccessLevel before, AccessLevel after) {
    if (before == AccessLevel::FREEBUSY && after != AccessLevel::FREEBUSY) {
        LOG4CXX_DEBUG(logger, "Found change in AccessLevel: " << levelText(before).toStdString() << " to " << levelText(after).toStdString());
        LOG4CXX_DEBUG(logger, "Transform existing FreeBusy event information");
        QList<std::shared_ptr<Event>> events = BEvent::getInstance().loadEventsOnSource(syncSource);
        // The Hub's full versions must win over the stored free/busy copies.
        for (const auto& event : events) {
            raiseSequence(*event, *syncSource);
            // The stored copy gets the oldest possible modification time.
            event->setLastModifiedDate(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
        }
        BEvent::getInstance().saveEventsAsBatch(events);
    } else if (before != AccessLevel::FREEBUSY && after == AccessLevel::FREEBUSY) {
        LOG4CXX_DEBUG(logger, "Found change in AccessLevel: " << levelText(before).toStdString() << " to " << levelText(after).toStdString());
        LOG4CXX_DEBUG(logger, "Transform existing events to FreeBusy events");
        QList<std::shared_ptr<Event>> events = BEvent::getInstance().loadEventsOnSource(syncSource);
        for (const auto& event : events) {
            BEvent::toFreeBusyEvent(*event);
            raiseSequence(*event, *syncSource);
        }
        BEvent::getInstance().saveEventsAsBatch(events);
    }
    // The new level is saved even when neither branch above ran, for example a change between two
    // full levels. Equal levels cause no write.
    if (before != after) {
        LOG4CXX_DEBUG(logger, "Saving change in AccessLevel: " << levelText(before).toStdString() << " to " << levelText(after).toStdString());
        syncSource->setAccessLevel(after);
        BCalendar::getInstance().saveSource(syncSource);
    }
}

} // namespace brelvo
