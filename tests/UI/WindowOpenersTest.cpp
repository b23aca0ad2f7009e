/*
 * Checks that the window openers installed by WindowOpeners route bus events, editor actions and
 * clicks to the right wizards and dialogs. The fixture points analytics at a local address and the
 * online probe at a fake server, registers a bus recorder as an event listener, and replaces modal
 * execution and option boxes with recorders, so no window blocks. Each test either fires events
 * through BrelvoEventHandler or clicks widgets, then reads back the recorded modal classes, the
 * asked titles, the visible top-level windows or the stored calendars. TearDown waits for
 * background calendar runners before it resets the seams and singletons.
 */
#include "UI/WindowOpeners.h"

#include "UI/CalendarMgr.h"
#include "UI/WizardLauncher.h"
#include "UI/dialogs/EditCalendarDialog.h"
#include "UI/dialogs/SyncSourceTableAdapter.h"
#include "UI/wizards/calendar/CalendarAddWizard.h"
#include "UI/wizards/calendar/CalendarWizard.h"
#include "UI/wizards/firstRun/ConfigurationWizard.h"
#include "UI/wizards/firstRun/WelcomePage.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "support/BusRecorder.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/FaceBookStatusPanel.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvSyncSourceTable.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/cleanup/CleanupPage.h"
#include "ui/core/wizards/common/BrelvoAccountPage.h"
#include "ui/core/wizards/facebook/FacebookWelcomePage.h"
#include "ui/core/wizards/facebook/FacebookWizard.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// A modal window as the runner saw it: its class and its owner.
struct Shown {
    // Taken from the dialog's meta-object, so it carries the namespace, as in
    // brelvo::EditAccountDialog.
    QString className;
    // The dialog's parent widget at the moment it was run, compared with a wizard's window to tell
    // which window a dialog opens over.
    QWidget* owner;
};

// The program's openers installed over a fresh store, the calendar manager on the bus,
// every modal window recorded instead of run and every question answered with its
// first button.
class WindowOpenersTest : public ::testing::Test {
protected:
    // The endpoints, the calendar manager, the answerer and the modal runner are all set before
    // WindowOpeners::install, so anything the openers reach during a test already goes through
    // these seams.
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:9"));
        Endpoints::setForTesting(QStringLiteral("online.probe"), probe.url(QStringLiteral("/")));
        ManagerFactory::setUICalendarMgr(&CalendarMgr::getInstance());
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        // Every option box is recorded by its title and answered with button 0; tests that expect
        // no question check that asked stays empty.
        boxes = std::make_unique<ScopedOptionPaneAnswerer>([this](const OptionBoxRequest& r) {
            asked << r.title;
            return OptionBoxAnswer::button(0);
        });
        // Modal dialogs are recorded rather than executed and report result 0, so a click that
        // would open a modal returns at once and the test inspects shown.
        ModalRunner::setForTesting([this](QDialog* dialog) {
            shown.push_back({QString::fromLatin1(dialog->metaObject()->className()), dialog->parentWidget()});
            return 0;
        });
        WindowOpeners::install();
    }
    void TearDown() override {
        // Waits for background calendar work first, so nothing still running touches managers
        // after they are reset.
        BCalendar::waitForRunners();
        WindowOpeners::resetForTesting();
        // The recorder is removed as a listener before the singletons are reset, so it receives
        // nothing from later tests.
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        CalendarAddWizard::resetForTesting();
        CalendarWizard::resetForTesting();
        CalendarMgr::resetForTesting();
        ModalRunner::resetForTesting();
        UIContactMgr::resetForTesting();
        ManagerFactory::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }
    // A stored connector with its local source and `outside` iCalendar sources.
    std::shared_ptr<BrCalendar> stored(const QString& name, int outside, CalendarType kind = CalendarType::ICAL) {
        auto calendar = std::make_shared<BrCalendar>(name);
        auto local = std::make_shared<SyncSource>(name, QStringLiteral("local"));
        local->setCalendarType(CalendarType::LOCAL);
        local->setAccessLevel(AccessLevel::OWNER);
        calendar->getSyncSources().append(local);
        for (int i = 0; i < outside; ++i) {
            auto source = std::make_shared<SyncSource>(QStringLiteral("%1 %2").arg(name).arg(i),
                                                       QStringLiteral("http://feeds.example/%1/%2.ics").arg(name).arg(i));
            source->setCalendarType(kind);
            source->setAccessLevel(AccessLevel::OWNER);
            calendar->getSyncSources().append(source);
        }
        store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
        return calendar;
    }
    QStringList shownClasses() const {
        QStringList names;
        for (const auto& s : shown) names << s.className;
        return names;
    }
    // Returns each visible top-level window that contains a child of type Page, for wizards that
    // are shown as ordinary windows rather than through the modal runner.
    template <class Page>
    static QList<QWidget*> windowsHolding() {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<Page*>()) found << w;
        return found;
    }

    // Members are destroyed in reverse order: the recorded lists and the answerer go first, and
    // the store goes last.
    test::StoreFixture store;
    test::CipherSettings cipher;
    test::FakeHttpServer probe;
    test::BusRecorder bus;
    std::unique_ptr<ScopedOptionPaneAnswerer> boxes;
    QStringList asked;
    std::vector<Shown> shown;
};

