/*
 * Tests FacebookWizard by clicking through its pages: welcome, start (LOGIN), add-app (ADD_APP),
 * keygen (code check), permissions (grant check) and finish. FacebookWizardAccess is given three
 * hooks: a code check that records each code and accepts only "good", a grant check that reads
 * `granted`, and the API key "k3y" that shows up in the authorize link. The wizard's Service hooks
 * give the session key "sess-123", the user name and a counter of status starts. Opened links and
 * events posted on the event bus are recorded, and a scoped answerer replies to confirmation boxes
 * where a test needs them.
 */
#include "ui/core/wizards/facebook/FacebookWizard.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/util/Endpoints.h"
#include "support/BusRecorder.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"
#include "support/RecordingUrlOpener.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/facebook/AddAppPage.h"
#include "ui/core/wizards/facebook/FacebookFinishPage.h"
#include "ui/core/wizards/facebook/FacebookStartPage.h"
#include "ui/core/wizards/facebook/FacebookWelcomePage.h"
#include "ui/core/wizards/facebook/FacebookWizardAccess.h"
#include "ui/core/wizards/facebook/KeygenPage.h"
#include "ui/core/wizards/facebook/PermissionsPage.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Facebook accepts the code "good" and grants the permission once `granted` is set.
class FacebookWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:9"));
        Endpoints::setForTesting(QStringLiteral("facebook.site"), QStringLiteral("http://facebook.example"));
        // `granted` is read on each grant check, so flipping it between two Next presses changes
        // the result of the second check.
        FacebookWizardAccess::setForTesting({[this](const QString& code) {
                                                 codes << code;
                                                 return code == QStringLiteral("good");
                                             },
                                             [this] { return granted.load(); },
                                             [] { return QStringLiteral("k3y"); }});
        FacebookWizard::setServiceForTesting(FacebookWizard::Service{[] { return QStringLiteral("sess-123"); },
                                                                     [this](bool) { return userName; },
                                                                     [] { return true; },
                                                                     [this] { ++statusStarts; }});
        // Registered so that the completion event can be checked. TearDown removes it before the
        // other global resets.
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        FacebookWizardAccess::resetForTesting();
        FacebookWizard::setServiceForTesting(std::nullopt);
        UIContactMgr::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }
    // Asserts that Next is enabled before clicking, so a disabled button fails the test instead of
    // turning the click into a silent no-op.
    void next(FacebookWizard& w) {
        ASSERT_TRUE(w.nextButton()->isEnabled());
        QTest::mouseClick(w.nextButton(), Qt::LeftButton);
    }
    // From the welcome page to the code page.
    void toCodePage(FacebookWizard& w) {
        next(w);
        ASSERT_EQ(w.getCurrentPage(), w.startPage());
        // Next on the start page stays disabled until LOGIN has been clicked.
        EXPECT_FALSE(w.nextButton()->isEnabled());
        QTest::mouseClick(w.startPage()->button(QStringLiteral("LOGIN")), Qt::LeftButton);
        next(w);
        ASSERT_EQ(w.getCurrentPage(), w.addAppPage());
        QTest::mouseClick(w.addAppPage()->button(QStringLiteral("ADD_APP")), Qt::LeftButton);
        next(w);
        ASSERT_EQ(w.getCurrentPage(), w.keygenPage());
    }

    test::StoreFixture store;
    test::CipherSettings cipher;
    test::ScopedRecordingUrlOpener browser;
    test::BusRecorder bus;
    QStringList codes;
    std::atomic<bool> granted{false};
    QString userName = QStringLiteral("Jo Doe");
    int statusStarts = 0;
};

