/*
 * Drives the new-connector calendar wizard through its real Qt widgets, over a store fixture, fake
 * HTTP servers for the online probe and analytics, and real iCalendar files written to a temporary
 * directory. Set-up and tear-down follow a fixed order: analytics and endpoints are set first,
 * then the address check and an event recorder on the global event handler, then the wizard
 * singleton; tear-down undoes these in reverse. The helpers next, chooseICal and walkToSummary
 * move one page at a time and assert that Next is enabled and that the expected page is current.
 * The tests cover when a connector is stored, Cancel and Back, the start kinds offered per
 * platform and when offline, the Hub permissions address, and the first pass the shell schedules.
 */
#include "UI/wizards/calendar/CalendarWizard.h"

#include "UI/ZovadivUIController.h"
#include "UI/wizards/calendar/CalendarConfirmationPage.h"
#include "UI/wizards/calendar/FinishPage.h"
#include "UI/wizards/calendar/StartNamePage.h"
#include "UI/wizards/calendar/StartPage.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Endpoints.h"
#include "core/util/Platform.h"
#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/SilentTray.h"
#include "support/StoreFixture.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UITray.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/MultiSourceSelectPage.h"
#include "ui/core/wizards/common/ICalPage.h"
#include "support/RecordingUrlOpener.h"
#include "support/WizardEventRecorder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The new-connector wizard over a real store, online, with the iCalendar address check.
class CalendarWizardTest : public ::testing::Test {
protected:
    // Analytics is reset and pointed at the tracker before anything can send, and the recorder is
    // registered before the wizard is created, so every event the wizard fires lands in
    // bus.fromWizard.
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
        setOnline(true);
        ICalTransformation::installAddressCheck();
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        wizard = CalendarWizard::getInstance();
    }
    // The recorder is removed first so nothing fired during the reset is recorded, and both
    // iCalendar pages' pending checks are awaited so none is still running when the wizard is
    // reset.
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        for (int side : {1, 2}) wizard->iCalPage(side)->waitForCheckForTesting();
        CalendarWizard::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Platform::setOsNameForTesting(QString());
        Endpoints::resetForTesting();
    }
    // Online points the probe at the fake server's root; offline points it at port 1 on loopback,
    // which the probe is not expected to reach.
    void setOnline(bool online) {
        Endpoints::setForTesting(QStringLiteral("online.probe"), online ? probe.url(QStringLiteral("/")) : QStringLiteral("http://127.0.0.1:1/"));
    }
    // Writes a minimal, empty VCALENDAR with CRLF line endings into the temporary directory and
    // returns its path; a file of the same name is overwritten.
    QString calendarFile(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nEND:VCALENDAR\r\n");
        return path;
    }
    // A failing ASSERT here returns only from this helper; the failure is still recorded and the
    // caller goes on.
    void next() {
        ASSERT_TRUE(wizard->nextButton()->isEnabled()) << "Next is off on the current page";
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    }
    // Picks the ical kind on the given side, types the path key by key so the field's edit signals
    // fire as for a user, then presses Next and blocks until the page's address check ends.
    void chooseICal(int side, const QString& path) {
        ASSERT_EQ(wizard->getCurrentPage(), wizard->sourceSelectionPage(side));
        wizard->sourceSelectionPage(side)->button(QStringLiteral("ical"))->click();
        next();
        ASSERT_EQ(wizard->getCurrentPage(), wizard->iCalPage(side));
        QTest::keyClicks(wizard->iCalPage(side)->urlField(), path);
        next();
        ASSERT_TRUE(wizard->iCalPage(side)->waitForCheckForTesting());
    }
    // From the kind through both iCalendar sides to the summary.
    void walkToSummary(const QString& name) {
        // loadWizard opens the wizard at its start page; the same call is made again in later
        // tests and on reuse within a test.
        wizard->loadWizard();
        wizard->startPage()->button(QStringLiteral("multisync"))->click();
        next();
        ASSERT_EQ(wizard->getCurrentPage(), wizard->startNamePage());
        wizard->startNamePage()->nameField()->setText(name);
        next();
        chooseICal(1, first);
        chooseICal(2, second);
        ASSERT_EQ(wizard->getCurrentPage(), wizard->confirmationPage(true));
    }
    // Reads calendars back from the store on every call, so it shows what Finish wrote and not the
    // wizard's own state.
    QList<std::shared_ptr<BrCalendar>> stored() { return BCalendar::getInstance().loadCalendars(); }

    // Members are built in declaration order, so the store and the servers exist before any file
    // is written or the wizard is fetched in SetUp.
    test::StoreFixture store;
    test::FakeHttpServer probe;
    test::FakeHttpServer tracker;
    // The directory is declared before first and second because their initialisers call
    // calendarFile, which writes into it.
    QTemporaryDir dir;
    QString first = calendarFile(QStringLiteral("team.ics"));
    QString second = calendarFile(QStringLiteral("holidays.ics"));
    // Records events the wizard fires; tests compare fromWizard as an ordered list, so the order
    // of events matters.
    test::WizardEventRecorder<CalendarWizard> bus;
    CalendarWizard* wizard = nullptr;
};

