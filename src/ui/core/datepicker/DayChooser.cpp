/*
 * Lays a month out as a grid of push buttons, seven per row. The leading cells are non-clickable
 * headers with the locale's short day names. The rest are DayButtons that show the month's days,
 * and the unused ones are hidden. A side column of decorator buttons shows a week-of-year number
 * for each row. setCalendar redraws the whole month through drawDays, which also redraws the
 * weeks, and setDay marks one day. Each DayButton paints itself from a CellLook (a background plus
 * an outer and an inner border), so today, the selection and plain days differ only in that look.
 */
#include "ui/core/datepicker/DayChooser.h"

#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "ui/core/utilities/RvColors.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace brelvo {

namespace {

QColor panelBackground() { return RvColors(RvColors::PANEL_BACKGROUND).color(); }

// Hidden cells keep their place in the grid, so the grid does not shift between months.
void retainSpace(QWidget* w) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// The first day of week one of `year`.
QDate firstWeekStart(int year, Qt::DayOfWeek firstDay, int minimalDays) {
    const QDate jan1(year, 1, 1);
    // Steps back from 1 January to the start of its week: a Thursday (4) in a Monday-first week
    // goes back 3 days.
    const QDate weekStart = jan1.addDays(-((jan1.dayOfWeek() - firstDay + 7) % 7));
    // The days of the new year in that week: going back 3 gives 4. If there are too few, week one
    // starts a week later.
    const qint64 daysOfNewYear = 7 - weekStart.daysTo(jan1);
    return daysOfNewYear >= minimalDays ? weekStart : weekStart.addDays(7);
}

} // namespace

DayChooser::DecoratorButton::DecoratorButton(DayChooser* chooser, QWidget* parent)
    : QPushButton(parent), chooser_(chooser) {
    setMinimumSize(10, 10);
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    // Header and week cells are decoration only.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DayChooser::DecoratorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background is filled only while the chooser's decoration flag is on.
    if (chooser_->isDecorationBackgroundVisible()) painter.fillRect(rect(), chooser_->decorationColor());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

DayChooser::DayButton::DayButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
}

void DayChooser::DayButton::setLook(const CellLook& look) {
    look_ = look;
    update();
}

void DayChooser::DayButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), look_.background.isValid() ? look_.background : panelBackground());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
    // Outer border rings are drawn first and the inner rings inside them, each ring one pixel
    // smaller on every side.
    QRect frame = rect().adjusted(0, 0, -1, -1);
    auto drawLines = [&](int width, const QColor& colour) {
        painter.setPen(colour);
        for (int i = 0; i < width; ++i) {
            painter.drawRect(frame);
            frame.adjust(1, 1, -1, -1);
        }
    };
    drawLines(look_.outerWidth, look_.outer);
    drawLines(look_.innerWidth, look_.inner);
}

DayChooser::DayChooser(bool weekOfYearVisible, QWidget* parent) : QWidget(parent), weekOfYearVisible_(weekOfYearVisible) {
    setObjectName(QStringLiteral("JDayChooser"));
    setMaximumSize(300, 300);
    locale_ = QLocale();
    today_ = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone());
    calendar_ = today_;

    selectedColor_ = RvColors(RvColors::DATE_PICKER_SELECTED_BORDER).color();
    todayBorderColor_ = RvColors(RvColors::DATE_PICKER_TODAY_BORDER).color();
    todayBackgroundColor_ = RvColors(RvColors::DATE_PICKER_TODAY_BACKGROUND).color();
    sundayForeground_ = RvColors(RvColors::DATE_PICKER_SUNDAY_FOREGROUND).color();
    weekdayForeground_ = RvColors(RvColors::DATE_PICKER_WEEKDAY_FOREGROUND).color();

    dayPanel_ = new QWidget(this);
    dayPanel_->setAutoFillBackground(true);
    QPalette p = dayPanel_->palette();
    p.setColor(QPalette::Window, panelBackground());
    dayPanel_->setPalette(p);
    auto* grid = new QGridLayout(dayPanel_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    group_ = new QButtonGroup(this);
    // In an exclusive group, checking one button unchecks the others.
    group_->setExclusive(true);
    for (int i = 0; i < CELLS; ++i) {
        QPushButton* button;
        if (i < FIRST_DAY_CELL) {
            button = new DecoratorButton(this, dayPanel_);
            button->setObjectName(QStringLiteral("plainbuttonPrevious%1").arg(i));
        } else {
            button = new DayButton(dayPanel_);
            button->setText(QStringLiteral("x"));
            button->setObjectName(QStringLiteral("plainbutton%1").arg(i));
            // Only day cells are connected; the clicked button is passed along so its text gives
            // the day.
            connect(button, &QPushButton::clicked, this, [this, button] { actionPerformed(button); });
        }
        button->setContentsMargins(0, 0, 0, 0);
        retainSpace(button);
        group_->addButton(button);
        days_.append(button);
        // Index i goes to row i / 7, column i % 7, so the cells fill the rows from left to right.
        grid->addWidget(button, i / 7, i % 7);
    }

    weekPanel_ = new QWidget(this);
    auto* column = new QVBoxLayout(weekPanel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        auto* button = new DecoratorButton(this, weekPanel_);
        QPalette wp = button->palette();
        wp.setColor(QPalette::ButtonText, weekNumberColor_);
        button->setPalette(wp);
        // Row 0 lines up with the header row and stays blank; drawWeeks replaces the placeholder
        // text of the others.
        if (i > 0) button->setText(QStringLiteral("0%1").arg(i));
        retainSpace(button);
        weeks_.append(button);
        column->addWidget(button);
    }

    // init runs before setDay so the cells already hold the numbers that setDay searches for.
    init();
    setDay(today_.date().day());

    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(weekPanel_);
    layout_->addWidget(dayPanel_, 1);
    weekPanel_->setVisible(weekOfYearVisible_);
    initialized_ = true;
    initDecorations();
}

