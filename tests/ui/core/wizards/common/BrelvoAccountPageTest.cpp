/*
 * Tests the Brelvo account page. The page takes a login and password or, in Hub mode, a Hub
 * calendar address. It checks them asynchronously and, on success, stores the account and moves
 * the wizard on. The fixture installs CheckingCalendarMgr through ManagerFactory, so credential
 * checks are counted and only one pair is accepted; it also points analytics at a local address.
 * TearDown clears the Hub lookup hook and the singletons the tests touch. AccountWizard puts the
 * page in a real RvWizardController with one page after it, so a test can see NEXT move the wizard
 * from the page to After.
 */
#include "ui/core/wizards/common/BrelvoAccountPage.h"

#include "core/business/BAccount.h"
#include "core/business/BCalendar.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/PageWizard.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/RvWizardController.h"

#include "core/util/Clock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Accepts exactly one login and password.
class CheckingCalendarMgr : public UICalendarMgr {
public:
    bool validateBrelvoCredentials(const QString& user, const QString& password) override {
        ++checks;
        return user == QStringLiteral("ann@example.com") && password == QStringLiteral("secret");
    }
    std::atomic<int> checks{0};
};

class BrelvoAccountPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:9"));
        ManagerFactory::setUICalendarMgr(&calendars);
    }
    void TearDown() override {
        BrelvoAccountPage::setHubCalendarLookup(nullptr);
        ManagerFactory::resetForTesting();
        UIContactMgr::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }
    // The store stamps an account with the clock's time when it is saved.
    void storeAccount(const QString& login, const QString& password, qint64 lastUsedMs = 0) {
        Account account(login, password);
        account.setAccountType(AccountType::BRELVO);
        Clock::setFixedForTesting(lastUsedMs);
        BAccount::getInstance().saveAccount(account);
        Clock::resetForTesting();
    }
    // Clears the field first so the key clicks replace the text instead of adding to it.
    void typeUser(BrelvoAccountPage& page, const QString& text) {
        page.userField()->lineEdit()->clear();
        QTest::keyClicks(page.userField()->lineEdit(), text);
    }

    test::StoreFixture store;
    test::CipherSettings cipher;
    CheckingCalendarMgr calendars;
};

TEST_F(BrelvoAccountPageTest, AccountFormShowsNoChoicesAndWorksInBrowseMode) {
    // With the third argument true, the browse and URL choices are hidden while browse stays
    // selected, and the edit-account button is hidden too.
    BrelvoAccountPage page(nullptr, false, true, 0);
    page.setValues({});
    EXPECT_TRUE(page.browseButton()->isHidden());
    EXPECT_TRUE(page.urlButton()->isHidden());
    EXPECT_TRUE(page.browseButton()->isChecked());
    EXPECT_TRUE(page.isNewStep());
    EXPECT_TRUE(page.editAccountButton()->isHidden());
}

TEST_F(BrelvoAccountPageTest, StoredLoginFillsAndLocksThePasswordAndAnotherNameUnlocksIt) {
    storeAccount(QStringLiteral("ann@example.com"), QStringLiteral("secret"));
    BrelvoAccountPage page(nullptr, false, false, 0);
    page.setValues({});
    EXPECT_EQ(page.userField()->currentText(), QStringLiteral("ann@example.com"));
    // The stored account fills in the password and makes it read-only.
    EXPECT_EQ(page.passwordField()->text(), QStringLiteral("secret"));
    EXPECT_TRUE(page.passwordField()->isReadOnly());
    typeUser(page, QStringLiteral("bob@example.com"));
    // An unknown login empties the password and unlocks it. Going back to the stored login fills
    // it in again.
    EXPECT_TRUE(page.passwordField()->text().isEmpty());
    EXPECT_FALSE(page.passwordField()->isReadOnly());
    typeUser(page, QStringLiteral("ann@example.com"));
    EXPECT_EQ(page.passwordField()->text(), QStringLiteral("secret"));
}

