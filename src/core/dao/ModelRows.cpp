/*
 * Maps rows of the Tags and Location tables to Tag and Location objects and back, on a connection
 * the caller passes in. Each record type has a column list, a reader that starts at a given column
 * offset so it can follow other columns in a joined query, a lookup by text that returns the
 * lowest-keyed match, and a writer that inserts or updates by key.
 */
#include "core/dao/ModelRows.h"

#include "core/dao/SqlValues.h"

#include <QHash>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {

// The order here is the order readTag reads from its start column, so the two must change
// together.
const char* ModelRows::tagColumns() { return "t.\"tag_id\", t.\"tag_term\", t.\"facebook_tag\", t.\"calendar_tag\", t.\"enabled\""; }

Tag ModelRows::readTag(SQLite::Statement& st, int c) {
    Tag tag;
    tag.setPrimaryKey(st.getColumn(c).getInt64());
    tag.setName(SqlValues::text(st.getColumn(c + 1)));
    tag.setFacebookTag(SqlValues::boolean(st.getColumn(c + 2)));
    tag.setCalendarTag(SqlValues::boolean(st.getColumn(c + 3)));
    // Unlike the other two flags, enabled passes true as the second argument to
    // SqlValues::boolean.
    tag.setEnabled(SqlValues::boolean(st.getColumn(c + 4), true));
    return tag;
}

std::optional<Tag> ModelRows::findTagByName(SQLite::Database& db, const QString& name) {
    // If several tags share a name, ORDER BY with LIMIT 1 picks the one with the lowest key.
    SQLite::Statement st(db, std::string("SELECT ") + tagColumns() + " FROM \"Tags\" t WHERE t.\"tag_term\" = ? ORDER BY t.\"tag_id\" LIMIT 1");
    SqlValues::bindText(st, 1, name);
    if (!st.executeStep()) return std::nullopt;
    return readTag(st);
}

void ModelRows::writeTag(SQLite::Database& db, Tag& tag) {
    // A key of zero or less means the tag was never stored; e.g. key 0 inserts, key 12 updates row
    // 12.
    const bool insert = tag.getPrimaryKey() <= 0;
    SQLite::Statement st(db, insert ? "INSERT INTO \"Tags\" (\"tag_term\", \"facebook_tag\", \"calendar_tag\", \"enabled\") VALUES (?, ?, ?, ?)"
                                    : "UPDATE \"Tags\" SET \"tag_term\" = ?, \"facebook_tag\" = ?, \"calendar_tag\" = ?, \"enabled\" = ? "
                                      "WHERE \"tag_id\" = ?");
    SqlValues::bindText(st, 1, tag.getName());
    SqlValues::bindBool(st, 2, tag.isFacebookTag());
    SqlValues::bindBool(st, 3, tag.isCalendarTag());
    SqlValues::bindBool(st, 4, tag.isEnabled());
    if (!insert) SqlValues::bindKey(st, 5, tag.getPrimaryKey());
    st.exec();
    // Only inserts write back the new rowid; an update of a missing key changes nothing and leaves
    // the key as it was.
    if (insert) tag.setPrimaryKey(db.getLastInsertRowid());
}

QHash<qint64, Tag> ModelRows::loadTags(SQLite::Database& db, const QList<qint64>& keys) {
    QHash<qint64, Tag> tags;
    // Keys go through in chunks so each IN list stays bounded; keys with no row are absent from
    // the result, and repeated keys collapse into one entry.
    for (const auto& chunk : SqlValues::chunks(keys)) {
        SQLite::Statement st(db, (QStringLiteral("SELECT ") + QLatin1String(tagColumns()) + QStringLiteral(" FROM \"Tags\" t WHERE t.\"tag_id\" IN (") +
                                  SqlValues::placeholders(chunk.size()) + QLatin1Char(')'))
                                     .toStdString());
        for (int i = 0; i < chunk.size(); ++i) SqlValues::bindKey(st, i + 1, chunk[i]);
        while (st.executeStep()) {
            Tag tag = readTag(st);
            tags.insert(tag.getPrimaryKey(), tag);
        }
    }
    return tags;
}

const char* ModelRows::locationColumns() { return "l.\"location_id\", l.\"location\", l.\"last_used\""; }

Location ModelRows::readLocation(SQLite::Statement& st, int c) {
    Location location;
    // Location keys are held as qint32, so the 64-bit column value is narrowed.
    location.setPrimaryKey(static_cast<qint32>(st.getColumn(c).getInt64()));
    location.setLocation(SqlValues::text(st.getColumn(c + 1)));
    location.setLastUsed(SqlValues::date(st.getColumn(c + 2)));
    return location;
}

std::optional<Location> ModelRows::findLocationByText(SQLite::Database& db, const QString& text) {
    SQLite::Statement st(db, std::string("SELECT ") + locationColumns() +
                                 " FROM \"Location\" l WHERE l.\"location\" = ? ORDER BY l.\"location_id\" LIMIT 1");
    SqlValues::bindText(st, 1, text);
    if (!st.executeStep()) return std::nullopt;
    return readLocation(st);
}

void ModelRows::writeLocation(SQLite::Database& db, Location& location) {
    const bool insert = location.getPrimaryKey() <= 0;
    SQLite::Statement st(db, insert ? "INSERT INTO \"Location\" (\"location\", \"last_used\") VALUES (?, ?)"
                                    : "UPDATE \"Location\" SET \"location\" = ?, \"last_used\" = ? WHERE \"location_id\" = ?");
    SqlValues::bindText(st, 1, location.getLocation());
    SqlValues::bindDate(st, 2, location.getLastUsed());
    if (!insert) SqlValues::bindKey(st, 3, location.getPrimaryKey());
    st.exec();
    if (insert) location.setPrimaryKey(static_cast<qint32>(db.getLastInsertRowid()));
}

} // namespace brelvo
