/*
 * Tests the text date editor and the date chooser that pairs it with a pop-up calendar picker,
 * with the settings fixed to en_US, UTC and a "now" of 15 December 2009 at 10:20. The editor
 * formats its date with a pattern and falls back to "MMM d, yyyy" when a pattern is empty or
 * unusable. It reads typed text in several formats when Return is pressed or acceptTypedText is
 * called, colours unreadable text, and emits "date" with the old and new values. The chooser opens
 * the picker on the shown date or on today, closes it when a day is picked, and passes the
 * editor's change on.
 */
#include "ui/core/datepicker/CalendarPicker.h"
#include "ui/core/datepicker/DateChooser.h"
#include "ui/core/datepicker/DatePickerColors.h"
#include "ui/core/datepicker/DayChooser.h"
#include "ui/core/datepicker/MonthYearChooser.h"
#include "ui/core/datepicker/TextFieldDateEditor.h"
#include "support/FixedDateSettings.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The time defaults to midnight, matching the chooser's dates.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

QDateTime dateOf(const QVariant& v) { return v.toDateTime(); }

// Editor and chooser in en_US, UTC, "now" 15 December 2009 at 10:20.
class DateChooserTest : public ::testing::Test {
protected:
    test::FixedDateSettings settings{utc(2009, 12, 15, 10, 20)};
    // Selecting all first makes the typed keys replace the whole field instead of adding to it.
    static void type(TextFieldDateEditor& editor, const QString& text) {
        editor.setFocus();
        editor.selectAll();
        QTest::keyClicks(&editor, text);
    }
};

TEST_F(DateChooserTest, EditorShowsItsPatternAndKeepsTheTimeOfDay) {
    TextFieldDateEditor editor;
    EXPECT_EQ(editor.getDateFormatString(), QStringLiteral("MMM d, yyyy"));
    EXPECT_EQ(editor.toolTip(), QStringLiteral("MMM d, yyyy"));
    // The text shows only the date, but getDate still returns the 14:45 time that was set.
    editor.setDate(utc(2009, 3, 7, 14, 45));
    EXPECT_EQ(editor.text(), QStringLiteral("Mar 7, 2009"));
    EXPECT_EQ(editor.getDate(), utc(2009, 3, 7, 14, 45));

    struct Case {
        QString pattern, used, shown;
    };
    const Case cases[] = {
        {"dd.MM.yyyy", "dd.MM.yyyy", "07.03.2009"},
        {"EEEE, d MMMM yy", "EEEE, d MMMM yy", "Saturday, 7 March 09"},
        {"", "MMM d, yyyy", "Mar 7, 2009"},
        {"d q yyyy", "MMM d, yyyy", "Mar 7, 2009"},  // a pattern with an unknown letter
        {"d 'of MMM yyyy", "MMM d, yyyy", "Mar 7, 2009"},  // an open quote
    };
    // Each pattern change redraws the text from the held date, so the time of day is never lost. A
    // pattern with an unknown letter or an unclosed quote leaves the default in use.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        editor.setDateFormatString(c.pattern);
        EXPECT_EQ(editor.getDateFormatString(), c.used);
        EXPECT_EQ(editor.text(), c.shown);
        EXPECT_EQ(editor.getDate(), utc(2009, 3, 7, 14, 45));
    }
    // Only what the display pattern writes reads back.
    editor.setText(QStringLiteral("Mar 32, 2009"));
    // The text matches the display pattern, but day 32 does not exist, so no date is read.
    EXPECT_EQ(editor.getDate(), std::nullopt);
}

// Every accepted format yields one "date" event from 1 January 2009 to 3 February 2010 at
// midnight, and the text is rewritten in the display pattern. Surrounding spaces are ignored, and
// "2/3/10" is read month first with a two-digit year.
TEST_F(DateChooserTest, TypedDatesAreReadInAnyAcceptedFormat) {
    struct Case {
        QString typed, shown;
    };
    const Case cases[] = {
        {"2010-2-3", "Feb 3, 2010"},
        {"  Feb 3, 2010 ", "Feb 3, 2010"},
        {"03 Feb 2010", "Feb 3, 2010"},
        {"2/3/10", "Feb 3, 2010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TextFieldDateEditor editor;
        editor.setDate(utc(2009, 1, 1));
        QSignalSpy spy(&editor, &TextFieldDateEditor::propertyChange);
        type(editor, c.typed);
        QTest::keyClick(&editor, Qt::Key_Return);
        EXPECT_EQ(editor.text(), c.shown);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("date"));
        EXPECT_EQ(dateOf(spy.at(0).at(1)), utc(2009, 1, 1));
        EXPECT_EQ(dateOf(spy.at(0).at(2)), utc(2010, 2, 3));
    }
}

