#include "core/model/Account.h"

#include "core/exception/EncryptionException.h"
#include "core/util/Clock.h"
#include "support/CipherSettings.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {
class AccountTest : public ::testing::Test {
protected:
    test::CipherSettings settings;
};
} // namespace

TEST_F(AccountTest, NewAccountIsGoogleAndUsedNow) {
    Clock::setFixedForTesting(1'700'000'000'000);
    const Account a(QStringLiteral("alice"), QStringLiteral("pw"));
    Clock::resetForTesting();
    EXPECT_EQ(a.getAccountType(), AccountType::GOOGLE);
    EXPECT_EQ(a.getLastUsed().toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_EQ(a.getPrimaryKey(), 0);
    EXPECT_TRUE(a.getUserName().isNull());
}

TEST_F(AccountTest, PasswordIsHeldEnciphered) {
    Account a(QStringLiteral("Al"), QStringLiteral("alice"), QStringLiteral("s\u00e9cr\u00e8t \u2603"));
    EXPECT_NE(a.getEncryptedPassword(), QStringLiteral("s\u00e9cr\u00e8t \u2603"));
    EXPECT_EQ(a.getPassword(), QStringLiteral("s\u00e9cr\u00e8t \u2603"));

    a.setPassword(QString(""));
    EXPECT_EQ(a.getEncryptedPassword().size(), 12);
    EXPECT_EQ(a.getPassword(), QString(""));
    EXPECT_FALSE(a.getPassword().isNull());

    a.setPassword(QString());
    EXPECT_TRUE(a.getEncryptedPassword().isNull());
    EXPECT_TRUE(a.getPassword().isNull());
}

TEST_F(AccountTest, DamagedStoredPasswordRaises) {
    Account a;
    a.setEncryptedPassword(QStringLiteral("garbage"));
    EXPECT_THROW(a.getPassword(), EncryptionException);
}

TEST_F(AccountTest, CopyKeepsKeyAndCipherText) {
    Account a(QStringLiteral("Al"), QStringLiteral("alice"), QStringLiteral("pw"));
    a.setPrimaryKey(42);
    a.setAccountType(AccountType::BRELVO);
    const Account copy(a);
    EXPECT_EQ(copy.getPrimaryKey(), 42);
    EXPECT_EQ(copy.getEncryptedPassword(), a.getEncryptedPassword());
    EXPECT_EQ(copy.getAccountType(), AccountType::BRELVO);
    EXPECT_EQ(copy.getUserName(), QStringLiteral("Al"));
    EXPECT_EQ(copy.getLastUsed(), a.getLastUsed());
}

TEST_F(AccountTest, EqualityIgnoresKeyUserNameAndLastUse) {
    Account a(QStringLiteral("Al"), QStringLiteral("alice"), QStringLiteral("pw"));
    Account b(QStringLiteral("Alice B."), QStringLiteral("alice"), QStringLiteral("pw"));
    a.setPrimaryKey(1);
    b.setPrimaryKey(2);
    b.setLastUsed(QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_TRUE(a.equals(b));

    b.setPassword(QStringLiteral("other"));
    EXPECT_FALSE(a.equals(b));
    b.setPassword(QStringLiteral("pw"));
    b.setAccountType(AccountType::FACEBOOK);
    EXPECT_FALSE(a.equals(b));
    b.setAccountType(AccountType::GOOGLE);
    b.setLogin(QString());
    EXPECT_FALSE(a.equals(b));
    EXPECT_TRUE(Account().equals(Account()));
}

TEST_F(AccountTest, DisplayText) {
    struct Case {
        AccountType type;
        QString userName;
        const char* expected;
    };
    const Case cases[] = {
        {AccountType::BRELVO, QStringLiteral("Al"), "alice (Al)"},
        {AccountType::BRELVO, QStringLiteral(" Al "), "alice ( Al )"},
        {AccountType::BRELVO, QStringLiteral(" \t\n"), "alice"},
        {AccountType::BRELVO, QString(""), "alice"},
        {AccountType::BRELVO, QString(), "alice"},
        {AccountType::GOOGLE, QStringLiteral("Al"), "alice"},
        {AccountType::THIRTY_BOXES, QStringLiteral("Al"), "alice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Account a(c.userName, QStringLiteral("alice"), QString());
        a.setAccountType(c.type);
        EXPECT_EQ(a.toString(), QString::fromLatin1(c.expected));
    }
}

TEST(AccountTypeTest, OrdinalsAreTheStoredForm) {
    EXPECT_EQ(accountTypeFromOrdinal(0), AccountType::GOOGLE);
    EXPECT_EQ(accountTypeFromOrdinal(1), AccountType::BRELVO);
    EXPECT_EQ(accountTypeFromOrdinal(2), AccountType::THIRTY_BOXES);
    EXPECT_EQ(accountTypeFromOrdinal(3), AccountType::FACEBOOK);
    EXPECT_FALSE(accountTypeFromOrdinal(4));
    EXPECT_FALSE(accountTypeFromOrdinal(-1));
    EXPECT_EQ(getName(AccountType::THIRTY_BOXES), QStringLiteral("THIRTY_BOXES"));
}
