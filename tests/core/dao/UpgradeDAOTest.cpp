/*
 * Exercises UpgradeDAO's install and migration steps on a store built by StoreFixture. Results are
 * checked with raw SQL and through a ConfigurationDAO from the same context, so settings an
 * upgrade writes are read back the way the application reads them. Most tests seed old-layout rows
 * or tables by hand, call one upgrade step, and assert on the resulting rows, dropped tables and
 * log lines. UpgradeV150Test first adds the older calendar-group tables and a shared data set,
 * plus text and texts helpers for string columns.
 */
#include "core/dao/UpgradeDAO.h"

#include "core/dao/ConfigurationDAO.h"
#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "support/LogCapture.h"
#include "support/OldSchema.h"
#include "support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class UpgradeDAOTest : public ::testing::Test {
protected:
    test::StoreFixture store;
    std::shared_ptr<UpgradeDAO> dao = store.context().getBean<UpgradeDAO>("upgradeDAOTarget");
    // Taken from the same context as dao, so both act on the one store; like dao, it must stay
    // below store because members initialise in declaration order.
    std::shared_ptr<ConfigurationDAO> config = store.context().getBean<ConfigurationDAO>("configurationDAOTarget");

    void exec(const std::string& sql) { store.exec(sql); }
    long long scalar(const std::string& sql) { return store.scalar(sql); }
};

} // namespace

TEST_F(UpgradeDAOTest, InstallDefaultWritesSettingsAndFacebookTagsWithoutOverwriting) {
    // Set before installing, so the test can see that installDefault leaves an existing setting
    // alone.
    config->save(QStringLiteral("sync_time"), QStringLiteral("15"));
    dao->installDefault(ProductVersion::ZOVADIV);
    dao->installDefault(ProductVersion::ZOVADIV); // a second run neither fails nor duplicates

    EXPECT_EQ(config->load(QStringLiteral("version")), QStringLiteral("2.1.3"));
    EXPECT_EQ(config->load(QStringLiteral("startup.default_startup")), QStringLiteral("true"));
    EXPECT_EQ(config->load(QStringLiteral("sync_time")), QStringLiteral("15")) << "a value set before is kept";
    // last_synchronized is written as a key with no value: load() lists it, while load(name)
    // yields an empty optional.
    EXPECT_TRUE(config->load().contains(QStringLiteral("last_synchronized")));
    EXPECT_FALSE(config->load(QStringLiteral("last_synchronized")).has_value());
    EXPECT_EQ(config->load().size(), 31);
    // installDefault also seeds the three tags named here with the facebook_tag flag set.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tags WHERE facebook_tag = 1 AND tag_term IN ('facebook', 'fb', 'f8')"), 3);
}

TEST_F(UpgradeDAOTest, CalendarVariantDoesNotStartAtLogOn) {
    dao->installDefault(ProductVersion::CALENDAR);
    // Only the product version differs from the test above, and with CALENDAR the default_startup
    // setting is written as false instead of true.
    EXPECT_EQ(config->load(QStringLiteral("startup.default_startup")), QStringLiteral("false"));
}

TEST_F(UpgradeDAOTest, FixAttendeesSwapsTypeAndStatus) {
    exec("INSERT INTO BrelvoCalendar (name) VALUES ('c')");
    exec("INSERT INTO Event (summary, calendar_id) VALUES ('e', 1)");
    exec("INSERT INTO Person (common_name) VALUES ('p')");
    // Type 3 with a NULL status is the swapped shape fixAttendees repairs: afterwards status holds
    // 3 and type is NULL.
    exec("INSERT INTO Event_Attendee (event_id, person_id, type, status) VALUES (1, 1, 3, NULL)");
    dao->fixAttendees();
    EXPECT_EQ(scalar("SELECT status FROM Event_Attendee"), 3);
    EXPECT_EQ(scalar("SELECT type IS NULL FROM Event_Attendee"), 1);
}

