/*
 * Writes one pass's local creations, updates and deletions of a Hub source to the Hub through
 * HubService, and records the Hub's answers on the local events. create, update and remove each
 * run their Hub call inside reportingFailures. That method maps the typed Hub exceptions to a user
 * message and a CalSyncState on the source. answered keeps the non-null slots of a Hub answer and
 * logs the event sent at each null position. update and remove send only the events that already
 * carry a Hub address for this source. remove also refuses each sent event the Hub did not delete,
 * and throws when the whole call failed.
 */
#include "core/source/hub/HubSaveTask.h"

#include "core/exception/BadInputException.h"
#include "core/exception/CalendarNotFoundException.h"
#include "core/exception/InternalServerErrorException.h"
#include "core/exception/NoPermissionException.h"
#include "core/exception/ZovadivionFailureException.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/source/hub/HubService.h"

#include <stdexcept>

namespace brelvo {
namespace {

// These texts are appended after the calendar name in the user message.
constexpr const char* NOT_FOUND = ". This calendar could not be found.";
constexpr const char* NO_PERMISSION = ". Insufficient permissions to access this calendar.";
constexpr const char* NO_CONNECTION = ". There was an error connecting to Brelvo Hub.";

// Returns the name of the event sent at that index. Past the end of the list or on a null slot it
// returns a null string, so the log line never reads out of range.
QString summaryAt(const AbstractSaveTask::EventList& events, int index) {
    return index < events.size() && events[index] ? events[index]->getName() : QString();
}

} // namespace

HubSaveTask::HubSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action)
    : AbstractSaveTask(std::move(source), std::move(events), action, "HubSaveTask") {
    // The client is built from the account held by the base class, because the source argument has
    // already been moved there.
    hubClient = std::make_shared<HubService>(syncSource->getAccount());
}

HubSaveTask::HubSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action, std::shared_ptr<HubService> client)
    : AbstractSaveTask(std::move(source), std::move(events), action, "HubSaveTask"), hubClient(std::move(client)) {}

void HubSaveTask::report(const char* suffix, CalSyncState state, const char* error) {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Failed to synchronize with calendar: " << name.toStdString() << " " << error);
    postMessage(QStringLiteral("Failed to synchronize with calendar: ") + name + QLatin1String(suffix));
    syncSource->setCalSyncState(state);
}

// Skips null events and events whose link to this source is missing or has an empty address.
AbstractSaveTask::EventList HubSaveTask::onHub(const EventList& list) const {
    EventList kept;
    for (const auto& event : list) {
        if (!event) continue;
        const EventSource* link = event->getEventSourceOnCalendar(*syncSource);
        if (link && !link->getSourceString().isEmpty()) kept.append(event);
    }
    return kept;
}

// A Hub failure is reported on the message log and in the source's state. A create or
// an update lets other failures go on to the engine; a deletion (`everyFailure`) reports
// them too. True when the action ran to its end.
bool HubSaveTask::reportingFailures(const std::function<void()>& action, bool everyFailure) {
    try {
        action();
        return true;
    } catch (const CalendarNotFoundException& e) {
        report(NOT_FOUND, CalSyncState::CAL_NOT_FOUND, e.what());
    } catch (const NoPermissionException& e) {
        report(NO_PERMISSION, CalSyncState::NO_PERMISSION, e.what());
    } catch (const ZovadivionFailureException& e) {
        report(NO_CONNECTION, CalSyncState::ERROR, e.what());
    } catch (const BadInputException& e) {
        report("", CalSyncState::ERROR, e.what());
    } catch (const InternalServerErrorException& e) {
        report("", CalSyncState::ERROR, e.what());
    } catch (const std::exception& e) {
        // For a create or an update, a generic failure is rethrown unchanged. For a deletion it is
        // reported like the others, and the false return lets remove raise its own error.
        if (!everyFailure) throw;
        report("", CalSyncState::ERROR, e.what());
    }
    return false;
}

