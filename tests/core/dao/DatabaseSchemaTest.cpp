#include "core/dao/Database.h"
#include "core/dao/DatabaseSchema.h"

#include "support/StoreFixture.h"

#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

std::vector<std::string> columnsOf(SQLite::Database& db, const std::string& table) {
    std::vector<std::string> names;
    SQLite::Statement info(db, "PRAGMA table_info(\"" + table + "\")");
    while (info.executeStep()) names.push_back(info.getColumn(1).getString());
    return names;
}

// A set, so tests can check presence with count whatever the order.
std::set<std::string> indexNames(SQLite::Database& db) {
    std::set<std::string> names;
    SQLite::Statement st(db, "SELECT name FROM sqlite_master WHERE type = 'index'");
    while (st.executeStep()) names.insert(st.getColumn(0).getString());
    return names;
}

struct ExpectedTable {
    const char* name;
    std::vector<std::string> columns;
};

// Columns must match in exact order, since the test compares whole vectors. "default" is a column
// name, so SQL must quote it.
const ExpectedTable kTables[] = {
    {"Account", {"account_id", "account_type", "username", "login", "password", "last_used"}},
    {"Attachment", {"event_id", "file_name", "attachment"}},
    {"Configuration", {"name", "value"}},
    {"Tags", {"tag_id", "tag_term", "facebook_tag", "calendar_tag", "enabled"}},
    {"BrelvoCalendar",
     {"calendar_id", "name", "event_last_modified", "modified_since_last_sync", "enabled", "sync_enabled",
      "facebook_enabled", "featured", "color", "deleted", "default"}},
    {"Calendar_Tags", {"calendar_id", "tag_id"}},
    {"SyncSource",
     {"syncsource_id", "name", "url", "last_synchronized", "access_level", "description", "published_date",
      "last_updated", "calendar_type", "outlook_store", "outlook_entry", "profile", "sync_type", "date_added",
      "sync_state", "hash_value", "shared", "account_id", "calendar_id"}},
    {"Event",
     {"event_id", "pre_time", "pre_description", "post_time", "post_description", "event_uuid", "origin_uuid",
      "summary", "content", "description", "tz_id", "utc", "published_date", "last_modified", "priority",
      "percent_completed", "event_sequence", "last_update_sequence", "event_status", "event_type", "deleted",
      "notify_on_sync", "original_event_id", "original_start_time", "outlook_label", "created_by",
      "last_updated_by", "location_id", "outlook_show_as", "calendar_id"}},
    {"Event_SyncSource",
     {"event_id", "syncsource_id", "event_source", "alternate_event_source", "event_last_synchronized",
      "update_sequence", "transparency", "visibility", "origin", "invitation"}},
    {"Event_Tags", {"event_id", "tag_id"}},
    {"Comment", {"event_id", "comment"}},
    {"Event_Author", {"event_id", "person_id"}},
    {"Location", {"location_id", "location", "last_used"}},
    {"Recurrence",
     {"recurrence_id", "dtstart", "recur_until", "recurrence", "exrule", "frequency", "start_day_of_year",
      "end_day_of_year"}},
    {"TimeSpace", {"timespace_id", "start_date", "end_date", "all_day"}},
    {"Reminder", {"reminder_id", "reminder_type", "relative_trigger", "absolute_trigger", "event_id"}},
    {"XProperty", {"xproperty_id", "name", "value", "event_id"}},
    {"Person",
     {"person_id", "common_name", "title", "first_name", "last_name", "middle_name", "suffix", "job_title", "website",
      "image", "company", "department", "office", "profession", "manager", "assistant", "spouse", "notes",
      "outlook_source", "last_modified", "buddy_list", "added_from_brelvo", "last_used", "last_synchronized"}},
    {"Person_Tag", {"person_id", "tag_id"}},
    {"Email", {"email_id", "email_type", "email_name", "email_address", "is_primary", "person_id"}},
    {"Phone_Number", {"phone_number_id", "phone_number_type", "phone_number", "person_id"}},
    {"address",
     {"address_id", "address_type", "address_type_name", "street", "city", "zip_postal", "state_province", "country",
      "mailing_address", "person_id"}},
    {"Event_Attendee", {"event_id", "person_id", "role", "type", "status", "rsvp"}},
    {"Filter",
     {"filter_id", "filter_name", "eval", "enabled", "start_time", "end_time", "weekdays", "time_column",
      "text_column", "text_eval", "filter_term", "person_id", "tag_id"}},
};

} // namespace

TEST(DatabaseSchemaTest, FreshStoreHasEveryTableWithItsExactColumns) {
    test::StoreFixture store;
    store.database().withConnection([](SQLite::Database& db) {
        for (const ExpectedTable& table : kTables) {
            SCOPED_TRACE(table.name);
            // ASSERT leaves only the lambda, so a missing table stops the checks of all later
            // tables.
            ASSERT_TRUE(db.tableExists(table.name));
            EXPECT_EQ(columnsOf(db, table.name), table.columns);
        }
    });
}

