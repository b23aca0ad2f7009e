/*
 * Tests the account service over a fresh store. Saving trims leading and trailing spaces and tabs
 * from the login, both in the caller's object and in the stored row. A second save of the same new
 * object adds no row, and updating from a copy writes the copy's values. An empty login is refused
 * with invalid_argument before anything is stored, and deleting removes the row.
 */
#include "core/business/BAccount.h"

#include "support/CipherSettings.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class BAccountTest : public ::testing::Test {
protected:
    // Builds an unsaved Brelvo-type account whose user name and password are fixed, so only the
    // login differs between tests.
    static Account hubAccount(const QString& login) {
        Account account;
        account.setAccountType(AccountType::BRELVO);
        account.setLogin(login);
        account.setUserName(QStringLiteral("user"));
        account.setPassword(QStringLiteral("secret"));
        return account;
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    BAccount& accounts = BAccount::getInstance();
};

} // namespace

TEST_F(BAccountTest, SaveTrimsSpacesAndTabsFromTheLogin) {
    Account account = hubAccount(QStringLiteral(" \t ada@example.org\t  "));
    accounts.saveAccount(account);
    // The trim also changes the caller's object, which saveAccount takes by reference.
    EXPECT_EQ(account.getLogin(), QStringLiteral("ada@example.org"));
    const auto stored = accounts.loadAccounts();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().getLogin(), QStringLiteral("ada@example.org"));
    // The password reads back as saved through the store.
    EXPECT_EQ(stored.first().getPassword(), QStringLiteral("secret"));
}

TEST_F(BAccountTest, SavingTheSameNewObjectTwiceInsertsOneRow) {
    Account account = hubAccount(QStringLiteral("a"));
    accounts.saveAccount(account);
    // Saving the same object again must not add a second row.
    accounts.saveAccount(account);
    EXPECT_EQ(accounts.loadAccounts().size(), 1);
}

TEST_F(BAccountTest, UpdateOfACopyWritesTheCopysValues) {
    Account account = hubAccount(QStringLiteral("a"));
    accounts.saveAccount(account);
    // The copy keeps the saved account's identity, so the update changes that row; its login "  b
    // " is stored trimmed to "b".
    Account copy(account);
    copy.setLogin(QStringLiteral("  b "));
    copy.setUserName(QStringLiteral("renamed"));
    accounts.updateAccount(copy);
    const auto stored = accounts.loadAccounts();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().getLogin(), QStringLiteral("b"));
    EXPECT_EQ(stored.first().getUserName(), QStringLiteral("renamed"));
}

TEST_F(BAccountTest, AccountWithoutLoginIsRefusedBeforeAnythingIsStored) {
    Account account = hubAccount(QString());
    EXPECT_THROW(accounts.saveAccount(account), std::invalid_argument);
    EXPECT_THROW(accounts.updateAccount(account), std::invalid_argument);
    EXPECT_TRUE(accounts.loadAccounts().isEmpty());
}

TEST_F(BAccountTest, DeleteRemovesTheRow) {
    Account account = hubAccount(QStringLiteral("a"));
    accounts.saveAccount(account);
    accounts.deleteAccount(account);
    EXPECT_TRUE(accounts.loadAccounts().isEmpty());
}
