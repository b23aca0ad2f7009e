/*
 * Tests AccountDAO on a fresh store with cipher settings. Save assigns a positive key, and save
 * and update stamp the last-use time from the fixed Clock. The password is kept enciphered but
 * reads back as plain text. Remove is refused while the account is referenced by a source of a
 * live calendar. A source of a deleted calendar does not block it.
 */
#include "core/dao/AccountDAO.h"

#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/Clock.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class AccountDAOTest : public ::testing::Test {
protected:
    test::CipherSettings cipher;
    test::StoreFixture store;
    // Members initialise in declaration order, so the cipher settings and the store exist before
    // the DAO is taken from the store's context.
    std::shared_ptr<AccountDAO> dao = store.context().getBean<AccountDAO>("accountDAOTarget");

    void exec(const std::string& sql) { store.exec(sql); }
    // Undoes setFixedForTesting so a fixed time does not carry into other tests.
    void TearDown() override { Clock::resetForTesting(); }
};

} // namespace

TEST_F(AccountDAOTest, SaveInsertsThenUpdatesAndStampsTheLastUse) {
    Clock::setFixedForTesting(1'000'000);
    Account account(QStringLiteral("Jo"), QStringLiteral("jo@example.com"), QStringLiteral("pässword"));
    account.setAccountType(AccountType::FACEBOOK);
    dao->save(account);
    ASSERT_GT(account.getPrimaryKey(), 0);

    Clock::setFixedForTesting(2'000'000);
    account.setUserName(QStringLiteral("Joanna"));
    dao->update(account);

    const auto all = dao->load();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].getPrimaryKey(), account.getPrimaryKey());
    EXPECT_EQ(all[0].getAccountType(), AccountType::FACEBOOK);
    EXPECT_EQ(all[0].getUserName(), QStringLiteral("Joanna"));
    EXPECT_EQ(all[0].getPassword(), QStringLiteral("pässword"));
    EXPECT_EQ(all[0].getEncryptedPassword(), account.getEncryptedPassword()) << "the store keeps the enciphered text";
    // The update at 2'000'000 ms replaced the stamp from the save at 1'000'000 ms.
    EXPECT_EQ(all[0].getLastUsed().toMSecsSinceEpoch(), 2'000'000);
}

TEST_F(AccountDAOTest, RemoveReleasesSourcesOfDeletedCalendarsButNotLiveOnes) {
    Account account(QStringLiteral("jo"), QStringLiteral("pw"));
    dao->save(account);
    const auto key = std::to_string(account.getPrimaryKey());
    exec("INSERT INTO BrelvoCalendar (calendar_id, name, deleted) VALUES (1, 'gone', 1), (2, 'live', 0)");
    exec("INSERT INTO SyncSource (name, calendar_id, account_id) VALUES ('old', 1, " + key + ")");
    exec("INSERT INTO SyncSource (name, calendar_id, account_id) VALUES ('new', 2, " + key + ")");

    // The source named 'new' belongs to live calendar 2, so removal fails, and the next check
    // shows the account row survived.
    EXPECT_THROW(dao->remove(account), std::exception) << "a live source still signs in with it";
    EXPECT_EQ(dao->load().size(), 1);

    exec("UPDATE SyncSource SET account_id = NULL WHERE name = 'new'");
    // Only 'old' still references the account, and its calendar is marked deleted, so removal now
    // succeeds.
    dao->remove(account);
    EXPECT_TRUE(dao->load().isEmpty());
}
