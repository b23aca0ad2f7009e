/*
 * Builds the time-window filter. By default it covers the current month in the process default
 * zone; otherwise it trims the given instants to whole minutes.
 */
#include "core/model/DateRangeFilter.h"

#include "core/util/Clock.h"
#include "core/util/DateUtils.h"

namespace brelvo {
namespace {

QDateTime toWholeMinute(const QDateTime& date) {
    // An invalid or null instant is kept as it is.
    if (!date.isValid()) return date;
    QDateTime local = date.toTimeZone(DateUtils::defaultZone());
    // Drops seconds and milliseconds in the default zone, so 10:15:42.500 becomes 10:15:00.
    local.setTime(QTime(local.time().hour(), local.time().minute()));
    return local;
}

} // namespace

DateRangeFilter::DateRangeFilter() : Filter(FilterType::TIME) {
    const QTimeZone zone = DateUtils::defaultZone();
    const QDate today = Clock::now().toTimeZone(zone).date();
    const QDate first(today.year(), today.month(), 1);
    startDate_ = first.startOfDay(zone);
    // addMonths carries the year, so a December window ends at the next year's January 1st.
    endDate_ = first.addMonths(1).startOfDay(zone);
}

DateRangeFilter::DateRangeFilter(const QDateTime& start, const QDateTime& end)
    : Filter(FilterType::TIME), startDate_(toWholeMinute(start)), endDate_(toWholeMinute(end)) {}

} // namespace brelvo
