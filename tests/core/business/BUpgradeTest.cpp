/*
 * Tests for BUpgrade's version ladder. The stored "version" setting decides which rungs run; a
 * store without one gets the install defaults, and every run ends at version 2.1.3. A LogCapture
 * records the messages each rung writes, so the tests can check which rungs ran and in what order.
 * TearDown clears the platform and registry overrides that the start-at-logon test installs.
 */
#include "core/business/BUpgrade.h"

#include "core/business/BConfiguration.h"
#include "core/dao/Database.h"
#include "core/util/InMemoryRegistry.h"
#include "core/util/Platform.h"
#include "service/RegistryHandler.h"
#include "support/LogCapture.h"
#include "support/OldSchema.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class BUpgradeTest : public ::testing::Test {
protected:
    void TearDown() override {
        Platform::resetForTesting();
        RegistryHandler::resetForTesting();
    }

    void exec(const std::string& sql) { store.exec(sql); }
    long long scalar(const std::string& sql) { return store.scalar(sql); }
    std::optional<QString> setting(const char* key) { return BConfiguration::getInstance().get(QString::fromLatin1(key)); }
    void setVersion(const char* version) { BConfiguration::getInstance().set(QStringLiteral("version"), QString::fromLatin1(version)); }

    // The tables of a 1.3 store that the ladder reads and then drops, empty.
    void createOldSchema() {
        test::createOldCalendarTables(store);
        exec("CREATE TABLE RecurrenceRule (event_id INTEGER, dtstart INTEGER, recur_until INTEGER, recurrence TEXT, exrule INTEGER, "
             "frequency INTEGER, start_day_of_year INTEGER, end_day_of_year INTEGER)");
        // Before 1.7.0 a time span had a key of its own and pointed at its event.
        exec("DROP TABLE TimeSpace");
        // TimeSpace is dropped and rebuilt in its pre-1.7.0 shape, with its own key and an
        // event_id column.
        exec("CREATE TABLE TimeSpace (timespace_id INTEGER PRIMARY KEY, event_id INTEGER, start_date INTEGER, end_date INTEGER, "
             "all_day INTEGER)");
    }

    test::StoreFixture store;
};

} // namespace

// With no stored version, the install path runs instead of any rung. It writes 31 configuration
// rows, including version, sync_time and start-up, and three facebook tags.
TEST_F(BUpgradeTest, NewStoreGetsTheInstallDefaults) {
    test::LogCapture log;
    BUpgrade::getInstance().upgrade(ProductVersion::ZOVADIV);
    EXPECT_EQ(setting("version"), QStringLiteral("2.1.3"));
    EXPECT_EQ(setting("sync_time"), QStringLiteral("60"));
    EXPECT_EQ(setting("startup.default_startup"), QStringLiteral("true"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Configuration"), 31);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tags WHERE facebook_tag = 1 AND tag_term IN ('facebook', 'fb', 'f8')"), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("Installed default values.")));
    EXPECT_FALSE(log.contains(QStringLiteral("Updated database to version")));
}

TEST_F(BUpgradeTest, OldStoreClimbsEveryRungInOrder) {
    createOldSchema();
    setVersion("1.3.0");
    test::LogCapture log;
    BUpgrade::getInstance().upgrade(ProductVersion::ZOVADIV);
    EXPECT_EQ(setting("version"), QStringLiteral("2.1.3"));
    const QStringList rungs = {QStringLiteral("Fixed Attendee status information."), QStringLiteral("Updated database to version 1.5.0"),
                               QStringLiteral("Updated database to version 1.6.0"), QStringLiteral("Updated database to version 1.6.3"),
                               QStringLiteral("Updated database to version 1.7.0"), QStringLiteral("Updated database to version 1.9.0"),
                               QStringLiteral("Updated database to version 2.0.0")};
    // indexOf gives -1 for a missing message. Starting `previous` at -1 means a missing or
    // out-of-order rung fails EXPECT_GT, so each message must appear after the one before it.
    int previous = -1;
    for (const QString& rung : rungs) {
        SCOPED_TRACE(rung.toStdString());
        const int at = static_cast<int>(log.messages().indexOf(rung));
        EXPECT_GT(at, previous);
        previous = at;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Calendar'"), 0) << "old tables dropped";
    EXPECT_FALSE(log.contains(QStringLiteral("Installed default values.")));
}

TEST_F(BUpgradeTest, RungsThatRunNothing) {
    // A store at 1.9.1 or later, or one with an unrecognised version string, runs no rung and no
    // install but still ends at 2.1.3.
    for (const char* version : {"1.9.1", "2.0.0", "2.1.3", "unknown"}) {
        SCOPED_TRACE(version);
        setVersion(version);
        test::LogCapture log;
        BUpgrade::getInstance().upgrade(ProductVersion::ZOVADIV);
        EXPECT_EQ(setting("version"), QStringLiteral("2.1.3"));
        EXPECT_FALSE(log.contains(QStringLiteral("Updated database to version")));
        EXPECT_FALSE(log.contains(QStringLiteral("Installed default values.")));
    }
}

TEST_F(BUpgradeTest, FailingRungLeavesTheVersionUnchanged) {
    // A 1.3.1 store without its old tables: the calendar copy of the 1.5.0 rung fails.
    setVersion("1.3.1");
    // The exception from the failing rung reaches the caller, and the stored version stays 1.3.1.
    EXPECT_ANY_THROW(BUpgrade::getInstance().upgrade(ProductVersion::ZOVADIV));
    EXPECT_EQ(setting("version"), QStringLiteral("1.3.1"));
}

// Even at the current version, an upgrade deletes calendars flagged as deleted together with their
// events, leaving the kept calendar and its one event.
TEST_F(BUpgradeTest, MarkedDeletedConnectorsArePurgedAtEveryStart) {
    setVersion("2.1.3");
    exec("INSERT INTO BrelvoCalendar (calendar_id, name, deleted) VALUES (1, 'gone', 1), (2, 'kept', 0)");
    exec("INSERT INTO Event (event_id, summary, calendar_id) VALUES (1, 'e', 1), (2, 'f', 2)");
    BUpgrade::getInstance().upgrade(ProductVersion::ZOVADIV);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 1);
}

// Per the cases, the Run-key value exists only when the setting is "true" in any case. A missing
// setting, "false" or "yes" leaves no value.
TEST_F(BUpgradeTest, WindowsStartAtLogOnFollowsTheSetting) {
    Platform::setOsNameForTesting(QStringLiteral("Windows 10"));
    auto registry = std::make_shared<InMemoryRegistry>();
    RegistryHandler::setRegistryForTesting(registry);
    const QString key = QString::fromLatin1(RegistryHandler::RUN_KEY);

    struct Case {
        const char* value;  // nullptr: no setting
        bool enabled;
    } cases[] = {{"TRUE", true}, {nullptr, false}, {"true", true}, {"false", false}, {"yes", false}};
    // The same registry is reused across cases, so the missing and "false" cases, each following a
    // case that enabled start-up, show that the value is also removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        setVersion("2.1.3");
        if (c.value) BConfiguration::getInstance().set(QStringLiteral("startup.default_startup"), QString::fromLatin1(c.value));
        else exec("DELETE FROM Configuration WHERE name = 'startup.default_startup'");
        BUpgrade::getInstance().upgrade(ProductVersion::ZOVADIV);
        EXPECT_EQ(registry->valueExists(key, QStringLiteral("Brelvo Vuzivad")), c.enabled);
    }
}
