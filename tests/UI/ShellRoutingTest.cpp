/*
 * Drives the running controller and its window through user gestures and bus notifications, and
 * checks where each one lands: the recorded scheduler calls, the option-pane questions, the modal
 * windows, the message log, the bus events and the analytics requests reaching the fake tracker.
 * The fixture swaps every outside effect (tray, scheduler, exit, dialogs, network probe, clock)
 * for a recorder or fake, and both SetUp and TearDown reset the controller singletons. Most tests
 * call start() first, so the log and scheduler state begin empty. Global flags such as the
 * deletion state are put back by the tests that set them.
 */
#include "UI/ZovadivUIController.h"
#include "UI/ZovadivUIView.h"
#include "UI/calendarView/CalendarTableController.h"
#include "UI/calendarView/CalendarTableView.h"
#include "UI/wizards/calendar/CalendarWizard.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"
#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/dao/EventDAO.h"
#include "core/model/event/Event.h"
#include "core/util/InstallationProperties.h"
#include "support/BusRecorder.h"
#include "support/SilentTray.h"
#include "support/TimedEvent.h"
#include "support/UsageReports.h"
#include "support/WorkCalendar.h"
#include "core/source/ical/ICalLoadTask.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "core/util/Platform.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIMessageMgr.h"
#include "ui/core/UITray.h"
#include "ui/core/message/MessageModel.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/InMemoryCalendarStore.h"
#include "support/InMemoryEventStore.h"
#include "support/LogCapture.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVariantMap>
#include <QWindow>
#include <gtest/gtest.h>
#include <future>
#include <mutex>
#include <thread>

namespace brelvo {
namespace {

// The running controller with its window, a tray, a recording scheduler, a usage
// tracker and an online probe on local fake servers, and a fixed clock at 9:05:00.
class ShellRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Singletons are reset before any configuration, so no controller or analytics state
        // carries over from an earlier test.
        ZovadivUIController::resetForTesting();
        UIAnalyticsController::resetForTesting();
        store = std::make_unique<test::StoreFixture>();
        // Analytics requests go to the fake tracker, which reports() reads back.
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
        setOnline(true);
        // The fixed clock gives every log line its "9:05:00: " prefix.
        Clock::setFixedForTesting(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 0)).toMSecsSinceEpoch());
        conf().set(QStringLiteral("time_format_24"), QStringLiteral("true"));
        conf().set(QStringLiteral("installed"), QStringLiteral("true"));
        // A silent tray backend makes the tray count as supported, which is what makes closing or
        // minimising hide the window instead of iconifying it.
        UITray::setBackendFactoryForTesting([] { return std::make_unique<test::SilentTray>(); });
        ZovadivUIController::setScreenForTesting(QSize(1280, 800), 1);
        // The first function records each schedule(now) call. The second, the wait for a running
        // pass to stop, always reports it stopped; the exit test replaces it.
        ZovadivUIController::setScheduler({[this](bool now) { scheduled << now; }, [](int) { return true; }});
        ZovadivUIController::setServiceStarter([] {});
        // The exit status is recorded rather than ending the test process.
        ZovadivUIController::setExitHandler([this](int status) { exitStatus = status; });
        // Questions no test answers itself (the exit question) are recorded and cancelled.
        questions = std::make_unique<ScopedOptionPaneAnswerer>([this](const OptionBoxRequest& r) {
            asked << r.title;
            // Answer 1 cancels; TrayExitAsksTheSameQuestionDuringAPass depends on this to refuse
            // the first exit.
            return OptionBoxAnswer::button(1);
        });
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        UIMessageMgr::removeAllMessages();
        // Modal dialogs are not run; their titles are recorded and each returns 0.
        ModalRunner::setForTesting([this](QDialog* dialog) {
            windows << dialog->windowTitle();
            return 0;
        });
    }
    void TearDown() override {
        // The bus listener is removed before the singletons are reset, so teardown events are not
        // recorded into a dying recorder.
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        ModalRunner::resetForTesting();
        ZovadivUIController::resetForTesting();
        UIAnalyticsController::resetForTesting();
        ManagerFactory::resetForTesting();
        UIMessageMgr::removeAllMessages();
        store.reset();
        Clock::resetForTesting();
        Endpoints::resetForTesting();
    }
    static BConfiguration& conf() { return BConfiguration::getInstance(); }
    void setOnline(bool online) {
        // Offline points the probe at a port other than the fake server's, so the online check
        // fails.
        Endpoints::setForTesting(QStringLiteral("online.probe"), online ? probe.url(QStringLiteral("/")) : QStringLiteral("http://127.0.0.1:1/"));
    }
    ZovadivUIView* start() {
        ZovadivUIView* view = ZovadivUIController::getInstance()->getView();
        // Creating the view schedules once with false; clearing leaves only what the test itself
        // causes.
        scheduled.clear(); // the start's own schedule(false)
        return view;
    }
    QStringList log() { return UIMessageMgr::getModel()->messages(); }
    QStringList reports() { return test::reportedActions(tracker); }
    static void key(ZovadivUIView* view, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The click goes to the window's native handle so window-level shortcuts see it, and
        // pending events are then delivered.
        QTest::keyClick(view->windowHandle(), k, modifiers);
        QApplication::processEvents();
    }
    static QToolButton* toolButton(ZovadivUIView* view, const char* command) {
        return view->toolBar()->findChild<QToolButton*>(QString::fromLatin1(command));
    }

    test::FakeHttpServer probe;
    test::FakeHttpServer tracker;
    std::unique_ptr<test::StoreFixture> store;
    test::BusRecorder bus;
    QList<bool> scheduled;
    std::unique_ptr<ScopedOptionPaneAnswerer> questions;
    QStringList asked;
    std::optional<int> exitStatus;
    QStringList windows;
};

