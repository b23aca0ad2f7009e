/*
 * Runs the first-run configuration wizard with its outside effects captured. The calendar manager
 * is swapped for one that judges only the password, and the clock is fixed. The exit handler
 * records a status instead of ending the program, and a bus recorder collects the events raised.
 * Tests either click through the welcome, account and finish pages or call wizard actions
 * directly, then read the saved configuration values, the recorded events and the exit status.
 */
#include "UI/wizards/firstRun/ConfigurationWizard.h"

#include "UI/wizards/firstRun/FirstRunFinishPage.h"
#include "UI/wizards/firstRun/WelcomePage.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "core/util/Platform.h"
#include "support/BusRecorder.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/wizards/RvWizardStepsPanel.h"
#include "ui/core/wizards/common/BrelvoAccountPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Decides from the password alone, whatever user name is typed, so the account page needs no
// server.
class AcceptingCalendarMgr : public UICalendarMgr {
public:
    bool validateBrelvoCredentials(const QString&, const QString& password) override { return password == QStringLiteral("secret"); }
};

class ConfigurationWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        // Analytics is pointed at a local address that no fixture serves.
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:9"));
        ManagerFactory::setUICalendarMgr(&calendars);
        // A fixed clock lets the first test expect this exact number as alarm_last_synchronized.
        Clock::setFixedForTesting(1700000000123);
        // A Yes on Cancel would end the program; the handler stores the status instead, and the
        // optional stays empty when no exit is asked for.
        ConfigurationWizard::setExitHandler([this](int status) { exitStatus = status; });
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        ConfigurationWizard::setExitHandler(nullptr);
        WelcomePage::setProxyDialogOpener(nullptr);
        ManagerFactory::resetForTesting();
        UIContactMgr::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Clock::resetForTesting();
        Platform::setOsNameForTesting(QString());
        Endpoints::resetForTesting();
    }
    // Reads one saved configuration value; the optional is empty when the key was never set, as
    // before Finish.
    static std::optional<QString> setting(const char* key) { return BConfiguration::getInstance().get(QString::fromLatin1(key)); }
    // The steps panel shows the current step's row in the H3 font, so equal fonts stand for the
    // step at row being current.
    bool bold(ConfigurationWizard& w, int row) { return w.getStepsPanel()->rowFont(row) == RvFont(RvFont::H3).font(); }

    test::StoreFixture store;
    test::CipherSettings cipher;
    AcceptingCalendarMgr calendars;
    test::BusRecorder bus;
    std::optional<int> exitStatus;
};

TEST_F(ConfigurationWizardTest, FinishRecordsTheInstallationAndTheAccountAndReportsCompletion) {
    ConfigurationWizard wizard;
    wizard.setVisible(true);
    // Welcome comes first, with Back off and row 0 of the steps panel highlighted.
    EXPECT_EQ(wizard.getCurrentPage(), wizard.welcomePage());
    EXPECT_FALSE(wizard.backButton()->isEnabled());
    EXPECT_TRUE(bold(wizard, 0));
    QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard.getCurrentPage(), wizard.accountPage());
    EXPECT_TRUE(bold(wizard, 1));
    EXPECT_FALSE(bold(wizard, 0));
    // Typed into the line edit inside the editable user combo box.
    QTest::keyClicks(wizard.accountPage()->userField()->lineEdit(), QStringLiteral("ann@example.com"));
    QTest::keyClicks(wizard.accountPage()->passwordField(), QStringLiteral("secret"));
    QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
    // Next only starts the credential check; the wizard turns to the finish page once the check
    // returns.
    ASSERT_TRUE(wizard.accountPage()->waitForCheckForTesting());
    ASSERT_EQ(wizard.getCurrentPage(), wizard.finishPage());
    EXPECT_TRUE(bold(wizard, 2));
    // The finish page offers no way back and no Cancel, and no event has been raised yet.
    EXPECT_FALSE(wizard.backButton()->isEnabled());
    EXPECT_FALSE(wizard.cancelButton()->isVisible());
    EXPECT_TRUE(bus.types().empty());

    // Finish saves the installed flag, the user and the fixed clock time, raises
    // CONF_WIZARD_COMPLETE once and hides the wizard.
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_EQ(setting("installed"), QStringLiteral("1"));
    EXPECT_EQ(setting("registered_user"), QStringLiteral("ann@example.com"));
    EXPECT_EQ(setting("alarm_last_synchronized"), QStringLiteral("1700000000123"));
    EXPECT_EQ(bus.types(), std::vector<UIEventType>{UIEventType::CONF_WIZARD_COMPLETE});
    EXPECT_FALSE(wizard.isVisible());
}

