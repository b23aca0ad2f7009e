/*
 * Implements the contact data-access interface by running PersonRows helpers inside
 * Database::withConnection for reads and Database::inTransaction for writes and deletes. Saves
 * first give every tag without a key a stored key and then write the contact, since tag links are
 * stored by key.
 */
#include "core/dao/PersonDAOImpl.h"

#include "core/dao/Database.h"
#include "core/dao/PersonRows.h"
#include "core/dao/SqlValues.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {

PersonDAO::PersonList PersonDAOImpl::load() {
    return database_->withConnection([](SQLite::Database& db) {
        // Both enum values are bound as parameters rather than spliced into the condition text.
        return PersonRows::loadWhere(db, "p.\"buddy_list\" != ? AND p.\"buddy_list\" != ?", [](SQLite::Statement& st) {
            SqlValues::bindEnum(st, 1, AppearInBuddyList::NEVER);
            SqlValues::bindEnum(st, 2, AppearInBuddyList::DELETED);
        });
    });
}

PersonDAO::PersonList PersonDAOImpl::loadAll() {
    return database_->withConnection([](SQLite::Database& db) {
        return PersonRows::loadWhere(db, "p.\"buddy_list\" != ?",
                                     [](SQLite::Statement& st) { SqlValues::bindEnum(st, 1, AppearInBuddyList::DELETED); });
    });
}

std::shared_ptr<RvPerson> PersonDAOImpl::loadOnEmail(const QString& address) {
    return database_->withConnection([&](SQLite::Database& db) -> std::shared_ptr<RvPerson> {
        const qint64 key = PersonRows::keyByEmail(db, address);
        // keyByEmail returns 0 when no row matches; QHash::value yields a null pointer if the
        // contact row itself is gone.
        return key > 0 ? PersonRows::loadByKeys(db, {key}).value(key) : nullptr;
    });
}

std::shared_ptr<RvPerson> PersonDAOImpl::loadOnName(const QString& name) {
    return database_->withConnection([&](SQLite::Database& db) -> std::shared_ptr<RvPerson> {
        // On duplicate names the lowest person_id wins.
        SQLite::Statement st(db, "SELECT \"person_id\" FROM \"Person\" WHERE \"common_name\" = ? ORDER BY \"person_id\" LIMIT 1");
        SqlValues::bindText(st, 1, name);
        if (!st.executeStep()) return nullptr;
        const qint64 key = st.getColumn(0).getInt64();
        return PersonRows::loadByKeys(db, {key}).value(key);
    });
}

void PersonDAOImpl::save(RvPerson& person) {
    database_->inTransaction([&](SQLite::Database& db) {
        PersonRows::resolveTags(db, person.getTags());
        PersonRows::write(db, person, true);
    });
}

void PersonDAOImpl::save(const PersonList& persons) {
    database_->inTransaction([&](SQLite::Database& db) {
        // One name-to-key cache for the whole batch, so a new tag used by several contacts is
        // inserted once and shared.
        QHash<QString, qint64> tagKeys;
        for (const auto& person : persons) PersonRows::resolveTags(db, person->getTags(), &tagKeys);
        // Tags are all resolved before any contact is written; false skips matching list entries
        // against stored rows, so the batch does no per-contact reload.
        for (const auto& person : persons) PersonRows::write(db, *person, false);
    });
}

void PersonDAOImpl::remove(const RvPerson& person) {
    database_->inTransaction([&](SQLite::Database& db) { PersonRows::remove(db, person.getPrimaryKey()); });
}

void PersonDAOImpl::remove(const PersonList& persons) {
    database_->inTransaction([&](SQLite::Database& db) {
        // All deletions share one transaction.
        for (const auto& person : persons) PersonRows::remove(db, person->getPrimaryKey());
    });
}

int PersonDAOImpl::personAsAttendee(const RvPerson& person) {
    return database_->withConnection([&](SQLite::Database& db) {
        SQLite::Statement st(db, "SELECT COUNT(*) FROM \"Event_Attendee\" WHERE \"person_id\" = ?");
        SqlValues::bindKey(st, 1, person.getPrimaryKey());
        // COUNT(*) yields a row even for zero matches; the 0 fallback only applies if the step
        // returns none.
        return st.executeStep() ? st.getColumn(0).getInt() : 0;
    });
}

} // namespace brelvo
