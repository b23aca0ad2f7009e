/*
 * Tests UITray through a recording backend that writes every call into a State shared with the
 * test, so the icon's tooltip, menu, visibility, balloons and activation handler can be read back.
 * The fixture resets the tray and analytics singletons, points analytics at a fake HTTP server,
 * installs the backend factory, and listens on the event bus. The tests show that the menu stays
 * disabled until setCanShowView(true), and that commands post bus events and report their gesture.
 * They also cover the busy look during a pass, captions only on Windows, and a tray without a
 * backend ignoring every call.
 */
#include "ui/core/UITray.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/util/Endpoints.h"
#include "core/util/Platform.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/TrayIconBackend.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIView.h"
#include "support/BusRecorder.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <gtest/gtest.h>

namespace brelvo {

// Records what the tray did to its icon.
class RecordingTrayBackend : public TrayIconBackend {
public:
    // Held through a shared_ptr, so the test can still read it after the tray takes ownership of
    // the backend.
    struct State {
        QString toolTip;
        QMenu* menu = nullptr;
        bool visible = false;
        QStringList balloons;
        std::function<void()> activate;
        int iconChanges = 0;
    };
    explicit RecordingTrayBackend(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void setIcon(const QIcon&) override { ++state_->iconChanges; }
    void setToolTip(const QString& text) override { state_->toolTip = text; }
    void setContextMenu(QMenu* menu) override { state_->menu = menu; }
    void setVisible(bool visible) override { state_->visible = visible; }
    // The balloon title is dropped and only its text is recorded.
    void showMessage(const QString&, const QString& text) override { state_->balloons << text; }
    // Stored so the test can stand in for a double-click by calling activate().
    void setActivationHandler(std::function<void()> handler) override { state_->activate = std::move(handler); }

private:
    std::shared_ptr<State> state_;
};

namespace {

class UITrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        UITray::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
        // The factory captures the fixture, so every backend the tray creates writes into the same
        // icon state.
        UITray::setBackendFactoryForTesting([this] { return std::make_unique<RecordingTrayBackend>(icon); });
        // Registered so bus.types() sees posted events. TearDown removes it before resetting the
        // singletons.
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        UITray::resetForTesting();
        UIAnalyticsController::resetForTesting();
        ManagerFactory::resetForTesting();
        Platform::setOsNameForTesting(QString());
        Endpoints::resetForTesting();
    }
    // Separators are listed as "-".
    QStringList menuTexts(QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    test::StoreFixture store;
    test::FakeHttpServer tracker;
    std::shared_ptr<RecordingTrayBackend::State> icon = std::make_shared<RecordingTrayBackend::State>();
    test::BusRecorder bus;
};

TEST_F(UITrayTest, MenuOfThisProgramIsDisabledUntilTheWindowMayBeShown) {
    UITray* tray = UITray::getInstance();
    ASSERT_TRUE(tray->isTraySupported());
    // The backend is handed the tray's own popup menu and made visible once the tray is built.
    ASSERT_EQ(icon->menu, tray->popupMenu());
    EXPECT_TRUE(icon->visible);
    EXPECT_EQ(menuTexts(tray->popupMenu()),
              (QStringList{QStringLiteral("&Open"), QStringLiteral("-"), QStringLiteral("&Synchronize Zovadivors"),
                           QStringLiteral("&Preferences"), QStringLiteral("-"), QStringLiteral("E&xit")}));
    for (QAction* a : {tray->openMnItem(), tray->syncMnItem(), tray->prefMnItem(), tray->exitMnItem()}) EXPECT_FALSE(a->isEnabled());

    // A minimal window with the two overrides stubbed, registered through ManagerFactory as the
    // view the tray opens.
    struct View : UIView {
        void updateFrames() override {}
        void setBlocked(bool) override {}
    } view;
    ManagerFactory::setUIView(&view);
    icon->activate(); // a double-click does nothing yet
    // Gives any queued show a chance to run before the window is checked.
    QApplication::processEvents();
    EXPECT_FALSE(view.isVisible());

    tray->setCanShowView(true);
    for (QAction* a : {tray->openMnItem(), tray->syncMnItem(), tray->prefMnItem(), tray->exitMnItem()}) EXPECT_TRUE(a->isEnabled());
    // Minimized and then hidden, so the check below shows that activation both shows the window
    // and clears the minimized state.
    view.showMinimized();
    view.hide();
    icon->activate();
    QApplication::processEvents();
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(view.windowState() & Qt::WindowMinimized);
    view.hide();
    // The Open item shows the window just as activation does.
    tray->openMnItem()->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(view.isVisible());
}

TEST_F(UITrayTest, CommandsPostOnTheBusAndReportTheirGesture) {
    UITray* tray = UITray::getInstance();
    tray->setCanShowView(true);
    tray->syncMnItem()->trigger();
    tray->prefMnItem()->trigger();
    tray->exitMnItem()->trigger();
    EXPECT_EQ(bus.types(), (std::vector<UIEventType>{UIEventType::SYNCHRONIZE, UIEventType::OPEN_PREFERENCES, UIEventType::EXIT}));
    // Waits up to 10000 ms for the analytics worker to send its reports.
    ASSERT_TRUE(UIAnalyticsController::getInstance().waitUntilIdleForTesting(10000));
    QStringList reported;
    for (const auto& r : tracker.requests()) reported << r.params.value(QStringLiteral("utmdt"));
    // Only synchronize and preferences are reported, tagged "_BYTRAY". Exit posts its event but
    // sends no report.
    EXPECT_EQ(reported, (QStringList{QStringLiteral("BrelvoZovadiv-SYNCHRONIZE_BYTRAY"), QStringLiteral("BrelvoZovadiv-PREFERENCES_BYTRAY")}));
}

TEST_F(UITrayTest, BusyLookDuringAPassAndCaptionsOnlyOnWindows) {
    // On Windows the idle caption becomes the tooltip and balloons are shown. On Linux the tooltip
    // stays null and no balloon appears.
    const struct {
        const char* os;
        QString idleCaption;
    } cases[] = {
        {"Windows XP", QStringLiteral("Brelvo Vuzivad: Idle...")},
        {"Linux", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.os);
        // Each case needs a fresh tray built under its OS name, so the factory is installed again
        // after the reset and the recorded state is cleared.
        UITray::resetForTesting();
        UITray::setBackendFactoryForTesting([this] { return std::make_unique<RecordingTrayBackend>(icon); });
        *icon = {};
        Platform::setOsNameForTesting(QString::fromLatin1(c.os));
        UITray* tray = UITray::getInstance();
        EXPECT_EQ(icon->toolTip, c.idleCaption);
        tray->setCanShowView(true);
        // During a pass only Synchronize is disabled and the busy icon shows. Both revert when the
        // pass ends.
        tray->setTraySynchronizing(true);
        EXPECT_FALSE(tray->syncMnItem()->isEnabled());
        EXPECT_TRUE(tray->openMnItem()->isEnabled());
        EXPECT_TRUE(tray->isShowingBusyIcon());
        tray->setTraySynchronizing(false);
        EXPECT_TRUE(tray->syncMnItem()->isEnabled());
        EXPECT_FALSE(tray->isShowingBusyIcon());
        tray->setDisplayMessage(QStringLiteral("Brelvo Vuzivad is still running"));
        // One balloon on Windows and none on Linux, matching whether there is a caption.
        EXPECT_EQ(icon->balloons.size(), c.idleCaption.isEmpty() ? 0 : 1);
    }
}

TEST_F(UITrayTest, WithoutADesktopTrayEverythingIsANoOp) {
    // A factory returning nullptr means no desktop tray. After that every call is ignored,
    // canShowView stays false, and even TRAY_EXIT posts nothing.
    UITray::setBackendFactoryForTesting([] { return nullptr; });
    UITray* tray = UITray::getInstance();
    EXPECT_FALSE(tray->isTraySupported());
    EXPECT_EQ(tray->popupMenu(), nullptr);
    tray->setCanShowView(true);
    tray->setTraySynchronizing(true);
    tray->setTrayCaption(QStringLiteral("x"));
    tray->actionPerformed(QStringLiteral("TRAY_EXIT"));
    EXPECT_FALSE(tray->canShowView());
    EXPECT_TRUE(bus.types().empty());
}

} // namespace
} // namespace brelvo
