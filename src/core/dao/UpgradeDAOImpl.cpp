/*
 * Runs the one-time data changes of the store: the defaults of a new store, a swap of two attendee
 * columns, the purge of calendars marked deleted, and one step per version. Statements that may
 * already have run, or may not apply to this store, go through updateSchema, which logs their
 * errors and drops them. The data copies let their exceptions escape. installDefault and
 * fixAttendees use inTransaction, while the purge and the version steps use withConnection. The
 * 1.5.0 step rebuilds calendars, tags and sources from the old calendar and group tables and then
 * drops those tables.
 */
#include "core/dao/UpgradeDAOImpl.h"

#include "core/dao/Database.h"
#include "core/dao/SqlValues.h"
#include "core/dao/StoreRemoval.h"
#include "core/util/SystemProperties.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <array>
#include <tuple>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <iostream>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
// Shared by every step: dropped errors go to debug level, failed copies to error level and
// progress to info level.
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UpgradeDAOImpl");

// A settings row that is kept when it exists already, so a value written before the
// ladder ran is never overwritten by a default.
void insertSetting(SQLite::Database& db, const QString& name, const QString& value) {
    SQLite::Statement st(db, "INSERT INTO \"Configuration\" (\"name\", \"value\") VALUES (?, ?) ON CONFLICT(\"name\") DO NOTHING");
    SqlValues::bindText(st, 1, name);
    SqlValues::bindText(st, 2, value);
    st.exec();
}

// Used where one failed default must not end the rest of a step. Any exception from the insert is
// logged at debug level and dropped.
void insertSettingIgnoringErrors(SQLite::Database& db, const QString& name, const QString& value) {
    try {
        insertSetting(db, name, value);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Ignored: " << e.what());
    }
}

// Packs a date as month times 100 plus day, e.g. 14 March gives 314 and 31 December gives 1231.
// Within one year these numbers order like the dates.
int monthDay(const QDate& date) { return 100 * date.month() + date.day(); }

} // namespace

// Used for statements whose failure must not stop the step, such as an index that exists already
// or a column or table that is already gone. Any exception is logged with the statement text and
// dropped.
void UpgradeDAOImpl::updateSchema(SQLite::Database& db, const QString& sql) {
    try {
        db.exec(sql.toStdString());
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Ignored schema statement '" << sql.toStdString() << "': " << e.what());
    }
}

void UpgradeDAOImpl::installDefault(ProductVersion version) {
    database_->inTransaction([&](SQLite::Database& db) {
        // The indexes are created without IF NOT EXISTS, so on a store that has them already each
        // statement fails and updateSchema drops the error.
        for (const char* sql : {"CREATE INDEX idx_event_modified ON Event(last_modified)",
                                "CREATE INDEX idx_original_pk ON Event(original_event_id)",
                                "CREATE INDEX idx_eventsource_source ON Event_SyncSource(event_source)",
                                "CREATE INDEX idx_eventsource_synchronized ON Event_SyncSource(event_last_synchronized)",
                                "CREATE INDEX idx_email ON Email(email_address)"}) {
            updateSchema(db, QString::fromLatin1(sql));
        }
        // Only the CALENDAR product gets false for the default startup; every other value gets
        // true.
        const QString startup = version == ProductVersion::CALENDAR ? QStringLiteral("false") : QStringLiteral("true");
        const QList<QPair<QString, QString>> defaults = {
            {QStringLiteral("agenda.display_number"), QStringLiteral("100")},
            {QStringLiteral("agenda.range"), QStringLiteral("2 Weeks")},
            {QStringLiteral("agenda.range_type"), QStringLiteral("week")},
            {QStringLiteral("agenda.range_value"), QStringLiteral("2")},
            {QStringLiteral("agenda.skip_empty_days"), QStringLiteral("false")},
            {QStringLiteral("alarm_last_synchronized"), QStringLiteral("0")},
            {QStringLiteral("calendar_tasks"), QStringLiteral("All")},
            {QStringLiteral("last_synchronized"), QString()},
            {QStringLiteral("show_tasks"), QStringLiteral("All Tasks")},
            {QStringLiteral("status_tasks"), QStringLiteral("All")},
            {QStringLiteral("priority_tasks"), QStringLiteral("All")},
            {QStringLiteral("sync_time"), QStringLiteral("60")},
            {QStringLiteral("tasks_in_view"), QStringLiteral("include_tasks")},
            {QStringLiteral("version"), QStringLiteral("2.1.3")},
            {QStringLiteral("wizard_last_synchronized"), QStringLiteral("0")},
            {QStringLiteral("show.timeconflict_dialog.past"), QStringLiteral("true")},
            {QStringLiteral("show.timeconflict_dialog"), QStringLiteral("true")},
            {QStringLiteral("pre_time.default_time"), QStringLiteral("15")},
            {QStringLiteral("post_time.default_time"), QStringLiteral("15")},
            {QStringLiteral("pre_time.default_description"), QStringLiteral("Travel")},
            {QStringLiteral("post_time.default_description"), QStringLiteral("Travel")},
            {QStringLiteral("sync_speed"), QStringLiteral("2")},
            {QStringLiteral("calendars.show_all"), QStringLiteral("false")},
            {QStringLiteral("calendars.show_filters"), QStringLiteral("true")},
            {QStringLiteral("startup.default_startup"), startup},
            {QStringLiteral("time_format_24"), QStringLiteral("Default")},
            {QStringLiteral("time_zone"), QStringLiteral("Default")},
            {QStringLiteral("dup_removal.automatic"), QStringLiteral("false")},
            {QStringLiteral("dup_removal.match.original_calendar"), QStringLiteral("false")},
            {QStringLiteral("dup_removal.match.location"), QStringLiteral("false")},
            {QStringLiteral("dup_removal.match.attendees"), QStringLiteral("false")},
        };
        // insertSetting keeps existing rows, so a name that is already set keeps its value.
        for (const auto& [name, value] : defaults) insertSetting(db, name, value);
        // Each term is inserted with facebook_tag 1, calendar_tag 0 and enabled 1; a term already
        // present keeps its row unchanged.
        for (const char* tag : {"facebook", "fb", "f8"}) {
            SQLite::Statement st(db, "INSERT INTO \"Tags\" (\"tag_term\", \"facebook_tag\", \"calendar_tag\", \"enabled\") "
                                     "VALUES (?, 1, 0, 1) ON CONFLICT(\"tag_term\") DO NOTHING");
            st.bind(1, tag);
            st.exec();
        }
    });
    LOG4CXX_DEBUG(logger, "Installed default values.");
}

