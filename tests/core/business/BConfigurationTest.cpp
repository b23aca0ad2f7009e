/*
 * Tests BConfiguration's typed accessors over a settings store. They check how stored text becomes
 * date bounds, numbers, flags, points and sizes, and which missing or malformed values fall back
 * and which throw. They also check how setAll reports a grown sync window to a registered
 * SourceResetter. The main fixture fixes the clock and the local zone so date bounds are exact. A
 * second fixture stores a time zone and rebuilds the singleton, to check how start-up applies that
 * zone to the process. Each test resets the singleton, because its state and the zone it sets
 * outlive a single test.
 */
#include "core/business/BConfiguration.h"
#include "core/dao/ConfigurationDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/Clock.h"
#include "support/CipherSettings.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace brelvo;

namespace {

// A fresh store and settings service; the clock stands at 10 May 2026 15:00 in Berlin.
class BConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the clock fixed, "today" is one known day. Start offsets then count from that day's
        // midnight and end offsets reach its last millisecond.
        Clock::setFixedForTesting(QDateTime(QDate(2026, 5, 10), QTime(15, 0), QTimeZone("Europe/Berlin")).toMSecsSinceEpoch());
    }
    void TearDown() override {
        BConfiguration::resetForTesting();
        Clock::resetForTesting();
    }
    BConfiguration& config() { return BConfiguration::getInstance(); }
    // A null value stores an empty QString. The tests use this for a key that is present but has
    // no value.
    void store(const char* key, const char* value) { config().set(QString::fromLatin1(key), value ? QString::fromLatin1(value) : QString()); }
    // The streamed key names the absent key that failed. The assertion only returns from this
    // helper, not from the calling test.
    void expectAbsent(const char* key) { ASSERT_FALSE(config().get(QString::fromLatin1(key)).has_value()) << key; }

    // The process zone is set for the fixture's lifetime, so local midnight and the expected
    // bounds built below agree.
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::StoreFixture store_;
};

// Expected bounds are built as wall-clock times in the same zone. They are compared as epoch
// milliseconds, so the QTimeZone objects themselves need not match.
QDateTime berlin(int year, int month, int day, int h, int m, int s, int ms) {
    return QDateTime(QDate(year, month, day), QTime(h, m, s, ms), QTimeZone("Europe/Berlin"));
}

