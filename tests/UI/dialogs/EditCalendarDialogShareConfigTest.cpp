/*
 * Checks the editor's "SHARE_CONFIG" action, which opens a Hub permissions page in a recording
 * browser for one Hub source of the connector. The page query carries the source's account login,
 * its address, a `key` made by encrypting the account password with the server time fetched from
 * the fake server's ServerTime page, and a trailing showAcTable flag. The test decrypts `key` with
 * the same time string to get the password back. It also checks that neither the password nor the
 * start of the key reaches the log. SetUp routes the Hub pages to the fake server and installs the
 * window openers that supply the Hub access.
 */
#include "UI/dialogs/EditCalendarDialog.h"

#include "UI/CalendarMgr.h"
#include "UI/WindowOpeners.h"
#include "UI/dialogs/SourceListTable.h"
#include "UI/dialogs/SourceTable.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/EncryptionUtils.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"
#include "support/RecordingUrlOpener.h"
#include "support/StoreFixture.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"

#include <QApplication>
#include <QListWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using test::formDecoded;

// "SHARE_CONFIG" of the connector editor, through the Hub access the shell's window
// openers put in place, against a server-time page on 127.0.0.1 and a browser that only
// records.
class EditCalendarDialogShareConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        // Analytics points at port 1 on the loopback address, where no fake server is listening in
        // this test.
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:1"));
        Endpoints::setForTesting(QStringLiteral("hub.pages"), server.url());
        // The dialog needs the server time to build the page key. This page answers with
        // SERVER_TIME, the same text the test later decrypts with.
        server.answer("GET", QStringLiteral("/pages/server/ServerTime.jsp"), test::FakeAnswer::of(200, SERVER_TIME.toUtf8()));
        ManagerFactory::setUICalendarMgr(&CalendarMgr::getInstance());
        WindowOpeners::install();
        // The editor keeps its plain source list, whose rows the test selects.
        SourceTable::setFactory({});
    }
    void TearDown() override {
        CalendarMgr::resetForTesting();
        WindowOpeners::resetForTesting();
        UICalendarMgr::resetAccessForTesting();
        ManagerFactory::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }

    // Builds a Hub source with OWNER access whose account, of type BRELVO, carries the given login
    // and password. The login doubles as the source name.
    static std::shared_ptr<SyncSource> hubSource(const QString& address, const QString& login, const QString& password, bool shared) {
        auto source = std::make_shared<SyncSource>(login, address);
        source->setCalendarType(CalendarType::HUB);
        source->setAccessLevel(AccessLevel::OWNER);
        source->setShared(shared);
        auto account = std::make_shared<Account>(login, password);
        account->setAccountType(AccountType::BRELVO);
        source->setAccount(account);
        return source;
    }

    const QString SERVER_TIME = QStringLiteral("Tue Mar 10 12:00:00 UTC 2026");
    test::CipherSettings cipher;
    test::StoreFixture fixture;
    test::FakeHttpServer server;
    test::ScopedRecordingUrlOpener browser;
};

TEST_F(EditCalendarDialogShareConfigTest, OpensThePermissionsPageOfTheChosenSourceWithItsOwnAccount) {
    struct Case {
        const char* name;
        // The login contains a space and one password contains a non-ASCII letter, so both values
        // must survive form encoding in the query.
        int selectedRow; // -1: nothing selected
        QString login;
        QString password;
        QString address;
    } cases[] = {
        {"selected source, even unshared", 0, QStringLiteral("ann smith"), QStringLiteral("pässword"), QStringLiteral("/cal/ann/private")},
        {"nothing selected: first shared source", -1, QStringLiteral("bob"), QStringLiteral("s3cret pw"), QStringLiteral("/cal/bob/team")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log capture and the browser record are fresh for each case, so nothing from the first
        // case leaks into the second.
        test::LogCapture log;
        browser.clear();
        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Team"));
        // The list rows omit this local source: row 0 maps to the first Hub source, as the first
        // case's expected address shows.
        auto local = std::make_shared<SyncSource>(QStringLiteral("Team"), QStringLiteral(""));
        local->setCalendarType(CalendarType::LOCAL);
        calendar->getSyncSources() << local << hubSource(QStringLiteral("/cal/ann/private"), QStringLiteral("ann smith"), QStringLiteral("pässword"), false)
                                   << hubSource(QStringLiteral("/cal/bob/team"), QStringLiteral("bob"), QStringLiteral("s3cret pw"), true);
        EditCalendarDialog dialog(calendar);
        auto* table = dynamic_cast<SourceListTable*>(dialog.sourceTable());
        ASSERT_TRUE(table);
        // Row -1 clears the selection, so the dialog falls back to the first shared source.
        table->list()->setCurrentRow(c.selectedRow);
        QApplication::processEvents();
        dialog.actionPerformed(QStringLiteral("SHARE_CONFIG"));

        ASSERT_EQ(browser.urls().size(), 1);
        const QUrl page = browser.urls()[0];
        EXPECT_EQ(page.path(), QStringLiteral("/hub/hub.do"));
        EXPECT_EQ(formDecoded(page, QStringLiteral("userName")), c.login);
        EXPECT_EQ(formDecoded(page, QStringLiteral("selectedCalendarUri")), c.address);
        // showAcTable must be the last query parameter.
        EXPECT_TRUE(page.query(QUrl::FullyEncoded).endsWith(QStringLiteral("&showAcTable=true")));
        const QString key = formDecoded(page, QStringLiteral("key"));
        // Decrypting with the same server-time string must return the password of the chosen
        // source's own account.
        EXPECT_EQ(EncryptionUtils::decrypt(key, SERVER_TIME), c.password);
        EXPECT_FALSE(log.containsFragment(c.password));
        // Checks that the first 12 characters of the encrypted key are absent from the log as well
        // as the password.
        EXPECT_FALSE(log.containsFragment(key.left(12)));
    }
}

} // namespace
} // namespace brelvo