// Each source's name is taken from its file name without the extension (team.ics shows as "team"),
// in the order the sides were chosen.
TEST_F(CalendarWizardTest, ConnectorOfTwoICalendarFilesIsStoredAndItsFirstPassRequested) {
    walkToSummary(QStringLiteral("Team"));
    auto* table = wizard->confirmationPage(true)->sourceTable();
    ASSERT_EQ(table->topLevelItemCount(), 2);
    EXPECT_EQ(table->topLevelItem(0)->text(1), QStringLiteral("team"));
    EXPECT_EQ(table->topLevelItem(1)->text(1), QStringLiteral("holidays"));
    EXPECT_TRUE(wizard->confirmationPage(true)->explanation()->text().contains(QStringLiteral("<b>Team</b>")));
    // The summary page builds the connector in memory only; the store is written when Finish is
    // pressed.
    EXPECT_TRUE(stored().isEmpty()) << "nothing is stored before Finish";
    next();
    ASSERT_EQ(wizard->getCurrentPage(), wizard->finishPage(true));
    EXPECT_TRUE(wizard->finishPage(true)->syncButton()->isChecked());
    EXPECT_FALSE(wizard->backButton()->isEnabled());
    // This passes when Cancel is either disabled or hidden.
    EXPECT_FALSE(wizard->cancelButton()->isEnabled() && wizard->cancelButton()->isVisible());
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);

    EXPECT_FALSE(wizard->getWindow()->isVisible());
    const auto calendars = stored();
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars[0]->getName(), QStringLiteral("Team"));
    QStringList addresses;
    for (const auto& source : calendars[0]->getSyncSources(CalendarType::ICAL)) {
        addresses << source->getSource();
        EXPECT_EQ(source->getSyncType(), SyncType::IMPORT);
        EXPECT_EQ(source->getAccessLevel(), AccessLevel::READ);
    }
    // Stored addresses are the validateURL form of each path, not the raw path typed, in side
    // order.
    EXPECT_EQ(addresses, (QStringList{*ICalTransformation::validateURL(first), *ICalTransformation::validateURL(second)}));
    ASSERT_EQ(wizard->getCalendars().size(), 1);
    EXPECT_EQ(wizard->finalizedCalendar, wizard->getCalendars().first());
    // With the sync choice left checked, Finish fires SYNCHRONIZE first and CAL_WIZARD_COMPLETE
    // second.
    EXPECT_EQ(bus.fromWizard, (std::vector<UIEventType>{UIEventType::SYNCHRONIZE, UIEventType::CAL_WIZARD_COMPLETE}));
}

