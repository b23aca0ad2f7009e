/*
 * Drives the Google account page of the setup wizard against a fake Google sign-in on a local
 * FakeHttpServer, with a fresh store and cipher settings for each test. Each test either wraps the
 * page in a PageWizard and presses NEXT, or uses the page alone with a RecordingPageListener to
 * watch the PAGE_VALID and PAGE_INVALID commands it sends. The sign-in check ends only inside
 * waitForCheckForTesting, so tests call it before reading the outcome. Accounts are put in the
 * store through BAccount under a fixed clock, which sets the last-use time the page picks its
 * offered account by.
 */
#include "ui/core/wizards/common/GoogleAccountPage.h"

#include "core/business/BAccount.h"
#include "core/source/google/GoogleServicePool.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "core/util/GoogleAccess.h"
#include "support/CipherSettings.h"
#include "support/FakeGoogleCalendar.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/account/EditAccountDialog.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "support/PageWizard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

const QString LOGIN = QStringLiteral("ada@example.org");
const QString PASSWORD = QStringLiteral("s3cret&more");

// The account page against a fake Google sign-in on 127.0.0.1.
class GoogleAccountPageTest : public ::testing::Test {
protected:
    // The analytics controller is reset both here and in TearDown, so each test starts and ends
    // with it reset.
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        GoogleServicePool::install();
    }
    void TearDown() override {
        GoogleAccess::install(nullptr);
        ManagerFactory::resetForTesting();
        UIContactMgr::resetForTesting();
        UIAnalyticsController::resetForTesting();
    }
    // Saves a Google account whose last use is lastUsedMs; the clock is released right after the
    // save, so nothing that follows sees the fixed time.
    static void storeAccount(const QString& login, const QString& password, qint64 lastUsedMs) {
        Account account(login, password);
        account.setAccountType(AccountType::GOOGLE);
        // The store stamps the time of saving as the last use.
        Clock::setFixedForTesting(lastUsedMs);
        BAccount::getInstance().saveAccount(account);
        Clock::resetForTesting();
    }
    // Only the email field is cleared before typing; keys go into the password field as it stands,
    // so a second call adds to any password already typed.
    static void type(GoogleAccountPage& page, const QString& email, const QString& password) {
        page.emailField()->lineEdit()->clear();
        QTest::keyClicks(page.emailField()->lineEdit(), email);
        QTest::keyClicks(page.passwordField(), password);
    }
    // Counts the sign-in calls the fake server received, which shows whether the page asked Google
    // and how often.
    int signIns() const {
        int count = 0;
        for (const auto& request : server.requests())
            if (request.path == QLatin1String("/accounts/ClientLogin")) ++count;
        return count;
    }

    test::StoreFixture store;
    test::CipherSettings cipher;
    test::FakeHttpServer server;
    // Declared after server, so the server already exists when this member is built from it.
    test::FakeGoogleCalendar google{server, LOGIN, PASSWORD};
};

TEST_F(GoogleAccountPageTest, AcceptedCredentialsAreStoredAndTheWizardMovesOnByItself) {
    // Index 1 makes the page write its values with a ".1" suffix, as the keys read below show;
    // pages built with 0 write them bare.
    auto* page = new GoogleAccountPage(1, nullptr, true);
    test::PageWizard wizard(page);
    type(*page, LOGIN, PASSWORD);
    wizard.actionPerformed(QStringLiteral("NEXT"));
    // NEXT alone does not leave the page: it starts the credential check and shows the validating
    // text until the check ends.
    EXPECT_FALSE(wizard.leftThePage());
    EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("Validating your google credentials..."));

    // Once Google accepts the pair the wizard moves on by itself, with no second NEXT.
    ASSERT_TRUE(page->waitForCheckForTesting());
    EXPECT_TRUE(wizard.leftThePage());
    EXPECT_EQ(signIns(), 1);
    // The first request the fake server saw is the sign-in, carrying the typed login as its Email
    // parameter.
    EXPECT_EQ(server.requests().first().params.value(QStringLiteral("Email")), LOGIN);
    const auto stored = UIContactMgr::getInstance().loadAccounts(AccountType::GOOGLE);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].getLogin(), LOGIN);
    EXPECT_EQ(stored[0].getPassword(), PASSWORD);
    const auto account = wizard.getValues().value(QStringLiteral("google.account.1")).value<std::shared_ptr<Account>>();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->getLogin(), LOGIN);
    EXPECT_NE(account->getPrimaryKey(), 0);
    // The selection is handed on as "private" and the only-URL layout flag as false for the pages
    // that follow.
    EXPECT_EQ(wizard.getValues().value(QStringLiteral("nav.google_account_selection.1")).toString(), QStringLiteral("private"));
    EXPECT_FALSE(wizard.getValues().value(QStringLiteral("layout.google.only_url.1")).toBool());
}

