/*
 * Loads and stores contacts with their e-mail addresses, phone numbers, postal addresses and tag
 * links on a connection the caller holds. Loading first reads Person rows, then fillPersons
 * fetches each child table once per chunk of contact keys and attaches the rows by person_id.
 * Writing updates or inserts the Person row, then each child row by key, inserting again when an
 * update hits no row, and deletes the contact's rows whose keys the lists no longer hold. Tag
 * links are replaced wholesale, so tags need keys, which resolveTags supplies beforehand.
 */
#include "core/dao/PersonRows.h"

#include "core/dao/ModelRows.h"
#include "core/dao/SqlValues.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {
namespace {

// The position of each column here is the index readPerson reads it from (person_id at 0,
// last_synchronized at 23), so both must change together.
const char* const kPersonColumns =
    "p.\"person_id\", p.\"common_name\", p.\"title\", p.\"first_name\", p.\"last_name\", p.\"middle_name\", p.\"suffix\", "
    "p.\"job_title\", p.\"website\", p.\"image\", p.\"company\", p.\"department\", p.\"office\", p.\"profession\", p.\"manager\", "
    "p.\"assistant\", p.\"spouse\", p.\"notes\", p.\"outlook_source\", p.\"last_modified\", p.\"buddy_list\", p.\"added_from_brelvo\", "
    "p.\"last_used\", p.\"last_synchronized\"";

// Builds the IN clause for n parameters from SqlValues::placeholders, for keys bound afterwards
// with bindKeys.
std::string inList(int n) { return "IN (" + SqlValues::placeholders(n).toStdString() + ")"; }

// first is the parameter index of the first key; deleteOthers passes 2 because parameter 1 is the
// contact key.
void bindKeys(SQLite::Statement& st, const QList<qint64>& keys, int first = 1) {
    for (int i = 0; i < keys.size(); ++i) SqlValues::bindKey(st, first + i, keys[i]);
}

// Fills only the Person columns; the lists are attached later by fillPersons.
std::shared_ptr<RvPerson> readPerson(SQLite::Statement& st) {
    auto p = std::make_shared<RvPerson>();
    p->setPrimaryKey(st.getColumn(0).getInt64());
    p->setName(SqlValues::text(st.getColumn(1)));
    p->setTitle(SqlValues::text(st.getColumn(2)));
    p->setFirstName(SqlValues::text(st.getColumn(3)));
    p->setLastName(SqlValues::text(st.getColumn(4)));
    p->setMiddleName(SqlValues::text(st.getColumn(5)));
    p->setSuffix(SqlValues::text(st.getColumn(6)));
    p->setJobTitle(SqlValues::text(st.getColumn(7)));
    p->setWebsite(SqlValues::text(st.getColumn(8)));
    p->setImage(SqlValues::blob(st.getColumn(9)));
    p->setCompany(SqlValues::text(st.getColumn(10)));
    p->setDepartment(SqlValues::text(st.getColumn(11)));
    p->setOffice(SqlValues::text(st.getColumn(12)));
    p->setProfession(SqlValues::text(st.getColumn(13)));
    p->setManager(SqlValues::text(st.getColumn(14)));
    p->setAssistant(SqlValues::text(st.getColumn(15)));
    p->setSpouse(SqlValues::text(st.getColumn(16)));
    p->setNotes(SqlValues::text(st.getColumn(17)));
    p->setOutlookSource(SqlValues::text(st.getColumn(18)));
    p->setLastUpdated(SqlValues::date(st.getColumn(19)));
    // buddy_list is set only when the stored value maps to an AppearInBuddyList value; otherwise
    // the new object's default stays.
    if (auto v = SqlValues::enumValue<AppearInBuddyList>(st.getColumn(20), appearInBuddyListFromOrdinal)) p->setShowInBuddyList(*v);
    p->setAddedFromBrelvo(SqlValues::boolean(st.getColumn(21)));
    p->setLastUsed(SqlValues::date(st.getColumn(22)));
    p->setLastSynchronized(SqlValues::date(st.getColumn(23)));
    return p;
}

// Runs four queries per chunk of keys, one for each child table, and groups the rows by person_id
// in hashes before handing each contact its lists. Contacts with no child rows get empty lists; an
// empty input returns at once.
void fillPersons(SQLite::Database& db, const PersonRows::PersonList& persons) {
    if (persons.isEmpty()) return;
    QHash<qint64, std::shared_ptr<RvPerson>> byKey;
    QList<qint64> keys;
    for (const auto& p : persons) {
        byKey.insert(p->getPrimaryKey(), p);
        keys.append(p->getPrimaryKey());
    }
    QHash<qint64, QList<Email>> emails;
    // E-mail keys in the same order as the e-mails, one per row, so index i of both lists belongs
    // to the same row.
    QHash<qint64, QList<qint32>> emailKeys;
    QHash<qint64, QList<PhoneNumber>> phones;
    QHash<qint64, QList<Address>> addresses;
    QHash<qint64, QList<Tag>> tags;
    for (const auto& chunk : SqlValues::chunks(keys)) {
        // Each child query orders by its own key, so a contact's list comes back in the order its
        // rows were inserted.
        SQLite::Statement e(db, "SELECT \"person_id\", \"email_id\", \"email_type\", \"email_name\", \"email_address\", \"is_primary\" "
                                "FROM \"Email\" WHERE \"person_id\" " + inList(chunk.size()) + " ORDER BY \"email_id\"");
        bindKeys(e, chunk);
        while (e.executeStep()) {
            Email email;
            email.setPrimaryKey(static_cast<qint32>(e.getColumn(1).getInt64()));
            if (auto t = SqlValues::enumValue<EmailType>(e.getColumn(2), emailTypeFromOrdinal)) email.setEmailType(*t);
            email.setEmailTypeName(SqlValues::text(e.getColumn(3)));
            email.setEmail(SqlValues::text(e.getColumn(4)));
            email.setPrimary(SqlValues::boolean(e.getColumn(5)));
            emails[e.getColumn(0).getInt64()].append(email);
            emailKeys[e.getColumn(0).getInt64()].append(static_cast<qint32>(e.getColumn(1).getInt64()));
        }
        SQLite::Statement ph(db, "SELECT \"person_id\", \"phone_number_id\", \"phone_number_type\", \"phone_number\" FROM \"Phone_Number\" "
                                 "WHERE \"person_id\" " + inList(chunk.size()) + " ORDER BY \"phone_number_id\"");
        bindKeys(ph, chunk);
        while (ph.executeStep()) {
            PhoneNumber number;
            number.setPrimaryKey(static_cast<qint32>(ph.getColumn(1).getInt64()));
            if (auto t = SqlValues::enumValue<PhoneNumberType>(ph.getColumn(2), phoneNumberTypeFromOrdinal)) number.setPhoneNumberType(*t);
            number.setPhoneNumber(SqlValues::text(ph.getColumn(3)));
            phones[ph.getColumn(0).getInt64()].append(number);
        }
        SQLite::Statement a(db, "SELECT \"person_id\", \"address_id\", \"address_type\", \"address_type_name\", \"street\", \"city\", "
                                "\"zip_postal\", \"state_province\", \"country\", \"mailing_address\" FROM \"address\" WHERE \"person_id\" " +
                                    inList(chunk.size()) + " ORDER BY \"address_id\"");
        bindKeys(a, chunk);
        while (a.executeStep()) {
            Address address;
            address.setPrimaryKey(static_cast<qint32>(a.getColumn(1).getInt64()));
            if (auto t = SqlValues::enumValue<AddressType>(a.getColumn(2), addressTypeFromOrdinal)) address.setAddressType(*t);
            address.setAddressTypeName(SqlValues::text(a.getColumn(3)));
            address.setStreet(SqlValues::text(a.getColumn(4)));
            address.setCity(SqlValues::text(a.getColumn(5)));
            address.setZipPostal(SqlValues::text(a.getColumn(6)));
            address.setStateProvince(SqlValues::text(a.getColumn(7)));
            address.setCountryRegion(SqlValues::text(a.getColumn(8)));
            address.setMailingAddress(SqlValues::boolean(a.getColumn(9)));
            addresses[a.getColumn(0).getInt64()].append(address);
        }
        // Ordering by the link rowid returns tags in the order write inserted them, which follows
        // the contact's tag list; readTag starts at column 1 because column 0 is the person key.
        SQLite::Statement t(db, std::string("SELECT pt.\"person_id\", ") + ModelRows::tagColumns() +
                                    " FROM \"Person_Tag\" pt JOIN \"Tags\" t ON t.\"tag_id\" = pt.\"tag_id\" WHERE pt.\"person_id\" " +
                                    inList(chunk.size()) + " ORDER BY pt.rowid");
        bindKeys(t, chunk);
        while (t.executeStep()) tags[t.getColumn(0).getInt64()].append(ModelRows::readTag(t, 1));
    }
    // Copying an e-mail address drops its key, so the keys are put into each contact's own
    // list once nothing else shares that list.
    for (const auto& p : persons) {
        const qint64 key = p->getPrimaryKey();
        p->setEmails(emails.take(key));
        p->setPhoneNumbers(phones.value(key));
        p->setAddresses(addresses.value(key));
        p->setTags(tags.value(key));
        QList<Email>& own = p->getEmails();
        const QList<qint32> keys = emailKeys.value(key);
        // Keys are matched by position, bounded by both sizes; e.g. rows 7 and 9 give the e-mails
        // at index 0 and 1 the keys 7 and 9.
        for (int i = 0; i < own.size() && i < keys.size(); ++i) own[i].setPrimaryKey(keys[i]);
    }
}

// Deletes the rows of `table` for the contact whose keys are not in `kept`.
void deleteOthers(SQLite::Database& db, const char* table, const char* keyColumn, qint64 person, const QList<qint64>& kept) {
    // With an empty kept list the condition has no NOT IN part, so every row of the contact is
    // deleted.
    std::string sql = std::string("DELETE FROM \"") + table + "\" WHERE \"person_id\" = ?";
    // E.g. kept {4, 9} adds NOT IN with two parameters, bound as 2 and 3 after the contact key at
    // 1.
    if (!kept.isEmpty()) sql += std::string(" AND \"") + keyColumn + "\" NOT " + inList(kept.size());
    SQLite::Statement st(db, sql);
    SqlValues::bindKey(st, 1, person);
    bindKeys(st, kept, 2);
    st.exec();
}

// Gives each current entry the key of the first stored entry that equals it and whose key is not
// yet taken, so two equal current entries never share one stored row. E.g. stored A(3), A(5) with
// current A, A, A gives keys 3 and 5, and the third A keeps the key it had. Returns the keys
// taken.
template <class T>
QList<qint32> storedKeysMatching(const QList<T>& stored, QList<T>& current) {
    QList<qint32> used;
    for (T& entry : current) {
        for (const T& old : stored) {
            if (!used.contains(old.getPrimaryKey()) && old.equals(entry)) {
                entry.setPrimaryKey(old.getPrimaryKey());
                used.append(old.getPrimaryKey());
                break;
            }
        }
    }
    return used;
}

} // namespace