TEST(DatabaseSchemaTest, FreshStoreHasTheNamedIndexesAndUniqueTexts) {
    test::StoreFixture store;
    store.database().withConnection([](SQLite::Database& db) {
        const auto names = indexNames(db);
        // Only presence is checked, so the store may have other indexes too.
        for (const char* index : {"IDX_CALENDAR_NAME", "IDX_SYNCSOURCE_NAME", "IDX_CALENDAR_SOURCE", "IDX_EVENT_ORIGIN_UUID",
                                  "IDX_EVENT_MODIFIED", "IDX_ORIGINAL_PK", "IDX_EVENTSOURCE_SOURCE",
                                  "IDX_EVENTSOURCE_SYNCHRONIZED", "IDX_PERSON_NAME", "IDX_EMAIL"}) {
            EXPECT_TRUE(names.count(index)) << index;
        }
        db.exec("INSERT INTO \"Tags\" (\"tag_term\") VALUES ('work')");
        // The second identical tag term is rejected, showing tag_term is unique; the location pair
        // below shows the same for location.
        EXPECT_THROW(db.exec("INSERT INTO \"Tags\" (\"tag_term\") VALUES ('work')"), SQLite::Exception);
        db.exec("INSERT INTO \"Location\" (\"location\") VALUES ('Room 1')");
        EXPECT_THROW(db.exec("INSERT INTO \"Location\" (\"location\") VALUES ('Room 1')"), SQLite::Exception);
    });
}

TEST(DatabaseSchemaTest, ForeignKeysRefuseOrphansAndDeletingReferencedRows) {
    test::StoreFixture store;
    store.database().withConnection([](SQLite::Database& db) {
        // No event 999 exists, so the reference to it is refused.
        EXPECT_THROW(db.exec("INSERT INTO \"Reminder\" (\"reminder_type\", \"event_id\") VALUES (0, 999)"), SQLite::Exception);
        db.exec("INSERT INTO \"BrelvoCalendar\" (\"name\", \"default\") VALUES ('Home', 1)");
        const auto calendar = db.getLastInsertRowid();
        db.exec("INSERT INTO \"Event\" (\"summary\", \"calendar_id\") VALUES ('Dentist', " + std::to_string(calendar) + ")");
        // The calendar still has an event referencing it, so deleting it is refused.
        EXPECT_THROW(db.exec("DELETE FROM \"BrelvoCalendar\""), SQLite::Exception);
        // A source row without a calendar_id is refused.
        EXPECT_THROW(db.exec("INSERT INTO \"SyncSource\" (\"name\") VALUES ('no calendar')"), SQLite::Exception)
            << "a source belongs to a calendar";
    });
}

TEST(DatabaseSchemaTest, UpdateAddsMissingColumnsAndIndexesAndDropsNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data"));
    {
        SQLite::Database old(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // An older Event table with only two known columns plus one the schema does not define.
        old.exec("CREATE TABLE \"Event\" (\"event_id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"summary\" TEXT, \"legacy_flag\" INTEGER)");
        old.exec("INSERT INTO \"Event\" (\"summary\", \"legacy_flag\") VALUES ('Kept', 7)");
        old.exec("CREATE TABLE \"Obsolete\" (\"x\" INTEGER)");
        old.exec("INSERT INTO \"Obsolete\" VALUES (1)");
    }
    // Opening the file through Database brings the schema up to date.
    Database database(file);
    database.withConnection([](SQLite::Database& db) {
        const auto columns = columnsOf(db, "Event");
        // New columns are added, and the unknown legacy_flag column is kept.
        for (const char* name : {"event_uuid", "calendar_id", "original_event_id", "deleted", "legacy_flag"}) {
            EXPECT_NE(std::find(columns.begin(), columns.end(), name), columns.end()) << name;
        }
        SQLite::Statement kept(db, "SELECT \"summary\", \"legacy_flag\", \"event_uuid\" FROM \"Event\"");
        ASSERT_TRUE(kept.executeStep());
        EXPECT_EQ(kept.getColumn(0).getString(), "Kept");
        EXPECT_EQ(kept.getColumn(1).getInt(), 7);
        // A column added by the update is null in rows that existed before.
        EXPECT_TRUE(kept.getColumn(2).isNull());
        EXPECT_TRUE(db.tableExists("Obsolete"));
        // The table the schema does not know is kept with its row.
        EXPECT_EQ(db.execAndGet("SELECT COUNT(*) FROM \"Obsolete\"").getInt(), 1);
        EXPECT_TRUE(indexNames(db).count("IDX_ORIGINAL_PK"));
        // The added reference column still refuses an unknown calendar.
        EXPECT_THROW(db.exec("UPDATE \"Event\" SET \"calendar_id\" = 4242"), SQLite::Exception);
    });
    // The first connection is closed before the file is opened again.
    database.close();
    Database reopened(file); // a second update over a complete schema changes nothing
    // The original single row is still the only one after the second open.
    reopened.withConnection([](SQLite::Database& db) { EXPECT_EQ(db.execAndGet("SELECT COUNT(*) FROM \"Event\"").getInt(), 1); });
}
