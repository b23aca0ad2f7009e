/*
 * Checks RvShadowWindow's default placement, its frameless flag, how its content pane sits inside
 * the shadow frame, and how it tells the UI controller to suspend model refreshes while it is
 * shown. A RecordingController is installed through ManagerFactory in SetUp and removed in
 * TearDown. It records every setRefreshAllowed argument in order, so each test reads the show/hide
 * history from its calls list.
 */
#include "ui/core/utilities/component/RvShadowWindow.h"

#include "ui/core/ManagerFactory.h"
#include "ui/core/UIController.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Stub controller: every override is inert except setRefreshAllowed, which appends its argument to
// calls.
class RecordingController : public UIController {
public:
    bool getAppInTray() const override { return false; }
    std::optional<QPoint> getDialogPoint(int, int) const override { return std::nullopt; }
    void refreshModels() override {}
    void setAppInTray(bool) override {}
    void setRefreshAllowed(bool allowed) override { calls << allowed; }
    QList<bool> calls;
};

class RvShadowWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ManagerFactory::setUIController(&controller); }
    void TearDown() override { ManagerFactory::resetForTesting(); }
    RecordingController controller;
};

TEST_F(RvShadowWindowTest, OpensAtTheOriginAndSuspendsRefreshesWhileShown) {
    RvShadowWindow window;
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_EQ(window.size(), QSize(100, 100));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // Constructing the window alone must not touch the refresh state.
    EXPECT_TRUE(controller.calls.isEmpty());
    window.setVisible(true);
    // Showing sends false (suspend); hiding then sends true, giving the history {false, true}.
    EXPECT_EQ(controller.calls, QList<bool>{false});
    window.hide();
    EXPECT_EQ(controller.calls, (QList<bool>{false, true}));
}

TEST_F(RvShadowWindowTest, ContentFillsTheAreaInsideTheShadowFrame) {
    QWidget owner;
    RvShadowWindow window(&owner, QPoint(40, 30), QSize(200, 120));
    EXPECT_EQ(window.parentWidget(), &owner);
    auto* label = new QLabel(QStringLiteral("Name"));
    window.add(label);
    window.show();
    // The 200x120 window insets its content by 2 pixels on every side: 200 - 4 = 196 wide and 120
    // - 4 = 116 high.
    EXPECT_EQ(window.contentPane()->geometry(), QRect(2, 2, 196, 116));
    EXPECT_EQ(label->geometry(), QRect(0, 0, 196, 116));
    const QImage image = window.grab().toImage();
    // The frame's left edge is drawn in a different colour from its right and bottom edges, which
    // share one colour.
    EXPECT_EQ(image.pixelColor(0, 60), QColor(220, 220, 220));
    EXPECT_EQ(image.pixelColor(199, 60), QColor(136, 136, 136));
    EXPECT_EQ(image.pixelColor(100, 119), QColor(136, 136, 136));
}

// A window destroyed while shown must not leave the refreshes suspended for good.
TEST_F(RvShadowWindowTest, DestroyedWhileShownAllowsRefreshesAgain) {
    {
        RvShadowWindow window;
        window.show();
    }
    // Destruction while visible still ends with true, so the history matches an explicit show
    // followed by hide.
    EXPECT_EQ(controller.calls, (QList<bool>{false, true}));
}

} // namespace
} // namespace brelvo