PersonRows::PersonList PersonRows::loadWhere(SQLite::Database& db, const std::string& condition, const Binder& bind) {
    PersonList persons;
    // condition is pasted into the SQL text; values go through bind, which may be empty when the
    // condition has no parameters.
    SQLite::Statement st(db, std::string("SELECT ") + kPersonColumns + " FROM \"Person\" p WHERE " + condition + " ORDER BY p.\"person_id\"");
    if (bind) bind(st);
    while (st.executeStep()) persons.append(readPerson(st));
    // Child lists are loaded only after all Person rows are read, so fillPersons sees the full set
    // at once.
    fillPersons(db, persons);
    return persons;
}

QHash<qint64, std::shared_ptr<RvPerson>> PersonRows::loadByKeys(SQLite::Database& db, const QList<qint64>& keys) {
    PersonList persons;
    for (const auto& chunk : SqlValues::chunks(keys)) {
        // No ORDER BY: the result is keyed by person_id, and keys with no Person row are simply
        // absent.
        SQLite::Statement st(db, std::string("SELECT ") + kPersonColumns + " FROM \"Person\" p WHERE p.\"person_id\" " + inList(chunk.size()));
        bindKeys(st, chunk);
        while (st.executeStep()) persons.append(readPerson(st));
    }
    fillPersons(db, persons);
    QHash<qint64, std::shared_ptr<RvPerson>> result;
    for (const auto& p : persons) result.insert(p->getPrimaryKey(), p);
    return result;
}