TEST_F(ShellRoutingTest, ToolBarSynchronizeIsCheckedForOnlineAndDeletion) {
    ZovadivUIView* view = start();
    const struct {
        const char* name;
        bool online;
        bool deleting;
        const char* operation;
        const char* title;
        const char* message;
        QStringList options;
        QStringList lines;
        QList<bool> scheduled;
    } cases[] = {
        {"offline", false, false, "showCustomConfirmDialog", "Brelvo Vuzivad: Offline", "You must be online to synchronize your connectors.",
         {QStringLiteral("OK")}, {QStringLiteral("9:05:00: Attempted to synchronize - Failure: Not online.")}, {}},
        {"deleting", true, true, "showConfirmDialog", "Deletion in progress", "You may not synchronize while a connector is being deleted.",
         {QStringLiteral("OK"), QStringLiteral("Cancel")}, {}, {}},
        {"ready", true, false, nullptr, nullptr, nullptr, {}, {}, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(c.online);
        BConfiguration::setInDeletion(c.deleting);
        UIMessageMgr::removeAllMessages();
        scheduled.clear();
        tracker.clearRequests();
        // The scoped answerer replaces the fixture's for this case only and records every request.
        ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
        toolButton(view, "SYNCHRONIZE")->click();
        QApplication::processEvents();
        if (c.operation) {
            ASSERT_EQ(answers.count(), 1);
            const OptionBoxRequest r = answers.last();
            EXPECT_EQ(r.operation, QString::fromLatin1(c.operation));
            EXPECT_EQ(r.title, QString::fromLatin1(c.title));
            EXPECT_EQ(r.message, QString::fromLatin1(c.message));
            EXPECT_EQ(r.options, c.options);
            // Questions are parented to the main window.
            EXPECT_EQ(r.parent, view);
        } else {
            EXPECT_EQ(answers.count(), 0);
            EXPECT_EQ(view->statusBarMessage(), QStringLiteral("Synchronizing..."));
        }
        EXPECT_EQ(log(), c.lines);
        EXPECT_EQ(scheduled, c.scheduled);
        // Reported before the checks, whatever they decide.
        EXPECT_EQ(reports(), QStringList{QStringLiteral("SYNCHRONIZE_BYTOOLBAR")});
    }
    // The deletion flag is global, so it is cleared before the fixture's teardown.
    BConfiguration::setInDeletion(false);
}

TEST_F(ShellRoutingTest, F5ReportsAndAsksForAPassOnTheBusSilentlyWhenOffline) {
    ZovadivUIView* view = start();
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    key(view, Qt::Key_F5);
    EXPECT_EQ(reports(), QStringList{QStringLiteral("SYNCHRONIZE_BYF5")});
    const auto request = tracker.lastRequest();
    // The tracker receives the report as a request to /__utm.gif, with the action name under
    // utmdt.
    EXPECT_EQ(request.path, QStringLiteral("/__utm.gif"));
    EXPECT_EQ(request.params.value(QStringLiteral("utmdt")), QStringLiteral("BrelvoZovadiv-SYNCHRONIZE_BYF5"));
    EXPECT_EQ(bus.count(UIEventType::SYNCHRONIZE), 1);
    EXPECT_EQ(scheduled, QList<bool>{true});

    // Unlike the tool bar, F5 offline is still reported, but asks nothing, logs nothing and
    // schedules nothing.
    setOnline(false);
    scheduled.clear();
    tracker.clearRequests();
    key(view, Qt::Key_F5);
    EXPECT_EQ(reports(), QStringList{QStringLiteral("SYNCHRONIZE_BYF5")});
    EXPECT_EQ(answers.count(), 0);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(scheduled.isEmpty());

    // During a deletion F5 is refused like the tool-bar button.
    setOnline(true);
    BConfiguration::setInDeletion(true);
    key(view, Qt::Key_F5);
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().title, QStringLiteral("Deletion in progress"));
    EXPECT_TRUE(scheduled.isEmpty());
    BConfiguration::setInDeletion(false);
}

