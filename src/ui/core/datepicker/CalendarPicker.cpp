/*
 * Keeps one date-time that a month-year header and a day grid both display. Every constructor goes
 * through build, which creates the two children, connects their propertyChange signals to
 * dayChanged and headerChanged, and then pushes the starting date into both. A change from a child
 * is applied to a copy of the date and stored with update false, so the header is not written back
 * into. The grid is then redrawn and the change re-emitted. setCalendar and setDate update the
 * children but emit nothing.
 */
#include "ui/core/datepicker/CalendarPicker.h"

#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "ui/core/datepicker/DayChooser.h"
#include "ui/core/datepicker/MonthYearChooser.h"

#include <QVBoxLayout>

namespace brelvo {

namespace {

// The same day of month in another month, or that month's last day when it is shorter.
QDateTime withMonth(const QDateTime& value, int year, int month) {
    const QDate first(year, month, 1);
    QDateTime out = value;
    // The day is clamped to the target month: 31 January moved to February 2024 gives min(31, 29)
    // = 29.
    out.setDate(QDate(year, month, std::min(value.date().day(), first.daysInMonth())));
    return out;
}

} // namespace

CalendarPicker::CalendarPicker(QWidget* parent) : QWidget(parent) { build(std::nullopt, std::nullopt, true); }

CalendarPicker::CalendarPicker(const QDateTime& calendar, QWidget* parent) : QWidget(parent) {
    build(std::nullopt, std::nullopt, true);
    setCalendar(calendar);
}

CalendarPicker::CalendarPicker(const QLocale& locale, QWidget* parent) : QWidget(parent) {
    build(std::nullopt, locale, true);
}

CalendarPicker::CalendarPicker(bool, QWidget* parent) : QWidget(parent) { build(std::nullopt, std::nullopt, true); }

CalendarPicker::CalendarPicker(std::optional<QDateTime> date, std::optional<QLocale> locale, bool, bool weekOfYearVisible,
                               QWidget* parent)
    : QWidget(parent) {
    build(std::move(date), std::move(locale), weekOfYearVisible);
}

void CalendarPicker::build(std::optional<QDateTime> date, std::optional<QLocale> locale, bool weekOfYearVisible) {
    setObjectName(QStringLiteral("JCalendar"));
    weekOfYearVisible_ = weekOfYearVisible;
    locale_ = locale.value_or(QLocale());
    // Starts at the current time in the default zone; a valid `date` replaces it only after the
    // children exist.
    calendar_ = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone());

    monthYearChooser_ = new MonthYearChooser(true, this);
    dayChooser_ = new DayChooser(weekOfYearVisible, this);
    connect(dayChooser_, &DayChooser::propertyChange, this,
            [this](const QString& name, const QVariant&, const QVariant&) { dayChanged(name); });
    connect(monthYearChooser_, &MonthYearChooser::propertyChange, this,
            [this](const QString& name, const QVariant&, const QVariant&) { headerChanged(name); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(monthYearChooser_);
    layout->addWidget(dayChooser_, 1);

    if (date && date->isValid()) calendar_ = *date;
    // From here on setLocale passes the locale to the children; before this it only sets the
    // widget's own locale.
    initialized_ = true;
    setCalendar(calendar_);
}

void CalendarPicker::setCalendar(const QDateTime& calendar, bool update, bool) {
    if (!calendar.isValid()) return;
    calendar_ = calendar;
    if (!update) return;
    // The header counts months from zero, hence the minus one; setDate below does the same.
    monthYearChooser_->setYear(calendar.date().year());
    monthYearChooser_->setMonth(calendar.date().month() - 1);
    // The grid takes the new month before the day, so the day is checked against the
    // month it belongs to.
    dayChooser_->setCalendar(calendar);
    dayChooser_->setDay(calendar.date().day());
}

void CalendarPicker::setDate(const QDateTime& date) {
    if (!date.isValid()) return;
    calendar_ = date;
    monthYearChooser_->setYear(date.date().year());
    monthYearChooser_->setMonth(date.date().month() - 1);
    dayChooser_->setCalendar(date);
    dayChooser_->setDay(date.date().day());
}

void CalendarPicker::dayChanged(const QString& name) {
    if (name != QLatin1String("day")) return;
    QDateTime copy = calendar_;
    const QDate d = copy.date();
    // The grid's day is clamped to the stored month's length before it is written into the date.
    const int day = std::min(dayChooser_->getDay(), d.daysInMonth());
    copy.setDate(QDate(d.year(), d.month(), day));
    // With update false only the stored value changes, because the header already shows this
    // month.
    setCalendar(copy, false);
    dayChooser_->setCalendar(copy);
    emit propertyChange(QStringLiteral("day"), 0, day);
}

void CalendarPicker::headerChanged(const QString& name) {
    QDateTime copy;
    if (name == QLatin1String("month")) {
        // getMonth is zero-based, so one is added for QDate; withMonth clamps the day to the new
        // month.
        copy = withMonth(calendar_, monthYearChooser_->getYear(), monthYearChooser_->getMonth() + 1);
    } else if (name == QLatin1String("year")) {
        // A year change keeps the month, so 29 February 2024 moved to 2023 becomes 28 February.
        copy = withMonth(calendar_, monthYearChooser_->getYear(), calendar_.date().month());
    } else {
        return;
    }
    setCalendar(copy, false);
    dayChooser_->setCalendar(copy);
    // The grid marks the day the date now has, so both always agree.
    dayChooser_->setDay(copy.date().day());
    // The month goes out zero-based with -1 as its old value; the year goes out with 0 as its old
    // value.
    if (name == QLatin1String("month")) emit propertyChange(name, -1, copy.date().month() - 1);
    else emit propertyChange(name, 0, copy.date().year());
}

void CalendarPicker::setLocale(const QLocale& locale) {
    if (!initialized_) {
        QWidget::setLocale(locale);
        return;
    }
    locale_ = locale;
    monthYearChooser_->setLocale(locale);
    dayChooser_->setLocale(locale);
}

bool CalendarPicker::isWeekOfYearVisible() const { return dayChooser_->isWeekOfYearVisible(); }

void CalendarPicker::setWeekOfYearVisible(bool visible) {
    dayChooser_->setWeekOfYearVisible(visible);
    weekOfYearVisible_ = visible;
    // Applying the stored locale again passes it on to both children.
    setLocale(locale_);
}

void CalendarPicker::setForeground(const QColor& colour) {
    // Text colour goes to the picker and both children, while the background below reaches only
    // the picker and the grid, so the header keeps its own.
    for (QWidget* w : std::initializer_list<QWidget*>{this, monthYearChooser_, dayChooser_}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, colour);
        w->setPalette(p);
    }
}

void CalendarPicker::setBackground(const QColor& colour) {
    for (QWidget* w : std::initializer_list<QWidget*>{this, static_cast<QWidget*>(dayChooser_)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
        // Without auto-fill the Window colour of the palette would not be painted behind the
        // widget.
        w->setAutoFillBackground(true);
    }
}

QWidget* CalendarPicker::createDemoWindow() {
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("JCalendar"));
    auto* layout = new QVBoxLayout(window);
    // The window owns the picker through the parent passed here; the caller owns the window.
    layout->addWidget(new CalendarPicker(window));
    return window;
}

} // namespace brelvo