// After the dates 1 May and then 2 June have been set, unreadable text followed by Return goes
// back to 1 May, the date before the last one. The text turns back to the normal colour and no
// event fires.
TEST_F(DateChooserTest, UnreadableTextFallsBackToTheEarlierDateOrToday) {
    TextFieldDateEditor editor;
    editor.setDate(utc(2009, 5, 1));
    editor.setDate(utc(2009, 6, 2));
    QSignalSpy spy(&editor, &TextFieldDateEditor::propertyChange);
    type(editor, QStringLiteral("next tuesday"));
    // The error colour appears while typing, before Return.
    EXPECT_EQ(editor.textColour(), DatePickerColors::errorText());
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.text(), QStringLiteral("May 1, 2009"));
    EXPECT_EQ(editor.textColour(), DatePickerColors::normalText());
    EXPECT_EQ(spy.count(), 0);

    // Leaving a field whose text is unchanged is no new date: nothing fires, and a
    // field that has shown one date still falls back to today.
    TextFieldDateEditor once;
    once.setDate(utc(2009, 6, 2));
    QSignalSpy onceSpy(&once, &TextFieldDateEditor::propertyChange);
    // Text that still matches the current date counts as no change, so no event fires.
    once.acceptTypedText();
    EXPECT_EQ(onceSpy.count(), 0);
    once.setText(QStringLiteral("??"));
    once.acceptTypedText();
    // With only one date ever set, unreadable text falls back to today, 15 December 2009.
    EXPECT_EQ(once.text(), QStringLiteral("Dec 15, 2009"));
}

TEST_F(DateChooserTest, TextColourFollowsWhetherTheTextReads) {
    TextFieldDateEditor editor;
    struct Case {
        QString text;
        bool readable;
    };
    // Empty text counts as readable. A lone month name or a stray letter before a digit does not.
    const Case cases[] = {{"", true}, {"2009-3-7", true}, {"Mar 7, 2009", true}, {"Mar", false}, {"x7", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        editor.setText(c.text);
        EXPECT_EQ(editor.textColour(), c.readable ? DatePickerColors::normalText() : DatePickerColors::errorText());
    }
}

TEST_F(DateChooserTest, PopupOpensOnTheShownDateAndClosesWhenADayIsPicked) {
    DateChooser chooser;
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    // A fresh chooser shows today with the 10:20 time dropped.
    EXPECT_EQ(chooser.getDate(), utc(2009, 12, 15));  // today at midnight
    EXPECT_EQ(chooser.getCalendarButton()->toolTip(), QStringLiteral("Date selector"));

    chooser.setDate(utc(2010, 4, 20, 17, 5));
    // setDate also drops the time, to midnight.
    EXPECT_EQ(chooser.getDate(), utc(2010, 4, 20));
    QSignalSpy spy(&chooser, &DateChooser::propertyChange);
    QTest::mouseClick(chooser.getCalendarButton(), Qt::LeftButton);
    ASSERT_TRUE(chooser.isPopupVisible());
    CalendarPicker* picker = chooser.getJCalendar();
    EXPECT_EQ(picker->getDate().date(), QDate(2010, 4, 20));

    // A new month keeps the pop-up open.
    picker->getMonthYearChooser()->nextButton()->click();
    EXPECT_TRUE(chooser.isPopupVisible());
    EXPECT_EQ(spy.count(), 0);

    DayChooser* grid = picker->getDayChooser();
    QPushButton* ninth = nullptr;
    for (int i = DayChooser::FIRST_DAY_CELL; i < DayChooser::CELLS; ++i)
        if (grid->cell(i)->text() == QLatin1String("9")) ninth = grid->cell(i);
    ASSERT_NE(ninth, nullptr);
    QTest::mouseClick(ninth, Qt::LeftButton);
    EXPECT_FALSE(chooser.isPopupVisible());
    // The picked day goes into the month shown by the picker (May, after Next), and picking it
    // closes the pop-up and emits one event.
    EXPECT_EQ(chooser.getDate(), utc(2010, 5, 9));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(dateOf(spy.at(0).at(2)), utc(2010, 5, 9));

    // An empty field opens on today.
    chooser.setCalendar(std::nullopt);
    EXPECT_EQ(chooser.getDate(), std::nullopt);
    EXPECT_TRUE(chooser.getDateEditor()->text().isEmpty());
    // This is the path the calendar button takes. With no date to show, the picker opens on today.
    chooser.actionPerformed();
    EXPECT_EQ(picker->getDate().date(), QDate(2009, 12, 15));
}

TEST_F(DateChooserTest, ATypedDateIsReportedByTheChooser) {
    DateChooser chooser;
    QSignalSpy spy(&chooser, &DateChooser::propertyChange);
    TextFieldDateEditor* editor = chooser.getDateEditor();
    editor->setText(QStringLiteral("2011-8-9"));
    editor->acceptTypedText();
    ASSERT_EQ(spy.count(), 1);
    // The chooser reports 0 as the old value when the editor changes.
    EXPECT_EQ(spy.at(0).at(1).toInt(), 0);
    EXPECT_EQ(dateOf(spy.at(0).at(2)), utc(2011, 8, 9));
}

} // namespace
} // namespace brelvo
