/*
 * Builds an unsaved event with a name, an optional calendar and a time span from start to end.
 */
#include "support/TimedEvent.h"

#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"

namespace brelvo::test {

std::shared_ptr<Event> timedEvent(const QString& name, const QDateTime& start, const QDateTime& end,
                                  const std::shared_ptr<AbstractCalendar>& calendar) {
    auto event = std::make_shared<Event>();
    event->setName(name);
    // A null calendar leaves the event's calendar as it was built.
    if (calendar) event->setCalendar(calendar);
    auto span = std::make_shared<TimeSpace>(event.get());
    span->setStartDate(start);
    span->setEndDate(end);
    event->setTimeSpace(span);
    return event;
}

} // namespace brelvo::test