TEST_F(ConfigurationWizardTest, WithoutAnAccountOnlyTheInstallationIsRecorded) {
    ConfigurationWizard wizard;
    auto* account = wizard.accountPage();
    // Clearing the values and the user field leaves no account; the defaults are then applied
    // directly, and the installed flag and a sync time are still saved.
    account->setValues({});
    account->userField()->setEditText(QString());
    wizard.setBrelvoDefaults();
    EXPECT_EQ(setting("installed"), QStringLiteral("1"));
    EXPECT_TRUE(setting("alarm_last_synchronized").has_value());
}

TEST_F(ConfigurationWizardTest, OutlookSupportFollowsThePlatform) {
    struct Case {
        const char* os;
        const char* support;
    };
    // Each case builds a fresh wizard after setting the OS name, so the value is taken when the
    // wizard is made; only Windows XP gives READWRITE.
    for (const auto& c : {Case{"Windows XP", "READWRITE"}, Case{"Linux", "DISABLED"}, Case{"Mac OS X", "DISABLED"}}) {
        SCOPED_TRACE(c.os);
        Platform::setOsNameForTesting(QString::fromLatin1(c.os));
        ConfigurationWizard wizard;
        EXPECT_EQ(wizard.getValues().value(QStringLiteral("OUTLOOK_SUPPORT")).toString(), QString::fromLatin1(c.support));
        EXPECT_EQ(wizard.getValues().value(QStringLiteral("WIZARD_TYPE")).toString(), QStringLiteral("CONFIGURATION"));
    }
}

TEST_F(ConfigurationWizardTest, CancelAsksAndEndsTheProgramOnlyOnYes) {
    struct Case {
        const char* name;
        int answer;
        std::optional<int> status;
    };
    // Button 0 is Yes and 1 is No; a closed box behaves like No, and only Yes ends with status 1
    // and a hidden wizard.
    for (const auto& c : {Case{"no", 1, std::nullopt}, Case{"closed", OptionBoxAnswer::CLOSED, std::nullopt}, Case{"yes", 0, 1}}) {
        SCOPED_TRACE(c.name);
        // Reset so that a status from the previous case cannot carry over.
        exitStatus.reset();
        // Answers every box with this case's button and keeps count of the boxes shown.
        ScopedOptionPaneAnswerer answers([&c](const OptionBoxRequest&) { return OptionBoxAnswer::button(c.answer); });
        ConfigurationWizard wizard;
        wizard.setVisible(true);
        QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
        ASSERT_EQ(answers.count(), 1);
        EXPECT_EQ(answers.last().title, QStringLiteral("Exit Wizard"));
        EXPECT_EQ(exitStatus, c.status);
        EXPECT_EQ(wizard.isVisible(), !c.status.has_value());
        EXPECT_EQ(wizard.getCurrentPage(), wizard.welcomePage());
        // Cancel never writes the installed flag, whatever the answer.
        EXPECT_FALSE(setting("installed").has_value());
        // Hidden so the next case starts with no wizard on screen.
        wizard.setVisible(false);
    }
}

TEST_F(ConfigurationWizardTest, ClosingOnTheFinishPageDoesNothing) {
    // Would answer Yes if asked; the test expects no question at all.
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    ConfigurationWizard wizard;
    wizard.setVisible(true);
    // actionPerformed with NEXT moves pages the same way the Next button does.
    wizard.actionPerformed(QStringLiteral("NEXT"));
    QTest::keyClicks(wizard.accountPage()->userField()->lineEdit(), QStringLiteral("ann@example.com"));
    QTest::keyClicks(wizard.accountPage()->passwordField(), QStringLiteral("secret"));
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(wizard.accountPage()->waitForCheckForTesting());
    ASSERT_EQ(wizard.getCurrentPage(), wizard.finishPage());
    // Closing the window on the finish page asks nothing, keeps the wizard shown and requests no
    // exit.
    wizard.getWindow()->close();
    EXPECT_EQ(answers.count(), 0);
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_FALSE(exitStatus.has_value());
    wizard.setVisible(false);
}

TEST_F(ConfigurationWizardTest, ProxyLinkOpensTheProxySettingsOverTheWizard) {
    QWidget* owner = nullptr;
    // Records the owner the proxy dialog would be opened over, instead of showing the dialog.
    WelcomePage::setProxyDialogOpener([&owner](QWidget* o) { owner = o; });
    ConfigurationWizard wizard;
    wizard.setVisible(true);
    QTest::mouseClick(wizard.welcomePage()->proxyLink(), Qt::LeftButton);
    // The dialog is owned by the wizard's window, and the wizard stays on the welcome page.
    EXPECT_EQ(owner, wizard.getWindow());
    EXPECT_EQ(wizard.getCurrentPage(), wizard.welcomePage());
    wizard.setVisible(false);
}

} // namespace
} // namespace brelvo
