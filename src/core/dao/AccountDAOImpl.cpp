/*
 * Maps Account objects to rows of the "Account" table through SQLiteCpp statements. The static
 * helpers (column list, row reader, row writer and credential lookup) use a connection the caller
 * already holds. load, save, update and remove get their own connection from the shared Database.
 * A key of 0 marks an unsaved account: writeRow inserts it and writes the new row id back.
 */
#include "core/dao/AccountDAOImpl.h"

#include "core/dao/Database.h"
#include "core/dao/SqlValues.h"
#include "core/util/Clock.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {

// readRow reads the columns in this order, starting at its column offset.
const char* AccountDAOImpl::selectColumns() {
    return "a.\"account_id\", a.\"account_type\", a.\"username\", a.\"login\", a.\"password\", a.\"last_used\"";
}

// Reads six consecutive columns starting at c, so a query can place the account columns after
// other columns. The key is narrowed to qint32, and the account type is left untouched when
// enumValue gives no value.
Account AccountDAOImpl::readRow(SQLite::Statement& st, int c) {
    Account account;
    account.setPrimaryKey(static_cast<qint32>(st.getColumn(c).getInt64()));
    if (auto type = SqlValues::enumValue<AccountType>(st.getColumn(c + 1), accountTypeFromOrdinal)) account.setAccountType(*type);
    account.setUserName(SqlValues::text(st.getColumn(c + 2)));
    account.setLogin(SqlValues::text(st.getColumn(c + 3)));
    account.setEncryptedPassword(SqlValues::text(st.getColumn(c + 4)));
    account.setLastUsed(SqlValues::date(st.getColumn(c + 5)));
    return account;
}

void AccountDAOImpl::writeRow(SQLite::Database& db, Account& account) {
    // Key 0 selects INSERT and any other key selects UPDATE. Both statements bind parameters 1 to
    // 5 the same way, and only UPDATE binds the key at 6.
    const bool insert = account.getPrimaryKey() == 0;
    SQLite::Statement st(db, insert ? "INSERT INTO \"Account\" (\"account_type\", \"username\", \"login\", \"password\", \"last_used\") "
                                      "VALUES (?, ?, ?, ?, ?)"
                                    : "UPDATE \"Account\" SET \"account_type\" = ?, \"username\" = ?, \"login\" = ?, \"password\" = ?, "
                                      "\"last_used\" = ? WHERE \"account_id\" = ?");
    SqlValues::bindEnum(st, 1, account.getAccountType());
    SqlValues::bindText(st, 2, account.getUserName());
    SqlValues::bindText(st, 3, account.getLogin());
    SqlValues::bindText(st, 4, account.getEncryptedPassword());
    SqlValues::bindDate(st, 5, account.getLastUsed());
    if (!insert) SqlValues::bindKey(st, 6, account.getPrimaryKey());
    st.exec();
    // The row id is read from the same connection that just ran the insert, so it is the key of
    // this row.
    if (insert) account.setPrimaryKey(static_cast<qint32>(db.getLastInsertRowid()));
}

std::optional<Account> AccountDAOImpl::findByCredentials(SQLite::Database& db, const QString& login, const QString& encryptedPassword) {
    const std::string sql = std::string("SELECT ") + selectColumns() + " FROM \"Account\" a WHERE a.\"login\" = ? AND " +
                            (!encryptedPassword.isNull() ? "a.\"password\" = ?" : "a.\"password\" IS NULL") + " ORDER BY a.\"account_id\" LIMIT 1";
    SQLite::Statement st(db, sql);
    SqlValues::bindText(st, 1, login);
    if (!encryptedPassword.isNull()) SqlValues::bindText(st, 2, encryptedPassword);
    if (!st.executeStep()) return std::nullopt;
    return readRow(st);
}

QList<Account> AccountDAOImpl::load() {
    return database_->withConnection([](SQLite::Database& db) {
        QList<Account> accounts;
        SQLite::Statement st(db, std::string("SELECT ") + selectColumns() + " FROM \"Account\" a ORDER BY a.\"account_id\"");
        while (st.executeStep()) accounts.append(readRow(st));
        return accounts;
    });
}

void AccountDAOImpl::save(Account& account) {
    // save and update do the same work: both stamp the last use and go through writeRow, so
    // calling update on an unsaved account inserts it.
    account.setLastUsed(Clock::now());
    database_->withConnection([&](SQLite::Database& db) { writeRow(db, account); });
}

void AccountDAOImpl::update(Account& account) {
    account.setLastUsed(Clock::now());
    database_->withConnection([&](SQLite::Database& db) { writeRow(db, account); });
}

void AccountDAOImpl::remove(const Account& account) {
    // Releasing the sources and deleting the account run inside one inTransaction call.
    database_->inTransaction([&](SQLite::Database& db) {
        // Sources of calendars marked deleted give their account up, whichever it is, so
        // that the deletion is not refused because of them.
        db.exec("UPDATE \"SyncSource\" SET \"account_id\" = NULL WHERE \"account_id\" IS NOT NULL AND \"calendar_id\" IN "
                "(SELECT \"calendar_id\" FROM \"BrelvoCalendar\" WHERE \"deleted\" = 1)");
        SQLite::Statement st(db, "DELETE FROM \"Account\" WHERE \"account_id\" = ?");
        SqlValues::bindKey(st, 1, account.getPrimaryKey());
        st.exec();
    });
}

} // namespace brelvo