// Both cases reuse one wizard and one store, so stored rows accumulate: the count is expected to
// be 1 after the first case and 2 after the second.
TEST_F(CalendarWizardTest, ChoosingIAmDoneRequestsNoPassAndAddSourceOpensTheNextWizardAfterClosing) {
    struct Case {
        const char* name;
        const char* choice;
        std::vector<UIEventType> events;
    };
    const Case cases[] = {
        {"done", "done", {UIEventType::CAL_WIZARD_COMPLETE}},
        {"add source", "add", {UIEventType::CAL_WIZARD_COMPLETE, UIEventType::ADD_TO_SYNC_CALENDAR}},
    };
    int connectors = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus.fromWizard.clear();
        // Fresh file names per case give the second connector its own sources; walkToSummary reads
        // these fixture fields.
        first = calendarFile(QStringLiteral("first-%1.ics").arg(c.choice));
        second = calendarFile(QStringLiteral("second-%1.ics").arg(c.choice));
        walkToSummary(QString::fromLatin1(c.name));
        next();
        auto* page = wizard->finishPage(true);
        (QLatin1String(c.choice) == QLatin1String("done") ? page->doneButton() : page->addSourceButton())->click();
        // Either choice clears the sync-now entry from the page's values, so no pass is requested.
        EXPECT_FALSE(page->getValues().contains(QStringLiteral("user.sync_now")));
        QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
        // Lets events posted while the wizard closes be delivered before the recorded list is
        // compared.
        QApplication::processEvents();
        EXPECT_EQ(bus.fromWizard, c.events);
        EXPECT_EQ(stored().size(), ++connectors);
    }
}

// Cancel after the name page hides the wizard without storing or firing anything; the next
// loadWizard starts again from the start page with no name and a default name in the field.
TEST_F(CalendarWizardTest, CancelStoresNothingAndTheNextUseStartsAfresh) {
    wizard->loadWizard();
    wizard->startPage()->button(QStringLiteral("multisync"))->click();
    next();
    wizard->startNamePage()->nameField()->setText(QStringLiteral("Abandoned"));
    next();
    QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(wizard->getWindow()->isVisible());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(bus.fromWizard.empty());

    wizard->loadWizard();
    EXPECT_EQ(wizard->getCurrentPage(), wizard->startPage());
    EXPECT_FALSE(wizard->getValues().contains(QStringLiteral("calendar.name")));
    // A finalizedCalendar without a primary key shows that nothing from the cancelled run was
    // kept.
    EXPECT_FALSE(wizard->finalizedCalendar->getPrimaryKey());
    next();
    EXPECT_EQ(wizard->startNamePage()->nameField()->text(), QStringLiteral("My Zovadivor"));
}

// A name of spaces only keeps Next disabled; "  Family  " is stored trimmed as "Family", and the
// field shows the trimmed text after Back.
TEST_F(CalendarWizardTest, BlankNameKeepsNextOffAndBackForgetsTheName) {
    wizard->loadWizard();
    wizard->startPage()->button(QStringLiteral("multisync"))->click();
    next();
    auto* field = wizard->startNamePage()->nameField();
    field->setText(QStringLiteral("   "));
    EXPECT_FALSE(wizard->nextButton()->isEnabled());
    field->setText(QStringLiteral("  Family  "));
    EXPECT_TRUE(wizard->nextButton()->isEnabled());
    next();
    EXPECT_EQ(wizard->getValues().value(QStringLiteral("calendar.name")).toString(), QStringLiteral("Family"));
    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("Family"));
    // Going back past the name page removes calendar.name from the values but keeps the chosen
    // kind checked.
    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    EXPECT_EQ(wizard->getCurrentPage(), wizard->startPage());
    EXPECT_TRUE(wizard->startPage()->button(QStringLiteral("multisync"))->isChecked());
    EXPECT_FALSE(wizard->getValues().contains(QStringLiteral("calendar.name")));
}

