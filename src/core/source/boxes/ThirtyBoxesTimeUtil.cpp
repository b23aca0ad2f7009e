/*
 * Converts between New York wall-clock readings and instants in the process's default zone.
 * getOffset gives the difference of the two zones' UTC offsets at one instant. wallClock builds an
 * instant from a default-zone date and time, and also handles readings that a clock change skips.
 */
#include "core/source/boxes/ThirtyBoxesTimeUtil.h"

#include "core/util/DateUtils.h"

namespace brelvo {
namespace {

qint64 offsetMillis(const QTimeZone& zone, const QDateTime& date) {
    // An invalid zone counts as UTC here, so getOffset still returns a number when either zone is
    // unknown.
    if (!zone.isValid()) return 0;
    return qint64(zone.offsetFromUtc(date)) * 1000;
}

} // namespace

QTimeZone ThirtyBoxesTimeUtil::THIRTY_BOXES_TIME_ZONE() {
    static const QTimeZone zone(QByteArrayLiteral("America/New_York"));
    return zone;
}

qint64 ThirtyBoxesTimeUtil::getOffset(const QDateTime& date) {
    return offsetMillis(THIRTY_BOXES_TIME_ZONE(), date) - offsetMillis(DateUtils::defaultZone(), date);
}

QDateTime ThirtyBoxesTimeUtil::wallClock(const QDate& day, const QTime& time) {
    const QTimeZone zone = DateUtils::defaultZone();
    QDateTime result(day, time, zone);
    if (result.isValid()) return result;
    const qint64 wall = QDateTime(day, time, QTimeZone::utc()).toMSecsSinceEpoch();
    // For a skipped reading, the offset taken a day earlier (before the gap) is applied. With
    // offsets -5h, then -4h, a reading of 02:30 becomes 07:30 UTC, which shows as 03:30 on the
    // clock after the change.
    const qint64 before = qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wall - 86400000, QTimeZone::utc())));
    return QDateTime::fromMSecsSinceEpoch(wall - before * 1000, zone);
}

} // namespace brelvo