// Each case fires ADD_TO_SYNC_CALENDAR with a wizard as its source, and that wizard carries the
// finalized connector. The add-source wizard opens for two or three outside sources. At four it
// stays hidden, and a single "Sync Source Limit Reached" box is asked instead. The case names
// double as calendar names, so each case stores its own connector.
TEST_F(WindowOpenersTest, AnotherSourceFromAConnectorWizardOpensTheAddSourceWizardBelowFourSources) {
    const struct {
        const char* name;
        bool fromAddWizard;
        int outside;
        bool opens;
    } cases[] = {
        {"new-connector wizard, two sources", false, 2, true},
        {"add-source wizard, three sources", true, 3, true},
        {"add-source wizard, four sources", true, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        auto calendar = stored(QString::fromLatin1(c.name), c.outside);
        CalendarAddWizard* addWizard = CalendarAddWizard::getInstance();
        // The add-source wizard is a singleton reused across cases, so it is hidden first; its
        // visibility after the event then depends only on this case.
        addWizard->setVisible(false);
        auto& events = BrelvoEventHandler::getInstance();
        if (c.fromAddWizard) {
            // The event carries only the wizard, so the connector is set on it beforehand.
            addWizard->finalizedCalendar = calendar;
            events.fireEvent(std::any(addWizard), UIEventType::ADD_TO_SYNC_CALENDAR);
        } else {
            CalendarWizard* wizard = CalendarWizard::getInstance();
            wizard->finalizedCalendar = calendar;
            events.fireEvent(std::any(wizard), UIEventType::ADD_TO_SYNC_CALENDAR);
        }
        // Handlers may act through posted events, so the queue is drained before visibility is
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(addWizard->getWindow()->isVisible(), c.opens);
        if (c.opens) {
            EXPECT_TRUE(asked.isEmpty());
            // When it opens, the wizard is seeded with the posted connector under
            // user.created_calendar.
            EXPECT_EQ(addWizard->getValues().value(QStringLiteral("user.created_calendar")).value<std::shared_ptr<BrCalendar>>(), calendar);
        } else {
            EXPECT_EQ(asked, QStringList{QStringLiteral("Sync Source Limit Reached")});
        }
        // Hidden again so the next case starts from a hidden wizard.
        addWizard->setVisible(false);
    }
}

// Openers installed after another entry in WizardLauncher must keep that openShareWizard rather
// than replace it. A share request posted by the connector wizard shares its finalized connector.
// One posted by any other source shares the selected connector. With none selected it shares
// nothing, so exactly one calendar is recorded.
TEST_F(WindowOpenersTest, ShareRequestOfANewConnectorReachesTheShareWizardInstalledBeforeTheShell) {
    // The share wizard's side may install its entry first: the shell keeps it.
    WindowOpeners::resetForTesting();
    QList<std::shared_ptr<BrCalendar>> shared;
    WizardLauncher::update([&shared](WizardLauncher& wizards) {
        wizards.openShareWizard = [&shared](const WizardLauncher::CalendarPtr& calendar) { shared << calendar; };
    });
    WindowOpeners::install();
    const auto calendar = stored(QStringLiteral("Team"), 1);
    CalendarWizard* wizard = CalendarWizard::getInstance();
    wizard->finalizedCalendar = calendar;
    BrelvoEventHandler::getInstance().fireEvent(std::any(wizard), UIEventType::SHARE_CALENDAR);
    // Posted by anything else, it shares the connector selected in the list: none here.
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("elsewhere")), UIEventType::SHARE_CALENDAR);
    QApplication::processEvents();
    EXPECT_EQ(shared, QList<std::shared_ptr<BrCalendar>>{calendar});
}

