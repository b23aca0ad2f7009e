/*
 * Checks the start-up of ZovadivUIController, its window placement, status updates, notifications
 * from other threads, exit handling and the upgrade balloon. The fixture loads the message bundle
 * and gives each test a fresh StoreFixture and a single 1280×800 screen. It points the online
 * probe at a fake server and replaces the scheduler, the hourly service starter, process exit and
 * option boxes with recorders. Tests set the installed key or leave it unset, call start() to get
 * the view, then fire events or actions and read the counters and the view. Table tests call renew
 * between cases, so each case gets a new store and controller.
 */
#include "UI/ZovadivUIController.h"
#include "UI/ZovadivUIView.h"
#include "UI/wizards/firstRun/ConfigurationWizard.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ClientAppContext.h"
#include "ui/core/ManagerFactory.h"
#include "core/business/BConfiguration.h"
#include "core/util/Endpoints.h"
#include "support/FakeHttpServer.h"
#include "ui/core/utilities/component/OptionPaneAnswerer.h"
#include "ui/core/utilities/component/RvBalloonTip.h"
#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <gtest/gtest.h>
#include <thread>

namespace brelvo {
namespace {

// A fresh store, a 1280×800 screen and recording seams in place of the scheduler,
// the hourly service, the exit question and the end of the process.
class ZovadivUIControllerTest : public ::testing::Test {
protected:
    // The controller is reset and the store rebuilt on every SetUp, so each start() works on fresh
    // state.
    void SetUp() override {
        BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES));
        ZovadivUIController::resetForTesting();
        store = std::make_unique<test::StoreFixture>();
        // Online: the reachability probe answers.
        Endpoints::setForTesting(QStringLiteral("online.probe"), probe.url(QStringLiteral("/")));
        // A single 1280×800 screen; the expected places below are computed against it, with 30
        // pixels kept clear at the bottom.
        ZovadivUIController::setScreenForTesting(QSize(1280, 800), 1);
        // The first callback records each scheduling request with its now flag; the second counts
        // stop requests and reports success.
        ZovadivUIController::setScheduler({[this](bool now) { scheduled << now; },
                                           [this](int) {
                                               ++stops;
                                               return true;
                                           }});
        ZovadivUIController::setServiceStarter([this] { ++servicesStarted; });
        ZovadivUIController::setExitHandler([this](int status) { exitStatus = status; });
        // Each box appends four entries: the title, the message, the options joined by '|', and
        // the initial option index. A non-negative answer presses that button, and -1 closes the
        // box.
        answers = std::make_unique<ScopedOptionPaneAnswerer>([this](const OptionBoxRequest& r) {
            asked << r.title << r.message << r.options.join(QLatin1Char('|')) << QString::number(r.initialOption);
            return answer >= 0 ? OptionBoxAnswer::button(answer) : OptionBoxAnswer::closed();
        });
    }
    // The answerer goes first, then the controller and managers, and the store last.
    void TearDown() override {
        answers.reset();
        ZovadivUIController::resetForTesting();
        ManagerFactory::resetForTesting();
        store.reset();
        Endpoints::resetForTesting();
    }
    // A new store and controller seams for the next case of a table.
    void renew() {
        TearDown();
        SetUp();
    }
    BConfiguration& conf() { return BConfiguration::getInstance(); }
    // Marks the program as installed, which makes start() show the main window rather than the
    // first-run wizard.
    void install() { conf().set(QStringLiteral("installed"), QStringLiteral("true")); }
    ZovadivUIView* start() { return ZovadivUIController::getInstance()->getView(); }

    test::FakeHttpServer probe;
    std::unique_ptr<test::StoreFixture> store;
    QList<bool> scheduled;
    int stops = 0;
    int servicesStarted = 0;
    std::optional<int> exitStatus;
    std::unique_ptr<ScopedOptionPaneAnswerer> answers;
    QStringList asked;
    int answer = 1; // the button pressed in a box; -1 closes it with its window
};

// After an installed start there is one scheduling request with now false and one hourly service
// start. The window takes its minimum size, 285×530, placed bottom right at x = 1280 − 285 = 995
// and y = 800 − 530 − 30 = 240.
TEST_F(ZovadivUIControllerTest, OrdinaryStartSchedulesOnceAndPlacesBottomRight) {
    install();
    ZovadivUIView* view = start();
    EXPECT_EQ(scheduled, QList<bool>{false});
    EXPECT_EQ(servicesStarted, 1);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->minimumSize(), QSize(285, 530));
    EXPECT_EQ(view->size(), QSize(285, 530));
    EXPECT_EQ(view->pos(), QPoint(1280 - 285, 800 - 530 - 30));
    // The controller also registers itself and its view with ManagerFactory.
    EXPECT_EQ(ManagerFactory::getUIView(), view);
    EXPECT_EQ(ManagerFactory::getUIController(), ZovadivUIController::getInstance());
}