TEST_F(FacebookWizardTest, WalkThroughStoresTheKeyAndTheAccountAndStartsPublishing) {
    // A value is stored under fb.publish_date before the walk. It is expected to be gone by the
    // time the rejected code has been checked.
    BConfiguration::getInstance().set(QStringLiteral("fb.publish_date"), QStringLiteral("26:03:02:08:00"));
    FacebookWizard wizard;
    toCodePage(wizard);
    // The two links are the ones opened by LOGIN and ADD_APP, in that order.
    EXPECT_EQ(browser.opened(), (QStringList{"http://facebook.example/", "http://facebook.example/apps/application.php?id=2361840512"}));
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    QTest::keyClicks(wizard.keygenPage()->codeField(), QStringLiteral("bad"));
    next(wizard);
    ASSERT_TRUE(wizard.keygenPage()->waitForCheckForTesting());
    EXPECT_EQ(wizard.getCurrentPage(), wizard.keygenPage());
    // A rejected code keeps the keygen page and leaves Next enabled.
    EXPECT_TRUE(wizard.nextButton()->isEnabled()) << "a rejected code may be corrected";
    EXPECT_FALSE(BConfiguration::getInstance().get(QStringLiteral("fb.publish_date")).has_value());

    wizard.keygenPage()->codeField()->clear();
    QTest::keyClicks(wizard.keygenPage()->codeField(), QStringLiteral("good"));
    next(wizard);
    ASSERT_TRUE(wizard.keygenPage()->waitForCheckForTesting());
    ASSERT_EQ(wizard.getCurrentPage(), wizard.permissionsPage());
    EXPECT_EQ(codes, (QStringList{"bad", "good"}));
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    QTest::mouseClick(wizard.permissionsPage()->findChild<QPushButton*>(QStringLiteral("SET_PERMISSIONS")), Qt::LeftButton);
    // The authorize link carries the key from the third access hook and asks for the status_update
    // permission.
    EXPECT_TRUE(browser.opened().last().endsWith(QStringLiteral("authorize.php?api_key=k3y&v=1.0&ext_perm=status_update")));
    next(wizard);
    ASSERT_TRUE(wizard.permissionsPage()->waitForCheckForTesting());
    // The grant check runs but fails, so the wizard stays on the permissions page.
    EXPECT_EQ(wizard.getCurrentPage(), wizard.permissionsPage()) << "not granted yet";
    granted = true;
    next(wizard);
    ASSERT_TRUE(wizard.permissionsPage()->waitForCheckForTesting());
    ASSERT_EQ(wizard.getCurrentPage(), wizard.finishPage());
    // On the finish page the user can neither cancel nor go back.
    EXPECT_FALSE(wizard.cancelButton()->isVisible());
    EXPECT_FALSE(wizard.backButton()->isEnabled());

    // Finishing stores the session key, saves one Facebook account named by the user-name hook,
    // posts FACEBOOK_WIZARD_COMPLETE, starts the status hook once and hides the window.
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_EQ(BConfiguration::getInstance().getFacebookInfiniteKey(), QStringLiteral("sess-123"));
    const auto accounts = UIContactMgr::getInstance().loadAccounts(AccountType::FACEBOOK);
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0].getLogin(), QStringLiteral("Jo Doe"));
    EXPECT_EQ(bus.types(), std::vector<UIEventType>{UIEventType::FACEBOOK_WIZARD_COMPLETE});
    EXPECT_EQ(statusStarts, 1);
    EXPECT_FALSE(wizard.getWindow()->isVisible());
}

TEST_F(FacebookWizardTest, EmptyCodeShowsTheMissingFieldsNoticeAndChecksNothing) {
    FacebookWizard wizard;
    toCodePage(wizard);
    // Next with an empty code field starts no check and never reaches the code hook; it shows the
    // missing-fields notice instead.
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_FALSE(wizard.keygenPage()->isChecking());
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_TRUE(wizard.keygenPage()->notice()->isVisibleTo(wizard.keygenPage()));
    EXPECT_EQ(wizard.getCurrentPage(), wizard.keygenPage());
}

TEST_F(FacebookWizardTest, StoredKeyIsOnlyReplacedAfterTheUserAgrees) {
    BConfiguration::getInstance().setFacebookInfiniteKey(QStringLiteral("old-key"));
    // Replies are used in order: 1 for the first question, 0 for the second.
    std::vector<int> replies{1, 0};
    ScopedOptionPaneAnswerer answers([&replies](const OptionBoxRequest&) {
        const int reply = replies.front();
        replies.erase(replies.begin());
        return OptionBoxAnswer::button(reply);
    });
    FacebookWizard wizard;
    // With a key already stored, Next asks first. Reply 1 keeps the welcome page; reply 0 moves on
    // to the start page.
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getCurrentPage(), wizard.welcomePage());
    EXPECT_EQ(answers.count(), 1);
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getCurrentPage(), wizard.startPage());
    EXPECT_EQ(answers.count(), 2);
    // Going back and forward again asks nothing more, since the question is asked only once per
    // wizard.
    wizard.actionPerformed(QStringLiteral("BACK"));
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(answers.count(), 2) << "asked once per wizard";
}

TEST_F(FacebookWizardTest, CancelOnTheCodePageAsksFirstButElsewhereCloses) {
    struct Case {
        const char* name;
        int answer;
        bool closes;
    };
    // On the code page Cancel asks for confirmation. Reply 1 keeps the window open, and reply 0
    // closes it.
    for (const auto& c : {Case{"cancel keeps it", 1, false}, Case{"ok closes", 0, true}}) {
        SCOPED_TRACE(c.name);
        ScopedOptionPaneAnswerer answers([&c](const OptionBoxRequest&) { return OptionBoxAnswer::button(c.answer); });
        FacebookWizard wizard;
        toCodePage(wizard);
        QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(answers.count(), 1);
        EXPECT_EQ(wizard.getWindow()->isVisible(), !c.closes);
        // Hides the window a kept case leaves open before the next case builds a new wizard.
        wizard.setVisible(false);
    }
    ScopedOptionPaneAnswerer none([](const OptionBoxRequest&) { return OptionBoxAnswer::button(1); });
    FacebookWizard wizard;
    // On the welcome page Cancel closes at once, without a box.
    QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(none.count(), 0);
    EXPECT_FALSE(wizard.getWindow()->isVisible());
}

} // namespace
} // namespace brelvo
