#pragma once

#include "core/model/Tag.h"
#include "core/model/event/Location.h"

#include <QHash>
#include <QList>
#include <optional>

namespace SQLite {
class Database;
class Statement;
}

namespace brelvo {

// Row mapping of the small shared records (tags, locations) used by several data-access
// objects. Callers hold the connection.
class ModelRows {
public:
    // "t.tag_id, t.tag_term, t.facebook_tag, t.calendar_tag, t.enabled" for alias t.
    static const char* tagColumns();
    static Tag readTag(SQLite::Statement& st, int firstColumn = 0);
    static std::optional<Tag> findTagByName(SQLite::Database& db, const QString& name);
    // Inserts (key written back) or updates by key.
    static void writeTag(SQLite::Database& db, Tag& tag);
    // Tags by key, for a set of keys, in one query per chunk.
    static QHash<qint64, Tag> loadTags(SQLite::Database& db, const QList<qint64>& keys);

    // "l.location_id, l.location, l.last_used" for alias l.
    static const char* locationColumns();
    static Location readLocation(SQLite::Statement& st, int firstColumn = 0);
    static std::optional<Location> findLocationByText(SQLite::Database& db, const QString& text);
    static void writeLocation(SQLite::Database& db, Location& location);
};

} // namespace brelvo
