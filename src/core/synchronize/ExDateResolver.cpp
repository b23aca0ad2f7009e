/*
 * Builds cancelled exceptions for a recurring event's exception dates. It reads the event's stored
 * exceptions through the pass's event store, collects their start times to the millisecond, then
 * makes one unsaved cancelled event for each date not yet covered.
 */
#include "core/synchronize/ExDateResolver.h"

#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SyncEventStore.h"

#include <QSet>
#include <stdexcept>

namespace brelvo {

QList<std::shared_ptr<Event>> ExDateResolver::resolveExDates(const std::shared_ptr<Event>& master) {
    if (!master || !master->getRecurrence()) return {};
    const QList<QDateTime> exDates = master->getRecurrence()->getExDates();
    if (exDates.isEmpty()) return {};
    const std::shared_ptr<SyncEventStore> store = EventSynchronizer::getEventStore();
    // A recurring event with exception dates but no installed store is an error; without dates the
    // store is never asked.
    if (!store) throw std::logic_error("No event store installed");

    QSet<qint64> covered;
    for (const auto& exception : store->loadEventExceptions(master)) {
        const auto span = exception ? exception->getTimeSpace() : nullptr;
        if (span && span->getStartDate().isValid()) covered.insert(span->getStartDate().toMSecsSinceEpoch());
    }
    QList<std::shared_ptr<Event>> result;
    QSet<qint64> made;
    for (const QDateTime& date : exDates) {
        const qint64 millis = date.toMSecsSinceEpoch();
        // Skips dates a stored exception already starts at, and repeats within the list: two equal
        // dates give one exception.
        if (covered.contains(millis) || made.contains(millis)) continue;
        made.insert(millis);
        auto cancelled = std::make_shared<Event>();
        cancelled->setOriginalPK(master->getPrimaryKey());
        cancelled->setStatus(EventStatus::CANCELED);
        // The exception starts and originally started on the skipped date, and its original key
        // ties it to the master.
        auto span = std::make_shared<TimeSpace>(cancelled.get());
        span->setStartDate(date);
        cancelled->setTimeSpace(span);
        cancelled->setOriginalStartDate(date);
        cancelled->setCalendar(master->getCalendar());
        result.append(cancelled);
    }
    return result;
}

} // namespace brelvo
