/*
 * Declares the SQLite-backed sync-source store. Every call goes through the Database object it
 * holds.
 */
#pragma once

#include "core/dao/SyncSourceDAO.h"

namespace brelvo {

class Database;

class SyncSourceDAOImpl : public SyncSourceDAO {
public:
    // The store shares ownership of the Database, so the database lives at least as long as the
    // store.
    explicit SyncSourceDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    SourceList load() override;
    SourceList load(CalendarType kind) override;
    SourceList load(bool writable) override;
    SourceList load(CalendarType kind, bool writable) override;
    SourceList loadOnAccount(const Account& account) override;
    SourceList loadOnCredentials(const QString& login, const QString& password) override;
    std::shared_ptr<SyncSource> loadOnId(qint64 key) override;
    std::shared_ptr<SyncSource> loadOnName(const QString& name) override;
    std::shared_ptr<SyncSource> loadOnSource(const QString& address) override;
    void save(const std::shared_ptr<SyncSource>& source) override;
    void save(const SourceList& sources) override;
    void remove(const std::shared_ptr<SyncSource>& source) override;
    void removeAll() override;

private:
    // Every method dereferences this without a check, so it must not be null.
    std::shared_ptr<Database> database_;
};

} // namespace brelvo
