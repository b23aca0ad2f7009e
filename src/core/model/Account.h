#pragma once

#include "core/model/AccountType.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brelvo {

// Credentials of one web-service account of the user. The password is held only in
// its enciphered form (EncryptionUtils); sync sources refer to accounts, the account
// manager edits them and the connectors sign in with them.
class Account {
public:
    // Each sets the type to GOOGLE and the last use to now.
    Account();
    Account(const std::optional<QString>& login, const std::optional<QString>& password);
    Account(const std::optional<QString>& userName, const std::optional<QString>& login,
            const std::optional<QString>& password);
    // Copies every field as it is, the enciphered password included.
    Account(const Account& other) = default;
    Account& operator=(const Account& other) = default;

    qint32 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint32 key) { primaryKey_ = key; }
    AccountType getAccountType() const { return accountType_; }
    void setAccountType(AccountType type) { accountType_ = type; }
    const std::optional<QString>& getLogin() const { return login_; }
    void setLogin(const std::optional<QString>& login) { login_ = login; }
    const std::optional<QString>& getUserName() const { return userName_; }
    void setUserName(const std::optional<QString>& userName) { userName_ = userName; }
    const QDateTime& getLastUsed() const { return lastUsed_; }
    void setLastUsed(const QDateTime& lastUsed) { lastUsed_ = lastUsed; }

    // Enciphers the plain password; none stores none.
    void setPassword(const std::optional<QString>& plain);
    // The deciphered password; raises EncryptionException when the stored text is damaged.
    std::optional<QString> getPassword() const;

    // The stored (enciphered) form, for the store only.
    const std::optional<QString>& getEncryptedPassword() const { return password_; }
    void setEncryptedPassword(const std::optional<QString>& enciphered) { password_ = enciphered; }

    // Same type, login and enciphered password; key, user name and last use do not count.
    bool equals(const Account& other) const;
    bool operator==(const Account& other) const { return equals(other); }

    // "login (user name)" for a Brelvo account with a user name that is not blank,
    // otherwise the login alone.
    QString toString() const;

private:
    qint32 primaryKey_ = 0;
    std::optional<QString> userName_;
    std::optional<QString> login_;
    std::optional<QString> password_;
    AccountType accountType_ = AccountType::GOOGLE;
    QDateTime lastUsed_;
};

} // namespace brelvo