// Opens the cleanup wizard through the editor's CLEANUP action, runs it, and checks that its
// window is deleted once it closes. The editor lives in its own scope, which shows the wizard
// outlives the dialog that opened it.
TEST_F(WindowOpenersTest, CleanupWizardFromTheEditorCleansItsConnectorAndGoesAwayWhenClosed) {
    const auto calendar = stored(QStringLiteral("Work"), 1);
    {
        EditCalendarDialog editor(calendar);
        editor.actionPerformed(QStringLiteral("CLEANUP"));
    }
    // The cleanup wizard is a plain top-level window, so it is found by its page and not in shown.
    const auto windows = windowsHolding<CleanupPage>();
    ASSERT_EQ(windows.size(), 1);
    // A QPointer turns null when the window is deleted, which is how the test sees the window go
    // away.
    QPointer<QWidget> window = windows.first();
    QPushButton* cleanup = nullptr;
    for (auto* button : window->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Cleanup")) cleanup = button;
    ASSERT_TRUE(cleanup);
    cleanup->click();
    // Cleanup runs in the background; waiting lets both the started and the finished events reach
    // the bus recorder.
    BCalendar::waitForRunners();
    EXPECT_EQ(bus.count(UIEventType::CLEANUP_STARTED), 1);
    EXPECT_EQ(bus.count(UIEventType::CLEANUP_FINISHED), 1);
    // Windows removed with deleteLater are freed only when deferred-delete events are delivered,
    // so those events are flushed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The editor's source table lists only the outside sources. With one Google source there is one
// row, and row 0 maps to getSyncSources()[1] because index 0 is the local source. The account
// button in that row's detail panel opens EditAccountDialog modally, and the dialog is recorded by
// its namespaced class name.
TEST_F(WindowOpenersTest, EditorShowsTheSyncSourceTableWhosePanelsReachTheEditor) {
    auto calendar = stored(QStringLiteral("Mail"), 1, CalendarType::GOOGLE);
    Account account;
    account.setLogin(QStringLiteral("ada@example.org"));
    account.setPassword(QStringLiteral("pw"));
    // The account goes on index 1, the outside source that the table lists.
    calendar->getSyncSources()[1]->setAccount(std::make_shared<Account>(account));
    EditCalendarDialog editor(calendar);
    // The cast checks that sourceTable() is the adapter, so its inner table and detail panels can
    // be reached.
    auto* adapter = dynamic_cast<SyncSourceTableAdapter*>(editor.sourceTable());
    ASSERT_TRUE(adapter);
    RvSyncSourceTable* table = adapter->table();
    ASSERT_EQ(table->rowCount(), 1);
    table->setSelectedRow(0);
    EXPECT_EQ(adapter->getSelectedItem(), calendar->getSyncSources()[1]);
    ASSERT_TRUE(table->detailPanel(0)->editAccountButton());
    table->detailPanel(0)->editAccountButton()->click();
    EXPECT_EQ(shownClasses(), QStringList{QStringLiteral("brelvo::EditAccountDialog")});
}

// Removing the middle row takes "Feeds 1" out of the connector once it is saved, leaving the local
// source and two feeds. The remove button starts disabled with nothing selected and turns on after
// a row's name strip is clicked.
TEST_F(WindowOpenersTest, SourceRemovedInTheSyncSourceTableLeavesTheStoredConnector) {
    const auto calendar = stored(QStringLiteral("Feeds"), 3);
    // Index 2 is the second outside source, shown as table row 1 because the local source is not
    // listed.
    const auto removed = calendar->getSyncSources()[2];
    EditCalendarDialog editor(calendar);
    RvSyncSourceTable* table = dynamic_cast<SyncSourceTableAdapter*>(editor.sourceTable())->table();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_FALSE(editor.removeSourceButton()->isEnabled());
    // Shown so that the mouse click reaches a visible widget.
    editor.show();
    QTest::mouseClick(table->nameStrip(1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(editor.sourceTable()->getSelectedItem(), removed);
    ASSERT_TRUE(editor.removeSourceButton()->isEnabled());
    editor.removeSourceButton()->click();
    EXPECT_EQ(table->rowCount(), 2);
    editor.saveButton()->click();
    // Saving stores the connector in the background, so the test waits before reloading.
    BCalendar::waitForRunners();
    QStringList kept;
    // Reloads from the store and keeps only this connector's sources, matched by primary key.
    for (const auto& c : BCalendar::getInstance().loadCalendars())
        if (c->getPrimaryKey() == calendar->getPrimaryKey())
            for (const auto& source : c->getSyncSources()) kept << source->getSource();
    EXPECT_EQ(kept.size(), 3); // the local source and two feeds
    EXPECT_FALSE(kept.contains(removed->getSource()));
}

// The proxy link on the welcome page opens ProxyPreferencesDialog modally, with the wizard's
// window as its owner.
TEST_F(WindowOpenersTest, FirstRunProxyLinkOpensTheProxyDialogOverTheWizard) {
    ConfigurationWizard wizard;
    wizard.setVisible(true);
    QTest::mouseClick(wizard.welcomePage()->proxyLink(), Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, QStringLiteral("brelvo::ProxyPreferencesDialog"));
    EXPECT_EQ(shown[0].owner, wizard.getWindow());
    wizard.setVisible(false);
}

// Without a value under fb.infkey, the strip's icon opens the Facebook wizard as a plain window,
// and Cancel on its welcome page deletes it. Once a value is stored, the same click opens
// FacebookConfigurationDialog modally and no wizard appears.
TEST_F(WindowOpenersTest, FacebookStripOpensTheWizardUntilASessionIsStoredThenThePublishingOptions) {
    FaceBookStatusPanel strip;
    strip.iconButton()->click();
    const auto wizards = windowsHolding<FacebookWelcomePage>();
    ASSERT_EQ(wizards.size(), 1);
    QPointer<QWidget> window = wizards.first();
    // The wizard is not run through ModalRunner, so nothing is recorded.
    EXPECT_TRUE(shown.empty());
    // Cancel on the welcome page closes the wizard, which then goes away.
    for (auto* button : window->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Cancel")) button->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    BConfiguration::getInstance().set(QStringLiteral("fb.infkey"), QStringLiteral("session"));
    strip.iconButton()->click();
    EXPECT_EQ(shownClasses(), QStringList{QStringLiteral("brelvo::FacebookConfigurationDialog")});
    EXPECT_TRUE(windowsHolding<FacebookWelcomePage>().isEmpty());
}

// BrelvoAccountPage checks a typed Hub address by asking the hub for calendar info, built from the
// user and calendar name in the path: /cal/ann/team becomes /user/ann/calendarInfo/team. A 200
// answer yields a calendar whose source takes the EDITOR access level from the XML. A 403 reports
// that sharing is disabled. A path with no prepared answer reports an invalid URL. In neither
// failing case is a calendar stored.
TEST_F(WindowOpenersTest, HubAddressIsCheckedAgainstTheHub) {
    test::FakeHttpServer hub;
    // The hub host points at the fake server, so both the typed address and the info request reach
    // it.
    Endpoints::setForTesting(QStringLiteral("hub.host"), hub.url());
    hub.answer("GET", QStringLiteral("/user/ann/calendarInfo/team"),
               test::FakeAnswer::of(200,
                                    "<?xml version=\"1.0\"?><root><calendar><calendarName>Team</calendarName>"
                                    "<calendarSource>/cal/ann/team</calendarSource><calendarAccessLevel>EDITOR</calendarAccessLevel>"
                                    "</calendar></root>",
                                    "text/xml"));
    hub.answer("GET", QStringLiteral("/user/ann/calendarInfo/closed"), test::FakeAnswer::of(403, ""));
    const struct {
        const char* name;
        const char* path;
        const char* message;
        bool accepted;
    } cases[] = {
        {"shared calendar", "/cal/ann/team", "", true},
        {"sharing off", "/cal/ann/closed", "Sharing on this calendar is disabled.", false},
        {"unknown calendar", "/cal/ann/gone", "Invalid Hub calendar URL.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, so its status label and values start empty.
        BrelvoAccountPage page(nullptr, true, false, 1);
        page.setValues({});
        // Switches the page to address entry before the field is typed into.
        page.urlButton()->click();
        QTest::keyClicks(page.urlField(), hub.url(QString::fromLatin1(c.path)));
        // The calendar for index 1 is read back under hub.calendar.1.
        const WizardValues values = page.getValues(1);
        EXPECT_EQ(page.statusLabel()->text(), QString::fromLatin1(c.message));
        const auto calendar = values.value(QStringLiteral("hub.calendar.1")).value<std::shared_ptr<BrCalendar>>();
        EXPECT_EQ(calendar != nullptr, c.accepted);
        if (calendar) EXPECT_EQ(calendar->getSyncSources().first()->getAccessLevel(), AccessLevel::EDITOR);
    }
}

} // namespace
} // namespace brelvo