TEST_F(UpgradeDAOTest, V170MovesRulesAndSpansToTheEventKey) {
    exec("INSERT INTO BrelvoCalendar (name) VALUES ('c')");
    exec("INSERT INTO Event (event_id, summary, calendar_id) VALUES (7, 'e', 1)");
    // Recreates the older RecurrenceRule table, which had its own rule_id and pointed at its event
    // through event_id.
    exec("CREATE TABLE RecurrenceRule (rule_id INTEGER PRIMARY KEY, event_id INTEGER, dtstart INTEGER, recur_until INTEGER, "
         "recurrence TEXT, exrule INTEGER, frequency INTEGER, start_day_of_year INTEGER, end_day_of_year INTEGER)");
    exec("INSERT INTO RecurrenceRule VALUES (1, 7, 1000, NULL, 'RULE', 0, 6, 101, 102)");
    // The current TimeSpace is replaced by the older layout, whose rows carry their own key (55
    // here) plus an event_id.
    exec("DROP TABLE TimeSpace");
    exec("CREATE TABLE TimeSpace (timespace_id INTEGER PRIMARY KEY, event_id INTEGER, start_date INTEGER, end_date INTEGER, all_day INTEGER)");
    exec("INSERT INTO TimeSpace VALUES (55, 7, 100, 200, 1)");
    dao->upgradeV170();
    // After the upgrade both rows are keyed by event 7: the rule becomes Recurrence row 7 with its
    // frequency, and span 55 becomes TimeSpace row 7, keeping end_date 200.
    EXPECT_EQ(scalar("SELECT frequency FROM Recurrence WHERE recurrence_id = 7"), 6);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'RecurrenceRule'"), 0);
    EXPECT_EQ(scalar("SELECT end_date FROM TimeSpace WHERE timespace_id = 7"), 200);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TimeSpace"), 1);
}

