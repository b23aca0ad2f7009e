/*
 * Tests JXButtonPanel's keyboard handling for a row of radio buttons in one QButtonGroup, placed
 * after a line edit in a window. Tab from the line edit must land on the checked button. Arrow
 * keys move focus, and by default the checked state moves with it; they stop at the ends unless
 * setCyclic(true) makes them wrap. With setGroupSelectionFollowFocus(false), arrows move focus
 * only, and they never reach a button that belongs to another group.
 */
#include "ui/core/utilities/component/JXButtonPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// A window with a field before a panel of three radio buttons of one group.
class ButtonPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* outer = new QHBoxLayout(&window);
        before = new QLineEdit(&window);
        outer->addWidget(before);
        panel = new JXButtonPanel(&window);
        auto* row = new QHBoxLayout(panel);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new QRadioButton(QStringLiteral("R%1").arg(i), panel);
            group.addButton(buttons[i]);
            row->addWidget(buttons[i]);
        }
        outer->addWidget(panel);
        window.show();
        // The window must be active for setFocus and key clicks to take effect.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Keys go to whichever widget has focus, so each press continues from where the previous one
    // left it.
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    QWidget window;
    QLineEdit* before = nullptr;
    JXButtonPanel* panel = nullptr;
    QRadioButton* buttons[3] = {};
    QButtonGroup group;
};

TEST_F(ButtonPanelTest, TabEntersAtTheSelectedButtonAndArrowsMoveFocusAndSelection) {
    buttons[1]->setChecked(true);
    before->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
    press(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
    EXPECT_TRUE(buttons[2]->isChecked());
    press(Qt::Key_Right); // not cyclic: stays
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
    EXPECT_TRUE(buttons[2]->isChecked());
    panel->setCyclic(true);
    // When cyclic, Down wraps from the last button (2) to the first (0) and checks it.
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
    EXPECT_TRUE(buttons[0]->isChecked());
    panel->setCyclic(false);
    // Back in non-cyclic mode, Left at the first button leaves focus where it is.
    press(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
}

TEST_F(ButtonPanelTest, WithoutSelectionFollowingOnlyTheFocusMoves) {
    buttons[0]->setChecked(true);
    panel->setGroupSelectionFollowFocus(false);
    buttons[0]->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
    EXPECT_TRUE(buttons[0]->isChecked());
}

TEST_F(ButtonPanelTest, ArrowsDoNotLeaveTheGroup) {
    QButtonGroup other;
    // Adding buttons[2] to other takes it out of group, because a Qt button belongs to at most one
    // group.
    other.addButton(buttons[2]);
    buttons[1]->setChecked(true);
    buttons[1]->setFocus();
    press(Qt::Key_Right); // the next button belongs to another group
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
}

} // namespace
} // namespace brelvo
