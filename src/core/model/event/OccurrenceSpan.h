#pragma once

#include <QDateTime>

namespace brelvo {

// One occurrence of a recurring event as the expansion hands it out: the values a time
// span of the event stores (start, end, all-day) and the start the occurrence had in its
// series. An invalid QDateTime means "none".
struct OccurrenceSpan {
    QDateTime startDate;
    QDateTime endDate;
    bool allDay = false;
    QDateTime originalStartDate;
};

} // namespace brelvo