void UpgradeDAOImpl::fixAttendees() {
    database_->inTransaction([](SQLite::Database& db) {
        // Both columns are optional, so a NULL in one is written back as NULL into the other.
        struct Row {
            std::optional<int> type, status;
            qint64 event, person;
        };
        QList<Row> rows;
        // All rows are read into memory first, so the select has finished before the same table is
        // updated.
        SQLite::Statement read(db, "SELECT \"type\", \"status\", \"event_id\", \"person_id\" FROM \"Event_Attendee\"");
        while (read.executeStep()) {
            rows.append({read.getColumn(0).isNull() ? std::nullopt : std::optional<int>(read.getColumn(0).getInt()),
                         read.getColumn(1).isNull() ? std::nullopt : std::optional<int>(read.getColumn(1).getInt()),
                         read.getColumn(2).getInt64(), read.getColumn(3).getInt64()});
        }
        // status takes the old type and type takes the old status, matched by event and person
        // key. Running the step a second time swaps them back, so it must run only once.
        SQLite::Statement write(db, "UPDATE \"Event_Attendee\" SET \"status\" = ?, \"type\" = ? WHERE \"event_id\" = ? AND \"person_id\" = ?");
        for (const Row& row : rows) {
            // reset lets one prepared statement serve every row, and all four markers are bound
            // again each time.
            write.reset();
            if (row.type) write.bind(1, *row.type); else write.bind(1);
            if (row.status) write.bind(2, *row.status); else write.bind(2);
            write.bind(3, static_cast<int64_t>(row.event));
            write.bind(4, static_cast<int64_t>(row.person));
            write.exec();
        }
    });
    LOG4CXX_INFO(logger, "Fixed Attendee status information.");
}

void UpgradeDAOImpl::purgeDeletedCalendars() {
    // The keys are collected in a call of their own, so the select has finished before any row is
    // removed.
    const QList<qint64> keys = database_->withConnection([](SQLite::Database& db) {
        QList<qint64> found;
        SQLite::Statement st(db, "SELECT \"calendar_id\" FROM \"BrelvoCalendar\" WHERE \"deleted\" = 1");
        while (st.executeStep()) found.append(st.getColumn(0).getInt64());
        return found;
    });
    // Each calendar is purged on its own. An error is printed, logged, and the loop goes on with
    // the next key.
    for (qint64 key : keys) {
        try {
            // The calendar rows are removed only after the event purge has returned without an
            // exception, since the child rows must go first.
            database_->withConnection([key](SQLite::Database& db) { StoreRemoval::purgeEventsOnCalendar(db, key); });
            database_->withConnection([key](SQLite::Database& db) { StoreRemoval::deleteCalendarRows(db, key); });
        } catch (const std::exception& e) {
            std::cerr << "Unable to purge calendar " << key << ": " << e.what() << std::endl;
            LOG4CXX_ERROR(logger, "Unable to purge calendar " << key << ": " << e.what());
        }
    }
    // The count is the number of keys found and includes calendars whose purge failed.
    if (!keys.isEmpty()) LOG4CXX_INFO(logger, "Purged " << keys.size() << " invalid calendars.");
}