TEST_F(BConfigurationTest, SyncWindowBoundsFollowTheStoredDayOffsets) {
    const struct {
        const char* value;
        bool start;
        QDateTime expected;
    } cases[] = {
        {"-14", true, berlin(2026, 4, 26, 0, 0, 0, 0)},
        {"14", false, berlin(2026, 5, 24, 23, 59, 59, 999)},
        {"-999", true, berlin(2026, 5, 10, 0, 0, 0, 0)},
        {"999", false, berlin(2026, 5, 10, 23, 59, 59, 999)},
        {"-998", true, berlin(2026, 5, 10, 0, 0, 0, 0).addDays(-998)},
        {"999", true, berlin(2026, 5, 10, 0, 0, 0, 0).addDays(999)}, // only "-999" means today for the start
        {"-84", true, berlin(2026, 2, 15, 0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.start ? " start" : " end"));
        store(c.start ? BConfiguration::SYNCHRONIZATION_START_OFFSET : BConfiguration::SYNCHRONIZATION_END_OFFSET, c.value);
        const auto bound = c.start ? config().getSyncRangeStart() : config().getSyncRangeEnd();
        ASSERT_TRUE(bound.has_value());
        // The ISO text with milliseconds shows the wrong bound, with its offset, when the
        // milliseconds differ.
        EXPECT_EQ(bound->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << bound->toString(Qt::ISODateWithMs).toStdString();
    }
}

// An absent key or a key with no value both give an open bound (nullopt). Text that is not a
// number throws runtime_error instead of being read as open.
TEST_F(BConfigurationTest, NewDatabaseHasAnOpenWindowAndMalformedOffsetsFail) {
    expectAbsent(BConfiguration::SYNCHRONIZATION_START_OFFSET);
    EXPECT_FALSE(config().getSyncRangeStart().has_value());
    EXPECT_FALSE(config().getSyncRangeEnd().has_value());
    store(BConfiguration::SYNCHRONIZATION_END_OFFSET, nullptr); // present without value
    EXPECT_FALSE(config().getSyncRangeEnd().has_value());
    store(BConfiguration::SYNCHRONIZATION_START_OFFSET, "two weeks");
    EXPECT_THROW(config().getSyncRangeStart(), std::runtime_error);
}

// The sync speed falls back to 2 both when it is absent and when it is not a number. The sync time
// has no default and throws in both cases.
TEST_F(BConfigurationTest, SyncSpeedFallsBackToTwoButSyncTimeMustBeANumber) {
    EXPECT_EQ(config().getSyncSpeed(), 2);
    EXPECT_THROW(config().getSyncTime(), std::runtime_error);
    store(BConfiguration::SYNCHRONIZATION_SPEED, "x");
    EXPECT_EQ(config().getSyncSpeed(), 2);
    store(BConfiguration::SYNCHRONIZATION_SPEED, "5");
    EXPECT_EQ(config().getSyncSpeed(), 5);
    store(BConfiguration::SYNCHRONIZATION_TIME, "60");
    EXPECT_EQ(config().getSyncTime(), 60);
    store(BConfiguration::SYNCHRONIZATION_TIME, "sixty");
    EXPECT_THROW(config().getSyncTime(), std::runtime_error);
}

TEST_F(BConfigurationTest, ReadsGoToTheStoreEveryTime) {
    store(BConfiguration::SYNCHRONIZATION_SPEED, "3");
    EXPECT_EQ(config().getSyncSpeed(), 3);
    // Another writer of the same store (a second service instance would do the same).
    test::StoreFixture::resetServices();
    BConfiguration::getInstance().set(QString::fromLatin1(BConfiguration::SYNCHRONIZATION_SPEED), QStringLiteral("4"));
    EXPECT_EQ(config().getSyncSpeed(), 4);
}

// resetTaskView writes the same lower-case "all" to each of the four task filter keys.
TEST_F(BConfigurationTest, ResetTaskViewStoresAllInLowerCase) {
    config().resetTaskView();
    for (const char* key : {"show_tasks", "calendar_tasks", "priority_tasks", "status_tasks"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(config().get(QString::fromLatin1(key)), QStringLiteral("all"));
    }
}

TEST_F(BConfigurationTest, WindowPositionAndSizeRoundTrip) {
    // With nothing stored, both the location and the size are nullopt, and the screen index reads
    // -1.
    EXPECT_FALSE(config().getAppLastLocation().has_value());
    EXPECT_EQ(config().getAppLastLocationGraphicsDev(), -1);
    EXPECT_FALSE(config().getAppLastSize().has_value());

    config().setAppLastLocation(QPoint(100, 50), 1);
    config().setAppLastSize(QSize(800, 600));
    // The location is stored as "x:y:screen" and the size as "width:height".
    EXPECT_EQ(config().get(QStringLiteral("app.last_location_on_screen")), QStringLiteral("100:50:1"));
    EXPECT_EQ(config().get(QStringLiteral("app.last_size_on_screen")), QStringLiteral("800:600"));
    EXPECT_EQ(config().getAppLastLocation(), QPoint(100, 50));
    EXPECT_EQ(config().getAppLastLocationGraphicsDev(), 1);
    EXPECT_EQ(config().getAppLastSize(), QSize(800, 600));

    // "-5:7" still yields a point, because negative coordinates parse. The missing third field
    // makes the screen getter throw, and a size without a height throws as well.
    store(BConfiguration::APP_LAST_LOCATION, "-5:7");
    EXPECT_EQ(config().getAppLastLocation(), QPoint(-5, 7));
    EXPECT_THROW(config().getAppLastLocationGraphicsDev(), std::runtime_error);
    store(BConfiguration::APP_LAST_SIZE, "800");
    EXPECT_THROW(config().getAppLastSize(), std::runtime_error);
}

// The table shows three reading rules. fb.tag_only and is_update_available accept "true" in any
// letter case. pre_post_time_view and both conflict-dialog keys need exactly "true". fb.infkey is
// true for any non-empty text. "yes" counts as false everywhere.
TEST_F(BConfigurationTest, FlagTruthinessDependsOnTheKey) {
    using Getter = bool (BConfiguration::*)() const;
    const struct {
        const char* key;
        const char* stored;
        Getter getter;
        bool expected;
    } cases[] = {
        {"fb.tag_only", "TRUE", &BConfiguration::getFacebookTagOnly, true},
        {"fb.tag_only", "true", &BConfiguration::getFacebookTagOnly, true},
        {"fb.tag_only", "tRuE", &BConfiguration::getFacebookTagOnly, true},
        {"fb.tag_only", "yes", &BConfiguration::getFacebookTagOnly, false},
        {"is_update_available", "True", &BConfiguration::isUpdateAvailable, true},
        {"is_update_available", "false", &BConfiguration::isUpdateAvailable, false},
        {"pre_post_time_view", "true", &BConfiguration::isPrePostTimeView, true},
        {"pre_post_time_view", "True", &BConfiguration::isPrePostTimeView, false},
        {"show.timeconflict_dialog", "true", &BConfiguration::getShowTimeConflictDialog, true},
        {"show.timeconflict_dialog", "TRUE", &BConfiguration::getShowTimeConflictDialog, false},
        {"show.timeconflict_dialog.past", "true", &BConfiguration::getShowTimeConflictDialogPast, true},
        {"show.timeconflict_dialog.past", "True", &BConfiguration::getShowTimeConflictDialogPast, false},
        {"fb.infkey", "session-key", &BConfiguration::isFacebookConfigured, true},
        {"fb.infkey", "", &BConfiguration::isFacebookConfigured, false},
        {"time_format_24", "true", &BConfiguration::isTimeIn24HourFormat, true},
        {"time_format_24", "false", &BConfiguration::isTimeIn24HourFormat, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        store(c.key, c.stored);
        // A pointer to a const member function lets one table drive the different flag getters.
        EXPECT_EQ((config().*(c.getter))(), c.expected);
    }
}

// An absent flag reads false, except for the two conflict-dialog flags, which have no fallback and
// throw.
TEST_F(BConfigurationTest, AbsentFlagsAreFalseExceptTheRequiredConflictFlags) {
    EXPECT_FALSE(config().getFacebookTagOnly());
    EXPECT_FALSE(config().isUpdateAvailable());
    EXPECT_FALSE(config().isPrePostTimeView());
    EXPECT_FALSE(config().isFacebookConfigured());
    EXPECT_THROW(config().getShowTimeConflictDialog(), std::runtime_error);
    EXPECT_THROW(config().getShowTimeConflictDialogPast(), std::runtime_error);
}

// The tag-only flag is written in upper case and the other flags in lower case. What each writer
// stores therefore reads back true through its key's own rule.
TEST_F(BConfigurationTest, FlagWritersUseTheirKeysSpelling) {
    config().setFacebookTagOnly(true);
    EXPECT_EQ(config().getFacebookTagOnlyAsString(), QStringLiteral("TRUE"));
    config().setFacebookTagOnly(false);
    EXPECT_EQ(config().getFacebookTagOnlyAsString(), QStringLiteral("FALSE"));
    config().setPrePostTimeView(true);
    EXPECT_EQ(config().get(QStringLiteral("pre_post_time_view")), QStringLiteral("true"));
    config().setUpdateAvailable(false);
    EXPECT_EQ(config().get(QStringLiteral("is_update_available")), QStringLiteral("false"));
}

TEST_F(BConfigurationTest, LastSynchronizedWithoutValueIsTheEpoch) {
    // A present key with no value reads as epoch 0. A stored time is kept as decimal milliseconds
    // since the epoch and reads back equal.
    store(BConfiguration::LAST_SYNCHRONIZED, nullptr);
    EXPECT_EQ(config().getLastSynchronized().toMSecsSinceEpoch(), 0);
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1778418000123LL, QTimeZone::utc());
    config().setLastSynchronized(when);
    EXPECT_EQ(config().get(QStringLiteral("last_synchronized")), QStringLiteral("1778418000123"));
    EXPECT_EQ(config().getLastSynchronized(), when);

    // The alarm variant has no fallback, so an absent key throws before anything is stored.
    EXPECT_THROW(config().getLastAlarmSynchronized(), std::runtime_error);
    config().setLastAlarmSynchronized(when);
    EXPECT_EQ(config().getLastAlarmSynchronized(), when);
}

TEST_F(BConfigurationTest, FacebookPublishDateUsesTheShortPatternInLocalTime) {
    EXPECT_FALSE(config().getFacebookLastPublishedDate().has_value());
    // The stored pattern is yy:MM:dd:HH:mm in local time, so seconds are not kept. The test uses a
    // minute with zero seconds so the round trip is exact.
    config().setFacebookLastPublishedDate(berlin(2026, 5, 10, 15, 7, 0, 0));
    EXPECT_EQ(config().get(QStringLiteral("fb.publish_date")), QStringLiteral("26:05:10:15:07"));
    EXPECT_EQ(config().getFacebookLastPublishedDate()->toMSecsSinceEpoch(), berlin(2026, 5, 10, 15, 7, 0, 0).toMSecsSinceEpoch());

    // Writing nullopt clears the date. Text that does not fit the pattern reads as nullopt rather
    // than throwing.
    config().setFacebookLastPublishedDate(std::nullopt);
    EXPECT_FALSE(config().getFacebookLastPublishedDate().has_value());
    store(BConfiguration::FACEBOOK_AGENDA_PUBLISH_DATE, "yesterday");
    EXPECT_FALSE(config().getFacebookLastPublishedDate().has_value());
}

// These three flags are static and live outside the store; resetForTesting clears them together.
TEST_F(BConfigurationTest, ProcessFlagsAreSharedAndResetForTests) {
    EXPECT_FALSE(BConfiguration::isInDeletion());
    BConfiguration::setInDeletion(true);
    BConfiguration::setInCleanup(true);
    BConfiguration::setSyncMissed(true);
    EXPECT_TRUE(BConfiguration::isInDeletion());
    EXPECT_TRUE(BConfiguration::isInCleanup());
    EXPECT_TRUE(BConfiguration::isSyncMissed());
    BConfiguration::resetForTesting();
    EXPECT_FALSE(BConfiguration::isInDeletion() || BConfiguration::isInCleanup() || BConfiguration::isSyncMissed());
}

// --- setAll and the source reset ---

class CountingResetter : public BConfiguration::SourceResetter {
public:
    // Counts calls instead of touching any source, so the test can see whether setAll asked for a
    // reset.
    void resetLastSynchronized() override { ++resets; }
    int resets = 0;
};

TEST_F(BConfigurationTest, SetAllResetsSourcesOnlyWhenTheWindowGrows) {
    const struct {
        const char* name;
        const char* oldStart; // nullptr: open
        const char* oldEnd;
        const char* newStart;
        const char* newEnd;
        bool reset;
    } cases[] = {
        {"2 weeks to 4 weeks", "-14", "14", "-28", "28", true},
        {"4 weeks to 2 weeks", "-28", "28", "-14", "14", false},
        {"all to 2 weeks", nullptr, nullptr, "-14", "14", false},
        {"2 weeks to all", "-14", "14", nullptr, nullptr, true},
        {"only the end grows", "-14", "14", "-14", "28", true},
        {"today to 1 week", "-999", "999", "-7", "7", true},
        {"unchanged", "-14", "14", "-14", "14", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto resetter = std::make_shared<CountingResetter>();
        // The resetter is registered by shared_ptr for each case, so every case counts on its own
        // object.
        BConfiguration::setSourceResetter(resetter);
        QMap<QString, QString> before{{"sync_start_offset", c.oldStart ? QString::fromLatin1(c.oldStart) : QString()},
                                      {"sync_end_offset", c.oldEnd ? QString::fromLatin1(c.oldEnd) : QString()}};
        config().setAll(before);
        // The counter is cleared after the first setAll, because that write may itself widen the
        // window left by the previous case.
        resetter->resets = 0;
        // The log is captured only from here on, so the message checked below comes from the
        // second setAll alone.
        test::LogCapture log;

        config().setAll({{"sync_start_offset", c.newStart ? QString::fromLatin1(c.newStart) : QString()},
                         {"sync_end_offset", c.newEnd ? QString::fromLatin1(c.newEnd) : QString()},
                         {"sync_time", QStringLiteral("30")}});

        EXPECT_EQ(resetter->resets, c.reset ? 1 : 0);
        EXPECT_EQ(log.contains(QStringLiteral("Sync interval changed (Reset last sync time for sources).")), c.reset);
        // Keys other than the window offsets in the same map are saved as well.
        EXPECT_EQ(config().get(QStringLiteral("sync_time")), QStringLiteral("30"));
    }
}

TEST_F(BConfigurationTest, SetAllWithoutWindowKeysResetsNothing) {
    auto resetter = std::make_shared<CountingResetter>();
    BConfiguration::setSourceResetter(resetter);
    store(BConfiguration::SYNCHRONIZATION_START_OFFSET, "-14");
    // Without either offset in the map, setAll makes no window comparison and resets nothing.
    config().setAll({{"dup_removal.automatic", "true"}});
    EXPECT_EQ(resetter->resets, 0);
    EXPECT_EQ(config().get(QStringLiteral("dup_removal.automatic")), QStringLiteral("true"));
}

TEST_F(BConfigurationTest, SetAllRepairsAMalformedStoredWindow) {
    // The stored "garbage" would throw if read as an offset. setAll must still accept the new
    // value and overwrite it.
    store(BConfiguration::SYNCHRONIZATION_START_OFFSET, "garbage");
    config().setAll({{"sync_start_offset", "-14"}});
    EXPECT_EQ(config().getSyncRangeStart()->toMSecsSinceEpoch(), berlin(2026, 4, 26, 0, 0, 0, 0).toMSecsSinceEpoch());
}

TEST_F(BConfigurationTest, SetProductVersionStoresTheConstantName) {
    // The stored value is the enum constant's name, "HUB".
    config().setProductVersion(ProductVersion::HUB);
    EXPECT_EQ(config().get(QStringLiteral("product_version")), QStringLiteral("HUB"));
    // The stored variant is now the process's variant, whatever the product property says.
    EXPECT_EQ(BConfiguration::getProductVersion(), std::optional<ProductVersion>(ProductVersion::HUB));
}

// --- the user's time zone ---

class UserTimeZoneTest : public ::testing::Test {
protected:
    void TearDown() override { BConfiguration::resetForTesting(); }
    // Stores "time_zone" through a first instance, then builds the instance start-up builds.
    void startWith(const char* zone) {
        // A null zone stores an empty value for the key.
        BConfiguration::getInstance().set(QStringLiteral("time_zone"), zone ? QString::fromLatin1(zone) : QString());
        BConfiguration::resetForTesting();
        // Building the instance is what applies the stored zone to the process, as start-up would.
        BConfiguration::getInstance();
    }
    // Reads the offset of process local time, not the configuration's zone. It therefore shows
    // what start-up did to the process default.
    qint64 localOffsetSecondsAt(const QDateTime& utc) { return utc.toLocalTime().offsetFromUtc(); }

    // The system zone has no daylight saving, so its +9 h in July is unlike any zone the tests
    // store.
    test::ScopedTimeZone zone{"Asia/Tokyo"};
    test::StoreFixture store_;
    // A July instant puts New York on summer time, which is -4 h.
    const QDateTime july = QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc());
};

TEST_F(UserTimeZoneTest, DefaultKeepsTheSystemZone) {
    // "Default" leaves the system zone in place for both the configuration and the process.
    startWith("Default");
    EXPECT_EQ(BConfiguration::getInstance().getTimeZone().id(), QByteArray("Asia/Tokyo"));
    EXPECT_EQ(localOffsetSecondsAt(july), 9 * 3600);
}

TEST_F(UserTimeZoneTest, StoredZoneBecomesTheProcessDefaultUntilReset) {
    startWith("America/New_York");
    EXPECT_EQ(BConfiguration::getInstance().getTimeZone().id(), QByteArray("America/New_York"));
    EXPECT_EQ(localOffsetSecondsAt(july), -4 * 3600);
    EXPECT_EQ(BConfiguration::getSystemTimeZone().id().isEmpty(), false);
    BConfiguration::resetForTesting();
    // After reset, the process zone returns to the system zone.
    EXPECT_EQ(localOffsetSecondsAt(july), 9 * 3600);
}

TEST_F(UserTimeZoneTest, UnknownZoneRunsInGmtAndCustomOffsetsWork) {
    // An unknown id gives an offset of 0 both in the configuration and in process local time.
    startWith("Mars/Olympus_Mons");
    EXPECT_EQ(BConfiguration::getInstance().getTimeZone().offsetFromUtc(july), 0);
    EXPECT_EQ(localOffsetSecondsAt(july), 0);
    BConfiguration::resetForTesting();

    // A custom "GMT+hh:mm" form works: +05:30 is 5 × 3600 + 1800 = 19800 seconds.
    startWith("GMT+05:30");
    EXPECT_EQ(BConfiguration::getInstance().getTimeZone().offsetFromUtc(july), 5 * 3600 + 1800);
    EXPECT_EQ(localOffsetSecondsAt(july), 5 * 3600 + 1800);
}

TEST_F(UserTimeZoneTest, SetTimeZoneChangesOnlyTheApplicationZone) {
    startWith(nullptr);
    // Changing the zone after start-up changes only the configuration's zone. Process local time
    // stays on the system zone.
    BConfiguration::getInstance().setTimeZone(QTimeZone("Europe/Paris"));
    EXPECT_EQ(BConfiguration::getInstance().getTimeZone().id(), QByteArray("Europe/Paris"));
    EXPECT_EQ(localOffsetSecondsAt(july), 9 * 3600);
}

// Without a TZ of its own the process would have the C library check the zone file at every
// local-time conversion; the system zone is then named once, and the clock reads the same.
TEST(DefaultTimeZoneTest, SystemZoneIsNamedOnceWhenTzIsUnsetAndResetRestoresIt) {
    test::ScopedEnv noTz("TZ", std::nullopt);
    // tzset makes the C library re-read the environment now that TZ is unset.
    tzset();
    const QByteArray system = QTimeZone::systemTimeZoneId();
    // The test needs a system zone that names a file under zoneinfo, because TZ is then expected
    // to become ":" followed by that name.
    if (system.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(system))) GTEST_SKIP() << "no named system zone here";
    const QDateTime january(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc());
    const QDateTime july(QDate(2026, 7, 15), QTime(12, 0), QTimeZone::utc());
    // The offsets are taken before any store exists. January and July cover both halves of a zone
    // with daylight saving.
    const int januaryOffset = january.toLocalTime().offsetFromUtc(), julyOffset = july.toLocalTime().offsetFromUtc();
    {
        test::StoreFixture store;
        BConfiguration::getInstance().set(QStringLiteral("time_zone"), QStringLiteral("Default"));
        BConfiguration::resetForTesting();
        BConfiguration::getInstance();
        // TZ takes the ":name" form, so the zone file is named once instead of being looked up at
        // each conversion.
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":") + system);
        EXPECT_EQ(january.toLocalTime().offsetFromUtc(), januaryOffset);
        // Both instants must keep the offsets measured before TZ was set, so the local clock reads
        // the same.
        EXPECT_EQ(july.toLocalTime().offsetFromUtc(), julyOffset);
        BConfiguration::resetForTesting();
        // TZ was unset when the test began, so reset removes it again instead of leaving the set
        // value behind.
        EXPECT_FALSE(qEnvironmentVariableIsSet("TZ"));
    }
    // Re-reads the environment once more so the C library drops the zone it used inside the block.
    tzset();
}

} // namespace