TEST_F(ShellRoutingTest, ControlKeysNeedTheirModifierHeldInEveryWindow) {
    ZovadivUIView* view = start();
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    // Ctrl+W fires NEW_SYNC_CAL, which opens the new-connector wizard.
    key(view, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(bus.count(UIEventType::NEW_SYNC_CAL), 1);
    // The new-connector wizard opened; closing it gives the keys back to the windows.
    ASSERT_TRUE(CalendarWizard::getInstance()->getWindow()->isVisible());
    // The wizard is hidden again so that later keys reach the main window and the other window.
    CalendarWizard::getInstance()->setVisible(false);
    // Ctrl pressed and released, then W alone: nothing.
    QTest::keyClick(view->windowHandle(), Qt::Key_Control);
    key(view, Qt::Key_W);
    EXPECT_EQ(bus.count(UIEventType::NEW_SYNC_CAL), 1);
    // Another window of the program hears the keys too.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::keyClick(other.windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    // The shortcut fires from a window that is not the main view, which raises the count to 2.
    EXPECT_EQ(bus.count(UIEventType::NEW_SYNC_CAL), 2);
    CalendarWizard::getInstance()->setVisible(false);
    EXPECT_EQ(reports(), (QStringList{QStringLiteral("NEW_ZOVADIVOR_BYCTRLW"), QStringLiteral("NEW_ZOVADIVOR_BYCTRLW")}));
    // Ctrl+Q asks for the exit; idle, the program ends without a question.
    QTest::keyClick(other.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(bus.count(UIEventType::EXIT), 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(exitStatus, 0);
}

TEST_F(ShellRoutingTest, PreferencesAndHelpReportTheirGesture) {
    ZovadivUIView* view = start();
    toolButton(view, "PREFERENCES")->click();
    // The first menu action is the preferences item and is reported separately from the button
    // click.
    toolButton(view, "PREFERENCES")->menu()->actions().at(0)->trigger();
    // The key is the window's: it works while the window is active, with its menu closed.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    // F10 is delivered while the window is active with no menu open.
    key(view, Qt::Key_F10);
    toolButton(view, "MINIMIZE")->menu()->actions().at(0)->trigger();
    EXPECT_EQ(reports(), (QStringList{QStringLiteral("PREFERENCES_BYTOOLBAR"), QStringLiteral("PREFERENCES_BYTOOLBARMENU"),
                                      QStringLiteral("PREFERENCES_BYF10"), QStringLiteral("MINIMIZE_BYTOOLBARMENU")}));
    // With a tray, Minimize hides the window; the preferences command brackets itself with cursors.
    EXPECT_FALSE(view->isVisible());
    // Each of the three preferences openings fires one wait and one default cursor event; Minimize
    // fires none.
    EXPECT_EQ(bus.count(UIEventType::CURSOR_WAIT), 3);
    EXPECT_EQ(bus.count(UIEventType::CURSOR_DEFAULT), 3);
    EXPECT_EQ(windows, QStringList(3, QStringLiteral("Preferences")));
}

TEST_F(ShellRoutingTest, AboutAndPreferencesOpenOverTheMainWindowAndFollowItsOnTopState) {
    ZovadivUIView* view = start();
    // The upper-case "TRUE" is enough to turn the stays-on-top flag on.
    conf().set(QStringLiteral("always_on_top"), QStringLiteral("TRUE"));
    BrelvoEventHandler::getInstance().fireEvent("prefs", UIEventType::PREFERENCES_UPDATED);
    QApplication::processEvents();
    ASSERT_TRUE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    struct Seen {
        QString className;
        bool onTopAtOpening;
        bool onTopAfterChange;
        bool centred;
    };
    QList<Seen> seen;
    ModalRunner::setForTesting([&](QDialog* dialog) {
        // Centring is checked as the view's position plus half its size minus half the dialog's
        // size hint.
        Seen s{QString::fromLatin1(dialog->metaObject()->className()), dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint), false,
               dialog->pos() == view->pos() + QPoint(view->width() / 2, view->height() / 2)
                                    - QPoint(dialog->sizeHint().width() / 2, dialog->sizeHint().height() / 2)};
        // The preferences page stores the setting while the dialog is open.
        dialog->show();
        conf().set(QStringLiteral("always_on_top"), QStringLiteral("false"));
        BrelvoEventHandler::getInstance().fireEvent("prefs", UIEventType::PREFERENCES_UPDATED);
        s.onTopAfterChange = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        dialog->hide();
        conf().set(QStringLiteral("always_on_top"), QStringLiteral("TRUE"));
        BrelvoEventHandler::getInstance().fireEvent("prefs", UIEventType::PREFERENCES_UPDATED);
        seen << s;
        return 0;
    });
    toolButton(view, "PREFERENCES")->click();
    ZovadivUIController::getInstance()->actionPerformed(QStringLiteral("ABOUT"));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].className, QStringLiteral("brelvo::PreferencesDialog"));
    EXPECT_TRUE(seen[0].onTopAtOpening);
    EXPECT_FALSE(seen[0].onTopAfterChange);
    EXPECT_EQ(seen[1].className, QStringLiteral("brelvo::AboutSplashScreen"));
    // Both the preferences and the about dialog must be centred.
    for (const auto& s : seen) EXPECT_TRUE(s.centred) << s.className.toStdString();
    EXPECT_EQ(bus.count(UIEventType::CURSOR_WAIT), 2);
    EXPECT_EQ(bus.count(UIEventType::CURSOR_DEFAULT), 2);
}

