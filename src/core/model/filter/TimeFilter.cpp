/*
 * A time filter holds a daily start and end time plus a weekday list kept in two forms, the list
 * and a digit string. Each weekday setter rebuilds the other form, so the two agree after either
 * call, and the constructor goes through setWeekDays for the same reason.
 */
#include "core/model/filter/TimeFilter.h"

#include <stdexcept>

namespace brelvo {

TimeFilter::TimeFilter() : Filter(FilterType::TIME) {}

TimeFilter::TimeFilter(Column, const QTime& start, const QTime& end, const QList<int>& weekDays)
    : Filter(FilterType::TIME), startTime_(start), endTime_(end) {
    setWeekDays(weekDays);
}

void TimeFilter::setWeekDays(const QList<int>& days) {
    weekDays_ = days;
    QString text;
    // Each day is appended in decimal, e.g. {2, 4, 6} gives "246".
    for (int day : days) text += QString::number(day);
    weekDayString_ = text;
}

void TimeFilter::setWeekDayString(const QString& text) {
    QList<int> days;
    for (QChar c : text) {
        // Throws before any field is changed, so a bad string leaves the old days and text in
        // place.
        if (!c.isDigit() || c.digitValue() < 0) throw std::invalid_argument("Not a weekday digit: " + QString(c).toStdString());
        days << c.digitValue();
    }
    weekDayString_ = text;
    weekDays_ = days;
}

bool TimeFilter::isAllDay() const { return startTime_ == QTime(0, 0, 0, 0) && endTime_ == QTime(23, 59, 59, 999); }

// Start hours and end minutes decide as the stored filters were written to be compared; the
// start minutes and end hours take no part.
int TimeFilter::compareTo(const RvObject& otherObject) const {
    const auto* other = dynamic_cast<const TimeFilter*>(&otherObject);
    if (!other) return 1;
    const auto hour = [](const QTime& t) { return t.isValid() ? t.hour() : -1; };
    const auto minute = [](const QTime& t) { return t.isValid() ? t.minute() : -1; };
    if (hour(startTime_) != hour(other->startTime_)) return -1;
    if (minute(endTime_) != minute(other->endTime_)) return -1;
    // If the sizes are the same and every one of the other's days is present, the sets are the
    // same. Otherwise the smaller set sorts first, and equal sizes with different days give 1.
    if (weekDays_.size() == other->weekDays_.size()) {
        bool all = true;
        for (int day : other->weekDays_) all = all && weekDays_.contains(day);
        if (all) return 0;
    }
    return weekDays_.size() < other->weekDays_.size() ? -1 : 1;
}

} // namespace brelvo