TEST_F(BrelvoAccountPageTest, LatestUsedStoredAccountIsProposed) {
    storeAccount(QStringLiteral("old@example.com"), QStringLiteral("one"), 1000);
    storeAccount(QStringLiteral("new@example.com"), QStringLiteral("two"), 5000);
    BrelvoAccountPage page(nullptr, false, false, 0);
    page.setValues({});
    EXPECT_EQ(page.userField()->currentText(), QStringLiteral("new@example.com"));
}

TEST_F(BrelvoAccountPageTest, OneCharacterUserNameDoesNotMakeThePageUsable) {
    BrelvoAccountPage page(nullptr, false, false, 0);
    test::RecordingPageListener events;
    page.addPageListener(&events);
    page.setValues({});
    // One character with a password still gives PAGE_INVALID; two characters give PAGE_VALID.
    typeUser(page, QStringLiteral("a"));
    QTest::keyClicks(page.passwordField(), QStringLiteral("pw"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
    typeUser(page, QStringLiteral("ab"));
    QTest::keyClicks(page.passwordField(), QStringLiteral("x"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_VALID"));
}

// A wizard of the account page and one page after it.
class AccountWizard : public RvWizardController {
public:
    // Links the page to After for navigation and hands it the controller's values before it
    // becomes the content panel. The hub flag is passed straight to the page.
    explicit AccountWizard(bool hub) : page(new BrelvoAccountPage(nullptr, hub, false, 0)) {
        addNavigationProperty(PageNavigationProperty(page, after));
        page->setValues(values_);
        setContentPanel(page);
        setPageList({page, after});
    }
    // Always valid and contributes no values. It only shows that the wizard arrived after the
    // account page.
    class After : public RvWizardPanel {
    public:
        WizardValues getValues() override { return {}; }
        bool isPageValid() override { return true; }
        void setValues(const WizardValues&) override {}
    };
    BrelvoAccountPage* page;
    After* after = new After;
};

TEST_F(BrelvoAccountPageTest, AcceptedCredentialsAreStoredAndMoveTheWizardOnWithoutASecondPress) {
    AccountWizard wizard(false);
    typeUser(*wizard.page, QStringLiteral("ann@example.com"));
    QTest::keyClicks(wizard.page->passwordField(), QStringLiteral("secret"));
    // NEXT only starts the check. The page stays current until the check ends, and then the wizard
    // moves on without a second NEXT.
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getCurrentPage(), wizard.page);
    ASSERT_TRUE(wizard.page->waitForCheckForTesting());
    EXPECT_EQ(wizard.getCurrentPage(), wizard.after);
    // Exactly one check was made and exactly one account was stored. The values carry that account
    // and the kind "hub".
    EXPECT_EQ(calendars.checks, 1);
    const auto stored = UIContactMgr::getInstance().loadAccounts(AccountType::BRELVO);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].getLogin(), QStringLiteral("ann@example.com"));
    const auto account = wizard.getValues().value(QStringLiteral("brelvo.account")).value<std::shared_ptr<Account>>();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->getLogin(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(wizard.getValues().value(QStringLiteral("nav.calendar_type")).toString(), QStringLiteral("hub"));
}

TEST_F(BrelvoAccountPageTest, RefusedCredentialsKeepThePageWithTheError) {
    AccountWizard wizard(false);
    typeUser(*wizard.page, QStringLiteral("ann@example.com"));
    // A wrong password keeps the page, shows the error, disables Next and stores nothing.
    QTest::keyClicks(wizard.page->passwordField(), QStringLiteral("wrong"));
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(wizard.page->waitForCheckForTesting());
    EXPECT_EQ(wizard.getCurrentPage(), wizard.page);
    EXPECT_EQ(wizard.page->statusLabel()->text(), QStringLiteral("Invalid username and password combination"));
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    EXPECT_TRUE(UIContactMgr::getInstance().loadAccounts(AccountType::BRELVO).isEmpty());
}

TEST_F(BrelvoAccountPageTest, HubAddressIsCheckedAgainstStoredSourcesAccessAndSharing) {
    // Stores a Hub calendar with source "/calendar/42", so any address naming that path counts as
    // already present.
    test::WorkCalendar::save(store, QStringLiteral("Shared"), QStringLiteral("/calendar/42"), CalendarType::HUB, AccessLevel::OWNER);
    struct Case {
        const char* name;
        const char* address;
        AccessLevel access;
        bool forbidden;
        const char* message;
        bool accepted;
    };
    // The first address has leading blanks, a trailing blank and a "$e=abc" tail, yet it still
    // matches the stored /calendar/42. Read-only access is refused. A lookup that throws
    // HubLookupForbidden reports that sharing is disabled. Only the CONTRIBUTOR case is accepted.
    const Case cases[] = {
        {"stored, with prefix, blanks and tail", "  http://hub.brelvo.com/calendar/42$e=abc ", AccessLevel::OWNER, false,
         "This Hub calendar already exists in Brelvo Vuzivad.", false},
        {"read only", "http://hub.brelvo.com/calendar/7", AccessLevel::READ, false, "You do not have permission to write to this calendar.", false},
        {"sharing off", "http://hub.brelvo.com/calendar/8", AccessLevel::OWNER, true, "Sharing on this calendar is disabled.", false},
        {"writable", "http://hub.brelvo.com/calendar/9", AccessLevel::CONTRIBUTOR, false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup is replaced for each case. It captures c by reference, and c lives through
        // the iteration in which its wizard is used.
        BrelvoAccountPage::setHubCalendarLookup([&c](const QString& address) -> std::shared_ptr<SyncSource> {
            if (c.forbidden) throw BrelvoAccountPage::HubLookupForbidden("sharing off");
            auto source = std::make_shared<SyncSource>(QStringLiteral("Team"), address);
            source->setAccessLevel(c.access);
            return source;
        });
        AccountWizard wizard(true);
        wizard.page->urlButton()->click();
        QString address = QString::fromLatin1(c.address);
        // Swaps the sample host for the configured hub.host endpoint, so the address points at the
        // host the page compares against.
        address.replace(QStringLiteral("http://hub.brelvo.com"), Endpoints::get(QStringLiteral("hub.host")));
        QTest::keyClicks(wizard.page->urlField(), address);
        wizard.actionPerformed(QStringLiteral("NEXT"));
        EXPECT_EQ(wizard.page->statusLabel()->text(), QString::fromLatin1(c.message));
        // The result is checked right after NEXT, with no wait. An accepted address yields a
        // HUB-typed hub.calendar and nav.properties_type "hub_url".
        EXPECT_EQ(wizard.getCurrentPage() == wizard.after, c.accepted);
        if (c.accepted) {
            const auto calendar = wizard.getValues().value(QStringLiteral("hub.calendar")).value<std::shared_ptr<BrCalendar>>();
            ASSERT_TRUE(calendar);
            EXPECT_EQ(calendar->getSyncSources().first()->getCalendarType(), CalendarType::HUB);
            EXPECT_EQ(wizard.getValues().value(QStringLiteral("nav.properties_type")).toString(), QStringLiteral("hub_url"));
        }
    }
}

TEST_F(BrelvoAccountPageTest, BackRemovesTheAccountKeysButKeepsTheKind) {
    // Index 1 suffixes every key with ".1". Going back drops the account and URL keys but keeps
    // the kind and the hub.calendar keys.
    BrelvoAccountPage page(nullptr, true, false, 1);
    const auto owned = page.getValues(-1);
    for (const char* key : {"hub.imported_url.1", "layout.hub.import_by_url.1", "nav.properties_type.1", "brelvo.user_name.1", "brelvo.account.1"})
        EXPECT_TRUE(owned.contains(QString::fromLatin1(key))) << key;
    for (const char* key : {"nav.calendar_type", "hub.calendar.1", "hub.calendar_list.1"})
        EXPECT_FALSE(owned.contains(QString::fromLatin1(key))) << key;
}

} // namespace
} // namespace brelvo