// The events the Hub answered; a null answer is logged as a failure of the event sent
// at its place.
AbstractSaveTask::EventList HubSaveTask::answered(const EventList& results, const EventList& sent, const char* operation) const {
    EventList done;
    // Results and sent events are read by position: results[i] answers sent[i]. For example,
    // results [A, null, C] give [A, C] and log a failure for sent[1].
    for (int i = 0; i < results.size(); ++i) {
        if (results[i]) {
            done.append(results[i]);
        } else {
            LOG4CXX_DEBUG(logger, operation << " event failed on Hub calendar '" << syncSource->getName().toStdString() << "' , event '"
                                            << summaryAt(sent, i).toStdString() << "'");
        }
    }
    return done;
}

void HubSaveTask::create(const EventList& list) {
    const QString name = syncSource->getName();
    EventList sent;
    // Null and cancelled events are not created on the Hub. When none remain, no request is made.
    for (const auto& event : list) {
        if (event && event->getStatus() != EventStatus::CANCELED) sent.append(event);
    }
    if (sent.isEmpty()) return;
    reportingFailures([&] {
        LOG4CXX_DEBUG(logger, "Save " << sent.size() << " event(s) to Hub calendar '" << name.toStdString() << "'");
        const std::optional<EventList> results = hubClient->insertEvents(sent, syncSource);
        // A nullopt means the Hub answered with neither 201 nor 206. As a plain runtime_error it
        // is not a typed Hub failure, so reportingFailures rethrows it to the engine.
        if (!results) throw std::runtime_error("Brelvo Hub answered the new events with an unexpected status");
        const EventList saved = answered(*results, sent, "Insert");
        LOG4CXX_DEBUG(logger, "Update event source information in local database");
        // Only the events the Hub answered are passed on. Their Hub address and last-modified time
        // were written by insertEvents.
        updateEvents(saved);
        LOG4CXX_DEBUG(logger, "Saved events on Hub calendar '" << name.toStdString());
        // The message counts the answered events, not the sent ones.
        if (!saved.isEmpty()) postMessage(QStringLiteral("Saved %1 new event(s) to Hub calendar '%2'").arg(saved.size()).arg(name));
    });
}

void HubSaveTask::update(const EventList& list) {
    const QString name = syncSource->getName();
    reportingFailures([&] {
        LOG4CXX_DEBUG(logger, "Update " << list.size() << " event(s) in Hub calendar '" << name.toStdString() << "'");
        // Events without a Hub address are left out of the request entirely.
        const EventList sent = onHub(list);
        const EventList results = hubClient->updateEvents(sent, syncSource);
        for (const auto& event : answered(results, sent, "Update")) updateEvent(event);
        LOG4CXX_DEBUG(logger, "Updated events on Hub calendar '" << name.toStdString() << "'");
        // The count is the length of the result list, which includes null slots for events the Hub
        // refused.
        if (!results.isEmpty()) postMessage(QStringLiteral("Updated %1 event(s) in Hub calendar '%2'").arg(results.size()).arg(name));
    });
}

void HubSaveTask::remove(const EventList& list) {
    const QString name = syncSource->getName();
    const bool done = reportingFailures(
        [&] {
            LOG4CXX_DEBUG(logger, "Delete " << list.size() << " event(s) from Hub calendar '" << name.toStdString() << "'");
            const EventList sent = onHub(list);
            const EventList deleted = answered(hubClient->deleteEvents(sent, syncSource), sent, "Delete");
            // The Hub still holds what it refused: those stay marked for the next pass.
            for (const auto& event : sent) {
                // Shared pointers are compared by identity. Any sent event missing from the
                // non-null answers is refused, including one the answer list skipped.
                if (!deleted.contains(event)) refuse(event);
            }
            LOG4CXX_DEBUG(logger, "Deleted events from Hub calendar '" << name.toStdString() << "'");
            // The message counts every event sent, refused ones included.
            postMessage(QStringLiteral("Deleted %1 event(s) from Hub calendar '%2'").arg(sent.size()).arg(name));
        },
        true);
    // The Hub still holds the events: the engine must keep them marked deleted and try
    // again next pass instead of purging them from the store.
    if (!done) throw std::runtime_error("Deletion on Brelvo Hub failed");
}

} // namespace brelvo
