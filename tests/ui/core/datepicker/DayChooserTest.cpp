/*
 * Tests the day grid, whose cells 0 to 6 are the weekday header, whose cells from FIRST_DAY_CELL
 * up to CELLS are the days, and whose weekCell(1) to weekCell(6) are the week-number labels. The
 * settings fix the locale, zone and "now" to noon on 15 December 2009. The tests cover where the
 * 1st lands and which cells hide, week numbering through the static weekOfYear, clamping in
 * setDay, the border and background looks reported by lookOf, clicks, and the week column's
 * visibility.
 */
#include "ui/core/datepicker/DayChooser.h"
#include "ui/core/utilities/RvColors.h"
#include "support/FixedDateSettings.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

QDateTime utc(int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()); }

// Resolves an RvColors value to the QColor that widgets are compared against.
QColor colour(RvColors::Value v) { return RvColors(v).color(); }

// A chooser in a fixed locale, zone and "now" (15 December 2009, noon UTC).
class DayChooserTest : public ::testing::Test {
protected:
    test::FixedDateSettings settings{utc(2009, 12, 15)};
    // The day cell that shows `day`, or -1.
    static int cellOf(const DayChooser& chooser, int day) {
        for (int i = DayChooser::FIRST_DAY_CELL; i < DayChooser::CELLS; ++i)
            if (chooser.cell(i)->text() == QString::number(day)) return i;
        return -1;
    }
};

