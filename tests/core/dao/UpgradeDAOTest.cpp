#include "core/dao/UpgradeDAO.h"

#include "core/dao/ConfigurationDAO.h"
#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "support/LogCapture.h"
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
    std::shared_ptr<ConfigurationDAO> config = store.context().getBean<ConfigurationDAO>("configurationDAOTarget");

    void exec(const std::string& sql) {
        store.database().withConnection([&](SQLite::Database& db) { db.exec(sql); });
    }
    long long scalar(const std::string& sql) {
        return store.database().withConnection([&](SQLite::Database& db) { return db.execAndGet(sql).getInt64(); });
    }
};

} // namespace

TEST_F(UpgradeDAOTest, InstallDefaultWritesSettingsAndFacebookTagsWithoutOverwriting) {
    config->save(QStringLiteral("sync_time"), QStringLiteral("15"));
    dao->installDefault(ProductVersion::ZOVADIV);
    dao->installDefault(ProductVersion::ZOVADIV); // a second run neither fails nor duplicates

    EXPECT_EQ(config->load(QStringLiteral("version")), QStringLiteral("2.1.3"));
    EXPECT_EQ(config->load(QStringLiteral("startup.default_startup")), QStringLiteral("true"));
    EXPECT_EQ(config->load(QStringLiteral("sync_time")), QStringLiteral("15")) << "a value set before is kept";
    EXPECT_TRUE(config->load().contains(QStringLiteral("last_synchronized")));
    EXPECT_FALSE(config->load(QStringLiteral("last_synchronized")).has_value());
    EXPECT_EQ(config->load().size(), 31);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tags WHERE facebook_tag = 1 AND tag_term IN ('facebook', 'fb', 'f8')"), 3);
}

TEST_F(UpgradeDAOTest, CalendarVariantDoesNotStartAtLogOn) {
    dao->installDefault(ProductVersion::CALENDAR);
    EXPECT_EQ(config->load(QStringLiteral("startup.default_startup")), QStringLiteral("false"));
}

TEST_F(UpgradeDAOTest, FixAttendeesSwapsTypeAndStatus) {
    exec("INSERT INTO BrelvoCalendar (name) VALUES ('c')");
    exec("INSERT INTO Event (summary, calendar_id) VALUES ('e', 1)");
    exec("INSERT INTO Person (common_name) VALUES ('p')");
    exec("INSERT INTO Event_Attendee (event_id, person_id, type, status) VALUES (1, 1, 3, NULL)");
    dao->fixAttendees();
    EXPECT_EQ(scalar("SELECT status FROM Event_Attendee"), 3);
    EXPECT_EQ(scalar("SELECT type IS NULL FROM Event_Attendee"), 1);
}

TEST_F(UpgradeDAOTest, V170MovesRulesAndSpansToTheEventKey) {
    exec("INSERT INTO BrelvoCalendar (name) VALUES ('c')");
    exec("INSERT INTO Event (event_id, summary, calendar_id) VALUES (7, 'e', 1)");
    exec("CREATE TABLE RecurrenceRule (rule_id INTEGER PRIMARY KEY, event_id INTEGER, dtstart INTEGER, recur_until INTEGER, "
         "recurrence TEXT, exrule INTEGER, frequency INTEGER, start_day_of_year INTEGER, end_day_of_year INTEGER)");
    exec("INSERT INTO RecurrenceRule VALUES (1, 7, 1000, NULL, 'RULE', 0, 6, 101, 102)");
    exec("DROP TABLE TimeSpace");
    exec("CREATE TABLE TimeSpace (timespace_id INTEGER PRIMARY KEY, event_id INTEGER, start_date INTEGER, end_date INTEGER, all_day INTEGER)");
    exec("INSERT INTO TimeSpace VALUES (55, 7, 100, 200, 1)");
    dao->upgradeV170();
    EXPECT_EQ(scalar("SELECT frequency FROM Recurrence WHERE recurrence_id = 7"), 6);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'RecurrenceRule'"), 0);
    EXPECT_EQ(scalar("SELECT end_date FROM TimeSpace WHERE timespace_id = 7"), 200);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TimeSpace"), 1);
}

TEST_F(UpgradeDAOTest, V200RenumbersRecurrenceDaysAndRetiresEventTypeFour) {
    exec("INSERT INTO BrelvoCalendar (name) VALUES ('c')");
    exec("INSERT INTO Event (event_id, summary, calendar_id, event_type) VALUES (1, 'birthday', 1, 4)");
    const auto dec30 = QDateTime(QDate(2007, 12, 30), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    // Old day-of-year numbers 364 .. 2: the first occurrence ends in the next year.
    exec("INSERT INTO Recurrence (recurrence_id, dtstart, start_day_of_year, end_day_of_year) VALUES (1, " + std::to_string(dec30) +
         ", 364, 2)");
    exec("INSERT INTO Configuration (name, value) VALUES ('google_password', 'secret')");
    dao->upgradeV200();
    EXPECT_EQ(scalar("SELECT start_day_of_year FROM Recurrence"), 1230);
    EXPECT_EQ(scalar("SELECT end_day_of_year FROM Recurrence"), 102);
    EXPECT_EQ(scalar("SELECT event_type FROM Event"), 0);
    EXPECT_FALSE(config->load().contains(QStringLiteral("google_password")));
    EXPECT_EQ(config->load(QStringLiteral("time_zone")), QStringLiteral("Default"));
}

TEST_F(UpgradeDAOTest, PurgeDeletedCalendarsRemovesThemWithTheirEvents) {
    test::LogCapture log;
    exec("INSERT INTO BrelvoCalendar (calendar_id, name, deleted) VALUES (1, 'gone', 1), (2, 'kept', 0)");
    exec("INSERT INTO SyncSource (syncsource_id, name, calendar_id) VALUES (10, 's', 1)");
    exec("INSERT INTO Event (event_id, summary, calendar_id) VALUES (1, 'e', 1), (2, 'f', 2)");
    exec("INSERT INTO Event_SyncSource (event_id, syncsource_id) VALUES (1, 10)");
    exec("INSERT INTO Reminder (event_id, reminder_type) VALUES (1, 0)");
    dao->purgeDeletedCalendars();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SyncSource"), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Purged 1 invalid calendars.")));
}
