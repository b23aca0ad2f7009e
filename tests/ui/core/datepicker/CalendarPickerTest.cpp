/*
 * Tests the month/year header alone and the full calendar picker, with the date settings fixed to
 * 15 December 2009. `changes` flattens each propertyChange emission into "name old->new" so a
 * whole sequence can be compared at once. Across the tests, user actions (arrows, menu items,
 * combo boxes, day clicks) emit events, while the program's setters (setMonth, setYear, setDate,
 * setCalendar) stay silent. Month indexes are zero-based, so 0 is January and 11 is December.
 */
#include "ui/core/datepicker/CalendarPicker.h"
#include "ui/core/datepicker/DayChooser.h"
#include "ui/core/datepicker/MonthYearChooser.h"
#include "support/FixedDateSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The time defaults to noon.
QDateTime utc(int y, int m, int d, int h = 12, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

// Each recorded emission carries three arguments, read here in order as property name, old value
// and new value.
QStringList changes(const QSignalSpy& spy) {
    QStringList out;
    for (const auto& args : spy)
        out << QStringLiteral("%1 %2->%3").arg(args.at(0).toString(), args.at(1).toString(), args.at(2).toString());
    return out;
}

// Header and picker in a fixed locale, zone and "now" (15 December 2009).
class CalendarPickerTest : public ::testing::Test {
protected:
    test::FixedDateSettings settings{utc(2009, 12, 15)};
    // Scans only the day cells, from FIRST_DAY_CELL on, so header cells are never matched. It
    // returns the first cell showing `day`, or nullptr.
    static QPushButton* dayCell(CalendarPicker& picker, int day) {
        DayChooser* grid = picker.getDayChooser();
        for (int i = DayChooser::FIRST_DAY_CELL; i < DayChooser::CELLS; ++i)
            if (grid->cell(i)->text() == QString::number(day)) return grid->cell(i);
        return nullptr;
    }
};

TEST_F(CalendarPickerTest, ArrowsWrapTheYearButReportTheMonthOnly) {
    MonthYearChooser header;
    QSignalSpy spy(&header, &MonthYearChooser::propertyChange);
    EXPECT_EQ(header.monthLabel()->text(), QStringLiteral("December"));
    EXPECT_EQ(header.yearLabel()->text(), QStringLiteral("2009"));

    // From December 2009, Next wraps to month 0 and moves the year to 2010, but only a month event
    // is emitted.
    header.nextButton()->click();
    EXPECT_EQ(header.getMonth(), 0);
    EXPECT_EQ(header.getYear(), 2010);
    EXPECT_EQ(header.yearLabel()->text(), QStringLiteral("2010"));
    header.previousButton()->click();
    header.previousButton()->click();
    EXPECT_EQ(header.getMonth(), 10);
    EXPECT_EQ(header.getYear(), 2009);
    // Every month event reports -1 as its old value, whatever the previous month was.
    EXPECT_EQ(changes(spy), (QStringList{"month -1->0", "month -1->11", "month -1->10"}));

    // The program's own setters say nothing.
    spy.clear();
    header.setMonth(3);
    header.setYear(1999);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(header.previousButton()->toolTip(), QStringLiteral("Previous Month"));
    EXPECT_EQ(header.nextButton()->toolTip(), QStringLiteral("Next Month"));
}

// The year menu holds ten years, from three before 2009 to six after (2006 to 2015). The current
// year and the current month (index 11) are bold.
TEST_F(CalendarPickerTest, MenusOfferTheMonthsAndTenYearsAroundTheCurrentOne) {
    MonthYearChooser header;
    QSignalSpy spy(&header, &MonthYearChooser::propertyChange);
    const QList<QAction*> years = header.yearMenu()->actions();
    ASSERT_EQ(years.size(), 10);
    EXPECT_EQ(years.first()->text(), QStringLiteral("2006"));
    EXPECT_EQ(years.last()->text(), QStringLiteral("2015"));
    for (QAction* year : years) EXPECT_EQ(year->font().bold(), year->text() == QLatin1String("2009")) << year->text().toStdString();
    const QList<QAction*> months = header.monthMenu()->actions();
    ASSERT_EQ(months.size(), 12);
    EXPECT_TRUE(months.at(11)->font().bold());
    EXPECT_FALSE(months.at(0)->font().bold());

    months.at(4)->trigger();
    years.at(0)->trigger();
    // The year event reports 0 as its old value.
    EXPECT_EQ(changes(spy), (QStringList{"month -1->4", "year 0->2006"}));
    EXPECT_EQ(header.monthLabel()->text(), QStringLiteral("May"));
}

TEST_F(CalendarPickerTest, ComboModeReportsOnlyTheUsersChoice) {
    // Passing false builds combo boxes instead of the arrow-and-label header.
    MonthYearChooser header(false);
    ASSERT_NE(header.monthBox(), nullptr);
    QSignalSpy spy(&header, &MonthYearChooser::propertyChange);
    header.setMonth(2);
    header.setYear(2011);
    EXPECT_EQ(header.monthBox()->currentIndex(), 2);
    EXPECT_EQ(header.yearBox()->currentText(), QStringLiteral("2011"));
    EXPECT_EQ(spy.count(), 0);
    header.monthBox()->setCurrentIndex(7);
    // Year index 0 is 2006, the same range the menu offers.
    header.yearBox()->setCurrentIndex(0);
    EXPECT_EQ(changes(spy), (QStringList{"month -1->7", "year 0->2006"}));
}

// Changing the month or year clamps the day to the new month's length and keeps the time of day.
// For example, 31 January 2024 goes to 29 February because 2024 is a leap year, while 2023 gives
// 28 February.
TEST_F(CalendarPickerTest, SwitchingMonthOrYearKeepsAValidDay) {
    struct Case {
        const char* name;
        QDateTime start;
        std::function<void(MonthYearChooser&)> act;
        QDate expected;
        QString event;
    };
    auto next = [](MonthYearChooser& h) { h.nextButton()->click(); };
    auto previous = [](MonthYearChooser& h) { h.previousButton()->click(); };
    // Drives the year through the same command string a year-menu item would send, "SET_YEAR_"
    // plus the year.
    auto year = [](int y) { return [y](MonthYearChooser& h) { h.actionPerformed(QStringLiteral("SET_YEAR_%1").arg(y)); }; };
    const Case cases[] = {
        {"31 Jan of a leap year to Feb", utc(2024, 1, 31, 8, 30), next, QDate(2024, 2, 29), "month -1->1"},
        {"31 Jan of a common year to Feb", utc(2023, 1, 31, 8, 30), next, QDate(2023, 2, 28), "month -1->1"},
        {"31 Mar back to Feb", utc(2024, 3, 31, 8, 30), previous, QDate(2024, 2, 29), "month -1->1"},
        {"29 Feb to a common year", utc(2024, 2, 29, 8, 30), year(2025), QDate(2025, 2, 28), "year 0->2025"},
        {"December into January", utc(2009, 12, 31, 8, 30), next, QDate(2010, 1, 31), "month -1->0"},
        {"January back into December", utc(2010, 1, 10, 8, 30), previous, QDate(2009, 12, 10), "month -1->11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarPicker picker(c.start);
        QSignalSpy spy(&picker, &CalendarPicker::propertyChange);
        // The action runs on the picker's own header, so the date change and the event prove that
        // the picker follows its header.
        c.act(*picker.getMonthYearChooser());
        EXPECT_EQ(picker.getDate().date(), c.expected);
        EXPECT_EQ(picker.getDate().time(), QTime(8, 30));
        EXPECT_EQ(changes(spy), QStringList{c.event});
        // The grid shows the new month with the date's day marked.
        EXPECT_EQ(picker.getDayChooser()->getCalendar().date().month(), c.expected.month());
        // A missing selected button would make the text check dereference null, so this stops the
        // case first.
        ASSERT_NE(picker.getDayChooser()->selectedDayButton(), nullptr);
        EXPECT_EQ(picker.getDayChooser()->selectedDayButton()->text(), QString::number(c.expected.day()));
    }
}

// Clicking day 17 of March 2010 keeps 14:45 and emits "day 0->17". setDate then moves the header
// to month index 6 (July) and the day to 31 without any event.
TEST_F(CalendarPickerTest, PickingADayKeepsTheTimeOfDayAndSetDateIsSilent) {
    CalendarPicker picker(utc(2010, 3, 5, 14, 45));
    picker.show();
    // The mouse click needs the window on screen, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy spy(&picker, &CalendarPicker::propertyChange);
    QTest::mouseClick(dayCell(picker, 17), Qt::LeftButton);
    EXPECT_EQ(changes(spy), QStringList{"day 0->17"});
    EXPECT_EQ(picker.getDate(), utc(2010, 3, 17, 14, 45));

    spy.clear();
    picker.setDate(utc(2011, 7, 31, 9));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(picker.getMonthYearChooser()->getMonth(), 6);
    EXPECT_EQ(picker.getMonthYearChooser()->getYear(), 2011);
    EXPECT_EQ(picker.getDayChooser()->getDay(), 31);
    // From a 30-day month straight to the 31st: the day is checked against the new month.
    picker.setCalendar(utc(2011, 6, 10));
    picker.setCalendar(utc(2011, 8, 31));
    EXPECT_EQ(picker.getDayChooser()->getDay(), 31);
}

// The default and bool-argument constructors show the week column. Only the four-argument form
// with a final false hides it, and without a date that form starts on the fixed date.
TEST_F(CalendarPickerTest, OnlyTheFullConstructorHidesTheWeekColumn) {
    EXPECT_TRUE(CalendarPicker(false).isWeekOfYearVisible());
    EXPECT_TRUE(CalendarPicker().isWeekOfYearVisible());
    CalendarPicker hidden(std::nullopt, std::nullopt, true, false);
    EXPECT_FALSE(hidden.isWeekOfYearVisible());
    hidden.setWeekOfYearVisible(true);
    EXPECT_TRUE(hidden.isWeekOfYearVisible());
    EXPECT_EQ(hidden.getDate().date(), QDate(2009, 12, 15));
}

} // namespace
} // namespace brelvo