TEST_F(GoogleAccountPageTest, RefusedOrUncheckableCredentialsKeepThePageAndStoreNothing) {
    struct Case {
        const char* name;
        QString password;
        bool deadServer;
    } cases[] = {
        {"wrong password", QStringLiteral("nope"), false},
        {"sign-in service unreachable", PASSWORD, true},
    };
    // The dead-server case comes last because nothing in this loop undoes the endpoint override it
    // sets; placed first, it would also break the wrong-password case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.deadServer)
            Endpoints::setForTesting(QStringLiteral("google.login"), test::FakeHttpServer::closedUrl(QStringLiteral("/accounts/ClientLogin")));
        // A new page and wizard for each case, so nothing typed or shown in one case carries into
        // the next.
        auto* page = new GoogleAccountPage(0, nullptr, true);
        test::PageWizard wizard(page);
        type(*page, LOGIN, c.password);
        wizard.actionPerformed(QStringLiteral("NEXT"));
        ASSERT_TRUE(page->waitForCheckForTesting());
        EXPECT_FALSE(wizard.leftThePage());
        // A wrong password and an unreachable service give the user the same message.
        EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("Invalid email and password combination."));
        // After a failure NEXT stays disabled and the password stays editable for another try.
        EXPECT_FALSE(wizard.nextButton()->isEnabled());
        EXPECT_FALSE(page->passwordField()->isReadOnly());
        // Nothing reaches the store when the check fails.
        EXPECT_TRUE(UIContactMgr::getInstance().loadAccounts(AccountType::GOOGLE).isEmpty());
    }
}

TEST_F(GoogleAccountPageTest, LatestUsedStoredAccountIsOfferedWithItsPasswordLocked) {
    storeAccount(QStringLiteral("old@example.org"), QStringLiteral("one"), 1000);
    storeAccount(LOGIN, PASSWORD, 5000);
    storeAccount(QStringLiteral("tie@example.org"), QStringLiteral("two"), 5000);
    GoogleAccountPage page(0, nullptr, true);
    test::RecordingPageListener events;
    page.addPageListener(&events);
    // Entering the page with no values fills the fields from the stored accounts.
    page.setValues({});
    EXPECT_EQ(page.emailField()->currentText(), LOGIN);
    EXPECT_EQ(page.passwordField()->text(), PASSWORD);
    // A stored account's password is shown read-only, and the edit button is offered for changing
    // it.
    EXPECT_TRUE(page.passwordField()->isReadOnly());
    EXPECT_TRUE(page.editAccountButton()->isEnabled());
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_VALID"));

    // A proper prefix of the login is no account: the password is emptied and unlocked.
    page.emailField()->lineEdit()->backspace();
    EXPECT_TRUE(page.passwordField()->text().isEmpty());
    EXPECT_FALSE(page.passwordField()->isReadOnly());
    EXPECT_FALSE(page.editAccountButton()->isEnabled());
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
}

TEST_F(GoogleAccountPageTest, StoredAccountNeedsNoSecondCheckAfterItWasAccepted) {
    storeAccount(LOGIN, PASSWORD, 5000);
    auto* page = new GoogleAccountPage(0, nullptr, true);
    test::PageWizard wizard(page);
    // Nothing is typed, so NEXT goes on with the stored pair the page shows.
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(page->waitForCheckForTesting());
    EXPECT_TRUE(wizard.leftThePage());
    // Still one stored account: the accepted one was updated, not added again.
    EXPECT_EQ(UIContactMgr::getInstance().loadAccounts(AccountType::GOOGLE).size(), 1);
}

TEST_F(GoogleAccountPageTest, APasswordNeedsAnAddressOfTwoCharacters) {
    GoogleAccountPage page(0, nullptr, true);
    test::RecordingPageListener events;
    page.addPageListener(&events);
    page.setValues({});
    // Worked example: with password "pw", the one-character address "a" gives PAGE_INVALID and
    // "ab" gives PAGE_VALID; because type never clears the password field, the second call leaves
    // "pwpw" in it.
    type(page, QStringLiteral("a"), QStringLiteral("pw"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
    type(page, QStringLiteral("ab"), QStringLiteral("pw"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_VALID"));
    EXPECT_FALSE(page.isPageValid()) << "valid only once Google accepted the pair";
}

TEST_F(GoogleAccountPageTest, EditButtonOpensTheAccountEditorAndShowsTheChangedAccount) {
    storeAccount(LOGIN, PASSWORD, 5000);
    QDialog* shown = nullptr;
    // The editor stores a new password while it is open.
    ModalRunner::setForTesting([&shown](QDialog* dialog) {
        shown = dialog;
        Account stored = BAccount::getInstance().loadAccounts().first();
        stored.setPassword(QStringLiteral("changed"));
        BAccount::getInstance().updateAccount(stored);
        return 0;
    });
    GoogleAccountPage page(0, nullptr, true);
    test::RecordingPageListener events;
    page.addPageListener(&events);
    page.setValues({});
    page.editAccountButton()->click();
    // Restored right after the click, so the hook applies to this click only.
    ModalRunner::resetForTesting();

    auto* editor = dynamic_cast<EditAccountDialog*>(shown);
    ASSERT_TRUE(editor);
    // The editor opens on the existing account, without a delete button.
    EXPECT_FALSE(editor->getIsNewAccount());
    EXPECT_TRUE(editor->deleteButton()->isHidden());
    EXPECT_EQ(page.emailField()->currentText(), LOGIN);
    // The page is expected to show the password the editor stored, with the same login still
    // selected.
    EXPECT_EQ(page.passwordField()->text(), QStringLiteral("changed"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_VALID"));
}

} // namespace
} // namespace brelvo
