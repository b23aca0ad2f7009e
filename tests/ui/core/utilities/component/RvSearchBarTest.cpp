/*
 * Drives an RvSearchBar inside a small window and checks its hint text, its focus handling and the
 * SEARCH and SEARCH_CLEAR events it posts through the shared BrelvoEventHandler. SetUp places a
 * plain line edit next to the bar, registers a listener that keeps only this bar's events, and
 * waits for the window to become active so that focus changes take effect. TearDown unregisters
 * the listener and resets the analytics controller. Each test moves focus or sends keys and
 * clicks, then compares the bar's search string and the ordered list of events heard.
 */
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/utilities/component/RvSearchBar.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Records each event from the bar as one string, so a test can check both the order and the search
// text in a single comparison.
struct SearchListener : BrelvoEventListener {
    RvSearchBar* bar = nullptr;
    QStringList heard;
    void uiEventOccurred(const BrelvoEvent& event) override {
        if (!event.isSource(bar)) return;
        // The search string is read while the event is being handled, so the entry shows the text
        // the bar held at that moment, e.g. "SEARCH d".
        if (event.type == UIEventType::SEARCH) heard << QStringLiteral("SEARCH ") + bar->getSearchString();
        if (event.type == UIEventType::SEARCH_CLEAR) heard << QStringLiteral("SEARCH_CLEAR");
    }
};

class RvSearchBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window); // first in the focus chain: the window starts there
        bar = new RvSearchBar(&window);
        layout->addWidget(bar);
        layout->addWidget(other);
        listener.bar = bar;
        // The handler is a process-wide singleton, so TearDown must remove this listener before
        // the fixture and its bar are destroyed.
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&listener);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&listener);
        UIAnalyticsController::resetForTesting();
    }

    QWidget window;
    RvSearchBar* bar = nullptr;
    QLineEdit* other = nullptr;
    SearchListener listener;
};

TEST_F(RvSearchBarTest, HintShowsUntilTypingAndEnterSearchesForTheText) {
    EXPECT_EQ(bar->getSearchString(), QStringLiteral("Find"));
    // The hint is drawn in its own text colour, which the test fixes exactly.
    EXPECT_EQ(bar->searchField()->palette().color(QPalette::Text), QColor(102, 102, 102));
    bar->searchField()->setFocus();
    // Focusing the field removes the hint, so the search string becomes empty rather than "Find".
    EXPECT_EQ(bar->getSearchString(), QString());
    EXPECT_TRUE(bar->hasFocus());
    QTest::keyClicks(bar->searchField(), QStringLiteral("d"));
    QTest::keyClick(bar->searchField(), Qt::Key_Return);
    EXPECT_EQ(listener.heard, QStringList{QStringLiteral("SEARCH d")});
    EXPECT_EQ(bar->getSearchString(), QStringLiteral("d"));
}

TEST_F(RvSearchBarTest, LeavingAnEmptyBoxBringsTheHintBackAndClearsTheSearch) {
    bar->searchField()->setFocus();
    other->setFocus();
    EXPECT_EQ(bar->getSearchString(), QStringLiteral("Find"));
    // Leaving a box that is still empty restores the hint and posts exactly one SEARCH_CLEAR.
    EXPECT_EQ(listener.heard, QStringList{QStringLiteral("SEARCH_CLEAR")});
    // With text in the box leaving it changes nothing.
    bar->searchField()->setFocus();
    QTest::keyClicks(bar->searchField(), QStringLiteral("ab"));
    other->setFocus();
    EXPECT_EQ(bar->getSearchString(), QStringLiteral("ab"));
    EXPECT_EQ(listener.heard.size(), 1);
}

TEST_F(RvSearchBarTest, EnterInAnEmptyBoxStillSearchesAndTheClearButtonClears) {
    bar->giveFocus();
    // Enter on an empty box still posts SEARCH, heard as "SEARCH " with nothing after the space.
    QTest::keyClick(bar->searchField(), Qt::Key_Return);
    QTest::keyClicks(bar->searchField(), QStringLiteral("x"));
    QTest::mouseClick(bar->clearLabel(), Qt::LeftButton);
    EXPECT_EQ(bar->getSearchString(), QString());
    EXPECT_FALSE(bar->isTyped());
    // Typing "x" posts nothing; only Enter and the clear label post events.
    EXPECT_EQ(listener.heard, (QStringList{QStringLiteral("SEARCH "), QStringLiteral("SEARCH_CLEAR")}));
}

} // namespace
} // namespace brelvo
