/*
 * Serves locations, tags and the distinct pre- and post-description texts of events. Each call
 * opens its own connection through the shared Database, and rows are read with ModelRows' column
 * lists and readers.
 */
#include "core/dao/HelperDAOImpl.h"

#include "core/dao/Database.h"
#include "core/dao/ModelRows.h"
#include "core/dao/SqlValues.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {

// SQLite treats a negative LIMIT as no limit, so -1 returns every location.
QList<Location> HelperDAOImpl::loadLocations() { return loadLocations(-1); }

QList<Location> HelperDAOImpl::loadLocations(int max) {
    return database_->withConnection([max](SQLite::Database& db) {
        QList<Location> locations;
        SQLite::Statement st(db, std::string("SELECT ") + ModelRows::locationColumns() +
                                     " FROM \"Location\" l ORDER BY l.\"last_used\" DESC, l.\"location_id\" DESC LIMIT ?");
        st.bind(1, max);
        while (st.executeStep()) locations.append(ModelRows::readLocation(st));
        return locations;
    });
}

// The condition is pasted into the SQL text, and the three loaders below pass fixed strings.
QList<Tag> HelperDAOImpl::tagsWhere(const char* condition) {
    return database_->withConnection([condition](SQLite::Database& db) {
        QList<Tag> tags;
        SQLite::Statement st(db, std::string("SELECT ") + ModelRows::tagColumns() + " FROM \"Tags\" t WHERE " + condition +
                                     " ORDER BY t.\"tag_id\"");
        while (st.executeStep()) tags.append(ModelRows::readTag(st));
        return tags;
    });
}

QList<Tag> HelperDAOImpl::loadTags() { return tagsWhere("t.\"calendar_tag\" = 0"); }
QList<Tag> HelperDAOImpl::loadFacebookTags() { return tagsWhere("t.\"facebook_tag\" = 1"); }
QList<Tag> HelperDAOImpl::loadCalendarTags() { return tagsWhere("t.\"calendar_tag\" = 1"); }

// Tags are matched by name: a stored tag takes the given tag's calendar, enabled and Facebook
// flags and is rewritten in place of an insert.
void HelperDAOImpl::saveTag(Tag& tag) {
    database_->withConnection([&](SQLite::Database& db) {
        if (auto stored = ModelRows::findTagByName(db, tag.getName())) {
            stored->setCalendarTag(tag.isCalendarTag());
            stored->setEnabled(tag.isEnabled());
            stored->setFacebookTag(tag.isFacebookTag());
            ModelRows::writeTag(db, *stored);
        } else {
            ModelRows::writeTag(db, tag);
        }
    });
}

void HelperDAOImpl::deleteTag(const Tag& tag) {
    database_->withConnection([&](SQLite::Database& db) {
        SQLite::Statement st(db, "DELETE FROM \"Tags\" WHERE \"tag_id\" = ?");
        SqlValues::bindKey(st, 1, tag.getPrimaryKey());
        st.exec();
    });
}

// The column name is built into the SQL. NULL rows are left out, and the order is whatever SQLite
// returns for DISTINCT.
QStringList HelperDAOImpl::distinctTexts(const char* column) {
    return database_->withConnection([column](SQLite::Database& db) {
        QStringList texts;
        SQLite::Statement st(db, std::string("SELECT DISTINCT \"") + column + "\" FROM \"Event\" WHERE \"" + column + "\" IS NOT NULL");
        while (st.executeStep()) texts.append(SqlValues::text(st.getColumn(0)));
        return texts;
    });
}

QStringList HelperDAOImpl::loadPreDescriptions() { return distinctTexts("pre_description"); }
QStringList HelperDAOImpl::loadPostDescriptions() { return distinctTexts("post_description"); }

} // namespace brelvo
