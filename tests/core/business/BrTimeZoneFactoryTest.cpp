/*
 * Tests for BrTimeZoneFactory, the singleton that resolves zone ids through the platform database
 * and through VTIMEZONE components it has been given. `vtimezoneText` builds such a component for
 * a zone no platform knows, and `parse` turns it into a libical component. `restart` resets the
 * singleton so the next getInstance loads again from the TimeZoneDAO table. The flag passed to the
 * first getInstance after a reset decides whether added zones are stored.
 */
#include "core/business/BrTimeZoneFactory.h"

#include "core/dao/TimeZoneDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// A zone no platform database knows: UTC-5 in winter, UTC-4 from March to November.
QString vtimezoneText(const QString& tzid, const QString& standardOffset = QStringLiteral("-0500")) {
    // The standard offset is a parameter so one test can store the same id twice with different
    // winter offsets. The daylight offset is always -0400.
    return QStringLiteral("BEGIN:VTIMEZONE\r\n"
                          "TZID:%1\r\n"
                          "BEGIN:STANDARD\r\n"
                          "DTSTART:19701101T020000\r\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
                          "TZOFFSETFROM:-0400\r\n"
                          "TZOFFSETTO:%2\r\n"
                          "END:STANDARD\r\n"
                          "BEGIN:DAYLIGHT\r\n"
                          "DTSTART:19700308T020000\r\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
                          "TZOFFSETFROM:%2\r\n"
                          "TZOFFSETTO:-0400\r\n"
                          "END:DAYLIGHT\r\n"
                          "END:VTIMEZONE\r\n")
        .arg(tzid, standardOffset);
}

IcalComponentPtr parse(const QString& text) {
    return makeIcalComponentPtr(icalparser_parse_string(text.toUtf8().constData()));
}

// Noon UTC on mid-month days keeps the checks away from the March and November change-overs: 15
// January falls in standard time and 15 July in daylight time.
qint64 utc(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch(); }

class BrTimeZoneFactoryTest : public ::testing::Test {
protected:
    void restart() { BrTimeZoneFactory::resetForTesting(); }
    std::shared_ptr<TimeZoneDAO> dao() { return store.context().getBean<TimeZoneDAO>("timeZoneDAOTarget"); }
    test::StoreFixture store;
};

} // namespace

// Unknown and empty ids give nullopt from getTimeZone and a null pointer from getIcalTimeZone.
TEST_F(BrTimeZoneFactoryTest, PlatformZonesResolveAndUnknownIdsGiveNone) {
    auto& factory = BrTimeZoneFactory::getInstance(false);
    ASSERT_TRUE(factory.getTimeZone(QStringLiteral("Europe/Berlin")).has_value());
    EXPECT_EQ(factory.getTimeZone(QStringLiteral("Europe/Berlin"))->id(), QByteArray("Europe/Berlin"));
    EXPECT_FALSE(factory.getTimeZone(QStringLiteral("Mars/Olympus_Mons")).has_value());
    EXPECT_FALSE(factory.getTimeZone(QString()).has_value());
    EXPECT_EQ(factory.getIcalTimeZone(QStringLiteral("Mars/Olympus_Mons")), nullptr);
}

// A zone added while storing survives the restart and keeps its rules: -5 × 3600 = -18000 seconds
// on 15 January and -14400 on 15 July.
TEST_F(BrTimeZoneFactoryTest, AddedZoneResolvesAfterARestartWithItsDaylightRules) {
    auto component = parse(vtimezoneText(QStringLiteral("Custom Eastern")));
    BrTimeZoneFactory::getInstance(true).addTimeZone(component.get());
    restart();

    auto& factory = BrTimeZoneFactory::getInstance(true);
    const auto zone = factory.getTimeZone(QStringLiteral("Custom Eastern"));
    ASSERT_TRUE(zone.has_value());
    EXPECT_EQ(zone->offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utc(2024, 1, 15), Qt::UTC)), -5 * 3600);
    EXPECT_EQ(factory.offsetFromUtc(QStringLiteral("Custom Eastern"), utc(2024, 1, 15)), -5 * 3600);
    EXPECT_EQ(factory.offsetFromUtc(QStringLiteral("Custom Eastern"), utc(2024, 7, 15)), -4 * 3600);
    EXPECT_NE(factory.getIcalTimeZone(QStringLiteral("Custom Eastern")), nullptr);
}

