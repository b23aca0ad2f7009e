#pragma once

#include "core/model/AccountType.h"

#include <QDateTime>
#include <QString>

namespace brelvo {

// Credentials of one web-service account of the user. The password is held only in
// its enciphered form (EncryptionUtils); sync sources refer to accounts, the account
// manager edits them and the connectors sign in with them. A null text is absent.
class Account {
public:
    // Each sets the type to GOOGLE and the last use to now.
    Account();
    Account(const QString& login, const QString& password);
    Account(const QString& userName, const QString& login,
            const QString& password);
    // Copies every field as it is, the enciphered password included.
    Account(const Account& other) = default;
    Account& operator=(const Account& other) = default;

    qint32 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint32 key) { primaryKey_ = key; }
    AccountType getAccountType() const { return accountType_; }
    void setAccountType(AccountType type) { accountType_ = type; }
    const QString& getLogin() const { return login_; }
    void setLogin(const QString& login) { login_ = login; }
    const QString& getUserName() const { return userName_; }
    void setUserName(const QString& userName) { userName_ = userName; }
    const QDateTime& getLastUsed() const { return lastUsed_; }
    void setLastUsed(const QDateTime& lastUsed) { lastUsed_ = lastUsed; }

    // Enciphers the plain password; a null password stores none.
    void setPassword(const QString& plain);
    // The deciphered password; raises EncryptionException when the stored text is damaged.
    QString getPassword() const;

    // The stored (enciphered) form, for the store only.
    const QString& getEncryptedPassword() const { return password_; }
    void setEncryptedPassword(const QString& enciphered) { password_ = enciphered; }

    // Same type, login and enciphered password; key, user name and last use do not count.
    bool equals(const Account& other) const;
    bool operator==(const Account& other) const { return equals(other); }

    // "login (user name)" for a Brelvo account with a user name that is not blank,
    // otherwise the login alone.
    QString toString() const;

private:
    qint32 primaryKey_ = 0;
    QString userName_;
    QString login_;
    QString password_;
    AccountType accountType_ = AccountType::GOOGLE;
    QDateTime lastUsed_;
};

} // namespace brelvo
