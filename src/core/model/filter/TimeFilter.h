#pragma once

#include "core/model/filter/Column.h"
#include "core/model/filter/Filter.h"

#include <QList>
#include <QTime>

namespace brelvo {

// Keeps events inside a daily window on chosen weekdays (1 Sunday ... 7 Saturday; no days
// means every day). The window may run over midnight.
class TimeFilter : public Filter {
public:
    TimeFilter();
    // The column is not kept.
    TimeFilter(Column column, const QTime& start, const QTime& end, const QList<int>& weekDays);

    // Not an order: start hours and end minutes, then the day sets (see the .cpp).
    int compareTo(const RvObject& other) const override;
    using RvObject::equals;

    const QTime& getStartTime() const { return startTime_; }
    void setStartTime(const QTime& time) { startTime_ = time; }
    const QTime& getEndTime() const { return endTime_; }
    void setEndTime(const QTime& time) { endTime_ = time; }
    qint32 getTimeColumn() const { return timeColumn_; }
    void setTimeColumn(qint32 column) { timeColumn_ = column; }
    const QList<int>& getWeekDays() const { return weekDays_; }
    // Keeps the days and rebuilds the day string (the decimal digits in list order).
    void setWeekDays(const QList<int>& days);
    const QString& getWeekDayString() const { return weekDayString_; }
    // Keeps the text and rebuilds the days, one per digit. Throws std::invalid_argument
    // for a character that is not a digit.
    void setWeekDayString(const QString& text);
    // 00:00:00.000 to 23:59:59.999.
    bool isAllDay() const;

private:
    QList<int> weekDays_;
    QTime startTime_;
    QTime endTime_;
    QString weekDayString_;
    qint32 timeColumn_ = 0;
};

} // namespace brelvo