// Stored rows that do not parse, or that hold no VTIMEZONE, are logged at DEBUG and skipped when
// the factory loads, while the valid row still resolves.
TEST_F(BrTimeZoneFactoryTest, DamagedStoredRowIsSkippedAndTheOthersLoad) {
    dao()->saveTimeZone(BrTimeZone(QStringLiteral("Broken/Zone"), QStringLiteral("this is no calendar")));
    dao()->saveTimeZone(BrTimeZone(QStringLiteral("Empty/Zone"), QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR")));
    // wrap turns a parsed component into a BrTimeZone that the DAO can store.
    dao()->saveTimeZone(BrTimeZoneFactory::wrap(parse(vtimezoneText(QStringLiteral("Good Zone"))).get()));

    test::LogCapture log;
    auto& factory = BrTimeZoneFactory::getInstance(true);
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to resolve timzone 'Broken/Zone'"), "DEBUG"));
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to resolve timzone 'Empty/Zone'"), "DEBUG"));
    EXPECT_TRUE(factory.getTimeZone(QStringLiteral("Good Zone")).has_value());
    EXPECT_FALSE(factory.getTimeZone(QStringLiteral("Broken/Zone")).has_value());
}

// The later getInstance(false) does not change the storing mode chosen by the first call, so the
// added zone reaches the table.
TEST_F(BrTimeZoneFactoryTest, FirstGetInstanceDecidesWhetherZonesAreStored) {
    BrTimeZoneFactory::getInstance(true);
    auto& later = BrTimeZoneFactory::getInstance(false);
    EXPECT_TRUE(later.isPersistTimeZones());
    later.addTimeZone(parse(vtimezoneText(QStringLiteral("Stored Zone"))).get());
    EXPECT_EQ(dao()->loadTimeZones().size(), 1);

    // After the reset, the first call passes false, so zones are kept in memory only and the table
    // still holds the one earlier row.
    restart();
    auto& memoryOnly = BrTimeZoneFactory::getInstance(false);
    memoryOnly.addTimeZone(parse(vtimezoneText(QStringLiteral("Memory Zone"))).get());
    EXPECT_TRUE(memoryOnly.getTimeZone(QStringLiteral("Memory Zone")).has_value());
    EXPECT_EQ(dao()->loadTimeZones().size(), 1) << "without storing nothing reaches the table";
}

// A second add with the same id replaces the stored row instead of adding one. The row holds the
// VTIMEZONE wrapped in a VCALENDAR, and the new -0600 offset applies.
TEST_F(BrTimeZoneFactoryTest, AddingAKnownIdReplacesTheStoredRow) {
    auto& factory = BrTimeZoneFactory::getInstance(true);
    factory.addTimeZone(parse(vtimezoneText(QStringLiteral("Shifting"), QStringLiteral("-0500"))).get());
    factory.addTimeZone(parse(vtimezoneText(QStringLiteral("Shifting"), QStringLiteral("-0600"))).get());
    const auto rows = dao()->loadTimeZones();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].getTzString().contains(QStringLiteral("TZOFFSETTO:-0600")));
    EXPECT_TRUE(rows[0].getTzString().startsWith(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE")));
    EXPECT_TRUE(rows[0].getTzString().endsWith(QStringLiteral("END:VTIMEZONE\r\nEND:VCALENDAR")));
    EXPECT_EQ(factory.offsetFromUtc(QStringLiteral("Shifting"), utc(2024, 1, 15)), -6 * 3600);
}

// registerTimeZone only makes the zone known to the running instance, even with storing on, so it
// is gone after the restart.
TEST_F(BrTimeZoneFactoryTest, RegisteredZoneIsForgottenAfterARestart) {
    BrTimeZoneFactory::getInstance(true).registerTimeZone(parse(vtimezoneText(QStringLiteral("Session Zone"))).get());
    EXPECT_TRUE(BrTimeZoneFactory::getInstance().getTimeZone(QStringLiteral("Session Zone")).has_value());
    restart();
    EXPECT_FALSE(BrTimeZoneFactory::getInstance(true).getTimeZone(QStringLiteral("Session Zone")).has_value());
}

// A component without TZID throws invalid_argument, and a BrTimeZone whose text does not parse
// also throws. Neither writes a row.
TEST_F(BrTimeZoneFactoryTest, UnusableComponentsAreRefusedAndNothingIsStored) {
    auto& factory = BrTimeZoneFactory::getInstance(true);
    auto noTzid = parse(QStringLiteral("BEGIN:VTIMEZONE\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
                                       "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"));
    EXPECT_THROW(factory.addTimeZone(noTzid.get()), std::invalid_argument);
    EXPECT_THROW(factory.addTimeZone(BrTimeZone(QStringLiteral("X"), QStringLiteral("garbage"))), std::exception);
    EXPECT_TRUE(dao()->loadTimeZones().isEmpty());
}
