#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

namespace brelvo {
class AbstractCalendar;
class Event;
} // namespace brelvo

namespace brelvo::test {

// A timed (not all-day) event `name` from `start` to `end`, in `calendar` when one is
// given (which links it to the calendar's sources); not stored.
std::shared_ptr<Event> timedEvent(const QString& name, const QDateTime& start, const QDateTime& end,
                                  const std::shared_ptr<AbstractCalendar>& calendar = nullptr);

} // namespace brelvo::test
