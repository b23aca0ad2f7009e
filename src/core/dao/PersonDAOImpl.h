/*
 * Declares the SQLite-backed PersonDAO, which holds a shared Database and implements every
 * PersonDAO operation through it; personIsAuthor answers true inline without touching the
 * database.
 */
#pragma once

#include "core/dao/PersonDAO.h"

namespace brelvo {

class Database;

class PersonDAOImpl : public PersonDAO {
public:
    explicit PersonDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    PersonList load() override;
    PersonList loadAll() override;
    std::shared_ptr<RvPerson> loadOnEmail(const QString& address) override;
    std::shared_ptr<RvPerson> loadOnName(const QString& name) override;
    void save(RvPerson& person) override;
    void save(const PersonList& persons) override;
    void remove(const RvPerson& person) override;
    void remove(const PersonList& persons) override;
    int personAsAttendee(const RvPerson& person) override;
    bool personIsAuthor(const RvPerson&) override { return true; }

private:
    // Shared handle through which each out-of-line method reaches a connection or transaction.
    std::shared_ptr<Database> database_;
};

} // namespace brelvo