TEST_F(ShellRoutingTest, HiddenPurgeNeedsBothModifiersTheArmedAboutItemAndTheCode) {
    // One feed connector with two events, so that "remaining" counts what the purge leaves.
    const auto work = test::WorkCalendar::save(*store, QStringLiteral("Feed"), QStringLiteral("http://feeds.example/a.ics"),
                                               CalendarType::ICAL, AccessLevel::READ);
    const auto events = store->context().getBean<EventDAO>("eventDAOTarget");
    for (const char* name : {"Standup", "Review"}) {
        events->save(test::timedEvent(QString::fromLatin1(name), QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()),
                                      QDateTime(QDate(2026, 3, 2), QTime(11, 0), QTimeZone::utc()), work.calendar));
    }
    const auto remaining = [&] { return events->load(*work.calendar).size(); };
    ASSERT_EQ(remaining(), 2);
    ZovadivUIView* view = start();
    // A connector row is selected before the purge gestures are tried.
    ZovadivUIController::getInstance()->getCalendarTableController()->getView()->table()->selectRow(0);
    QAction* about = view->findChild<QAction*>(QStringLiteral("ABOUT"));
    ASSERT_TRUE(about);
    QMenu* menu = nullptr;
    // The About item's menu is found among the objects the action is attached to.
    for (QObject* owner : about->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(owner)) menu = m;
    ASSERT_TRUE(menu);
    const auto pressMinus = [](QWindow* window, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(window, Qt::Key_Minus, modifiers);
        QApplication::processEvents();
    };
    QString typed;
    ScopedOptionPaneAnswerer prompt([&typed](const OptionBoxRequest&) {
        OptionBoxAnswer answer = OptionBoxAnswer::button(0);
        answer.password = typed;
        return answer;
    });
    // Both Ctrl and Alt, plus the keypad flag that marks the keypad's minus key.
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier;
    // The About item not armed, one modifier missing, the minus of the main keys: no prompt.
    pressMinus(view->windowHandle(), both);
    menu->popup(view->mapToGlobal(QPoint(10, 10)));
    menu->setActiveAction(about);
    ASSERT_TRUE(view->aboutMnItemHighlighted());
    // Each of these presses lacks one required modifier: the first has no Alt and the second no
    // keypad flag.
    pressMinus(menu->windowHandle(), Qt::ControlModifier | Qt::KeypadModifier);
    pressMinus(menu->windowHandle(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(prompt.count(), 0);
    // A wrong code deletes nothing; the code of the installation deletes every event.
    typed = QStringLiteral("wrong");
    pressMinus(menu->windowHandle(), both);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("Delete all events"));
    EXPECT_EQ(remaining(), 2);
    EXPECT_EQ(bus.count(UIEventType::REFRESH_CALENDAR), 0);
    // The installation's maintenance access code is the only accepted code.
    typed = InstallationProperties::get(QStringLiteral("maintenance.access_code"));
    // The About item is armed again before the second attempt.
    menu->setActiveAction(about);
    pressMinus(menu->windowHandle(), both);
    EXPECT_EQ(prompt.count(), 2);
    EXPECT_EQ(remaining(), 0);
    // A successful purge asks for one list refresh.
    EXPECT_EQ(bus.count(UIEventType::REFRESH_CALENDAR), 1);
    menu->hide();
}

