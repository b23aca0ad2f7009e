#pragma once

#include <QDateTime>

namespace brelvo {

// Orders instants by their time of day (hour and minute) in the default zone; the
// date, seconds and milliseconds do not count. Used by the time filter.
class TimeComparator {
public:
    TimeComparator() = default;
    // (hour of a - hour of b) * 60 + (minute of a - minute of b).
    int compare(const QDateTime& a, const QDateTime& b) const;
    bool operator()(const QDateTime& a, const QDateTime& b) const { return compare(a, b) < 0; }
};

} // namespace brelvo