qint64 PersonRows::keyByEmail(SQLite::Database& db, const QString& address) {
    // With several rows holding the address, the lowest email_id decides the contact.
    SQLite::Statement st(db, "SELECT \"person_id\" FROM \"Email\" WHERE \"email_address\" = ? ORDER BY \"email_id\" LIMIT 1");
    SqlValues::bindText(st, 1, address);
    return st.executeStep() ? st.getColumn(0).getInt64() : 0;
}

void PersonRows::resolveTags(SQLite::Database& db, QList<Tag>& tags, QHash<QString, qint64>* cache) {
    for (Tag& tag : tags) {
        // Tags that already have a key are left as they are, even if another stored tag has the
        // same name.
        if (tag.getPrimaryKey() > 0) continue;
        if (cache && cache->contains(tag.getName())) {
            tag.setPrimaryKey(cache->value(tag.getName()));
            continue;
        }
        // A stored tag of that name lends its key; otherwise writeTag inserts the tag and writes
        // the new key back.
        if (auto stored = ModelRows::findTagByName(db, tag.getName())) tag.setPrimaryKey(stored->getPrimaryKey());
        else ModelRows::writeTag(db, tag);
        // Both found and inserted keys are cached, so in a batch the second tag named x takes its
        // key from the cache without a query.
        if (cache) cache->insert(tag.getName(), tag.getPrimaryKey());
    }
}