TEST_F(ShellRoutingTest, ConnectorNotificationsReloadTheListAndANewConnectorNeedsTheNetwork) {
    ZovadivUIView* view = start();
    CalendarTableController* list = ZovadivUIController::getInstance()->getCalendarTableController();
    ASSERT_TRUE(list->getCalendars().isEmpty());
    int stored = 0;
    // Each round stores one more connector and fires one notification; the list must then hold
    // every stored connector.
    for (UIEventType type : {UIEventType::CAL_WIZARD_COMPLETE, UIEventType::REFRESH_CALENDAR}) {
        test::WorkCalendar::save(*store, QStringLiteral("Feed %1").arg(stored), QStringLiteral("http://feeds.example/%1.ics").arg(stored),
                                 CalendarType::ICAL, AccessLevel::READ);
        ++stored;
        BrelvoEventHandler::getInstance().fireEvent("wizard", type);
        QApplication::processEvents();
        EXPECT_EQ(list->getCalendars().size(), stored);
    }
    // Offline the new-connector command explains itself and opens nothing.
    setOnline(false);
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    toolButton(view, "NEW_SYNC_CAL")->click();
    QApplication::processEvents();
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().title, QStringLiteral("Brelvo Vuzivad: Offline"));
    EXPECT_EQ(answers.last().message, QStringLiteral("You must be online to create a new connector."));
    EXPECT_FALSE(CalendarWizard::getInstance()->getWindow()->isVisible());
    // The refused command leaves the arrow cursor in place.
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ShellRoutingTest, PassNotificationsWriteTheirLines) {
    start();
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_START_ALERT);
    // With no offsets configured the range reads "All" on both sides.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("9:05:00: Synchronization started"),
                                  QStringLiteral("9:05:00: Synchronizing events from All before today to All after today")}));
    EXPECT_TRUE(ZovadivUIController::getInstance()->isSyncRunning());
    // The offsets -14 and 84 show as "2 Weeks before" and "12 Weeks after" in the finish line.
    conf().set(QStringLiteral("sync_start_offset"), QStringLiteral("-14"));
    conf().set(QStringLiteral("sync_end_offset"), QStringLiteral("84"));
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_FINISH_ALERT);
    EXPECT_EQ(log().mid(2), (QStringList{QStringLiteral("9:05:00: Synchronization completed"),
                                         QStringLiteral("9:05:00: Synchronized events from 2 Weeks before today to 12 Weeks after today")}));
    EXPECT_EQ(bus.count(UIEventType::SYNCHRONIZATION_FINISHED), 1);
    EXPECT_EQ(bus.count(UIEventType::ENABLE_CLEANUP_BUTTON), 1);
    // Offline, a start notification is dropped without a line.
    setOnline(false);
    UIMessageMgr::removeAllMessages();
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_START_ALERT);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_FALSE(ZovadivUIController::getInstance()->isSyncRunning());
}

