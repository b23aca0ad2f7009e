/*
 * Maps the Filter table onto four filter kinds (time, text, person and tag), which share one table
 * and differ only in the columns they fill. Reading goes through loadWhere: it builds each filter
 * from its row, gathers the person and tag keys, loads those once for the whole set, then attaches
 * them. Writing goes through writeFilter, which empties every kind-specific column and binds only
 * the filter's own. save runs its duplicate check and its write in one transaction, while load and
 * remove use a plain connection.
 */
#include "core/dao/FilterDAOImpl.h"

#include "core/dao/Database.h"
#include "core/dao/ModelRows.h"
#include "core/dao/PersonRows.h"
#include "core/dao/SqlValues.h"
#include "core/model/filter/RvPersonFilter.h"
#include "core/model/filter/TagFilter.h"
#include "core/model/filter/TextFilter.h"
#include "core/model/filter/TimeFilter.h"
#include "core/model/person/RvPerson.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("FilterDAOImpl");

// The kind of a row is the first kind whose columns it fills: 0 time, 1 text, 2 person, 3 tag.
const char* const kSelect =
    "SELECT f.\"filter_id\", f.\"filter_name\", f.\"eval\", f.\"enabled\", f.\"start_time\", f.\"end_time\", f.\"weekdays\", "
    "f.\"time_column\", f.\"text_column\", f.\"text_eval\", f.\"filter_term\", f.\"person_id\", f.\"tag_id\", "
    "CASE WHEN f.\"start_time\" IS NOT NULL THEN 0 WHEN f.\"text_column\" IS NOT NULL THEN 1 "
    "WHEN f.\"person_id\" IS NOT NULL THEN 2 ELSE 3 END AS kind FROM \"Filter\" f ";

// The condition is appended after the FROM clause, which ends with a space, so an empty string
// loads every row, always in key order. Example: a row with start_time and text_column NULL and
// person_id 5 has kind 2, so it becomes a person filter whose person is attached after the loop.
FilterDAO::FilterList loadWhere(SQLite::Database& db, const std::string& condition, const std::function<void(SQLite::Statement&)>& bind) {
    struct Row {
        std::shared_ptr<Filter> filter;
        qint64 person = 0, tag = 0;
    };
    QList<Row> rows;
    QList<qint64> personKeys, tagKeys;
    SQLite::Statement st(db, std::string(kSelect) + condition + " ORDER BY f.\"filter_id\"");
    if (bind) bind(st);
    while (st.executeStep()) {
        Row row;
        // Column 13 is the kind alias. A row that fills none of start_time, text_column or
        // person_id falls to the default and loads as a tag filter.
        switch (st.getColumn(13).getInt()) {
        case 0: {
            auto f = std::make_shared<TimeFilter>();
            f->setStartTime(SqlValues::optionalTime(st.getColumn(4)).value_or(QTime()));
            f->setEndTime(SqlValues::optionalTime(st.getColumn(5)).value_or(QTime()));
            const QString days = SqlValues::text(st.getColumn(6));
            if (!days.isNull()) f->setWeekDayString(days);
            f->setTimeColumn(SqlValues::integer(st.getColumn(7)));
            row.filter = f;
            break;
        }
        case 1: {
            auto f = std::make_shared<TextFilter>();
            f->setColumn(SqlValues::enumValue<Column>(st.getColumn(8), columnFromOrdinal));
            f->setTextEval(SqlValues::integer(st.getColumn(9)));
            f->setTerm(SqlValues::text(st.getColumn(10)));
            row.filter = f;
            break;
        }
        case 2:
            row.filter = std::make_shared<RvPersonFilter>();
            row.person = SqlValues::key(st.getColumn(11));
            personKeys.append(row.person);
            break;
        default:
            row.filter = std::make_shared<TagFilter>();
            row.tag = SqlValues::key(st.getColumn(12));
            // A tag filter without a tag key gets no tag and adds nothing to the batch lookup.
            if (row.tag) tagKeys.append(row.tag);
            break;
        }
        row.filter->setPrimaryKey(st.getColumn(0).getInt64());
        row.filter->setName(SqlValues::text(st.getColumn(1)));
        row.filter->setEval(SqlValues::integer(st.getColumn(2)));
        row.filter->setEnabled(SqlValues::boolean(st.getColumn(3)));
        rows.append(row);
    }
    // Persons and tags are fetched with one call each for all rows, not one per filter.
    const auto persons = PersonRows::loadByKeys(db, personKeys);
    const auto tags = ModelRows::loadTags(db, tagKeys);
    FilterDAO::FilterList result;
    for (const Row& row : rows) {
        if (auto f = std::dynamic_pointer_cast<RvPersonFilter>(row.filter)) f->setZrnPerson(persons.value(row.person));
        // A tag key missing from the loaded tags leaves the filter without a tag.
        if (auto f = std::dynamic_pointer_cast<TagFilter>(row.filter); f && tags.contains(row.tag)) f->setTag(tags.value(row.tag));
        result.append(row.filter);
    }
    return result;
}