TEST_F(UpgradeDAOTest, V200RenumbersRecurrenceDaysAndRetiresEventTypeFour) {
    exec("INSERT INTO BrelvoCalendar (name) VALUES ('c')");
    // event_type 4 lies past the last EventType ordinal (JOURNAL is 3), so the upgrade rewrites it
    // to 0.
    exec("INSERT INTO Event (event_id, summary, calendar_id, event_type) VALUES (1, 'birthday', 1, 4)");
    // Noon UTC in milliseconds since the epoch, the form in which the row below stores dtstart.
    const auto dec30 = QDateTime(QDate(2007, 12, 30), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    // Old day-of-year numbers 364 .. 2: the first occurrence ends in the next year.
    exec("INSERT INTO Recurrence (recurrence_id, dtstart, start_day_of_year, end_day_of_year) VALUES (1, " + std::to_string(dec30) +
         ", 364, 2)");
    exec("INSERT INTO Configuration (name, value) VALUES ('google_password', 'secret')");
    dao->upgradeV200();
    // The new numbers read as month times 100 plus day: old day 364 at this dtstart becomes 1230,
    // and old day 2, which falls in the following year, becomes 102.
    EXPECT_EQ(scalar("SELECT start_day_of_year FROM Recurrence"), 1230);
    EXPECT_EQ(scalar("SELECT end_day_of_year FROM Recurrence"), 102);
    EXPECT_EQ(scalar("SELECT event_type FROM Event"), 0);
    EXPECT_FALSE(config->load().contains(QStringLiteral("google_password")));
    EXPECT_EQ(config->load(QStringLiteral("time_zone")), QStringLiteral("Default"));
}

TEST_F(UpgradeDAOTest, PurgeDeletedCalendarsRemovesThemWithTheirEvents) {
    test::LogCapture log;
    // Calendar 1 is flagged deleted and owns a sync source, an event, that event's source link and
    // a reminder; calendar 2 is not flagged.
    exec("INSERT INTO BrelvoCalendar (calendar_id, name, deleted) VALUES (1, 'gone', 1), (2, 'kept', 0)");
    exec("INSERT INTO SyncSource (syncsource_id, name, calendar_id) VALUES (10, 's', 1)");
    exec("INSERT INTO Event (event_id, summary, calendar_id) VALUES (1, 'e', 1), (2, 'f', 2)");
    exec("INSERT INTO Event_SyncSource (event_id, syncsource_id) VALUES (1, 10)");
    exec("INSERT INTO Reminder (event_id, reminder_type) VALUES (1, 0)");
    dao->purgeDeletedCalendars();
    // Calendar 2 and event 2 survive; calendar 1, its event and its source are removed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SyncSource"), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Purged 1 invalid calendars.")));
}

namespace {

// A 1.3 store: calendars in groups. Group type 3 holds single calendars and, when not
// featured, stands for a tag; other groups become one calendar each.
class UpgradeV150Test : public UpgradeDAOTest {
protected:
    // Every test of this fixture starts from the same three old calendars, three groups, one event
    // linked to calendar 2 and one filter.
    void SetUp() override {
        test::createOldCalendarTables(store);
        // "Home" stands alone in the tag group "Private"; "Team A" and "Team B" share the group
        // "Team", which sits under the tag group "Work".
        exec("INSERT INTO Calendar (calendar_id, alias, original_calendar_name, url, access_level, calendar_type, hash_value, "
             "facebook_enabled) VALUES (1, 'Home', 'home@example.com', 'http://cal.example/home', 5, 0, 77, 1), "
             "(2, 'Team A', NULL, 'http://cal.example/a', 3, 0, 0, NULL), (3, 'Team B', NULL, 'http://cal.example/b', 3, 0, 0, 0)");
        exec("INSERT INTO CalendarGroup VALUES (20, 'Private', 3, 0), (10, 'Team', 1, 0), (30, 'Work', 3, 0)");
        // Each node places a calendar in a group; its third value becomes the calendar's color, as
        // the test reads 255 back for Home.
        exec("INSERT INTO CalendarNode VALUES (1, 20, 255), (2, 10, 65280), (3, 10, 65280)");
        exec("INSERT INTO CalendarGroupNode VALUES (20, 0), (30, 0), (10, 30)");
        exec("INSERT INTO Event (event_id, summary) VALUES (1, 'Kick-off')");
        // Event 1 is linked to old calendar 2 under the item id 'item-1', which the upgrade
        // carries into Event_SyncSource.
        exec("INSERT INTO Event_Calendar VALUES (1, 2, 'item-1', NULL, 1000, 0, 0)");
        exec("INSERT INTO Filter (filter_id, filter_name, text_column) VALUES (1, 'budget', 2)");
    }

    // Reads the first column of the first result row as a QString through the store's own
    // connection, for string columns that scalar cannot return.
    QString text(const std::string& sql) {
        return store.database().withConnection(
            [&](SQLite::Database& db) { return QString::fromStdString(db.execAndGet(sql).getString()); });
    }
    // Like text, but collects the first column of every row, in the order the query returns them.
    QStringList texts(const std::string& sql) {
        return store.database().withConnection([&](SQLite::Database& db) {
            QStringList result;
            SQLite::Statement st(db, sql);
            while (st.executeStep()) result << QString::fromStdString(st.getColumn(0).getString());
            return result;
        });
    }
};

} // namespace

TEST_F(UpgradeV150Test, GroupsBecomeCalendarsWithTagsAndCalendarsBecomeSources) {
    test::LogCapture log;
    dao->upgradeV150(ProductVersion::ZOVADIV);

    EXPECT_EQ(text("SELECT name FROM BrelvoCalendar WHERE calendar_id = 1"), QStringLiteral("Home")) << "a single calendar keeps its id";
    EXPECT_EQ(scalar("SELECT color FROM BrelvoCalendar WHERE calendar_id = 1"), 255);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar WHERE name = 'Team'"), 1) << "one calendar for the whole group";
    // Only Home and Team become calendars: Private and Work, type 3 groups that are not featured,
    // become tags instead.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar WHERE name = 'duskane_calendar'"), 0) << "only the calendar variant";

    const long long team = scalar("SELECT calendar_id FROM BrelvoCalendar WHERE name = 'Team'");
    EXPECT_EQ(texts("SELECT t.tag_term FROM Calendar_Tags ct JOIN Tags t ON t.tag_id = ct.tag_id WHERE ct.calendar_id = 1"),
              QStringList{QStringLiteral("Private")});
    EXPECT_EQ(texts("SELECT t.tag_term FROM Calendar_Tags ct JOIN Tags t ON t.tag_id = ct.tag_id WHERE ct.calendar_id = " +
                    std::to_string(team)),
              QStringList{QStringLiteral("Work")})
        << "a group calendar takes the tags of the groups above it";
    // These two are Private and Work, created as calendar tags without the facebook_tag flag.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tags WHERE calendar_tag = 1 AND facebook_tag = 0"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar WHERE featured = 1"), 0) << "tagged calendars are not featured";

    // One source per old calendar, each keeping the old calendar's id as its syncsource_id.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SyncSource"), 3);
    EXPECT_EQ(text("SELECT name FROM SyncSource WHERE syncsource_id = 1"), QStringLiteral("home@example.com"))
        << "the original name when there is one";
    EXPECT_EQ(text("SELECT name FROM SyncSource WHERE syncsource_id = 2"), QStringLiteral("Team A"));
    EXPECT_EQ(scalar("SELECT access_level FROM SyncSource WHERE syncsource_id = 1"), 5);
    // access_level is carried over unchanged, but the old hash_value of 77 is reset to 0.
    EXPECT_EQ(scalar("SELECT hash_value FROM SyncSource WHERE syncsource_id = 1"), 0);
    // Source 3, from Team B, points at the single Team calendar.
    EXPECT_EQ(scalar("SELECT calendar_id FROM SyncSource WHERE syncsource_id = 3"), team);

    EXPECT_EQ(text("SELECT event_source FROM Event_SyncSource WHERE event_id = 1 AND syncsource_id = 2"), QStringLiteral("item-1"));
    EXPECT_EQ(scalar("SELECT calendar_id FROM Event WHERE event_id = 1"), team) << "an event moves to its source's calendar";
    // The filter's old name becomes its filter_term, and the migrated filter is stored disabled.
    EXPECT_EQ(text("SELECT filter_term FROM Filter WHERE filter_id = 1"), QStringLiteral("budget"));
    EXPECT_EQ(scalar("SELECT enabled FROM Filter WHERE filter_id = 1"), 0);
    EXPECT_EQ(config->load(QStringLiteral("calendars.show_featured")), QStringLiteral("true"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('Calendar', 'CalendarNode', 'CalendarGroup', "
                     "'CalendarGroupNode', 'Event_Calendar')"),
              0);
    EXPECT_TRUE(log.contains(QStringLiteral("Updated database to version 1.5.0")));
}

TEST_F(UpgradeV150Test, CalendarVariantGetsThePromotedEventsCalendar) {
    // A fourth old calendar with the special alias, placed in the group Private.
    exec("INSERT INTO Calendar (calendar_id, alias, original_calendar_name, url, access_level, calendar_type) "
         "VALUES (4, 'duskane_calendar', 'Promoted', 'http://promo.example', 5, 0)");
    exec("INSERT INTO CalendarNode VALUES (4, 20, 0)");
    dao->upgradeV150(ProductVersion::CALENDAR);

    // The calendar_id <> 4 condition skips any calendar that kept old id 4, leaving the one the
    // upgrade created, whose id the next line expects above 4.
    const long long promoted = scalar("SELECT calendar_id FROM BrelvoCalendar WHERE name = 'duskane_calendar' AND calendar_id <> 4");
    EXPECT_GT(promoted, 4);
    EXPECT_EQ(text("SELECT name FROM SyncSource WHERE syncsource_id = 4"), QStringLiteral("duskane_calendar"));
    EXPECT_EQ(scalar("SELECT access_level FROM SyncSource WHERE syncsource_id = 4"), 1) << "read only";
    EXPECT_EQ(scalar("SELECT calendar_id FROM SyncSource WHERE syncsource_id = 4"), promoted);
}

TEST_F(UpgradeDAOTest, V160RemovesDuplicateContactDetailsKeepingTheFirst) {
    exec("INSERT INTO Person (person_id, common_name) VALUES (1, 'p'), (2, 'q')");
    // Person 1 has '123' twice (ids 1 and 2), person 2 has it once; only id 2 goes, so duplicates
    // count per person and the lowest id is kept.
    exec("INSERT INTO phone_number (phone_number_id, phone_number, person_id) VALUES (1, '123', 1), (2, '123', 1), (3, '123', 2), "
         "(4, '456', 1)");
    // Addresses 1 and 2 match in every field; 3 differs only in address_type, so it is not a
    // duplicate.
    exec("INSERT INTO address (address_id, address_type, street, city, person_id) VALUES (1, 0, 'Main', 'X', 1), "
         "(2, 0, 'Main', 'X', 1), (3, 1, 'Main', 'X', 1)");
    test::LogCapture log;
    dao->upgradeV160();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM phone_number"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM phone_number WHERE phone_number_id = 2"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM address"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM address WHERE address_id = 2"), 0);
    // COLLATE NOCASE lets the index name match whatever letter case the upgrade gave it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'idx_event_origin_uuid' COLLATE NOCASE"), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Updated database to version 1.6.0")));
    EXPECT_FALSE(log.contains(QStringLiteral("Error while deleting invalid database entries")));
}

