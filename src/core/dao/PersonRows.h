#pragma once

#include "core/model/person/RvPerson.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <string>

namespace SQLite {
class Database;
class Statement;
}

namespace brelvo {

// Row mapping of contacts with their e-mail addresses, phone numbers, postal addresses
// and tags. Loads read a set of contacts with one query per table. Callers hold the
// connection.
class PersonRows {
public:
    using Binder = std::function<void(SQLite::Statement&)>;
    using PersonList = QList<std::shared_ptr<RvPerson>>;

    // The contacts of "SELECT ... FROM Person p WHERE <condition>", in key order.
    static PersonList loadWhere(SQLite::Database& db, const std::string& condition, const Binder& bind = {});
    static QHash<qint64, std::shared_ptr<RvPerson>> loadByKeys(SQLite::Database& db, const QList<qint64>& keys);
    // The key of the contact of the first e-mail row with that address; 0 when none.
    static qint64 keyByEmail(SQLite::Database& db, const QString& address);

    // Tags of key 0 take the key of a stored tag of the same name, or are inserted.
    static void resolveTags(SQLite::Database& db, QList<Tag>& tags, QHash<QString, qint64>* cache = nullptr);
    // Inserts or updates the contact with its lists and tag rows (tags must have keys).
    // With `matchStored`, list entries equal to stored ones take their keys first, and
    // postal addresses (which have no value equality) are all written anew. Rows of the
    // contact that its lists no longer hold are deleted.
    static void write(SQLite::Database& db, RvPerson& person, bool matchStored);
    // Deletes the contact with its lists and tag rows.
    static void remove(SQLite::Database& db, qint64 key);
};

} // namespace brelvo
