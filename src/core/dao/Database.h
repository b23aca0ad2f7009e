#pragma once

#include <QString>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>
#include <memory>
#include <mutex>

namespace brelvo {

// The one connection to the local store. Every use takes the mutex, so the store
// behaves like a pool of one connection shared by all threads.
class Database {
public:
    // Opens (creating when missing) the SQLite file and brings the schema up to date.
    // Throws SQLite::Exception when the file cannot be opened.
    explicit Database(const QString& path);
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    // Runs f(SQLite::Database&) under the store's lock; each statement commits on its own.
    template <class F>
    decltype(auto) withConnection(F&& f) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return f(connection());
    }

    // Runs f(SQLite::Database&) inside one transaction: all of it is stored or none.
    template <class F>
    decltype(auto) inTransaction(F&& f) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        SQLite::Database& db = connection();
        if (transactionDepth_ > 0) return f(db);
        SQLite::Transaction transaction(db);
        struct Depth {
            int& d;
            explicit Depth(int& x) : d(x) { ++d; }
            ~Depth() { --d; }
        } depth(transactionDepth_);
        if constexpr (std::is_void_v<decltype(f(db))>) {
            f(db);
            transaction.commit();
        } else {
            decltype(auto) result = f(db);
            transaction.commit();
            return result;
        }
    }

    // Closes the connection; later use throws.
    void close();
    bool isOpen() const;

private:
    SQLite::Database& connection();

    QString path_;
    std::unique_ptr<SQLite::Database> db_;
    std::recursive_mutex mutex_;
    int transactionDepth_ = 0;
};

} // namespace brelvo