void PersonRows::write(SQLite::Database& db, RvPerson& p, bool matchStored) {
    const bool insert = p.getPrimaryKey() <= 0;
    // Matching needs the stored lists, so they are loaded before the Person row or any child row
    // is changed.
    if (!insert && matchStored) {
        const auto stored = loadByKeys(db, {p.getPrimaryKey()}).value(p.getPrimaryKey());
        if (stored) {
            storedKeysMatching(stored->getEmails(), p.getEmails());
            storedKeysMatching(stored->getPhoneNumbers(), p.getPhoneNumbers());
        }
        // Addresses lose their keys, so each is inserted as a new row and the old rows, whose keys
        // are then not in kept, are deleted by deleteOthers.
        for (Address& address : p.getAddresses()) address.setPrimaryKey(0);
    }
    {
        SQLite::Statement st(
            db, insert ? "INSERT INTO \"Person\" (\"common_name\", \"title\", \"first_name\", \"last_name\", \"middle_name\", \"suffix\", "
                         "\"job_title\", \"website\", \"image\", \"company\", \"department\", \"office\", \"profession\", \"manager\", "
                         "\"assistant\", \"spouse\", \"notes\", \"outlook_source\", \"last_modified\", \"buddy_list\", "
                         "\"added_from_brelvo\", \"last_used\", \"last_synchronized\") "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                       : "UPDATE \"Person\" SET \"common_name\" = ?, \"title\" = ?, \"first_name\" = ?, \"last_name\" = ?, "
                         "\"middle_name\" = ?, \"suffix\" = ?, \"job_title\" = ?, \"website\" = ?, \"image\" = ?, \"company\" = ?, "
                         "\"department\" = ?, \"office\" = ?, \"profession\" = ?, \"manager\" = ?, \"assistant\" = ?, \"spouse\" = ?, "
                         "\"notes\" = ?, \"outlook_source\" = ?, \"last_modified\" = ?, \"buddy_list\" = ?, \"added_from_brelvo\" = ?, "
                         "\"last_used\" = ?, \"last_synchronized\" = ? WHERE \"person_id\" = ?");
        // i is the running parameter index: 8 texts, the image, 9 texts, then date, enum, flag and
        // two dates fill 1 to 23, and an update binds the key as 24, matching the column order of
        // both statements.
        int i = 1;
        for (const QString& text : {p.getName(), p.getTitle(), p.getFirstName(), p.getLastName(), p.getMiddleName(), p.getSuffix(),
                                    p.getJobTitle(), p.getWebsite()})
            SqlValues::bindText(st, i++, text);
        SqlValues::bindBlob(st, i++, p.getImage());
        for (const QString& text : {p.getCompany(), p.getDepartment(), p.getOffice(), p.getProfession(), p.getManager(),
                                    p.getAssistant(), p.getSpouse(), p.getNotes(), p.getOutlookSource()})
            SqlValues::bindText(st, i++, text);
        SqlValues::bindDate(st, i++, p.getLastUpdated());
        SqlValues::bindEnum(st, i++, p.getShowInBuddyList());
        SqlValues::bindBool(st, i++, p.isAddedFromBrelvo());
        SqlValues::bindDate(st, i++, p.getLastUsed());
        SqlValues::bindDate(st, i++, p.getLastSynchronized());
        if (!insert) SqlValues::bindKey(st, i++, p.getPrimaryKey());
        st.exec();
        // The new key is needed before any child row, since every child row and tag link is
        // written with it.
        if (insert) p.setPrimaryKey(db.getLastInsertRowid());
    }
    const qint64 key = p.getPrimaryKey();
    QList<qint64> kept;
    // Each e-mail with a key is updated in place; one without a key, or whose update changed no
    // row, is inserted and takes the new rowid. kept gathers the keys of all rows written.
    for (Email& e : p.getEmails()) {
        const bool add = e.getPrimaryKey() <= 0;
        SQLite::Statement st(db, add ? "INSERT INTO \"Email\" (\"email_type\", \"email_name\", \"email_address\", \"is_primary\", \"person_id\") "
                                       "VALUES (?, ?, ?, ?, ?)"
                                     : "UPDATE \"Email\" SET \"email_type\" = ?, \"email_name\" = ?, \"email_address\" = ?, \"is_primary\" = ?, "
                                       "\"person_id\" = ? WHERE \"email_id\" = ?");
        SqlValues::bindEnum(st, 1, e.getEmailType());
        SqlValues::bindText(st, 2, e.getEmailTypeName());
        SqlValues::bindText(st, 3, e.getEmail());
        SqlValues::bindBool(st, 4, e.isPrimary());
        // The update also sets person_id, so a keyed row is tied to this contact whichever contact
        // held it before.
        SqlValues::bindKey(st, 5, key);
        if (!add) SqlValues::bindKey(st, 6, e.getPrimaryKey());
        st.exec();
        // getChanges reports the update just run; 0 means no row had that key.
        if (add || db.getChanges() == 0) {
            if (!add) { // the row was deleted meanwhile: write it anew
                SQLite::Statement again(db, "INSERT INTO \"Email\" (\"email_type\", \"email_name\", \"email_address\", \"is_primary\", "
                                            "\"person_id\") VALUES (?, ?, ?, ?, ?)");
                SqlValues::bindEnum(again, 1, e.getEmailType());
                SqlValues::bindText(again, 2, e.getEmailTypeName());
                SqlValues::bindText(again, 3, e.getEmail());
                SqlValues::bindBool(again, 4, e.isPrimary());
                SqlValues::bindKey(again, 5, key);
                again.exec();
            }
            // Also reached after a plain insert, where the rowid comes from the first statement.
            e.setPrimaryKey(static_cast<qint32>(db.getLastInsertRowid()));
        }
        kept.append(e.getPrimaryKey());
    }
    // Rows of this contact not written above, such as e-mails removed from the list, are deleted
    // here.
    deleteOthers(db, "Email", "email_id", key, kept);

    kept.clear();
    for (PhoneNumber& n : p.getPhoneNumbers()) {
        const bool add = n.getPrimaryKey() <= 0;
        // Same update-or-insert pattern as the e-mails, but a single INSERT statement serves both
        // new and vanished rows.
        if (!add) {
            SQLite::Statement st(db, "UPDATE \"Phone_Number\" SET \"phone_number_type\" = ?, \"phone_number\" = ?, \"person_id\" = ? "
                                     "WHERE \"phone_number_id\" = ?");
            SqlValues::bindEnum(st, 1, n.getPhoneNumberType());
            SqlValues::bindText(st, 2, n.getPhoneNumber());
            SqlValues::bindKey(st, 3, key);
            SqlValues::bindKey(st, 4, n.getPrimaryKey());
            st.exec();
        }
        // For a new number the || stops before getChanges, which would otherwise describe an
        // earlier statement.
        if (add || db.getChanges() == 0) {
            SQLite::Statement st(db, "INSERT INTO \"Phone_Number\" (\"phone_number_type\", \"phone_number\", \"person_id\") VALUES (?, ?, ?)");
            SqlValues::bindEnum(st, 1, n.getPhoneNumberType());
            SqlValues::bindText(st, 2, n.getPhoneNumber());
            SqlValues::bindKey(st, 3, key);
            st.exec();
            n.setPrimaryKey(static_cast<qint32>(db.getLastInsertRowid()));
        }
        kept.append(n.getPrimaryKey());
    }
    deleteOthers(db, "Phone_Number", "phone_number_id", key, kept);

    kept.clear();
    for (Address& a : p.getAddresses()) {
        const bool add = a.getPrimaryKey() <= 0;
        // Binds parameters 1 to 9, which are in the same order in the UPDATE and the INSERT; the
        // update adds the address key as 10.
        auto bindAddress = [&](SQLite::Statement& st) {
            SqlValues::bindEnum(st, 1, a.getAddressType());
            SqlValues::bindText(st, 2, a.getAddressTypeName());
            SqlValues::bindText(st, 3, a.getStreet());
            SqlValues::bindText(st, 4, a.getCity());
            SqlValues::bindText(st, 5, a.getZipPostal());
            SqlValues::bindText(st, 6, a.getStateProvince());
            SqlValues::bindText(st, 7, a.getCountryRegion());
            SqlValues::bindBool(st, 8, a.isMailingAddress());
            SqlValues::bindKey(st, 9, key);
        };
        if (!add) {
            SQLite::Statement st(db, "UPDATE \"address\" SET \"address_type\" = ?, \"address_type_name\" = ?, \"street\" = ?, \"city\" = ?, "
                                     "\"zip_postal\" = ?, \"state_province\" = ?, \"country\" = ?, \"mailing_address\" = ?, "
                                     "\"person_id\" = ? WHERE \"address_id\" = ?");
            bindAddress(st);
            SqlValues::bindKey(st, 10, a.getPrimaryKey());
            st.exec();
        }
        if (add || db.getChanges() == 0) {
            SQLite::Statement st(db, "INSERT INTO \"address\" (\"address_type\", \"address_type_name\", \"street\", \"city\", \"zip_postal\", "
                                     "\"state_province\", \"country\", \"mailing_address\", \"person_id\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
            bindAddress(st);
            st.exec();
            a.setPrimaryKey(static_cast<qint32>(db.getLastInsertRowid()));
        }
        kept.append(a.getPrimaryKey());
    }
    deleteOthers(db, "address", "address_id", key, kept);

    // Tag links are not matched: all of the contact's links are deleted and one is inserted per
    // tag in list order, which is the order fillPersons reads them back.
    SQLite::Statement clear(db, "DELETE FROM \"Person_Tag\" WHERE \"person_id\" = ?");
    SqlValues::bindKey(clear, 1, key);
    clear.exec();
    SQLite::Statement addTag(db, "INSERT INTO \"Person_Tag\" (\"person_id\", \"tag_id\") VALUES (?, ?)");
    for (const Tag& tag : p.getTags()) {
        // reset lets the one prepared statement run again for the next tag; the contact key is
        // bound again each time.
        addTag.reset();
        SqlValues::bindKey(addTag, 1, key);
        SqlValues::bindKeyOrNull(addTag, 2, tag.getPrimaryKey());
        addTag.exec();
    }
}

// Deletes the child rows of the four tables first and the Person row last, each with the same key;
// a key with no rows deletes nothing.
void PersonRows::remove(SQLite::Database& db, qint64 key) {
    for (const char* sql : {"DELETE FROM \"Email\" WHERE \"person_id\" = ?", "DELETE FROM \"Phone_Number\" WHERE \"person_id\" = ?",
                            "DELETE FROM \"address\" WHERE \"person_id\" = ?", "DELETE FROM \"Person_Tag\" WHERE \"person_id\" = ?",
                            "DELETE FROM \"Person\" WHERE \"person_id\" = ?"}) {
        SQLite::Statement st(db, sql);
        SqlValues::bindKey(st, 1, key);
        st.exec();
    }
}

} // namespace brelvo
