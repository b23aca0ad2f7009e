/*
 * Checks the check-box lists, where ticks are kept separate from the row selection. The fixture
 * shows a three-row CalendarCheckBoxList with the middle row disabled. It tells a tick from a
 * selection by clicking either the box rectangle or near a row's right edge.
 * usedCheckBoxToSelectCalendar is true on the first read after the user ticks and false after
 * that, and it stays false after ticks made by the program. Other tests cover an empty list,
 * single selection, lookup by point, each list's renderer and the change signal.
 */
#include "core/model/calendar/SyncSource.h"
#include "ui/core/utilities/component/CalendarCheckBoxList.h"
#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/component/TagCheckBoxList.h"
#include "ui/core/utilities/renderer/CalendarListRenderer.h"
#include "ui/core/utilities/renderer/IconListRenderer.h"
#include "ui/core/utilities/renderer/ListEntries.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

std::shared_ptr<BrCalendar> calendar(const QString& name) { return std::make_shared<BrCalendar>(name); }

// Wraps a calendar in a DefaultSelectable. With enabled false the row is greyed out and the user
// cannot tick it.
QVariant item(const QString& name, bool enabled = true) {
    return QVariant::fromValue(std::make_shared<DefaultSelectable>(QVariant::fromValue(calendar(name)), enabled));
}

// A shown list of three calendar items; the second one greyed out.
class CalendarCheckBoxListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.setEntries({item(QStringLiteral("Work")), item(QStringLiteral("Read only"), false),
                         item(QStringLiteral("Home"))});
        list.resize(240, 200);
        list.show();
        // The clicks below need the list laid out and on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    void clickBox(int row) {
        // Clicks the centre of the row's check box, which has a real rectangle once the list is
        // shown.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.checkBoxRect(row).center());
    }
    void clickText(int row) {
        const QRect r = list.visualRect(list.model()->index(row, 0));
        // Clicks 10 pixels inside the row's right edge, away from the box, so only the row is
        // selected.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(r.right() - 10, r.center().y()));
    }

    CalendarCheckBoxList list;
};

TEST_F(CalendarCheckBoxListTest, TickingABoxIsReportedOnceAndSelectingARowIsNot) {
    ASSERT_FALSE(list.checkBoxRect(0).isEmpty());
    clickBox(0);
    EXPECT_EQ(list.getCheckBoxListSelectedIndices(), QList<int>{0});
    // The first read after a box click is true; the second read is false.
    EXPECT_TRUE(list.usedCheckBoxToSelectCalendar());
    EXPECT_FALSE(list.usedCheckBoxToSelectCalendar());

    clickText(2);
    EXPECT_EQ(list.currentIndex().row(), 2);
    EXPECT_EQ(list.getCheckBoxListSelectedIndices(), QList<int>{0});
    // Selecting a row changes neither the ticks nor the flag.
    EXPECT_FALSE(list.usedCheckBoxToSelectCalendar());

    clickBox(0); // unticking is a use of the box too
    EXPECT_TRUE(list.getCheckBoxListSelectedIndices().isEmpty());
    EXPECT_TRUE(list.usedCheckBoxToSelectCalendar());
}

TEST_F(CalendarCheckBoxListTest, SpaceTicksTheCurrentRow) {
    list.setFocus();
    list.setCurrentIndex(list.model()->index(2, 0));
    // Space ticks the current row, here row 2, not the first row.
    QTest::keyClick(list.viewport(), Qt::Key_Space);
    EXPECT_EQ(list.getCheckBoxListSelectedIndices(), QList<int>{2});
}

TEST_F(CalendarCheckBoxListTest, AGreyedOutRowCannotBeTickedByTheUserButByTheProgram) {
    EXPECT_TRUE(list.isCheckBoxEnabled(0));
    EXPECT_FALSE(list.isCheckBoxEnabled(1));
    // Rows out of range count as disabled rather than failing.
    EXPECT_FALSE(list.isCheckBoxEnabled(-1));
    EXPECT_FALSE(list.isCheckBoxEnabled(3)); // one past the end
    clickBox(1);
    EXPECT_TRUE(list.getCheckBoxListSelectedIndices().isEmpty());
    EXPECT_FALSE(list.usedCheckBoxToSelectCalendar());
    // The program can tick a row the user cannot.
    list.addCheckBoxListSelectedIndex(1);
    EXPECT_EQ(list.getCheckBoxListSelectedIndices(), QList<int>{1});
}