// The 1st lands in the column of its weekday counted from the locale's first day, offset by
// FIRST_DAY_CELL. February 2009 begins on a Sunday and lands on cell 7, the first column. December
// 2009 begins on a Tuesday, two columns in, giving cell 9.
TEST_F(DayChooserTest, GridPlacesTheFirstOfTheMonthAndNumbersTheWeeks) {
    struct Case {
        const char* name;
        QLocale locale;
        QDate month;
        int firstCell;
        QStringList weeks;
        bool week5, week6;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const Case cases[] = {
        // Starts on Saturday with 31 days: six rows.
        {"Aug 2009, Sunday first", us, QDate(2009, 8, 1), 13, {"31", "32", "33", "34", "35", "36"}, true, true},
        // Starts on the first day of the week and fills four rows exactly.
        {"Feb 2009, Sunday first", us, QDate(2009, 2, 1), 7, {"06", "07", "08", "09", "10", "11"}, false, false},
        // The last days roll into week one of the next year.
        {"Dec 2009, Sunday first", us, QDate(2009, 12, 1), 9, {"49", "50", "51", "52", "01", "02"}, true, false},
        // ISO weeks: 1 January 2010 still lies in week 53 of 2009.
        {"Jan 2010, Monday first", de, QDate(2010, 1, 1), 11, {"53", "01", "02", "03", "04", "05"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default locale is set before the chooser is built, and each case sets its own.
        QLocale::setDefault(c.locale);
        DayChooser chooser(true);
        chooser.setCalendar(QDateTime(c.month, QTime(9, 0), QTimeZone::utc()));
        EXPECT_EQ(cellOf(chooser, 1), c.firstCell);
        for (int i = DayChooser::FIRST_DAY_CELL; i < c.firstCell; ++i) EXPECT_TRUE(chooser.cell(i)->isHidden()) << i;
        // For example, August 2009 has its 1st in cell 13 and 31 days, so the last day sits in
        // cell 13 + 31 - 1 = 43 and every later cell is hidden.
        const int last = c.firstCell + c.month.daysInMonth() - 1;
        EXPECT_EQ(chooser.cell(last)->text(), QString::number(c.month.daysInMonth()));
        for (int i = last + 1; i < DayChooser::CELLS; ++i) EXPECT_TRUE(chooser.cell(i)->isHidden()) << i;
        QStringList weeks;
        // All six week labels carry zero-padded numbers even when a row is hidden; rows 5 and 6
        // show only if the month reaches them.
        for (int i = 1; i <= 6; ++i) weeks << chooser.weekCell(i)->text();
        EXPECT_EQ(weeks, c.weeks);
        EXPECT_EQ(!chooser.weekCell(5)->isHidden(), c.week5);
        EXPECT_EQ(!chooser.weekCell(6)->isHidden(), c.week6);
        // The header starts on the locale's first day; Sunday has its own colour.
        for (int i = 0; i < 7; ++i) {
            // Qt numbers Monday 1 to Sunday 7. With Sunday (7) first, i = 0 gives (6 + 0) % 7 + 1
            // = 7 (Sunday) and i = 1 gives 1 (Monday). With Monday first, i = 0 gives 1.
            const int qtDay = (c.locale.firstDayOfWeek() - 1 + i) % 7 + 1;
            EXPECT_EQ(chooser.cell(i)->text(), c.locale.dayName(qtDay, QLocale::ShortFormat));
            EXPECT_EQ(chooser.cell(i)->palette().color(QPalette::ButtonText),
                      colour(qtDay == Qt::Sunday ? RvColors::DATE_PICKER_SUNDAY_FOREGROUND
                                                 : RvColors::DATE_PICKER_WEEKDAY_FOREGROUND));
        }
    }
}

// With Monday as the first day and four days needed in week one, weekOfYear must equal
// QDate::weekNumber on every day in more than thirty years.
TEST_F(DayChooserTest, WeekOfYearFollowsTheLocaleRule) {
    // Monday weeks with four days in the first week are the ISO weeks, every day.
    for (QDate d(1999, 12, 1); d < QDate(2031, 2, 1); d = d.addDays(1))
        ASSERT_EQ(DayChooser::weekOfYear(d, Qt::Monday, 4), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
    struct Case {
        QDate date;
        Qt::DayOfWeek first;
        int minimal, week;
    };
    // With Sunday first and one day enough, the week holding 1 January is week 1, so 31 December
    // 2009 is already week 1. 31 December 2016 is week 53, because the week starting Sunday 1
    // January 2017 begins week 1 of the next year.
    const Case cases[] = {
        {QDate(2009, 12, 31), Qt::Sunday, 1, 1}, {QDate(2010, 1, 1), Qt::Sunday, 1, 1},
        {QDate(2010, 1, 3), Qt::Sunday, 1, 2},   {QDate(2011, 1, 1), Qt::Sunday, 1, 1},
        {QDate(2010, 12, 31), Qt::Sunday, 1, 1}, {QDate(2016, 12, 31), Qt::Sunday, 1, 53}, {QDate(2005, 1, 1), Qt::Sunday, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DayChooser::weekOfYear(c.date, c.first, c.minimal), c.week);
    }
}

TEST_F(DayChooserTest, SetDayClampsToTheMonthAndNotifiesNobody) {
    DayChooser chooser;
    chooser.setCalendar(utc(2009, 11, 10));
    QSignalSpy spy(&chooser, &DayChooser::propertyChange);
    struct Case {
        int asked, selected;
    };
    // November has 30 days, so 31 becomes 30, and 0 and -4 become 1. Each time, the chosen cell is
    // the checked button.
    for (const Case c : {Case{0, 1}, Case{31, 30}, Case{15, 15}, Case{-4, 1}}) {
        SCOPED_TRACE(c.asked);
        chooser.setDay(c.asked);
        EXPECT_EQ(chooser.getDay(), c.selected);
        ASSERT_NE(chooser.selectedDayButton(), nullptr);
        EXPECT_EQ(chooser.selectedDayButton()->text(), QString::number(c.selected));
        EXPECT_TRUE(chooser.selectedDayButton()->isChecked());
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(DayChooserTest, TodayAndTheSelectedDayAreFramed) {
    DayChooser chooser;
    const int today = cellOf(chooser, 15);
    ASSERT_EQ(chooser.todayButton(), chooser.cell(today));
    const QColor amber = colour(RvColors::DATE_PICKER_SELECTED_BORDER);
    const QColor red = colour(RvColors::DATE_PICKER_TODAY_BORDER);
    const QColor redBackground = colour(RvColors::DATE_PICKER_TODAY_BACKGROUND);
    // The look of today's cell once it is no longer selected: a 2-wide red outer border, no inner
    // border, and the red background.
    const DayChooser::CellLook todayLook{2, red, 0, {}, redBackground};

    // Made today: today is selected and framed amber around red.
    EXPECT_EQ(chooser.getDay(), 15);
    // When today is also selected, the border is 1 amber outside 1 red, and the background is red.
    EXPECT_EQ(chooser.lookOf(today), (DayChooser::CellLook{1, amber, 1, red, redBackground}));

    chooser.setDay(3);
    const int third = cellOf(chooser, 3);
    EXPECT_EQ(chooser.lookOf(today), todayLook);
    EXPECT_EQ(chooser.lookOf(third).outerWidth, 1);
    EXPECT_EQ(chooser.lookOf(third).outer, amber);

    chooser.setDay(4);
    // A cell that is neither selected nor today has no borders and the panel background.
    EXPECT_EQ(chooser.lookOf(third), (DayChooser::CellLook{0, {}, 0, {}, colour(RvColors::PANEL_BACKGROUND)}));

    // Another month has no today; the cell that showed today loses its red.
    chooser.setCalendar(utc(2010, 1, 20));
    EXPECT_EQ(chooser.todayButton(), nullptr);
    EXPECT_FALSE(chooser.lookOf(today).background.isValid() && chooser.lookOf(today).background == redBackground);
    EXPECT_EQ(chooser.selectedDayButton()->text(), QStringLiteral("4"));
}

// A second click on the already selected day emits again. Both events report 0 as the old day.
TEST_F(DayChooserTest, ClickingADayFiresDayEvenWhenItIsSelectedAlready) {
    DayChooser chooser;
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QSignalSpy spy(&chooser, &DayChooser::propertyChange);
    QPushButton* ninth = chooser.cell(cellOf(chooser, 9));
    QTest::mouseClick(ninth, Qt::LeftButton);
    QTest::mouseClick(ninth, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    for (const auto& args : spy) {
        EXPECT_EQ(args.at(0).toString(), QStringLiteral("day"));
        EXPECT_EQ(args.at(1).toInt(), 0);
        EXPECT_EQ(args.at(2).toInt(), 9);
    }
    EXPECT_EQ(chooser.getDay(), 9);
    // Header cells never react to the mouse.
    QTest::mouseClick(chooser.cell(0), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(DayChooserTest, WeekColumnCanBeShownAndHidden) {
    // The false argument builds the chooser with the week column hidden.
    DayChooser chooser(false);
    EXPECT_FALSE(chooser.isWeekOfYearVisible());
    EXPECT_TRUE(chooser.weekCell(1)->parentWidget()->isHidden());
    chooser.setWeekOfYearVisible(true);
    EXPECT_TRUE(chooser.isWeekOfYearVisible());
    EXPECT_FALSE(chooser.weekCell(1)->parentWidget()->isHidden());
    // Showing the column shows the week of the first row of December 2009, week 49.
    EXPECT_EQ(chooser.weekCell(1)->text(), QStringLiteral("49"));
}

} // namespace
} // namespace brelvo