// A first start shows the first-run wizard instead of the window and plans nothing;
// the wizard's completion shows the window and plans the passes, but never starts the
// hourly service in that run.
TEST_F(ZovadivUIControllerTest, FirstStartRunsTheWizardWhoseCompletionShowsTheWindowAndSchedules) {
    ZovadivUIView* view = start();
    ConfigurationWizard* wizard = ZovadivUIController::getInstance()->getConfigurationWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(scheduled.isEmpty());
    // Completion is signalled by firing CONF_WIZARD_COMPLETE with the wizard as its source.
    BrelvoEventHandler::getInstance().fireEvent(std::any(wizard), UIEventType::CONF_WIZARD_COMPLETE);
    // Drained so that any queued handling of the completion has run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(scheduled, QList<bool>{false});
    EXPECT_EQ(servicesStarted, 0);
}

// Stored sizes read "w:h" and places read "x:y:n", where n is compared with the current screen
// count. Sizes are capped to the screen less 30 pixels of height, so 5000:5000 becomes 1280×770 at
// 0,0, and are raised to the 285×530 minimum. A place is used only if it parses, its count matches
// and it lies on the screen; a place partly off is clamped. Otherwise the default is bottom right,
// for 400×600 at 1280 − 400 = 880 and 800 − 600 − 30 = 170.
TEST_F(ZovadivUIControllerTest, StoredPlaceAndSizeAreKeptInsideTheScreen) {
    const struct {
        const char* size;
        const char* location;
        QSize wantSize;
        QPoint wantPlace;
    } cases[] = {
        {"5000:5000", nullptr, {1280, 770}, {0, 0}},
        {"400:600", "100:50:1", {400, 600}, {100, 50}},
        {"400:600", "100:50:2", {400, 600}, {880, 170}},   // fewer screens now: default place
        {"400:600", "abc:def:1", {400, 600}, {880, 170}},  // damaged place ignored
        {"400:600", "3000:3000:1", {400, 600}, {880, 170}}, // place off every screen ignored
        {"400:600", "1100:-40:1", {400, 600}, {880, 0}},    // partly off: clamped in
        {"10:10", nullptr, {285, 530}, {995, 240}},         // never below the minimum
        {"x:y", nullptr, {285, 530}, {995, 240}},           // damaged size ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + (c.location ? c.location : "-"));
        install();
        conf().set(QStringLiteral("app.last_size_on_screen"), QString::fromLatin1(c.size));
        if (c.location) conf().set(QStringLiteral("app.last_location_on_screen"), QString::fromLatin1(c.location));
        ZovadivUIView* view = start();
        EXPECT_EQ(view->size(), c.wantSize);
        EXPECT_EQ(view->pos(), c.wantPlace);
        // Restarts with a new store so the next case's keys are read by a new controller.
        renew();
    }
}

// After a pass finishes, the status bar reads "Last Sync:" followed by the stored millisecond time
// in English medium form. A stored value of zero, a negative number or text gives an empty string.
TEST_F(ZovadivUIControllerTest, FinishedPassShowsLastSyncInEnglishMediumDate) {
    install();
    ZovadivUIView* view = start();
    const QDateTime when(QDate(2009, 12, 14), QTime(15, 5));
    // Stored as milliseconds since the epoch, taken from a local QDateTime, so formatting gives
    // back 3:05 PM.
    conf().set(QStringLiteral("last_synchronized"), QString::number(when.toMSecsSinceEpoch()));
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_START_ALERT);
    EXPECT_EQ(view->statusBarMessage(), QStringLiteral("Synchronizing..."));
    EXPECT_TRUE(view->isStatusBusy());
    EXPECT_TRUE(ZovadivUIController::getInstance()->isSyncRunning());
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_FINISH_ALERT);
    EXPECT_EQ(view->statusBarMessage(), QStringLiteral("Last Sync: Dec 14, 2009 3:05 PM"));
    EXPECT_FALSE(view->isStatusBusy());
    for (const char* value : {"0", "-5", "soon"}) {
        conf().set(QStringLiteral("last_synchronized"), QString::fromLatin1(value));
        EXPECT_EQ(ZovadivUIController::lastSyncText(), QString()) << value;
    }
}

// Events fired on another thread are queued to the view's thread, and nothing changes until the
// main thread processes events. NO_UPGRADE_AVAILABLE fired on the main thread takes effect at
// once, with no event processing.
TEST_F(ZovadivUIControllerTest, NotificationsFromOtherThreadsReachTheWindowOnItsThread) {
    install();
    ZovadivUIView* view = start();
    std::thread poster([] {
        BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_START_ALERT);
        BrelvoEventHandler::getInstance().fireEvent("core", UIEventType::UPGRADE_AVAILABLE);
    });
    // Joining makes sure both events have been posted before the checks.
    poster.join();
    // Nothing touched the widgets from the posting thread.
    EXPECT_EQ(view->statusBarMessage(), QString());
    EXPECT_FALSE(view->isUpgradeNotificationShown());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->statusBarMessage(), QStringLiteral("Synchronizing..."));
    EXPECT_TRUE(view->isUpgradeNotificationShown());
    BrelvoEventHandler::getInstance().fireEvent("core", UIEventType::NO_UPGRADE_AVAILABLE);
    EXPECT_FALSE(view->isUpgradeNotificationShown());
}

