#pragma once

#include <QDateTime>
#include <QLocale>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace brelvo {

class DayChooser;
class MonthYearChooser;

// A month view to pick a date from: a month-year header above a day grid, both kept
// on one date-time. Reports "day", "month" and "year" after its own date has followed;
// switching to a shorter month keeps a valid date (31 January becomes the last day of
// February).
class CalendarPicker : public QWidget {
    Q_OBJECT
public:
    // The short forms show the week column; the ignored flag of the full form is kept
    // for callers that pass it.
    explicit CalendarPicker(QWidget* parent = nullptr);
    explicit CalendarPicker(const QDateTime& calendar, QWidget* parent = nullptr);
    explicit CalendarPicker(const QLocale& locale, QWidget* parent = nullptr);
    explicit CalendarPicker(bool ignored, QWidget* parent = nullptr);
    CalendarPicker(std::optional<QDateTime> date, std::optional<QLocale> locale, bool ignored, bool weekOfYearVisible,
                   QWidget* parent = nullptr);

    const QDateTime& getCalendar() const { return calendar_; }
    // `update` false keeps the header and the grid as they are. An invalid value is
    // ignored: nothing clears the picker.
    void setCalendar(const QDateTime& calendar, bool update = true, bool ignored = true);
    QDateTime getDate() const { return calendar_; }
    // Shows `date` without notifying anyone.
    void setDate(const QDateTime& date);

    DayChooser* getDayChooser() const { return dayChooser_; }
    MonthYearChooser* getMonthYearChooser() const { return monthYearChooser_; }
    const QLocale& getLocale() const { return locale_; }
    void setLocale(const QLocale& locale);
    bool isWeekOfYearVisible() const;
    void setWeekOfYearVisible(bool visible);
    void setForeground(const QColor& colour);
    void setBackground(const QColor& colour);

    // A window titled "JCalendar" showing one picker, for trying it out by hand.
    static QWidget* createDemoWindow();

signals:
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);

private:
    void build(std::optional<QDateTime> date, std::optional<QLocale> locale, bool weekOfYearVisible);
    void dayChanged(const QString& name);
    void headerChanged(const QString& name);

    QDateTime calendar_;
    MonthYearChooser* monthYearChooser_ = nullptr;
    DayChooser* dayChooser_ = nullptr;
    QLocale locale_;
    bool weekOfYearVisible_ = true;
    bool initialized_ = false;
};

} // namespace brelvo