void UpgradeDAOImpl::upgradeV150(ProductVersion version) {
    database_->withConnection([&](SQLite::Database& db) {
        updateSchema(db, QStringLiteral("UPDATE Calendar SET facebook_enabled = 0 WHERE facebook_enabled is null"));
        QMap<qint64, qint64> calendarMap; // old calendar id -> new calendar id
        // Shared by both calendar copies: the calendar is enabled and sync-enabled, the deleted
        // and modified flags are cleared, and it is not the default. A NULL colour stays NULL.
        auto insertCalendar = [&](qint64 id, const QString& name, bool fb, bool featured, const SQLite::Column& color) {
            SQLite::Statement st(db, "INSERT INTO \"BrelvoCalendar\" (\"calendar_id\", \"name\", \"enabled\", \"facebook_enabled\", "
                                     "\"featured\", \"color\", \"deleted\", \"modified_since_last_sync\", \"sync_enabled\", \"default\") "
                                     "VALUES (?, ?, 1, ?, ?, ?, 0, 0, 1, 0)");
            st.bind(1, static_cast<int64_t>(id));
            SqlValues::bindText(st, 2, name);
            SqlValues::bindBool(st, 3, fb);
            SqlValues::bindBool(st, 4, featured);
            if (color.isNull()) st.bind(5); else st.bind(5, color.getInt());
            st.exec();
        };
        {
            // The joins can give one calendar several rows. Sorting by calendar key lets the loop
            // keep only the first row of each key. These calendars keep their old key as the new
            // key.
            SQLite::Statement st(db, "SELECT c.calendar_id, c.alias, CAST(c.facebook_enabled AS INT) AS fb, CAST(cg.featured AS INT) AS f, "
                                     "cn.calendar_color FROM Calendar c LEFT JOIN CalendarNode cn ON c.calendar_id=cn.calendar_id "
                                     "LEFT JOIN CalendarGroup cg ON cn.calendargroup_id=cg.calendargroup_id WHERE cg.calendargroup_type=3 "
                                     "ORDER BY c.calendar_id");
            // -1 lies below any stored key, so the first row is never skipped.
            qint64 previous = -1;
            while (st.executeStep()) {
                const qint64 id = st.getColumn(0).getInt64();
                if (id == previous) continue;
                previous = id;
                insertCalendar(id, SqlValues::text(st.getColumn(1)), SqlValues::integer(st.getColumn(2)) == 1,
                               SqlValues::integer(st.getColumn(3)) == 1, st.getColumn(4));
                calendarMap.insert(id, id);
            }
        }
        // New keys start above the highest calendar key copied so far; with none copied, this
        // gives 1.
        qint64 nextId = db.execAndGet("SELECT COALESCE(MAX(calendar_id), 0) FROM BrelvoCalendar").getInt64() + 1;
        std::optional<qint64> promoted;
        // Only the CALENDAR product gets this extra calendar. Its key is kept so that the source
        // named duskane_calendar can be attached to it further down.
        if (version == ProductVersion::CALENDAR) {
            SQLite::Statement st(db, "INSERT INTO \"BrelvoCalendar\" (\"calendar_id\", \"name\", \"enabled\", \"facebook_enabled\", "
                                     "\"featured\", \"deleted\", \"modified_since_last_sync\", \"sync_enabled\", \"default\") "
                                     "VALUES (?, 'duskane_calendar', 1, 0, 0, 0, 0, 1, 0)");
            st.bind(1, static_cast<int64_t>(nextId));
            st.exec();
            promoted = nextId;
        }
        // Each group of another type becomes one new calendar the first time it is read. Every old
        // calendar in the group maps to that calendar, overwriting any earlier mapping, including
        // its own key from the first copy. A calendar in several such groups ends on the last one
        // read.
        QMap<qint64, qint64> groupCalendar; // group id -> new calendar id
        {
            SQLite::Statement st(db, "SELECT c.calendar_id, g.calendargroup_id, g.calendargroup_name, CAST(c.facebook_enabled AS INTEGER) AS fb, "
                                     "CAST(g.featured AS INTEGER) AS f, cn.calendar_color FROM CalendarGroup g, CalendarNode cn, Calendar c "
                                     "WHERE g.calendargroup_id=cn.calendargroup_id AND cn.calendar_id=c.calendar_id AND g.calendargroup_type<>3");
            while (st.executeStep()) {
                const qint64 calendarId = st.getColumn(0).getInt64();
                const qint64 groupId = st.getColumn(1).getInt64();
                if (!groupCalendar.contains(groupId)) {
                    // Example: with a highest copied key of 7, nextId is 8. The CALENDAR product's
                    // extra calendar takes 8, and the first group gets 9 either way.
                    ++nextId;
                    insertCalendar(nextId, SqlValues::text(st.getColumn(2)), SqlValues::integer(st.getColumn(3)) == 1,
                                   SqlValues::integer(st.getColumn(4)) == 1, st.getColumn(5));
                    groupCalendar.insert(groupId, nextId);
                }
                calendarMap.insert(calendarId, groupCalendar.value(groupId));
            }
        }
        // Groups of type 3 that are not featured become tags: the group name becomes the tag term,
        // and the parent links are kept for the parent walk below.
        QMap<qint64, qint64> parentOf;        // tag group -> parent group
        QMap<qint64, QString> groupTagName;   // tag group -> tag name
        {
            SQLite::Statement st(db, "SELECT g.calendargroup_id, gn.parent_id, g.calendargroup_name FROM CalendarGroup g, CalendarGroupNode gn "
                                     "WHERE g.calendargroup_id = gn.child_id AND g.featured = 0 AND g.calendargroup_type=3");
            while (st.executeStep()) {
                // A NULL parent reads as 0, which ends the parent walk.
                parentOf.insert(st.getColumn(0).getInt64(), SqlValues::key(st.getColumn(1)));
                groupTagName.insert(st.getColumn(0).getInt64(), SqlValues::text(st.getColumn(2)));
            }
        }
        QMap<qint64, QList<qint64>> calendarTagGroups; // new calendar -> tag groups
        {
            SQLite::Statement st(db, "SELECT cn.calendar_id, g.calendargroup_id FROM CalendarGroup g, CalendarNode cn "
                                     "WHERE g.calendargroup_id = cn.calendargroup_id AND g.featured = 0 AND g.calendargroup_type=3");
            while (st.executeStep()) {
                // Old calendars with no new calendar map to 0 and are skipped. So are groups
                // without a tag name and groups already listed for that calendar.
                const qint64 calendar = calendarMap.value(st.getColumn(0).getInt64(), 0);
                const qint64 group = st.getColumn(1).getInt64();
                if (calendar > 0 && groupTagName.contains(group) && !calendarTagGroups[calendar].contains(group))
                    calendarTagGroups[calendar].append(group);
            }
        }
        {
            // A calendar made from a group also takes each tag group up that group's parent chain.
            // Example: group 5 became calendar 9 and has parent tag group 2, whose parent is tag
            // group 1 with parent NULL, so calendar 9 gets groups 2 and 1. The walk stops at 0, at
            // a parent that is not a tag group, or at a parent already seen, so a cycle cannot
            // loop forever.
            SQLite::Statement st(db, "SELECT gn.child_id, gn.parent_id FROM CalendarGroupNode gn, CalendarGroup g "
                                     "WHERE gn.child_id = g.calendargroup_id AND g.featured = 0 AND g.calendargroup_type<>3");
            while (st.executeStep()) {
                const qint64 child = st.getColumn(0).getInt64();
                if (!groupCalendar.contains(child)) continue;
                const qint64 calendar = groupCalendar.value(child);
                qint64 parent = SqlValues::key(st.getColumn(1));
                QList<qint64> seen;
                while (parent != 0 && groupTagName.contains(parent) && !seen.contains(parent)) {
                    seen.append(parent);
                    if (!calendarTagGroups[calendar].contains(parent)) calendarTagGroups[calendar].append(parent);
                    parent = parentOf.value(parent, 0);
                }
            }
        }
        QMap<qint64, qint64> tagKeyOfGroup;
        {
            // The first new tag key is one above the highest existing key, or 2 when the table is
            // empty.
            qint64 nextTag = db.execAndGet("SELECT MAX(tag_id) FROM Tags").isNull()
                                 ? 2
                                 : db.execAndGet("SELECT MAX(tag_id) FROM Tags").getInt64() + 1;
            SQLite::Statement st(db, "INSERT INTO Tags (tag_id, tag_term, facebook_tag, calendar_tag, enabled) VALUES (?, ?, 0, 1, 1)");
            // QMap iterates in key order, so tag keys are handed out in ascending order of group
            // key.
            for (auto it = groupTagName.constBegin(); it != groupTagName.constEnd(); ++it) {
                st.reset();
                st.bind(1, static_cast<int64_t>(nextTag));
                SqlValues::bindText(st, 2, it.value());
                st.exec();
                tagKeyOfGroup.insert(it.key(), nextTag++);
            }
        }
        // Calendars with an empty tag list are skipped. Every calendar that gets tag links also
        // has its featured flag cleared.
        for (auto it = calendarTagGroups.constBegin(); it != calendarTagGroups.constEnd(); ++it) {
            if (it.value().isEmpty()) continue;
            SQLite::Statement st(db, "INSERT INTO Calendar_Tags (calendar_id, tag_id) VALUES (?, ?)");
            for (qint64 group : it.value()) {
                st.reset();
                st.bind(1, static_cast<int64_t>(it.key()));
                st.bind(2, static_cast<int64_t>(tagKeyOfGroup.value(group)));
                st.exec();
            }
            SQLite::Statement unfeature(db, "UPDATE BrelvoCalendar SET featured = 0 WHERE CAST(featured AS INT) = 1 AND calendar_id = ?");
            unfeature.bind(1, static_cast<int64_t>(it.key()));
            unfeature.exec();
        }
        {
            // Each old calendar becomes a source with the same key. The left join can repeat a
            // calendar, so only the first row of each key is used, as in the first copy.
            SQLite::Statement st(db, "SELECT c.calendar_id, c.alias, c.original_calendar_name, c.url, c.last_synchronized, c.access_level, "
                                     "c.description, c.published_date, c.last_updated, c.calendar_type, c.outlook_store, c.outlook_entry, "
                                     "c.profile, c.sync_type, c.date_added, c.sync_state, c.hash_value, c.account_id, cn.calendargroup_id "
                                     "FROM Calendar c LEFT JOIN CalendarNode cn ON c.calendar_id=cn.calendar_id ORDER BY c.calendar_id");
            SQLite::Statement insert(db, "INSERT INTO SyncSource (syncsource_id, name, url, last_synchronized, access_level, description, "
                                         "published_date, last_updated, calendar_type, outlook_store, outlook_entry, profile, sync_type, "
                                         "date_added, sync_state, hash_value, account_id, calendar_id, shared) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
            qint64 previous = -1;
            while (st.executeStep()) {
                const qint64 id = st.getColumn(0).getInt64();
                if (id == previous) continue;
                previous = id;
                const QString alias = SqlValues::text(st.getColumn(1));
                const bool duskane = alias == QStringLiteral("duskane_calendar");
                const QString original = SqlValues::text(st.getColumn(2));
                insert.reset();
                // Clearing the bindings and then binding all 18 markers keeps no value from the
                // previous row.
                insert.clearBindings();
                insert.bind(1, static_cast<int64_t>(id));
                // The source name is the original calendar name when there is one, else the alias.
                // The duskane_calendar source always keeps its alias.
                SqlValues::bindText(insert, 2, !original.isNull() && !duskane ? original : alias);
                // From index 3 on, column i of the select matches marker i of the insert, from url
                // through account_id.
                for (int i = 3; i <= 4; ++i) SqlValues::bindColumn(insert, i, st.getColumn(i));
                // The duskane_calendar source gets access level 1, and the others copy their own
                // level.
                if (duskane) insert.bind(5, 1);
                else SqlValues::bindColumn(insert, 5, st.getColumn(5));
                for (int i = 6; i <= 15; ++i) SqlValues::bindColumn(insert, i, st.getColumn(i));
                // hash_value is set to 0 for every source instead of being copied.
                insert.bind(16, 0);
                SqlValues::bindColumn(insert, 17, st.getColumn(17));
                // A source whose old calendar has no new calendar gets a NULL calendar key. The
                // duskane_calendar source goes to the extra calendar, which exists only for the
                // CALENDAR product.
                const std::optional<qint64> calendar =
                    duskane ? promoted : (calendarMap.contains(id) ? std::optional<qint64>(calendarMap.value(id)) : std::nullopt);
                if (calendar) insert.bind(18, static_cast<int64_t>(*calendar));
                else insert.bind(18);
                insert.exec();
            }
        }
        // The old calendar key is copied into syncsource_id, which matches because each source
        // took its calendar's key above.
        db.exec("INSERT INTO Event_SyncSource (event_id, syncsource_id, event_source, alternate_event_source, event_last_synchronized, "
                "transparency, visibility) SELECT event_id, calendar_id, event_source, alternate_event_source, event_last_synchronized, "
                "transparency, visibility FROM Event_Calendar");
        {
            // Each event moves to the new calendar of its source. An event linked to several
            // sources ends on the calendar of the last row read.
            SQLite::Statement st(db, "SELECT ss.calendar_id, es.event_id FROM event_syncsource es, syncsource ss WHERE es.syncsource_id=ss.syncsource_id");
            SQLite::Statement update(db, "UPDATE Event SET calendar_id = ? WHERE event_id = ?");
            while (st.executeStep()) {
                update.reset();
                SqlValues::bindColumn(update, 1, st.getColumn(0));
                SqlValues::bindColumn(update, 2, st.getColumn(1));
                update.exec();
            }
        }
        db.exec("UPDATE Filter SET filter_term = filter_name WHERE text_column IS NOT NULL AND filter_term IS NULL");
        // Each statement may fail on its own, e.g. when a column or table is missing, without
        // stopping the step.
        for (const char* sql : {"UPDATE SyncSource SET shared = 0 WHERE shared is null",
                                "UPDATE SyncSource SET sync_state = 0 WHERE sync_state is null",
                                "UPDATE BrelvoCalendar SET modified_since_last_sync = 0 WHERE modified_since_last_sync is null",
                                "UPDATE BrelvoCalendar SET deleted = 0 WHERE deleted is null",
                                "UPDATE Tags SET facebook_tag = 1 WHERE is_facebook_tag = 1",
                                "UPDATE Tags SET facebook_tag = 0 WHERE is_facebook_tag = 0",
                                "UPDATE Tags SET facebook_tag = 0 WHERE facebook_tag is null",
                                "UPDATE Tags SET calendar_tag = 0 WHERE calendar_tag is null",
                                "UPDATE Tags SET enabled = 1 WHERE enabled is null",
                                "UPDATE Filter SET enabled = 0 WHERE enabled is null",
                                "ALTER TABLE Tags DROP COLUMN is_facebook_tag",
                                "DROP TABLE FilterNode", "DROP TABLE CalendarGroupNode", "DROP TABLE CalendarGroup",
                                "DROP TABLE CalendarNode", "DROP TABLE Event_Calendar", "DROP TABLE Calendar",
                                "DROP TABLE BrandingProperty", "DROP TABLE Branding", "DROP TABLE Event_Contributor",
                                "DROP TABLE X_Property", "DROP TABLE Theme",
                                "CREATE INDEX idx_eventsource_source ON Event_SyncSource(event_source)",
                                "CREATE INDEX idx_eventsource_synchronized ON Event_SyncSource(event_last_synchronized)"}) {
            updateSchema(db, QString::fromLatin1(sql));
        }
        // These inserts have no conflict clause and go through db.exec, so an error here ends the
        // step with an exception.
        db.exec("INSERT INTO Configuration (NAME,VALUE) VALUES ('calendars.show_all', 'false')");
        db.exec("INSERT INTO Configuration (NAME,VALUE) VALUES ('calendars.show_featured', 'true')");
        db.exec("INSERT INTO Configuration (NAME,VALUE) VALUES ('calendars.show_filters', 'true')");
    });
    LOG4CXX_INFO(logger, "Updated database to version 1.5.0");
}

void UpgradeDAOImpl::upgradeV160() {
    database_->withConnection([](SQLite::Database& db) {
        // Index creation, defaults and column drops each go through updateSchema, so one failure
        // does not stop the others.
        for (const char* sql : {"CREATE INDEX idx_event_origin_uuid ON Event(origin_uuid)",
                                "UPDATE Event_SyncSource SET invitation = 0 WHERE invitation is null",
                                "ALTER TABLE Event DROP COLUMN latitude", "ALTER TABLE Event DROP COLUMN longitude"}) {
            updateSchema(db, QString::fromLatin1(sql));
        }
        LOG4CXX_INFO(logger, "Delete invalid database entries");
        try {
            // Keeps the lowest-keyed row of each equal phone number and person, and of each equal
            // address of a person. Both deletes share one try block, so a failure in the first
            // skips the second.
            db.exec("DELETE FROM phone_number WHERE phone_number_id NOT IN (SELECT MIN(phone_number_id) AS phone_number_id "
                    "FROM phone_number GROUP BY phone_number, person_id)");
            db.exec("DELETE FROM address WHERE address_id NOT IN (SELECT MIN(address_id) AS address_id FROM address "
                    "GROUP BY address_type, street, city, zip_postal, state_province, country, person_id)");
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Error while deleting invalid database entries" << ": " << e.what());
        }
    });
    LOG4CXX_INFO(logger, "Updated database to version 1.6.0");
}

void UpgradeDAOImpl::upgradeV163() {
    database_->withConnection([](SQLite::Database& db) {
        for (const char* sql : {"UPDATE Event_SyncSource SET origin = 0 WHERE origin is null",
                                "UPDATE BrelvoCalendar SET sync_enabled = 1 WHERE sync_enabled is null",
                                "UPDATE Event SET utc = 0 WHERE utc is null"}) {
            updateSchema(db, QString::fromLatin1(sql));
        }
        // A name that is already stored keeps its value.
        insertSettingIgnoringErrors(db, QStringLiteral("dup_removal.automatic"), QStringLiteral("false"));
        insertSettingIgnoringErrors(db, QStringLiteral("dup_removal.match.original_calendar"), QStringLiteral("true"));
        insertSettingIgnoringErrors(db, QStringLiteral("dup_removal.match.location"), QStringLiteral("false"));
        insertSettingIgnoringErrors(db, QStringLiteral("dup_removal.match.attendees"), QStringLiteral("false"));
    });
    LOG4CXX_INFO(logger, "Updated database to version 1.6.3");
}

void UpgradeDAOImpl::upgradeV170() {
    database_->withConnection([](SQLite::Database& db) {
        for (const char* sql : {"UPDATE BrelvoCalendar SET \"default\" = 0 WHERE \"default\" IS NULL",
                                "UPDATE Event_SyncSource SET update_sequence = 0 WHERE update_sequence IS NULL",
                                "UPDATE Event SET last_update_sequence = 0 WHERE last_update_sequence IS NULL"}) {
            updateSchema(db, QString::fromLatin1(sql));
        }
        {
            // DISTINCT applies to the whole selected row, not only to event_id. Each row becomes a
            // Recurrence row keyed by its event key.
            SQLite::Statement read(db, "SELECT DISTINCT(event_id), dtstart, recur_until, recurrence, CAST(exrule AS INT) AS ex, frequency, "
                                       "start_day_of_year, end_day_of_year FROM RecurrenceRule");
            SQLite::Statement insert(db, "INSERT INTO Recurrence (recurrence_id, dtstart, recur_until, recurrence, exrule, frequency, "
                                         "start_day_of_year, end_day_of_year) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            while (read.executeStep()) {
                // Each row has its own try block, so a failed insert is logged and the copy goes
                // on.
                try {
                    insert.reset();
                    for (int i = 0; i < 8; ++i) {
                        // Marker 5 gets 1 only when exrule reads as 1, and 0 otherwise, NULL
                        // included. The other columns are copied as they are.
                        if (i == 4) insert.bind(5, SqlValues::integer(read.getColumn(4)) == 1 ? 1 : 0);
                        else SqlValues::bindColumn(insert, i + 1, read.getColumn(i));
                    }
                    insert.exec();
                } catch (const std::exception& e) {
                    LOG4CXX_ERROR(logger, "Unable to update recurrence." << " " << e.what());
                }
            }
        }
        // The old table is dropped even when some rows failed to copy.
        updateSchema(db, QStringLiteral("DROP TABLE RecurrenceRule"));
        // The rows are held in memory because the table is then emptied and refilled under the
        // event key.
        QList<std::array<std::optional<qint64>, 4>> spans;
        {
            SQLite::Statement read(db, "SELECT DISTINCT(event_id), start_date, end_date, CAST(all_day AS INT) AS allday FROM TimeSpace");
            while (read.executeStep()) {
                std::array<std::optional<qint64>, 4> row;
                // A NULL in any column stays empty here and is written back as NULL.
                for (int i = 0; i < 4; ++i) row[i] = SqlValues::optionalMillis(read.getColumn(i));
                spans.append(row);
            }
        }
        // The event key column is dropped and every row is deleted. The saved rows are then
        // inserted with the old event key as timespace_id.
        updateSchema(db, QStringLiteral("ALTER TABLE TimeSpace DROP COLUMN event_id"));
        updateSchema(db, QStringLiteral("DELETE FROM TimeSpace"));
        SQLite::Statement insert(db, "INSERT INTO TimeSpace (timespace_id, start_date, end_date, all_day) VALUES (?, ?, ?, ?)");
        for (const auto& row : spans) {
            try {
                insert.reset();
                for (int i = 0; i < 4; ++i) SqlValues::bindMillis(insert, i + 1, row[i]);
                insert.exec();
            } catch (const std::exception& e) {
                LOG4CXX_ERROR(logger, "Unable to update timespace." << " " << e.what());
            }
        }
    });
    LOG4CXX_INFO(logger, "Updated database to version 1.7.0");
}

void UpgradeDAOImpl::upgradeV190() {
    database_->withConnection([](SQLite::Database& db) {
        // The calendar tag "My Calendars", made (or its flags set) the way the tag service saves a tag.
        qint64 tagKey = 0;
        {
            SQLite::Statement find(db, "SELECT \"tag_id\" FROM \"Tags\" WHERE \"tag_term\" = 'My Calendars'");
            if (find.executeStep()) tagKey = find.getColumn(0).getInt64();
        }
        // An existing tag keeps its key and only has its flags set. Otherwise, the key of the new
        // row is read back with getLastInsertRowid.
        if (tagKey > 0) {
            SQLite::Statement st(db, "UPDATE \"Tags\" SET \"calendar_tag\" = 1, \"enabled\" = 1, \"facebook_tag\" = 0 WHERE \"tag_id\" = ?");
            st.bind(1, static_cast<int64_t>(tagKey));
            st.exec();
        } else {
            db.exec("INSERT INTO \"Tags\" (\"tag_term\", \"facebook_tag\", \"calendar_tag\", \"enabled\") VALUES ('My Calendars', 0, 1, 1)");
            tagKey = db.getLastInsertRowid();
        }
        // The sync-type fix runs unless the brelvo.product property holds that one product name.
        // An unset property counts as any other value.
        if (SystemProperties::get(QStringLiteral("brelvo.product")).value_or(QString()) != QStringLiteral("Brelvo Hub Plugin")) {
            // Only sources of calendars not marked deleted are changed. exec returns the number of
            // changed rows, which is logged.
            const int fixed = db.exec("UPDATE \"SyncSource\" SET \"sync_type\" = 1 WHERE (\"sync_type\" IS NULL OR \"sync_type\" <> 1) "
                                      "AND \"calendar_id\" IN (SELECT \"calendar_id\" FROM \"BrelvoCalendar\" WHERE \"deleted\" IS NOT 1)");
            if (fixed > 0) LOG4CXX_INFO(logger, "Fixed " << fixed << " invalid sync types.");
        }
        // Each calendar with deleted = 0 and no tag link yet gets this tag. A calendar with a NULL
        // deleted flag or with any tag already is left alone.
        SQLite::Statement tagCalendars(db, "INSERT INTO \"Calendar_Tags\" (\"calendar_id\", \"tag_id\") SELECT c.\"calendar_id\", ? "
                                           "FROM \"BrelvoCalendar\" c WHERE c.\"deleted\" = 0 AND NOT EXISTS "
                                           "(SELECT 1 FROM \"Calendar_Tags\" t WHERE t.\"calendar_id\" = c.\"calendar_id\")");
        tagCalendars.bind(1, static_cast<int64_t>(tagKey));
        tagCalendars.exec();
        // Unlike the default inserts, this one overwrites an existing value.
        db.exec("INSERT INTO \"Configuration\" (\"name\", \"value\") VALUES ('dup_removal.match.original_calendar', 'false') "
                "ON CONFLICT(\"name\") DO UPDATE SET \"value\" = excluded.\"value\"");
    });
    LOG4CXX_INFO(logger, "Updated database to version 1.9.0");
}

void UpgradeDAOImpl::upgradeV200() {
    database_->withConnection([](SQLite::Database& db) {
        // Recurrence query columns become month-and-day numbers (day numbers of the default zone).
        {
            struct Row {
                qint64 key;
                qint64 start;
                // The old span in day-of-year numbers; empty when either old column is NULL.
                std::optional<int> diff;
            };
            QList<Row> rows;
            SQLite::Statement read(db, "SELECT recurrence_id, dtstart, (end_day_of_year - start_day_of_year) AS diff FROM Recurrence");
            while (read.executeStep()) {
                // Rows without a start instant keep their old numbers.
                if (read.getColumn(1).isNull()) continue;
                rows.append({read.getColumn(0).getInt64(), read.getColumn(1).getInt64(),
                             read.getColumn(2).isNull() ? std::nullopt : std::optional<int>(read.getColumn(2).getInt())});
            }
            SQLite::Statement update(db, "UPDATE Recurrence SET start_day_of_year = ?, end_day_of_year = ? WHERE recurrence_id = ?");
            for (const Row& row : rows) {
                const QDate start = QDateTime::fromMSecsSinceEpoch(row.start).date();
                // A row without old day numbers has no span: its end day is its start day.
                int span = row.diff.value_or(0);
                // A negative span means the old span crossed the year end. Example: start day 360
                // and end day 5 give -355, plus 365 gives 10. A start on 26 December then gives
                // 1226 and an end on 5 January gives 105.
                if (span < 0) span += start.daysInYear();
                update.reset();
                update.bind(1, monthDay(start));
                update.bind(2, monthDay(start.addDays(span)));
                update.bind(3, static_cast<int64_t>(row.key));
                update.exec();
            }
            if (!rows.isEmpty()) LOG4CXX_INFO(logger, "Fixed " << rows.size() << " recurrence query params.");
        }
        // The location copy is wrapped as a whole. Any error, such as a missing Event_Location
        // table, skips the rest of it and is logged at info level.
        try {
            SQLite::Statement read(db, "SELECT location_id, event_id FROM Event_Location");
            SQLite::Statement update(db, "UPDATE Event SET location_id = ? WHERE event_id = ?");
            int count = 0;
            while (read.executeStep()) {
                update.reset();
                SqlValues::bindColumn(update, 1, read.getColumn(0));
                SqlValues::bindColumn(update, 2, read.getColumn(1));
                update.exec();
                ++count;
            }
            if (count > 0) LOG4CXX_INFO(logger, "Updated " << count << " location references.");
            // Dropped only after every row was copied without an exception.
            updateSchema(db, QStringLiteral("DROP TABLE Event_Location"));
        } catch (const std::exception&) {
            LOG4CXX_INFO(logger, "Ignored location table update.");
        }
        try {
            // The sort places rows with equal person, number and type next to each other. A row
            // equal to the one just before it is a duplicate, so only the first of each run is
            // kept. Rows with an empty or NULL number are never removed.
            SQLite::Statement read(db, "SELECT phone_number_id, phone_number_type, phone_number, person_id FROM Phone_Number "
                                       "ORDER BY person_id, phone_number, phone_number_type");
            QList<qint64> duplicates;
            std::optional<std::tuple<std::optional<int>, QString, qint64>> previous;
            while (read.executeStep()) {
                const std::optional<int> type = read.getColumn(1).isNull() ? std::nullopt : std::optional<int>(read.getColumn(1).getInt());
                const QString number = SqlValues::text(read.getColumn(2));
                const qint64 person = SqlValues::key(read.getColumn(3));
                const auto current = std::make_tuple(type, number, person);
                if (previous && !number.isEmpty() && *previous == current) duplicates.append(read.getColumn(0).getInt64());
                previous = current;
            }
            SQLite::Statement del(db, "DELETE FROM Phone_Number WHERE phone_number_id = ?");
            // Each delete has its own empty catch block, so a failed delete is dropped silently
            // and the rest go on.
            for (qint64 key : duplicates) {
                try {
                    del.reset();
                    del.bind(1, static_cast<int64_t>(key));
                    del.exec();
                } catch (const std::exception&) {
                }
            }
        } catch (const std::exception&) {
            LOG4CXX_INFO(logger, "Ignored person updates.");
        }
        insertSettingIgnoringErrors(db, QStringLiteral("time_format_24"), QStringLiteral("Default"));
        insertSettingIgnoringErrors(db, QStringLiteral("time_zone"), QStringLiteral("Default"));
        for (const char* sql : {"ALTER TABLE Event DROP COLUMN duskane_url", "ALTER TABLE Event DROP COLUMN preview_url",
                                "ALTER TABLE Event DROP COLUMN duskane_viewed", "UPDATE Event SET event_type = 0 WHERE event_type = 4"}) {
            updateSchema(db, QString::fromLatin1(sql));
        }
        // Each setting name is deleted by its own statement. A failure is dropped and the next
        // name is tried.
        for (const char* name : {"duskane_time", "product_version", "ignore_feature_sync", "google_email", "google_password",
                                 "brelvo_username", "brelvo_password", "last_calinfo_modified", "default_calendar"}) {
            try {
                SQLite::Statement st(db, "DELETE FROM \"Configuration\" WHERE \"name\" = ?");
                st.bind(1, name);
                st.exec();
            } catch (const std::exception&) {
            }
        }
        try {
            // LIMIT 1 picks one source named duskane_calendar. Only the events of its calendar are
            // purged, and the calendar and source rows stay.
            SQLite::Statement find(db, "SELECT \"calendar_id\" FROM \"SyncSource\" WHERE \"name\" = 'duskane_calendar' LIMIT 1");
            if (find.executeStep() && !find.getColumn(0).isNull()) {
                const qint64 calendar = find.getColumn(0).getInt64();
                // The select is reset so it is no longer active while the purge's deletes run on
                // the same connection.
                find.reset();
                StoreRemoval::purgeEventsOnCalendar(db, calendar);
            }
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Unable to delete duskane calendar." << " " << e.what());
        }
    });
    LOG4CXX_INFO(logger, "Updated database to version 2.0.0");
}

} // namespace brelvo