// The proxy password never rests in the clear in the store, whichever way it is saved;
// one stored in the clear by an older version still reads.
TEST(ProxyPasswordTest, StoredEncipheredReadInTheClear) {
    test::CipherSettings cipher;
    test::StoreFixture store;
    auto& conf = BConfiguration::getInstance();
    // The DAO reads and writes raw stored text without deciphering, so it shows what is actually
    // kept in the store.
    auto dao = store.context().getBean<ConfigurationDAO>("configurationDAOTarget");
    const QString key = QString::fromLatin1(BConfiguration::PROXY_PASSWORD);

    conf.set(key, QStringLiteral("s3cret"));
    EXPECT_NE(dao->load(key).value_or(QString()), QStringLiteral("s3cret"));
    EXPECT_EQ(conf.get(key), QStringLiteral("s3cret"));

    // A password saved through setAll is enciphered the same way, while other keys in the same map
    // are stored as given.
    conf.setAll({{key, QStringLiteral("other")}, {QStringLiteral("proxy.user"), QStringLiteral("me")}});
    EXPECT_NE(dao->load(key).value_or(QString()), QStringLiteral("other"));
    EXPECT_EQ(conf.getAll().value(key), QStringLiteral("other"));
    EXPECT_EQ(dao->load(QStringLiteral("proxy.user")), QStringLiteral("me")) << "other settings stay as they are";

    // A clear-text value written straight into the store still reads back unchanged through the
    // configuration.
    dao->save(key, QStringLiteral("plain-from-before"));
    EXPECT_EQ(conf.get(key), QStringLiteral("plain-from-before"));
    // This test has no fixture, so it resets the singleton itself.
    BConfiguration::resetForTesting();
}
