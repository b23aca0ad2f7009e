#include "core/dao/Database.h"

#include "core/dao/DatabaseSchema.h"

#include <QFile>
#include <SQLiteCpp/Exception.h>
#include <mutex>
#include <sqlite3.h>

namespace brelvo {

namespace {

// Memory statistics take a global lock on every allocation of the SQL engine, and a
// synchronisation batch allocates for every bound value; nothing here reads them.
void configureEngineOnce() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

} // namespace

Database::Database(const QString& path) : path_(path) {
    configureEngineOnce();
    const bool existed = QFile::exists(path);
    // Every use of the connection holds mutex_, so the engine's own per-call lock is not needed.
    db_ = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
    if (!existed) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    db_->setBusyTimeout(5000);
    db_->exec("PRAGMA journal_mode=WAL");
    db_->exec("PRAGMA foreign_keys=ON");
    // A commit that returned is on disk even after a power cut: a user's edit is one commit,
    // a synchronisation pass writes its batches as one commit each.
    db_->exec("PRAGMA synchronous=FULL");
    // Room for a whole batch of a synchronisation pass, so it is not spilled to the log
    // page by page before its commit.
    db_->exec("PRAGMA cache_size=-32768");
    DatabaseSchema::update(*this);
}

Database::~Database() = default;

SQLite::Database& Database::connection() {
    if (!db_) throw SQLite::Exception("The store is closed.");
    return *db_;
}

void Database::close() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    db_.reset();
}

bool Database::isOpen() const { return db_ != nullptr; }

} // namespace brelvo