TEST_F(ShellRoutingTest, MessageLogNotificationsByTarget) {
    start();
    const struct {
        std::any source;
        const char* line; // nullptr: dropped
    } cases[] = {
        {Message(QStringLiteral("for all"), Message::ProductTarget::ALL), "9:05:00: for all"},
        {Message(QStringLiteral("for us"), Message::ProductTarget::ZOVADIV), "9:05:00: for us"},
        {Message(QStringLiteral("calendar only"), Message::ProductTarget::CALENDAR), nullptr},
        {Message(QStringLiteral("hub only"), Message::ProductTarget::HUB_PLUGIN), nullptr},
        {QStringLiteral("plain text"), "9:05:00: plain text"},
        {42, nullptr},
    };
    for (const auto& c : cases) {
        UIMessageMgr::removeAllMessages();
        BrelvoEventHandler::getInstance().fireEvent(c.source, UIEventType::DISPLAY_MESSAGE_LOG);
        EXPECT_EQ(log(), c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList()) << (c.line ? c.line : "dropped");
    }
}

TEST_F(ShellRoutingTest, DeletionFinishRunsTheMissedPassOnce) {
    start();
    BrelvoEventHandler::getInstance().fireEvent("core", UIEventType::DELETE_STARTED);
    EXPECT_TRUE(BConfiguration::isInDeletion());
    // A schedule that fell during the deletion is what the finish event catches up.
    BConfiguration::setSyncMissed(true);
    BrelvoEventHandler::getInstance().fireEvent("core", UIEventType::DELETE_FINISHED);
    EXPECT_FALSE(BConfiguration::isInDeletion());
    EXPECT_FALSE(BConfiguration::isSyncMissed());
    EXPECT_EQ(log(), QStringList{QStringLiteral("9:05:00: Scheduled synchronization was missed while deleting a Zovadivor. Running synchronizers now.")});
    EXPECT_EQ(scheduled, QList<bool>{true});
    // A second finish has nothing to catch up.
    BrelvoEventHandler::getInstance().fireEvent("core", UIEventType::DELETE_FINISHED);
    EXPECT_EQ(scheduled, QList<bool>{true});
    EXPECT_EQ(log().size(), 1);
}