void DayChooser::init() {
    drawDayNames();
    drawDays();
}

void DayChooser::drawDayNames() {
    const int first = locale_.firstDayOfWeek();
    dayNames_.clear();
    for (int i = 0; i < 7; ++i) {
        // Column to Qt weekday: with Sunday (7) first the columns get 7, 1, 2 and so on, and with
        // Monday (1) first they get 1 to 7.
        const int qtDay = (first - 1 + i) % 7 + 1;  // 1 Monday .. 7 Sunday
        dayNames_ << locale_.dayName(qtDay, QLocale::ShortFormat);
        QPushButton* header = days_.at(i);
        header->setText(dayNames_.last());
        QPalette p = header->palette();
        p.setColor(QPalette::ButtonText, qtDay == Qt::Sunday ? sundayForeground_ : weekdayForeground_);
        header->setPalette(p);
    }
}

DayChooser::DayButton* DayChooser::dayButton(int index) const { return static_cast<DayButton*>(days_.at(index)); }

DayChooser::CellLook DayChooser::lookOf(int index) const {
    return index >= FIRST_DAY_CELL && index < CELLS ? dayButton(index)->look() : CellLook{};
}

DayChooser::CellLook DayChooser::todayLook() const { return {2, todayBorderColor_, 0, {}, todayBackgroundColor_}; }

void DayChooser::drawDays() {
    const QDate first(calendar_.date().year(), calendar_.date().month(), 1);
    // The number of blank leading cells: a month starting on a Wednesday (3) with Monday first
    // gives 2.
    const int offset = (first.dayOfWeek() - locale_.firstDayOfWeek() + 7) % 7;
    const QColor foreground = palette().color(QPalette::WindowText);
    for (int i = FIRST_DAY_CELL; i < FIRST_DAY_CELL + offset; ++i) {
        days_.at(i)->setText(QString());
        days_.at(i)->setVisible(false);
    }
    todayBtn_ = nullptr;
    selectedDay_ = nullptr;  // a month shorter than the chosen day marks none
    const int length = first.daysInMonth();
    for (int n = 1; n <= length; ++n) {
        // Day n sits after the header cells and the blank leading cells.
        DayButton* button = dayButton(FIRST_DAY_CELL + offset + n - 1);
        button->setText(QString::number(n));
        button->setVisible(true);
        QPalette p = button->palette();
        p.setColor(QPalette::ButtonText, foreground);
        button->setPalette(p);
        const QDate date = first.addDays(n - 1);
        if (date == today_.date()) {
            todayBtn_ = button;
            button->setLook(todayLook());
        } else {
            // A cell that showed today in another month gets the grid's background back.
            button->setLook({});
        }
        // The stored day is marked only if this month has that day.
        if (n == day_) markSelected(button);
    }
    for (int i = FIRST_DAY_CELL + offset + length; i < CELLS; ++i) {
        days_.at(i)->setText(QString());
        days_.at(i)->setVisible(false);
    }
    drawWeeks();
}

