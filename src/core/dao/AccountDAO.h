#pragma once

#include "core/model/Account.h"

#include <QList>

namespace brelvo {

// Reads and writes the web-service accounts (table "Account"). `remove` is the delete
// operation (a reserved word in C++).
class AccountDAO {
public:
    virtual ~AccountDAO() = default;
    // Every stored account.
    virtual QList<Account> load() = 0;
    // Sets the last use to now; inserts a new account (key written back) or updates a stored one.
    virtual void save(Account& account) = 0;
    // Sets the last use to now and writes the account over its stored row.
    virtual void update(Account& account) = 0;
    // Releases the account of every source of a calendar marked deleted, then deletes the
    // account. A live source that still uses it makes the store refuse.
    virtual void remove(const Account& account) = 0;
};

} // namespace brelvo
