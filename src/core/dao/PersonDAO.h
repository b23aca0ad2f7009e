#pragma once

#include "core/model/person/RvPerson.h"

#include <QList>
#include <memory>

namespace brelvo {

// Reads and writes contacts with their details. `remove` is the delete operation.
class PersonDAO {
public:
    using PersonList = QList<std::shared_ptr<RvPerson>>;

    virtual ~PersonDAO() = default;
    // The contacts shown in lists (neither NEVER nor DELETED).
    virtual PersonList load() = 0;
    // Every contact not marked DELETED.
    virtual PersonList loadAll() = 0;
    // The contact of the first stored e-mail row with that address, or null.
    virtual std::shared_ptr<RvPerson> loadOnEmail(const QString& address) = 0;
    // The first contact of that display name, or null.
    virtual std::shared_ptr<RvPerson> loadOnName(const QString& name) = 0;
    // Tags are matched by name; a stored contact's e-mail addresses and phone numbers that
    // equal stored ones keep their rows, other stored details are deleted.
    virtual void save(RvPerson& person) = 0;
    // Tags matched by name once per batch; every contact saved; one transaction.
    virtual void save(const PersonList& persons) = 0;
    virtual void remove(const RvPerson& person) = 0;
    virtual void remove(const PersonList& persons) = 0;
    // The number of events that have the contact as attendee.
    virtual int personAsAttendee(const RvPerson& person) = 0;
    // Always true.
    virtual bool personIsAuthor(const RvPerson& person) = 0;
};

} // namespace brelvo
