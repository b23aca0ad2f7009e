/*
 * Tests two focus traversal policies. RvFocusTraversalPolicy walks a fixed widget list in a loop
 * in both directions and, once installed on a panel, drives Tab and Shift+Tab.
 * OrderedFocusTraversalPolicy keeps only usable data-entry widgets from a panel and orders them in
 * reading order across a grid. A constructor flag sets whether it takes list widgets or check
 * boxes.
 */
#include "ui/core/utilities/OrderedFocusTraversalPolicy.h"
#include "ui/core/utilities/RvFocusTraversalPolicy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

TEST(RvFocusTraversalPolicyTest, CyclesThroughItsListBothWaysAndStartsStrangersAtTheEnds) {
    QWidget panel;
    auto* f1 = new QLineEdit(&panel);
    auto* f2 = new QLineEdit(&panel);
    auto* f3 = new QLineEdit(&panel);
    // stranger is a child of the panel but is absent from the policy's list.
    auto* stranger = new QLineEdit(&panel);
    QList<QWidget*> list{f1, f2, f3};
    RvFocusTraversalPolicy policy(list);
    list.clear(); // the policy keeps its own copy

    QList<QWidget*> forward{f1};
    QList<QWidget*> backward{f1};
    // Three steps from f1 in each direction must wrap back to f1, which shows the list is cyclic
    // both ways.
    for (int i = 0; i < 3; ++i) {
        forward << policy.getComponentAfter(&panel, forward.last());
        backward << policy.getComponentBefore(&panel, backward.last());
    }
    EXPECT_EQ(forward, (QList<QWidget*>{f1, f2, f3, f1}));
    EXPECT_EQ(backward, (QList<QWidget*>{f1, f3, f2, f1}));
    // A widget outside the list enters at the start going forward and at the end going backward.
    EXPECT_EQ(policy.getComponentAfter(&panel, stranger), f1);
    EXPECT_EQ(policy.getComponentBefore(&panel, stranger), f3);
    EXPECT_EQ(policy.getFirstComponent(&panel), f1);
    EXPECT_EQ(policy.getDefaultComponent(&panel), f1);
    EXPECT_EQ(policy.getLastComponent(&panel), f3);
    // An empty list is rejected at construction with std::invalid_argument.
    EXPECT_THROW(RvFocusTraversalPolicy({}), std::invalid_argument);
}

// Installed, the list order wins over the order the widgets were made in.
TEST(RvFocusTraversalPolicyTest, TabAndShiftTabFollowTheListOnceInstalled) {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    QLineEdit* fields[3];
    for (auto*& f : fields) {
        f = new QLineEdit;
        layout->addWidget(f);
    }
    (new RvFocusTraversalPolicy({fields[2], fields[0], fields[1]}))->install(&panel);
    // The panel must be shown and active for setFocus and the key clicks to move real keyboard
    // focus.
    panel.show();
    QApplication::setActiveWindow(&panel);
    fields[2]->setFocus();
    ASSERT_TRUE(fields[2]->hasFocus());
    // Tab goes 2 → 0 → 1 → 2, following the list, even though the layout order is 0, 1, 2.
    QTest::keyClick(fields[2], Qt::Key_Tab);
    EXPECT_TRUE(fields[0]->hasFocus());
    QTest::keyClick(fields[0], Qt::Key_Tab);
    EXPECT_TRUE(fields[1]->hasFocus());
    QTest::keyClick(fields[1], Qt::Key_Tab);
    EXPECT_TRUE(fields[2]->hasFocus());
    // Shift+Tab arrives as Backtab with the shift modifier, and here it steps back from fields[2]
    // to fields[1].
    QTest::keyClick(fields[2], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(fields[1]->hasFocus());
}

TEST(OrderedFocusTraversalPolicyTest, AcceptsOnlyUsableDataEntryWidgets) {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* field = new QLineEdit;
    auto* combo = new QComboBox;
    auto* spin = new QSpinBox;
    auto* list = new QListWidget;
    auto* check = new QCheckBox;
    auto* button = new QPushButton;
    auto* label = new QLabel;
    auto* disabled = new QLineEdit;
    disabled->setEnabled(false);
    auto* hidden = new QLineEdit;
    auto* unfocusable = new QLineEdit;
    unfocusable->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget;
    auto* insideDisabled = new QLineEdit(inner);
    // Disabling the parent also disables insideDisabled, even though its own enabled flag was
    // never cleared.
    inner->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(combo), static_cast<QWidget*>(spin),
                       static_cast<QWidget*>(list), static_cast<QWidget*>(check), static_cast<QWidget*>(button),
                       static_cast<QWidget*>(label), static_cast<QWidget*>(disabled), static_cast<QWidget*>(hidden),
                       static_cast<QWidget*>(unfocusable), inner})
        layout->addWidget(w);
    panel.show();
    // The widget is hidden after the panel is shown, so it is explicitly hidden while its siblings
    // stay visible.
    hidden->hide();
    // With the flag true, list widgets are accepted and check boxes rejected; with it false, the
    // reverse. Text fields, combo boxes and spin boxes pass either way.
    const OrderedFocusTraversalPolicy lists(true);
    const OrderedFocusTraversalPolicy checks(false);
    struct Case {
        const char* what;
        QWidget* widget;
        bool withLists;
        bool withChecks;
    } cases[] = {
        {"text field", field, true, true},        {"combo box", combo, true, true},
        {"spin box", spin, true, true},           {"list", list, true, false},
        {"check box", check, false, true},        {"button", button, false, false},
        {"label", label, false, false},           {"disabled", disabled, false, false},
        {"hidden", hidden, false, false},         {"not focusable", unfocusable, false, false},
        {"inside a disabled panel", insideDisabled, false, false},
    };
    // Buttons and labels fail both policies. So does any widget that is disabled, hidden, set to
    // NoFocus or inside a disabled parent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lists.accept(c.widget), c.withLists);
        EXPECT_EQ(checks.accept(c.widget), c.withChecks);
    }
}

TEST(OrderedFocusTraversalPolicyTest, FollowsReadingOrderAcrossTheAcceptedWidgets) {
    QWidget panel;
    auto* grid = new QGridLayout(&panel);
    auto* bottomLeft = new QLineEdit;
    auto* topRight = new QLineEdit;
    auto* topLeft = new QLineEdit;
    auto* button = new QPushButton(QStringLiteral("OK"));
    // The widgets are added out of order, so the expected list shows the order comes from grid
    // cells (top row left to right, then bottom row), not from when they were added.
    grid->addWidget(bottomLeft, 1, 0);
    grid->addWidget(topRight, 0, 1);
    grid->addWidget(topLeft, 0, 0);
    grid->addWidget(button, 1, 1);
    // Sizing and showing the panel lets the grid lay out its widgets before the order is taken.
    panel.resize(300, 100);
    panel.show();
    const OrderedFocusTraversalPolicy policy;
    // The button is absent from the candidates, matching its rejection in the accept test.
    EXPECT_EQ(policy.candidates(&panel), (QList<QWidget*>{topLeft, topRight, bottomLeft}));
    // Traversal wraps: after the last candidate comes the first, and before the first comes the
    // last.
    EXPECT_EQ(policy.getComponentAfter(&panel, bottomLeft), topLeft);
    EXPECT_EQ(policy.getComponentBefore(&panel, topLeft), bottomLeft);
    // Starting from a widget that is not a candidate, the next one is the first candidate.
    EXPECT_EQ(policy.getComponentAfter(&panel, button), topLeft);
    EXPECT_EQ(policy.getLastComponent(&panel), bottomLeft);
}

} // namespace
} // namespace brelvo