TEST_F(ShellRoutingTest, ClosingTheWindowHidesItToTheTrayOrIconifiesWithout) {
    ZovadivUIView* view = start();
    view->close();
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(exitStatus.has_value());
    EXPECT_EQ(reports(), QStringList{QStringLiteral("MINIMIZE_BYTITLEBAR")});

    // The controller is rebuilt without a tray. Its hooks are set again because resetting the
    // controller clears them.
    ZovadivUIController::resetForTesting();
    UITray::setBackendFactoryForTesting([] { return nullptr; });
    ZovadivUIController::setScheduler({[this](bool now) { scheduled << now; }, [](int) { return true; }});
    ZovadivUIController::setServiceStarter([] {});
    ZovadivUIController::setExitHandler([this](int status) { exitStatus = status; });
    view = start();
    view->close();
    QApplication::processEvents();
    // With no tray the window iconifies rather than hiding, and the program keeps running.
    EXPECT_TRUE(view->isMinimized());
    EXPECT_FALSE(exitStatus.has_value());
}

TEST_F(ShellRoutingTest, TrayExitAsksTheSameQuestionDuringAPass) {
    start();
    UITray* tray = ZovadivUIController::getInstance()->getTray();
    ASSERT_TRUE(tray->isTraySupported());
    EXPECT_TRUE(tray->exitMnItem()->isEnabled());
    // During a pass the tray's sync item is disabled, while exit stays available.
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_START_ALERT);
    EXPECT_FALSE(tray->syncMnItem()->isEnabled());
    tray->exitMnItem()->trigger();
    QApplication::processEvents();
    // The fixture's answerer cancels this question, so the first exit attempt does not end the
    // program.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Warning")});
    EXPECT_FALSE(exitStatus.has_value()); // answered Cancel
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_FINISH_ALERT);
    EXPECT_TRUE(tray->syncMnItem()->isEnabled());
    tray->exitMnItem()->trigger();
    QApplication::processEvents();
    // After the pass no question is asked and the exit proceeds.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(exitStatus, 0);
}

