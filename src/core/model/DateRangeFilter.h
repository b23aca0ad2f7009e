#pragma once

#include "core/model/filter/Filter.h"

#include <QDateTime>

namespace brelvo {

// A time window (start, end) for the event queries; never stored. Orders as an entity.
class DateRangeFilter : public Filter {
public:
    // The current calendar month: its first midnight to the first midnight of the next month
    // (process default zone).
    DateRangeFilter();
    // The two instants truncated to the whole minute.
    DateRangeFilter(const QDateTime& start, const QDateTime& end);

    const QDateTime& getStartDate() const { return startDate_; }
    void setStartDate(const QDateTime& date) { startDate_ = date; }
    const QDateTime& getEndDate() const { return endDate_; }
    void setEndDate(const QDateTime& date) { endDate_ = date; }

private:
    QDateTime startDate_;
    QDateTime endDate_;
};

} // namespace brelvo