// Back from the summary drops the built "calendar" value; going forward again with another second
// file builds a new calendar object whose last source is the new address.
TEST_F(CalendarWizardTest, BackFromTheSummaryAndForwardAgainRebuildsIt) {
    walkToSummary(QStringLiteral("Team"));
    const auto firstSummary = wizard->confirmationPage(true)->getCalendar();
    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    EXPECT_FALSE(wizard->getValues().contains(QStringLiteral("calendar")));
    ASSERT_EQ(wizard->getCurrentPage(), wizard->iCalPage(2));
    const QString other = calendarFile(QStringLiteral("other.ics"));
    wizard->iCalPage(2)->urlField()->clear();
    QTest::keyClicks(wizard->iCalPage(2)->urlField(), other);
    next();
    ASSERT_TRUE(wizard->iCalPage(2)->waitForCheckForTesting());
    ASSERT_EQ(wizard->getCurrentPage(), wizard->confirmationPage(true));
    const auto summary = wizard->confirmationPage(true)->getCalendar();
    EXPECT_NE(summary, firstSummary);
    EXPECT_EQ(summary->getSyncSources().last()->getSource(), *ICalTransformation::validateURL(other));
}

// For each OS name the singleton is reset and rebuilt so the start page is laid out under that
// name; each kind in all must be visible exactly when listed for that OS, and the preset kind must
// be checked.
TEST_F(CalendarWizardTest, StartPageOffersTheKindsOfThePlatform) {
    struct Case {
        const char* os;
        QStringList shown;
        const char* preset;
    };
    const Case cases[] = {
        {"Windows 7", {"outlook_google", "hub_outlook", "outlook_thirtyboxes", "multisync"}, "outlook_google"},
        {"Mac OS X", {"appleical_google", "hub_appleical", "appleical_thirtyboxes", "multisync"}, "appleical_google"},
    };
    const QStringList all{"outlook_google", "appleical_google", "hub_outlook", "hub_appleical", "outlook_thirtyboxes",
                          "appleical_thirtyboxes", "multisync"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.os);
        Platform::setOsNameForTesting(QString::fromLatin1(c.os));
        CalendarWizard::resetForTesting();
        wizard = CalendarWizard::getInstance();
        wizard->loadWizard();
        // button() is expected to return a button for every kind, including the hidden ones.
        for (const auto& kind : all) EXPECT_EQ(!wizard->startPage()->button(kind)->isHidden(), c.shown.contains(kind)) << kind.toStdString();
        EXPECT_TRUE(wizard->startPage()->button(QString::fromLatin1(c.preset))->isChecked());
        // Hidden before the next case resets the singleton.
        wizard->setVisible(false);
    }
}

// Offline, the note is shown and Hub kinds are disabled while the custom multisync kind stays
// enabled.
TEST_F(CalendarWizardTest, OfflineStartPageDisablesTheOnlineKindsButNotTheCustomOne) {
    Platform::setOsNameForTesting(QStringLiteral("Windows 7"));
    setOnline(false);
    wizard->loadWizard();
    EXPECT_FALSE(wizard->startPage()->offlineNote()->isHidden());
    EXPECT_FALSE(wizard->startPage()->button(QStringLiteral("hub_outlook"))->isEnabled());
    EXPECT_TRUE(wizard->startPage()->button(QStringLiteral("multisync"))->isEnabled());
    // The preset kind stays chosen and Next goes on.
    EXPECT_TRUE(wizard->startPage()->button(QStringLiteral("outlook_google"))->isChecked());
    next();
    EXPECT_EQ(wizard->getCurrentPage(), wizard->startNamePage());
}

// A SAVE_AND_SYNC page event stores the connector at once; the later Finish must not add a second
// row.
TEST_F(CalendarWizardTest, FinishSavesOnceAfterAnEarlierSaveRequest) {
    walkToSummary(QStringLiteral("Once"));
    next();
    RvWizardPageEvent save(wizard->finishPage(true), QStringLiteral("SAVE_AND_SYNC"));
    wizard->pageEventOccurred(save);
    EXPECT_EQ(stored().size(), 1);
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
    EXPECT_EQ(stored().size(), 1);
}