void writeFilter(SQLite::Database& db, Filter& filter) {
    // A key of zero or below means the filter was never stored.
    const bool insert = filter.getPrimaryKey() <= 0;
    SQLite::Statement st(db, insert ? "INSERT INTO \"Filter\" (\"filter_name\", \"eval\", \"enabled\", \"start_time\", \"end_time\", "
                                      "\"weekdays\", \"time_column\", \"text_column\", \"text_eval\", \"filter_term\", \"person_id\", "
                                      "\"tag_id\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                    : "UPDATE \"Filter\" SET \"filter_name\" = ?, \"eval\" = ?, \"enabled\" = ?, \"start_time\" = ?, "
                                      "\"end_time\" = ?, \"weekdays\" = ?, \"time_column\" = ?, \"text_column\" = ?, \"text_eval\" = ?, "
                                      "\"filter_term\" = ?, \"person_id\" = ?, \"tag_id\" = ? WHERE \"filter_id\" = ?");
    SqlValues::bindText(st, 1, filter.getName());
    st.bind(2, filter.getEval());
    SqlValues::bindBool(st, 3, filter.isEnabled());
    // Binding no value sets NULL, so columns 4 to 12 start empty and each kind fills only its own.
    // The SELECT's CASE relies on this to tell the kinds apart when reading.
    for (int i = 4; i <= 12; ++i) st.bind(i);
    if (auto* f = dynamic_cast<TimeFilter*>(&filter)) {
        SqlValues::bindTime(st, 4, f->getStartTime());
        SqlValues::bindTime(st, 5, f->getEndTime());
        SqlValues::bindText(st, 6, f->getWeekDayString());
        st.bind(7, f->getTimeColumn());
    } else if (auto* f = dynamic_cast<TextFilter*>(&filter)) {
        SqlValues::bindEnum(st, 8, f->getColumn());
        st.bind(9, f->getTextEval());
        SqlValues::bindText(st, 10, f->getTerm());
    } else if (auto* f = dynamic_cast<RvPersonFilter*>(&filter)) {
        if (f->getZrnPerson()) SqlValues::bindKeyOrNull(st, 11, f->getZrnPerson()->getPrimaryKey());
    } else if (auto* f = dynamic_cast<TagFilter*>(&filter)) {
        if (f->getTag()) {
            // The tag is resolved on a copy: an unsaved tag takes the key of the stored tag with
            // the same name, or is inserted first. The copy, now keyed, replaces the filter's tag.
            Tag tag = *f->getTag();
            if (tag.getPrimaryKey() <= 0) {
                if (auto stored = ModelRows::findTagByName(db, tag.getName())) tag.setPrimaryKey(stored->getPrimaryKey());
                else ModelRows::writeTag(db, tag);
                f->setTag(tag);
            }
            SqlValues::bindKey(st, 12, tag.getPrimaryKey());
        }
    }
    if (!insert) SqlValues::bindKey(st, 13, filter.getPrimaryKey());
    st.exec();
    // The new row id becomes the filter's key, so a later save updates the row.
    if (insert) filter.setPrimaryKey(db.getLastInsertRowid());
}

} // namespace

FilterDAO::FilterList FilterDAOImpl::load() {
    return database_->withConnection([](SQLite::Database& db) { return loadWhere(db, "", {}); });
}

FilterDAO::FilterList FilterDAOImpl::load(bool enabled) {
    return database_->withConnection([enabled](SQLite::Database& db) {
        return loadWhere(db, "WHERE f.\"enabled\" = ?", [enabled](SQLite::Statement& st) { SqlValues::bindBool(st, 1, enabled); });
    });
}

// Only a filter whose key is exactly 0 is checked. The first stored filter it equals takes the new
// enabled flag and is rewritten, while the given object keeps key 0.
void FilterDAOImpl::save(const std::shared_ptr<Filter>& filter) {
    database_->inTransaction([&](SQLite::Database& db) {
        if (filter->getPrimaryKey() == 0) {
            for (const auto& stored : loadWhere(db, "", {})) {
                if (!filter->equals(*stored)) continue;
                LOG4CXX_DEBUG(logger, "Filter already exists. No filter entry added.");
                stored->setEnabled(filter->isEnabled());
                writeFilter(db, *stored);
                return;
            }
        }
        writeFilter(db, *filter);
    });
}

void FilterDAOImpl::remove(const Filter& filter) {
    database_->withConnection([&](SQLite::Database& db) {
        SQLite::Statement st(db, "DELETE FROM \"Filter\" WHERE \"filter_id\" = ?");
        SqlValues::bindKey(st, 1, filter.getPrimaryKey());
        st.exec();
    });
}

} // namespace brelvo