TEST_F(UpgradeDAOTest, V163FillsEmptyFlagsAndAddsDuplicateRemovalSettings) {
    config->save(QStringLiteral("dup_removal.automatic"), QStringLiteral("true"));
    // sync_enabled, utc and origin are left NULL so the upgrade has empty flags to fill: 1 for
    // sync_enabled, 0 for the other two.
    exec("INSERT INTO BrelvoCalendar (calendar_id, name, sync_enabled) VALUES (1, 'c', NULL)");
    exec("INSERT INTO Event (event_id, summary, calendar_id, utc) VALUES (1, 'e', 1, NULL)");
    exec("INSERT INTO SyncSource (syncsource_id, name, calendar_id) VALUES (1, 's', 1)");
    exec("INSERT INTO Event_SyncSource (event_id, syncsource_id, origin) VALUES (1, 1, NULL)");
    test::LogCapture log;
    dao->upgradeV163();
    EXPECT_EQ(scalar("SELECT sync_enabled FROM BrelvoCalendar"), 1);
    EXPECT_EQ(scalar("SELECT utc FROM Event"), 0);
    EXPECT_EQ(scalar("SELECT origin FROM Event_SyncSource"), 0);
    EXPECT_EQ(config->load(QStringLiteral("dup_removal.automatic")), QStringLiteral("true")) << "a value set before is kept";
    EXPECT_EQ(config->load(QStringLiteral("dup_removal.match.original_calendar")), QStringLiteral("true"));
    EXPECT_EQ(config->load(QStringLiteral("dup_removal.match.attendees")), QStringLiteral("false"));
    EXPECT_TRUE(log.contains(QStringLiteral("Updated database to version 1.6.3")));
}
