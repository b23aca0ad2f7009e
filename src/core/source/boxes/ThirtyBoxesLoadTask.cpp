/*
 * Turns the 30Boxes changes since a source's last synchronisation into SyncEvent actions, and
 * registers the 30Boxes load and save constructors with TaskFactory. call() gets the changed
 * records from ThirtyBoxesService and drops those outside the configured window. It then finds
 * each record's stored copy through the record's link to this source and picks the action from two
 * facts: whether a stored copy exists and whether the record is CANCELED. Every failure inside
 * call(), including an unreadable answer, goes to one catch block.
 */
#include "core/source/boxes/ThirtyBoxesLoadTask.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/source/boxes/ThirtyBoxesSaveTask.h"
#include "core/synchronize/TaskFactory.h"

#include <stdexcept>

namespace brelvo {

// The service is built from the source's account, or from a null account when no source is given.
ThirtyBoxesLoadTask::ThirtyBoxesLoadTask(std::shared_ptr<SyncSource> source)
    : AbstractLoadTask(source, "ThirtyBoxesLoadTask"), boxService(source ? source->getAccount() : nullptr) {}

void ThirtyBoxesLoadTask::install() {
    // Maps CalendarType::THIRTY_BOXES to two factories: one for this load task and one for
    // ThirtyBoxesSaveTask with the events and action the save side passes in.
    TaskFactory::registerKind(
        CalendarType::THIRTY_BOXES, [](const std::shared_ptr<SyncSource>& source) { return std::make_shared<ThirtyBoxesLoadTask>(source); },
        [](const std::shared_ptr<SyncSource>& source, const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
            return std::make_shared<ThirtyBoxesSaveTask>(source, events, action);
        });
}

QList<SyncEvent> ThirtyBoxesLoadTask::call() {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Load from 30BOXES " << name.toStdString());
    QList<SyncEvent> result;
    try {
        // A missing list is turned into an exception so that it takes the same logging and
        // error-state path as any other failure.
        std::optional<ThirtyBoxesService::EventList> events = boxService.getEventsByLastModifiedDate(syncSource, syncSource->getLastSynchronizedDate());
        if (!events) throw std::runtime_error("30Boxes gave no readable answer");

        const BConfiguration& config = BConfiguration::getInstance();
        const std::optional<QDateTime> start = config.getSyncRangeStart();
        const std::optional<QDateTime> end = config.getSyncRangeEnd();
        // With no bound configured, no filtering is done. A missing bound is passed to
        // BEvent::isInRange as an invalid QDateTime.
        if (start || end) {
            ThirtyBoxesService::EventList inside;
            for (const auto& event : *events) {
                if (BEvent::isInRange(*event, start.value_or(QDateTime()), end.value_or(QDateTime()))) inside.append(event);
            }
            events = inside;
        }

        BEvent& bevent = BEvent::getInstance();
        for (const auto& event : *events) {
            SyncEvent change(syncSource, event);
            const EventSource* link = event->getEventSourceOnCalendar(*syncSource);
            // The link's source string is the key of the stored copy; without a link there is no
            // stored copy to look up.
            const std::shared_ptr<Event> local = link ? bevent.loadEventOnSource(link->getSourceString()) : nullptr;
            const bool canceled = event->getStatus() == EventStatus::CANCELED;
            if (!local && !canceled) {
                change.setAction(SyncAction::CREATE);
            } else if (local && canceled) {
                BEvent::toDeleteEvent(*local, *event);
                change.setAction(SyncAction::DELETE);
            } else if (local) {
                // Keeps the stored copy's exception dates on a changed series.
                BEvent::toUpdateEvent(*local, *event);
                change.setAction(SyncAction::UPDATE);
            }
            if (change.getAction() != SyncAction::NONE) result.append(change);
        }
        LOG4CXX_DEBUG(logger, "Loading " << result.size() << " events from 30BOXES " << name.toStdString() << " completed");
        return result;
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Failed to load events from 30BOXES calendar: " << name.toStdString() << ": " << e.what());
        postMessage(QStringLiteral("Failed to synchronize with 30BOXES calendar: ") + name);
        syncSource->setCalSyncState(CalSyncState::ERROR);
    }
    // Part of the changes would look like the whole of them.
    return {};
}

} // namespace brelvo
