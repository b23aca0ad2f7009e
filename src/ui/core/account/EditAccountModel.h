#pragma once

#include "core/model/Account.h"

namespace brelvo {

// The account editor's account: the one it was opened on, never changed, and a working
// copy with the same key that every store operation receives.
class EditAccountModel {
public:
    explicit EditAccountModel(const Account& account) : originalAccount_(account), account_(account) {}

    const Account& getOriginalAccount() const { return originalAccount_; }
    Account& getAccount() { return account_; }
    AccountType getAccountType() const { return account_.getAccountType(); }
    void setAccountType(AccountType type) { account_.setAccountType(type); }
    QString getLogin() const { return account_.getLogin(); }
    void setLogin(const QString& login) { account_.setLogin(login); }
    QString getUserName() const { return account_.getUserName(); }
    void setUserName(const QString& name) { account_.setUserName(name); }
    // The deciphered password; empty when there is none or it cannot be read.
    QString getPassword() const;
    void setPassword(const QString& password) { account_.setPassword(password); }
    QDateTime getLastUsed() const { return account_.getLastUsed(); }
    void setLastUsed(const QDateTime& time) { account_.setLastUsed(time); }

private:
    const Account originalAccount_;
    Account account_;
};

} // namespace brelvo
