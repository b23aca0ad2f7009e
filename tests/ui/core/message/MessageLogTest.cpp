/*
 * Checks the message log. MessageModel takes lines appended from any thread and tells attached
 * views about them on its own thread. MessageController builds the view, brings the newest line
 * into sight when one arrives, and offers a one-item context menu that clears the log. The
 * clearing test points the analytics endpoint at a fake HTTP server and counts the reports sent.
 */
#include "ui/core/message/MessageController.h"
#include "ui/core/message/MessageModel.h"
#include "ui/core/message/MessageView.h"

#include "core/util/Endpoints.h"
#include "ui/core/UIAnalyticsController.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace brelvo {
namespace {

TEST(MessageModelTest, AppendsNotifyOneRowAndClearingNotifiesAllOnce) {
    MessageModel model;
    // Qt passes parent, first and last row in these signals, read below through at(1) and at(2).
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clearAllMessages(); // empty: nothing to report
    EXPECT_EQ(removed.count(), 0);
    for (const char* line : {"one", "two", "three"}) model.addMessage(QString::fromLatin1(line));
    ASSERT_EQ(inserted.count(), 3);
    // The third append reports only its own row: first and last are both 2.
    EXPECT_EQ(inserted.at(2).at(1).toInt(), 2);
    EXPECT_EQ(inserted.at(2).at(2).toInt(), 2);
    EXPECT_EQ(model.getSize(), 3);
    EXPECT_EQ(model.getElementAt(0), QStringLiteral("one"));
    EXPECT_EQ(model.data(model.index(2)).toString(), QStringLiteral("three"));
    model.clearAllMessages();
    ASSERT_EQ(removed.count(), 1);
    // A single removal covers rows 0 to 2.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 2);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(MessageModelTest, LinesFromAnotherThreadReachTheViewOnItsThreadInOrder) {
    MessageModel model;
    std::thread writer([&] {
        for (int i = 0; i < 100; ++i) model.addMessage(QString::number(i));
    });
    // All 100 lines are appended before this thread handles any event.
    writer.join();
    EXPECT_EQ(model.getSize(), 100);     // the lines are there at once
    EXPECT_EQ(model.rowCount(), 0);      // the view hears of them on its own thread
    // Delivers the queued notices, after which the view sees all 100 rows in the order written.
    QCoreApplication::processEvents();
    ASSERT_EQ(model.rowCount(), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(model.data(model.index(i)).toString(), QString::number(i));
}

class MessageLogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        // Analytics reports go to the fake tracker, and the controller is reset on both sides so
        // that no state passes between tests.
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
    }
    void TearDown() override {
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }
    test::StoreFixture store;
    test::FakeHttpServer tracker;
};

TEST_F(MessageLogViewTest, NewLineBringsTheNewestIntoSightButScrollingAloneDoesNot) {
    MessageModel model;
    MessageController controller(&model);
    std::unique_ptr<QWidget> view(controller.getView());
    view->resize(200, 120);
    view->show();
    // Sixty lines overflow the 120-pixel-high view, so the list can scroll.
    for (int i = 0; i < 60; ++i) model.addMessage(QStringLiteral("line %1").arg(i));
    QApplication::processEvents();
    QScrollBar* bar = controller.messageView()->messageList()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->setValue(0); // the user scrolls up
    QApplication::processEvents();
    // Scrolling alone does not pull the view back down.
    EXPECT_EQ(bar->value(), 0);
    model.addMessage(QStringLiteral("newest"));
    QApplication::processEvents();
    // A new line scrolls to the bottom again and brings the newest row into the viewport.
    EXPECT_EQ(bar->value(), bar->maximum());
    const QModelIndex last = model.index(model.rowCount() - 1);
    EXPECT_TRUE(controller.messageView()->messageList()->viewport()->rect().intersects(controller.messageView()->messageList()->visualRect(last)));
}

TEST_F(MessageLogViewTest, RightClickMenuHasOneItemThatClearsAndReports) {
    MessageModel model;
    MessageController controller(&model);
    std::unique_ptr<QWidget> view(controller.getView());
    view->show();
    for (int i = 0; i < 3; ++i) model.addMessage(QStringLiteral("line"));
    QListView* list = controller.messageView()->messageList();
    QSignalSpy requested(list, &QWidget::customContextMenuRequested);
    // A mouse context menu event at (5, 5) on the viewport must reach the list as one
    // customContextMenuRequested signal, which opens the menu.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), list->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    EXPECT_EQ(requested.count(), 1);
    ASSERT_EQ(controller.messageMenu()->actions().size(), 1);
    EXPECT_EQ(controller.clearMessageLogMnItem()->text(), QStringLiteral("Clear Message Log"));
    EXPECT_FALSE(controller.clearMessageLogMnItem()->icon().isNull());
    EXPECT_TRUE(controller.messageMenu()->isVisible());
    controller.messageMenu()->hide();
    for (int round = 0; round < 2; ++round) { // the second on an empty log
        // Each trigger empties both the stored lines and the rows the view sees.
        controller.clearMessageLogMnItem()->trigger();
        EXPECT_EQ(model.getSize(), 0);
        EXPECT_EQ(model.rowCount(), 0);
    }
    // Waits up to ten seconds for the controller to finish sending before the requests are
    // counted.
    ASSERT_TRUE(UIAnalyticsController::getInstance().waitUntilIdleForTesting(10000));
    const auto requests = tracker.requests();
    // One report per clear, including the clear of an empty log, each carrying the same utmdt
    // value.
    ASSERT_EQ(requests.size(), 2);
    for (const auto& r : requests) EXPECT_EQ(r.params.value(QStringLiteral("utmdt")), QStringLiteral("BrelvoZovadiv-CLEAR_MESSAGE_LOG_BYRCLICKMENU"));
}

} // namespace
} // namespace brelvo
