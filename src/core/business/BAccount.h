#pragma once

#include "core/business/BObject.h"
#include "core/model/Account.h"

#include <QList>
#include <memory>

namespace brelvo {

class AccountDAO;

// The account service: lists, saves and removes the user's web-service accounts, with
// the login trimmed before every write.
class BAccount : public BObject {
public:
    static BAccount& getInstance();

    QList<Account> loadAccounts();
    // Trims the login (characters up to U+0020 at both ends) in the account, then inserts
    // or updates it; the last use becomes now. Throws std::invalid_argument without a login.
    void saveAccount(Account& account);
    // As saveAccount, writing the account over its stored row.
    void updateAccount(Account& account);
    // Releases the account from the sources of deleted calendars, then removes it.
    void deleteAccount(const Account& account);

    // Tests: drop the instance.
    static void resetForTesting();

private:
    BAccount();
    static void trimLogin(Account& account);

    std::shared_ptr<AccountDAO> accountDAO_;
};

} // namespace brelvo
