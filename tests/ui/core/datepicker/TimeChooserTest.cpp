/*
 * Tests the time chooser in both 12-hour and 24-hour form, picked by a boolean test parameter that
 * SetUp writes into the stored configuration before any chooser is built. Each test builds a
 * chooser, either unshown or through shown(), then drives its minute box, hour box and AM/PM
 * button. It checks the text the chooser shows, the time getTime returns and the propertyChange
 * notifications it emits. The default zone is set to UTC for each test, and TearDown resets the
 * clock and zone overrides so later tests start clean. A second suite reuses the same fixture with
 * the twelve-hour parameter only.
 */
#include "core/business/BConfiguration.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "support/StoreFixture.h"
#include "ui/core/datepicker/TimeChooser.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Builds a UTC date-time on one fixed day; the tests only look at its hour and minute.
QDateTime at(int h, int m) { return QDateTime(QDate(2024, 5, 6), QTime(h, m), QTimeZone::utc()); }

// The chooser in 12- or 24-hour form, shown, with its property changes recorded.
class TimeChooserTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
        // A parameter of true stores "true" and gives the 24-hour form; false stores "false" and
        // gives the AM/PM form.
        BConfiguration::getInstance().set(QStringLiteral("time_format_24"), GetParam() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void TearDown() override {
        Clock::resetForTesting();
        DateUtils::resetForTesting();
    }
    std::unique_ptr<TimeChooser> shown(const QDateTime& start) {
        auto chooser = std::make_unique<TimeChooser>(start);
        chooser->show();
        // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(chooser.get()));
        return chooser;
    }
    static QStringList changes(const QSignalSpy& spy) {
        QStringList out;
        // Turns each emission into "name=value", taking argument 0 as the property name and
        // argument 2 as the new integer value; argument 1 is not used.
        for (const auto& args : spy) out << args[0].toString() + QLatin1Char('=') + QString::number(args[2].toInt());
        return out;
    }

    test::StoreFixture store;
};

TEST_P(TimeChooserTest, MinuteBoxAcceptsOneOrTwoDigitsAndTurnsOtherTextToZero) {
    auto chooser = shown(at(9, 30));
    QSignalSpy spy(chooser.get(), &TimeChooser::propertyChange);
    QLineEdit* editor = chooser->minuteBox()->lineEdit();
    struct Case {
        QString typed, shown;
        int minute;
    };
    // "75" and "ab" are both rejected and shown as "00" with minute 0, while a lone "7" keeps its
    // one-character text.
    const Case cases[] = {
        {QStringLiteral("75"), QStringLiteral("00"), 0},
        {QStringLiteral("7"), QStringLiteral("7"), 7},
        {QStringLiteral("07"), QStringLiteral("07"), 7},
        {QStringLiteral("ab"), QStringLiteral("00"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Clearing the spy for each case means exactly one notification is expected per commit.
        spy.clear();
        editor->setFocus();
        // Selecting everything lets the typed text replace the previous case's value.
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        // Return commits the typed text; the display, notification and time checks below all
        // depend on that commit.
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(editor->text(), c.shown);
        // Every case emits one minutes change, including the rejected inputs, which report 0.
        EXPECT_EQ(changes(spy), QStringList{QStringLiteral("minutes=%1").arg(c.minute)});
        // The hour stays at 9 from the start time; only the minute follows the input.
        EXPECT_EQ(chooser->getTime().time(), QTime(9, c.minute));
    }
    // A third digit is dropped unless it types over a selection.
    editor->setText(QStringLiteral("12"));
    // Moves the cursor to the end without selecting, so the "3" would become a third digit.
    editor->end(false);
    QTest::keyClicks(editor, QStringLiteral("3"));
    EXPECT_EQ(editor->text(), QStringLiteral("12"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("4"));
    EXPECT_EQ(editor->text(), QStringLiteral("4"));
}

// With the clock at 14:20 and no start time, the chooser rounds up to 15:00. The 12-hour form
// shows this as "3" with PM.
TEST_P(TimeChooserTest, WithoutAStartTheNextFullHourIsShown) {
    Clock::setFixedForTesting(at(14, 20).toMSecsSinceEpoch());
    TimeChooser chooser;
    EXPECT_EQ(chooser.getTime().time(), QTime(15, 0));
    EXPECT_EQ(chooser.minuteBox()->lineEdit()->text(), QStringLiteral("00"));
    EXPECT_EQ(chooser.hourBox()->currentText(), GetParam() ? QStringLiteral("15") : QStringLiteral("3"));
    // The AM/PM field is visible only in the 12-hour form.
    EXPECT_EQ(chooser.amPmField()->isVisibleTo(&chooser), !GetParam());
    if (!GetParam()) EXPECT_EQ(chooser.amPmField()->text(), QStringLiteral("PM"));
    EXPECT_EQ(chooser.sizeHint(), QSize(140, 22));
}

// The name generator turns the boolean parameter into a readable suite name.
INSTANTIATE_TEST_SUITE_P(HourForms, TimeChooserTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TwentyFourHours" : "TwelveHours"; });

// Shares the fixture but is instantiated with false only, so every test in it runs in AM/PM form.
class TwelveHourChooserTest : public TimeChooserTest {};

TEST_P(TwelveHourChooserTest, MidnightHalfHourShowsTwelveAmAndTheSwitchToggles) {
    // Half past midnight is shown as hour "12" with AM.
    auto chooser = shown(at(0, 30));
    EXPECT_EQ(chooser->hourBox()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(chooser->amPmField()->text(), QStringLiteral("AM"));
    QSignalSpy spy(chooser.get(), &TimeChooser::propertyChange);
    // Changing the index alone does not update the time; the explicit SET_HOUR command does. With
    // AM set, index 0 gives hour 0.
    chooser->hourBox()->setCurrentIndex(0);
    chooser->actionPerformed(QStringLiteral("SET_HOUR"));
    EXPECT_EQ(chooser->getTime().time(), QTime(0, 30));
    QTest::mouseClick(chooser->amPmButton(), Qt::LeftButton);
    EXPECT_EQ(chooser->amPmField()->text(), QStringLiteral("PM"));
    EXPECT_EQ(chooser->getTime().time(), QTime(12, 30));
    QTest::mouseClick(chooser->amPmButton(), Qt::LeftButton);
    EXPECT_EQ(chooser->amPmField()->text(), QStringLiteral("AM"));
    EXPECT_EQ(chooser->getTime().time(), QTime(0, 30));
    // SET_HOUR notifies "hour=0" even though the hour was already 0, and each AM/PM toggle
    // notifies once.
    EXPECT_EQ(changes(spy), (QStringList{QStringLiteral("hour=0"), QStringLiteral("ampm=1"), QStringLiteral("ampm=0")}));
    // setTime takes the value over without a notification.
    chooser->setTime(at(17, 5));
    EXPECT_EQ(chooser->hourBox()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(chooser->amPmField()->text(), QStringLiteral("PM"));
    EXPECT_EQ(chooser->minuteBox()->lineEdit()->text(), QStringLiteral("05"));
    // The count is still the three changes from before.
    EXPECT_EQ(spy.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(TwelveHours, TwelveHourChooserTest, ::testing::Values(false));

} // namespace
} // namespace brelvo