// With a pass running, EXIT asks a warning box with Exit and Cancel, Cancel preselected as initial
// option 1. Pressing Cancel (1) or closing the box (-1) leaves exitStatus unset, stores no place
// or size and stops nothing.
TEST_F(ZovadivUIControllerTest, ExitDuringAPassAsksAndCancelWritesNothing) {
    // Cancel pressed, and the box closed with its window: both keep the program running.
    for (int pressed : {1, -1}) {
        SCOPED_TRACE(pressed);
        install();
        start();
        BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_START_ALERT);
        answer = pressed;
        ZovadivUIController::getInstance()->actionPerformed(QStringLiteral("EXIT"));
        ASSERT_EQ(asked.size(), 4);
        EXPECT_EQ(asked[0], QStringLiteral("Warning"));
        EXPECT_EQ(asked[1], QStringLiteral("<html><center>Exiting Brelvo Vuzivad while synchronizing may cause data loss.<br>Are you sure you want to exit?"));
        EXPECT_EQ(asked[2], QStringLiteral("Exit|Cancel"));
        EXPECT_EQ(asked[3], QStringLiteral("1"));
        // The box is owned by the main window and uses message type 2.
        EXPECT_EQ(answers->last().parent, ZovadivUIController::getInstance()->getView());
        EXPECT_EQ(answers->last().messageType, 2); // warning
        EXPECT_FALSE(exitStatus.has_value());
        EXPECT_FALSE(conf().get(QStringLiteral("app.last_location_on_screen")).has_value());
        EXPECT_FALSE(conf().get(QStringLiteral("app.last_size_on_screen")).has_value());
        EXPECT_EQ(stops, 0);
        // renew and the cleared record give the second case a fresh controller and an empty asked
        // list.
        renew();
        asked.clear();
    }
}

// Pressing Exit (0) during a pass stops the scheduler once and exits with status 0. Before
// exiting, the controller has written the window's place and size and closed the store, so reading
// configuration inside the exit handler throws. The store is then reopened to read what was saved:
// position 120,80 on one screen as "120:80:1" and size "300:600".
TEST_F(ZovadivUIControllerTest, ConfirmedExitStoresThePlaceStopsServicesAndClosesTheStore) {
    install();
    ZovadivUIView* view = start();
    view->move(120, 80);
    view->resize(300, 600);
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_START_ALERT);
    answer = 0;
    ZovadivUIController::setExitHandler([&](int status) {
        exitStatus = status;
        EXPECT_THROW(conf().getAll(), std::exception); // the store is closed
    });
    ZovadivUIController::getInstance()->actionPerformed(QStringLiteral("EXIT"));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(exitStatus, 0);
    // Exit closed the store, so services and the application context are reset and a new client
    // context is installed before reading.
    test::StoreFixture::resetServices();
    AppContextManager::resetForTesting();
    AppContextManager::setContext(std::make_shared<ClientAppContext>());
    EXPECT_EQ(conf().get(QStringLiteral("app.last_location_on_screen")), QStringLiteral("120:80:1"));
    EXPECT_EQ(conf().get(QStringLiteral("app.last_size_on_screen")), QStringLiteral("300:600"));
}

// With no pass running, EXIT quits with status 0 and asks nothing.
TEST_F(ZovadivUIControllerTest, ExitWhenIdleAsksNothing) {
    install();
    start();
    ZovadivUIController::getInstance()->actionPerformed(QStringLiteral("EXIT"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(exitStatus, 0);
}

// The upgrade balloon points at the status-bar button and comes once per run.
TEST_F(ZovadivUIControllerTest, UpgradeReminderShowsItsBalloonOncePerRun) {
    install();
    ZovadivUIView* view = start();
    conf().set(QStringLiteral("is_update_available"), QStringLiteral("true"));
    conf().set(QStringLiteral("update_available_url"), QStringLiteral("http://site.test/download"));
    BrelvoEventHandler::getInstance().fireEvent("core", UIEventType::UPGRADE_AVAILABLE);
    RvBalloonTip* tip = view->upgradeAvailableTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(view->isUpgradeNotificationShown());
    EXPECT_TRUE(tip->isTipVisible());
    EXPECT_EQ(tip->vertexPosition(), 0.57);
    // The balloon's click target is the status-bar button named UPGRADE, and its link is the
    // stored update URL.
    EXPECT_EQ(tip->clickComponent()->objectName(), QStringLiteral("UPGRADE"));
    EXPECT_EQ(tip->linkUrl(), QStringLiteral("http://site.test/download"));
    // A later status update keeps the same balloon rather than creating a new one.
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_FINISH_ALERT);
    EXPECT_EQ(view->upgradeAvailableTip(), tip);
}

} // namespace
} // namespace brelvo
