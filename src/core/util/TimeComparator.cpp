/*
 * Compares two instants by minutes of the day; e.g. 10:05 against 9:50 gives 60 - 45 = 15.
 */
#include "core/util/TimeComparator.h"

#include "core/util/DateUtils.h"

namespace brelvo {

int TimeComparator::compare(const QDateTime& a, const QDateTime& b) const {
    const QTime ta = DateUtils::createCalendar(a).time();
    const QTime tb = DateUtils::createCalendar(b).time();
    return (ta.hour() - tb.hour()) * 60 + (ta.minute() - tb.minute());
}

} // namespace brelvo
