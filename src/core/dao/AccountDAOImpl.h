#pragma once

#include "core/dao/AccountDAO.h"

#include <memory>

namespace SQLite {
class Database;
class Statement;
}

namespace brelvo {

class Database;

class AccountDAOImpl : public AccountDAO {
public:
    explicit AccountDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    QList<Account> load() override;
    void save(Account& account) override;
    void update(Account& account) override;
    void remove(const Account& account) override;

    // Row access shared with the sync-source store, which reads a source's account with it
    // and saves the account before the source. Callers hold the connection.
    static const char* selectColumns();      // columns in the order readRow expects
    static Account readRow(SQLite::Statement& st, int firstColumn = 0);
    static void writeRow(SQLite::Database& db, Account& account);
    // The first stored account with that login and enciphered password (a null password: none stored).
    static std::optional<Account> findByCredentials(SQLite::Database& db, const QString& login, const QString& encryptedPassword);

private:
    std::shared_ptr<Database> database_;
};

} // namespace brelvo
