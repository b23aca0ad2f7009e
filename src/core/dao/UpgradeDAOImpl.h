#pragma once

#include "core/dao/UpgradeDAO.h"

#include <QString>
#include <memory>

namespace SQLite {
class ApplicationContext;
class Database;
}

namespace brelvo {

class ApplicationContext;
class Database;

class UpgradeDAOImpl : public UpgradeDAO {
public:
    // The context serves the other data-access objects that the later steps use.
    UpgradeDAOImpl(std::shared_ptr<Database> database, ApplicationContext* context)
        : database_(std::move(database)), context_(context) {}

    void fixAttendees() override;
    void installDefault(ProductVersion version) override;
    void purgeDeletedCalendars() override;
    void upgradeV150(ProductVersion version) override;
    void upgradeV160() override;
    void upgradeV163() override;
    void upgradeV170() override;
    void upgradeV190() override;
    void upgradeV200() override;

    // Runs one statement and ignores its error (an index that exists, a column already gone).
    static void updateSchema(SQLite::Database& db, const QString& sql);

private:
    std::shared_ptr<Database> database_;
    ApplicationContext* context_;
};

} // namespace brelvo