TEST_F(CalendarCheckBoxListTest, ProgramTicksRecordTheCountSoTheNextCheckSeesNoUse) {
    struct Case {
        const char* name;
        std::function<void(CalendarCheckBoxList&)> tick;
        QList<int> ticked;
    };
    // Each set call replaces earlier ticks. In "set value", ticks on 0 and 1 shrink to just row 1.
    const Case cases[] = {
        {"add index", [](CalendarCheckBoxList& l) { l.addCheckBoxListSelectedIndex(2); }, {2}},
        {"set index", [](CalendarCheckBoxList& l) { l.addCheckBoxListSelectedIndex(0); l.setCheckBoxListSelectedIndex(2); }, {2}},
        {"set indices", [](CalendarCheckBoxList& l) { l.setCheckBoxListSelectedIndices({0, 2}); }, {0, 2}},
        {"add value", [](CalendarCheckBoxList& l) { l.addCheckBoxListSelectedValue(l.entryAt(0), true); }, {0}},
        {"set value", [](CalendarCheckBoxList& l) { l.setCheckBoxListSelectedIndices({0, 1}); l.setCheckBoxListSelectedValue(l.entryAt(1), false); }, {1}},
        {"select all", [](CalendarCheckBoxList& l) { l.selectAll(); }, {0, 1, 2}},
        {"deselect all", [](CalendarCheckBoxList& l) { l.selectAll(); l.deselectAll(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing ticked. deselectAll is itself a program call, so the flag
        // stays false.
        list.deselectAll();
        c.tick(list);
        EXPECT_EQ(list.getCheckBoxListSelectedIndices(), c.ticked);
        // selectionCount follows the ticks the program made.
        EXPECT_EQ(list.selectionCount(), c.ticked.size());
        EXPECT_FALSE(list.usedCheckBoxToSelectCalendar());
    }
}

TEST(CalendarCheckBoxListEmptyTest, SelectAllOnAnEmptyListTicksNothingAndRecordsZero) {
    CalendarCheckBoxList list;
    // selectAll on a list with no rows records a count of zero and ticks nothing.
    list.selectAll();
    EXPECT_EQ(list.selectionCount(), 0);
    EXPECT_TRUE(list.getCheckBoxListSelectedIndices().isEmpty());
    EXPECT_FALSE(list.isCheckBoxEnabled(0));
}

TEST_F(CalendarCheckBoxListTest, SingleSelectionModeKeepsOneTickForRowsAndBoxes) {
    // The mode covers both rows and boxes, so ticking row 2 replaces the tick on row 0.
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.checkBoxSelectionMode(), QAbstractItemView::SingleSelection);
    clickBox(0);
    clickBox(2);
    EXPECT_EQ(list.getCheckBoxListSelectedIndices(), QList<int>{2});
}

TEST(CalendarCheckBoxListCalendarsTest, CalendarRowsRoundTripAndAreFoundByPoint) {
    CalendarCheckBoxList list;
    const auto a = calendar(QStringLiteral("A"));
    const auto b = calendar(QStringLiteral("B"));
    list.setCalendars({a, b});
    // getCalendars returns the calendars in the order setCalendars received them.
    EXPECT_EQ(list.getCalendars(), (QList<std::shared_ptr<BrCalendar>>{a, b}));
    list.resize(200, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QRect second = list.visualRect(list.model()->index(1, 0));
    EXPECT_EQ(list.getCalendarAt(second.center().x(), second.center().y()), b);
    // A point below the last row finds no calendar and gives nullptr.
    EXPECT_EQ(list.getCalendarAt(5, 190), nullptr);
    // Plain calendar rows are not greyed out.
    EXPECT_TRUE(list.isCheckBoxEnabled(1));
}

// CalendarCheckBoxList draws with a non-verbose IconListRenderer and TagCheckBoxList with a
// CalendarListRenderer. The disabled-row and out-of-range rules apply to tags too.
TEST(CheckBoxListRenderersTest, CalendarListDrawsWithIconRendererAndTagListWithCalendarRenderer) {
    CalendarCheckBoxList calendars;
    auto* icons = dynamic_cast<IconListRenderer*>(calendars.cellRenderer());
    ASSERT_NE(icons, nullptr);
    EXPECT_FALSE(icons->isVerbose());

    TagCheckBoxList tags;
    EXPECT_NE(dynamic_cast<CalendarListRenderer*>(tags.cellRenderer()), nullptr);
    const QVariant family = QVariant::fromValue(std::make_shared<DefaultSelectable>(QVariant::fromValue(Tag(QStringLiteral("Family")))));
    const QVariant locked = QVariant::fromValue(std::make_shared<DefaultSelectable>(QVariant::fromValue(Tag(QStringLiteral("Locked"))), false));
    tags.setEntries({family, locked});
    EXPECT_EQ(tags.getTags(), (QList<QVariant>{family, locked}));
    EXPECT_TRUE(tags.isCheckBoxEnabled(0));
    EXPECT_FALSE(tags.isCheckBoxEnabled(1));
    EXPECT_FALSE(tags.isCheckBoxEnabled(2));
    // Painting goes through the renderers without trouble.
    tags.resize(200, 100);
    calendars.setEntries({item(QStringLiteral("Work"))});
    calendars.resize(200, 100);
    // grab() paints each list off-screen, which runs its renderer.
    EXPECT_FALSE(tags.grab().isNull());
    EXPECT_FALSE(calendars.grab().isNull());
}

TEST(CheckBoxListTest, TickChangesAreSignalled) {
    CalendarCheckBoxList list;
    list.setEntries({item(QStringLiteral("A")), item(QStringLiteral("B"))});
    QSignalSpy spy(&list, &CheckBoxList::checkBoxListSelectionChanged);
    list.addCheckBoxListSelectedIndex(0);
    list.addCheckBoxListSelectedIndex(0); // already ticked: nothing changes
    list.selectNone();
    // Two signals: one for the first tick and one for selectNone. Ticking row 0 again emits
    // nothing.
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
} // namespace brelvo