// Exit confirmed while the pass waits for the deletion question on the GUI thread: the
// exit's wait keeps that thread serving, so the question is answered and the exit ends.
TEST_F(ShellRoutingTest, ExitWhileAPassWaitsForTheDeletionQuestionEndsWithThePass) {
    start();
    test::LogCapture captured;
    BrelvoEventHandler::getInstance().fireEvent("sync", UIEventType::SYNCHRONIZE_START_ALERT);
    // The user confirms the exit, and answers the pass's deletion question (on the pass's
    // thread) only after that, so the exit has to wait for the pass.
    questions.reset();
    std::atomic<bool> exitConfirmed{false};
    std::mutex answeredMutex;
    QString answeredTitle;
    ScopedOptionPaneAnswerer answers([&](const OptionBoxRequest& r) {
        if (r.title == QStringLiteral("Warning")) {
            exitConfirmed = true;
            return OptionBoxAnswer::button(0);
        }
        // The deletion question waits up to 5 s (1000 × 5 ms) for the exit to be confirmed, plus
        // 50 ms more, and only then answers.
        for (int i = 0; i < 1000 && !exitConfirmed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> lock(answeredMutex);
        answeredTitle = r.title;
        return OptionBoxAnswer::button(1);
    });
    auto work = std::make_shared<BrCalendar>(QStringLiteral("Work"));
    // The deletion alert is fired from another thread, as a running pass would fire it.
    auto pass = std::async(std::launch::async, [work] {
        QVariantMap map;
        map.insert(QStringLiteral("calendar"), QVariant::fromValue(work));
        map.insert(QStringLiteral("count"), 30);
        BrelvoEventHandler::getInstance().fireEvent(std::any(map), UIEventType::SYNCHRONIZE_DELETION_ALERT);
    });
    int stopCalls = 0;
    // The stop wait reports whether the pass finished within the requested milliseconds, and
    // counts how often it was asked.
    ZovadivUIController::setScheduler({[](bool) {}, [&](int ms) {
                                           ++stopCalls;
                                           return pass.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
                                       }});
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the pass has asked by now
    // This returns only after the exit has gone through; the checks below show the pass ended and
    // its question was answered first.
    ZovadivUIController::getInstance()->actionPerformed(QStringLiteral("EXIT"));
    EXPECT_EQ(exitStatus, 0);
    {
        std::lock_guard<std::mutex> lock(answeredMutex);
        EXPECT_EQ(answeredTitle, QStringLiteral("Confirm event deletion"));
    }
    EXPECT_EQ(pass.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    EXPECT_GE(stopCalls, 1);
    // The exit must not log that the pass failed to reach a safe point.
    EXPECT_FALSE(captured.contains(QStringLiteral("A synchronization pass did not reach a safe point in time")));
    test::StoreFixture::resetServices();
}

// The program as a new user meets it: a connector fed by a local calendar file, F5 in
// the window, the pass on its own thread, its lines in the log and its events stored.
TEST_F(ShellRoutingTest, F5SynchronisesALocalFeedIntoTheStore) {
    // Cipher settings are in place for the duration of the test.
    test::CipherSettings cipher;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("club.ics"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two events, "Training" and "Match", each with a fixed UTC start and a duration.
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Feed//EN\r\n"
                   "BEGIN:VEVENT\r\nUID:training\r\nSUMMARY:Training\r\nDTSTART:20260303T180000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
                   "BEGIN:VEVENT\r\nUID:match\r\nSUMMARY:Match\r\nDTSTART:20260307T150000Z\r\nDURATION:PT2H\r\nEND:VEVENT\r\n"
                   "END:VCALENDAR\r\n");
    }
    Clock::resetForTesting(); // the pass measures real time
    conf().set(QStringLiteral("sync_time"), QStringLiteral("60"));
    // Installs the loader that reads iCalendar sources during a pass.
    ICalLoadTask::install();
    auto events = std::make_shared<test::InMemoryEventStore>();
    auto calendars = std::make_shared<test::InMemoryCalendarStore>();
    // The calendar store shares the event store, so the pass and the assertions see the same
    // events.
    calendars->eventStore = events;
    EventSynchronizer::setEventStore(events);
    SynchronizationMgr::setCalendarStore(calendars);
    auto source = std::make_shared<SyncSource>(QStringLiteral("Club feed"), path);
    source->setCalendarType(CalendarType::ICAL);
    source->setSyncType(SyncType::IMPORT);
    auto club = std::make_shared<BrCalendar>(QStringLiteral("Club"));
    club->setSyncSources({source});
    // The source and connector are linked in both directions before being saved.
    source->setCalendar(club);
    store->context().getBean<CalendarDAO>("calendarDAOTarget")->save(club);
    // The connector is in both the DAO and the in-memory calendar store that the pass reads.
    calendars->calendars.append(club);
    // F5 now reaches the real synchronization manager instead of the recorder.
    ZovadivUIController::setScheduler({[](bool now) { SynchronizationMgr::getInstance().schedule(now); }, [](int) { return true; }});

    ZovadivUIView* view = start();
    key(view, Qt::Key_F5);
    // Waits up to 30 s for the pass running on its own thread.
    ASSERT_TRUE(SynchronizationMgr::getInstance().waitUntilIdleForTesting(30000));
    // Delivers any notifications still queued, so their lines reach the log before it is read.
    QApplication::processEvents();

    const QStringList lines = log();
    auto has = [&lines](const QString& text) {
        // Lines are matched after their time prefix, because with the real clock the time varies.
        return std::any_of(lines.begin(), lines.end(), [&text](const QString& line) { return line.endsWith(QStringLiteral(": ") + text); });
    };
    EXPECT_TRUE(has(QStringLiteral("Synchronization started"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(has(QStringLiteral("Synchronization completed"))) << lines.join(QLatin1Char('\n')).toStdString();
    QStringList stored;
    {
        // The events are read under the store's mutex, which guards its events list.
        std::lock_guard<std::mutex> lock(events->mutex);
        for (const auto& event : events->events)
            if (!event->isDeleted()) stored << event->getName();
    }
    // Sorted, because storing order is not part of what is checked.
    stored.sort();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("Match"), QStringLiteral("Training")}));
    EXPECT_EQ(source->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(view->statusBarMessage().left(10), QStringLiteral("Last Sync:"));

    // The manager and the event store are reset, so later tests do not reach this test's stores.
    SynchronizationMgr::resetForTesting();
    EventSynchronizer::setEventStore(nullptr);
}

} // namespace
} // namespace brelvo
