#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace brelvo {

// The 30Boxes service states its change times on New York's clock; this turns such
// readings into instants and back, against the process's default zone.
class ThirtyBoxesTimeUtil {
public:
    static QTimeZone THIRTY_BOXES_TIME_ZONE();
    // New York's offset from UTC at `date` minus the default zone's offset at the same
    // instant, in milliseconds (positive when New York is ahead).
    static qint64 getOffset(const QDateTime& date);
    // The instant at which the default zone's clock shows `day` and `time`; a reading that
    // the clock skips lands the length of the gap later.
    static QDateTime wallClock(const QDate& day, const QTime& time);
};

} // namespace brelvo