// A stand-alone FinishPage: only the multisync kind offers adding a source, the sync choice is
// checked on every setValues, and the name is HTML-escaped inside bold ("A<b>" is shown as
// "A&lt;b&gt;").
TEST(FinishPageTest, ChoicesFollowTheKindInThisProgram) {
    struct Case {
        const char* kind;
        bool addSourceOffered;
    };
    FinishPage page;
    for (const auto& c : {Case{"outlook_google", false}, Case{"hub_outlook", false}, Case{"multisync", true}}) {
        SCOPED_TRACE(c.kind);
        page.setValues({{"nav.calendar_type", QString::fromLatin1(c.kind)}, {"calendar.name", QStringLiteral("A<b>")}});
        EXPECT_EQ(!page.addSourceButton()->isHidden(), c.addSourceOffered);
        EXPECT_TRUE(page.syncButton()->isChecked());
        EXPECT_TRUE(page.explanation()->text().contains(QStringLiteral("<b>A&lt;b&gt;</b>")));
    }
    page.doneButton()->click();
    // Choosing done leaves the page with no values at all.
    EXPECT_TRUE(page.getValues().isEmpty());
}

// Finishing a Hub connector opens the Hub permissions page of the first shared Hub source
// of the first calendar chosen on the Outlook or Apple iCal side, once.
TEST(CalendarWizardHubPermissionsTest, OpensOnePageForTheFirstSharedHubSourceOfTheFirstChosenCalendar) {
    test::CipherSettings cipher;
    test::FakeHttpServer hub;
    // The fake Hub answers the server-time page the permissions address is built with.
    hub.answer("GET", "/pages/server/ServerTime.jsp", test::FakeAnswer::of(200, "Mon Dec 14 10:00:00 UTC 2026\n"));
    Endpoints::setForTesting(QStringLiteral("hub.pages"), hub.url());
    // Records the addresses the code asks to open instead of starting a browser.
    test::ScopedRecordingUrlOpener browser;

    // Builds a Hub-typed source with the given address and shared flag.
    const auto hubSource = [](const char* address, bool shared) {
        auto source = std::make_shared<SyncSource>(QStringLiteral("Hub"), QString::fromLatin1(address));
        source->setCalendarType(CalendarType::HUB);
        source->setShared(shared);
        return source;
    };
    auto outlook = std::make_shared<SyncSource>(QStringLiteral("Calendar"), QStringLiteral("outlook-folder"));
    outlook->setCalendarType(CalendarType::OUTLOOK);
    auto chosen = std::make_shared<BrCalendar>(QStringLiteral("Team"));
    // In the first calendar a non-Hub source and an unshared Hub source come before two shared
    // ones, so the team address is the first shared Hub source and the later one is never used.
    chosen->setSyncSources({outlook, hubSource("/cal/ann/private", false), hubSource("/cal/ann/team", true), hubSource("/cal/ann/later", true)});
    auto unshared = std::make_shared<BrCalendar>(QStringLiteral("Private"));
    unshared->setSyncSources({hubSource("/cal/ann/private", false)});
    auto second = std::make_shared<BrCalendar>(QStringLiteral("Other"));
    second->setSyncSources({hubSource("/cal/ann/other", true)});
    const auto account = std::make_shared<Account>();
    account->setLogin(QStringLiteral("ann@example.com"));
    account->setPassword(QStringLiteral("secret"));

    struct Case {
        const char* name;
        const char* kind;
        const char* listKey;
        WizardCalendarList chosen;
        bool withAccount;
        QString opened; // the calendar address of the page, or empty for none
    };
    // A page opens only when the kind is a Hub kind, the list key is that kind's own side, an
    // account is present, and the first listed calendar has a shared Hub source; later calendars
    // in the list are never considered.
    const Case cases[] = {
        {"Outlook side", "hub_outlook", "outlook.calendar_list", {chosen, second}, true, QStringLiteral("/cal/ann/team")},
        {"Apple iCal side", "hub_appleical", "appleical.calendar_list", {chosen}, true, QStringLiteral("/cal/ann/team")},
        {"only the first calendar counts", "hub_outlook", "outlook.calendar_list", {unshared, second}, true, QString()},
        {"no Hub account", "hub_outlook", "outlook.calendar_list", {chosen}, false, QString()},
        {"list of the other side", "hub_outlook", "appleical.calendar_list", {chosen}, true, QString()},
        {"not a Hub kind", "outlook_google", "outlook.calendar_list", {chosen}, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser.clear();
        WizardValues values{{QStringLiteral("nav.calendar_type"), QString::fromLatin1(c.kind)},
                            {QString::fromLatin1(c.listKey), QVariant::fromValue(c.chosen)}};
        if (c.withAccount) values.insert(QStringLiteral("brelvo.account"), QVariant::fromValue(account));
        // The return value is true exactly when a page was opened.
        EXPECT_EQ(CalendarWizard::openHubPermissions(values), !c.opened.isEmpty());
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(browser.opened().isEmpty());
            continue;
        }
        ASSERT_EQ(browser.opened().size(), 1);
        const QUrl page(browser.opened().first());
        // The key value is not fixed here; only the percent-encoded login prefix and the suffix
        // with the encoded calendar address and the showAcTable flag are checked.
        EXPECT_TRUE(page.query(QUrl::FullyEncoded).startsWith(QStringLiteral("userName=ann%40example.com&key=")));
        EXPECT_TRUE(page.query(QUrl::FullyEncoded).endsWith(QStringLiteral("&selectedCalendarUri=") +
                                                            QString::fromLatin1(QUrl::toPercentEncoding(c.opened)) + QStringLiteral("&showAcTable=true")));
    }
    // This plain test has no fixture tear-down, so it resets the endpoints itself.
    Endpoints::resetForTesting();
}