void DayChooser::drawWeeks() {
    const QDate first(calendar_.date().year(), calendar_.date().month(), 1);
    const auto firstDay = static_cast<Qt::DayOfWeek>(locale_.firstDayOfWeek());
    const int minimal = minimalDaysInFirstWeek(locale_);
    for (int i = 1; i <= 6; ++i) {
        // Row i holds day 1 + 7(i-1) or its column; that date may lie past the month's end but is
        // still in the same week.
        const int week = weekOfYear(first.addDays(7 * i - 7), firstDay, minimal);
        weeks_.at(i)->setText(QStringLiteral("%1").arg(week, 2, 10, QLatin1Char('0')));
    }
    // Week rows 5 and 6 show only while the first grid cell of the matching row (35 or 42) is
    // shown.
    weeks_.at(5)->setVisible(!days_.at(35)->isHidden());
    weeks_.at(6)->setVisible(!days_.at(42)->isHidden());
}

// Monday-first locales need 4 new-year days in week one, and all others 1.
int DayChooser::minimalDaysInFirstWeek(const QLocale& locale) { return locale.firstDayOfWeek() == Qt::Monday ? 4 : 1; }

int DayChooser::weekOfYear(const QDate& date, Qt::DayOfWeek firstDay, int minimalDays) {
    // A date on or after next year's week one counts as week 1: with Monday first and a minimum of
    // 4, 31 December 2024 is in week one of 2025, which starts on 30 December.
    if (date >= firstWeekStart(date.year() + 1, firstDay, minimalDays)) return 1;
    QDate start = firstWeekStart(date.year(), firstDay, minimalDays);
    if (date < start) start = firstWeekStart(date.year() - 1, firstDay, minimalDays);
    // Whole weeks since the start of week one, plus one.
    return static_cast<int>(start.daysTo(date) / 7) + 1;
}

void DayChooser::markSelected(DayButton* button) {
    button->setChecked(true);
    if (button == todayBtn_) {
        // Today keeps its background and border as the inner ring, with the selection colour
        // outside it.
        button->setLook({1, selectedColor_, 1, todayBorderColor_, todayBackgroundColor_});
    } else {
        CellLook look = button->look();
        // Other cells keep their background and get a single one-pixel selection border.
        look.outerWidth = 1;
        look.outer = selectedColor_;
        look.innerWidth = 0;
        button->setLook(look);
    }
    selectedDay_ = button;
}

void DayChooser::unmarkSelected() {
    if (!selectedDay_) return;
    // Today goes back to its own look, and any other day to a plain look on the grid background.
    if (selectedDay_ == todayBtn_) selectedDay_->setLook(todayLook());
    else selectedDay_->setLook({0, {}, 0, {}, panelBackground()});
}

void DayChooser::setDay(int day) {
    const int length = calendar_.date().daysInMonth();
    // The day is clamped to the month: 31 in a 30-day month becomes 30.
    day = std::clamp(day, 1, length);
    const QString text = QString::number(day);
    DayButton* target = nullptr;
    // The cell is found by its text, because its position depends on the month's leading offset.
    for (int i = FIRST_DAY_CELL; i < CELLS && !target; ++i)
        if (days_.at(i)->text() == text) target = dayButton(i);
    unmarkSelected();
    if (target) markSelected(target);
    day_ = day;
    updateGeometry();
}

void DayChooser::setCalendar(const QDateTime& calendar) {
    if (!calendar.isValid()) return;
    calendar_ = calendar;
    drawDays();
}

void DayChooser::actionPerformed(QAbstractButton* source) {
    bool ok = false;
    // Text that is not a number is ignored.
    const int day = source->text().toInt(&ok);
    if (!ok) return;
    setDay(day);
    emit propertyChange(QStringLiteral("day"), 0, day);
}

void DayChooser::setWeekOfYearVisible(bool visible) {
    if (visible == weekOfYearVisible_) return;
    weekOfYearVisible_ = visible;
    weekPanel_->setVisible(visible);
    // The layout is invalidated so the row is laid out again with or without the week column.
    layout_->invalidate();
    dayPanel_->updateGeometry();
}

void DayChooser::setDecorationBackgroundVisible(bool visible) {
    decorationBackgroundVisible_ = visible;
    initDecorations();
}

void DayChooser::initDecorations() {
    // Repaints the headers and week cells so they pick up the decoration flag.
    for (int i = 0; i < FIRST_DAY_CELL; ++i) days_.at(i)->update();
    for (QPushButton* week : weeks_) week->update();
}

QWidget* DayChooser::createDemoWindow() {
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("JDayChooser"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new DayChooser(true, window));
    return window;
}

} // namespace brelvo