// The shell opens the wizard on the new-connector command and runs the first pass over
// the new connector only.
class CalendarWizardShellTest : public CalendarWizardTest {
protected:
    // The controller is reset before the base set-up so none is left from an earlier test; the
    // program is marked installed, the tray made silent, the screen size fixed, and the scheduler
    // replaced so each request's "now" flag is collected into scheduled.
    void SetUp() override {
        ZovadivUIController::resetForTesting();
        CalendarWizardTest::SetUp();
        BConfiguration::getInstance().set(QStringLiteral("installed"), QStringLiteral("1"));
        UITray::setBackendFactoryForTesting([] { return std::make_unique<test::SilentTray>(); });
        ZovadivUIController::setScreenForTesting(QSize(1280, 800), 1);
        ZovadivUIController::setScheduler({[this](bool now) { scheduled << now; }, [](int) { return true; }});
        ZovadivUIController::setServiceStarter([] {});
        // Building the controller may itself schedule; scheduled is cleared afterwards so only
        // requests from the test are counted.
        ZovadivUIController::getInstance();
        scheduled.clear();
    }
    // The base tear-down runs first, then the controller and manager factory are reset and the
    // synchronization manager's calendar list emptied so the next test starts without it.
    void TearDown() override {
        CalendarWizardTest::TearDown();
        ZovadivUIController::resetForTesting();
        ManagerFactory::resetForTesting();
        SynchronizationMgr::getInstance().clearCalendars();
    }
    QList<bool> scheduled;
};

// The command is fired with the controller as source and delivered by processEvents; the wizard is
// hidden again before walkToSummary reopens it.
TEST_F(CalendarWizardShellTest, NewConnectorCommandOpensTheWizardAndItsPassCoversOnlyItsConnector) {
    BrelvoEventHandler::getInstance().fireEvent(std::any(ZovadivUIController::getInstance()), UIEventType::NEW_SYNC_CAL);
    QApplication::processEvents();
    EXPECT_TRUE(wizard->getWindow()->isVisible());
    wizard->setVisible(false);
    walkToSummary(QStringLiteral("Team"));
    next();
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
    QApplication::processEvents();
    // Exactly one pass is requested, flagged to run now, and it covers only the new connector.
    EXPECT_EQ(scheduled, (QList<bool>{true}));
    EXPECT_EQ(SynchronizationMgr::getInstance().getCalendars(), wizard->getCalendars());
}

} // namespace
} // namespace brelvo
