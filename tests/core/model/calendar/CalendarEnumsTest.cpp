#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/CalSyncState.h"
#include "core/model/calendar/CalendarType.h"
#include "core/model/calendar/OutlookAccessType.h"
#include "core/model/calendar/SyncInterval.h"
#include "core/model/calendar/SyncType.h"

#include "core/business/BConfiguration.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {
class CalendarEnumsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES));
        resetSyncIntervalLabelsForTesting();
    }
    void TearDown() override {
        resetSyncIntervalLabelsForTesting();
        BConfiguration::setMessagesForTesting(std::nullopt);
    }
};
} // namespace

TEST_F(CalendarEnumsTest, CalendarTypes) {
    const char* const display[] = {"Brelvo", "Google", "Outlook", "iCal", "Hub", "30 Boxes", "Apple iCal", "Multiple Sources"};
    const auto all = calendarTypeValues();
    ASSERT_EQ(all.size(), 8);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(static_cast<int>(all[i]), i);
        EXPECT_EQ(getLongTypeString(all[i]), QString::fromLatin1(display[i]));
    }
    EXPECT_EQ(getName(CalendarType::THIRTY_BOXES), QStringLiteral("THIRTY_BOXES"));
    EXPECT_EQ(getUnsupportedFeatures(CalendarType::THIRTY_BOXES),
              (QList<CalendarFeature>{CalendarFeature::AUTHORS, CalendarFeature::CREATED_BY,
                                      CalendarFeature::LAST_MODIFIED_BY, CalendarFeature::PRE_ACTION,
                                      CalendarFeature::POST_ACTION, CalendarFeature::SEQUENCE,
                                      CalendarFeature::XPROPERTIES}));
    EXPECT_TRUE(getUnsupportedFeatures(CalendarType::GOOGLE).isEmpty());
    EXPECT_FALSE(calendarTypeFromOrdinal(8));
    EXPECT_EQ(calendarTypeFromOrdinal(6), CalendarType::APPLE_ICAL);
    EXPECT_EQ(static_cast<int>(CalendarFeature::XPROPERTIES), 11);
}

TEST_F(CalendarEnumsTest, SyncTypeDirections) {
    struct Case {
        SyncType type;
        bool import;
        bool exportTo;
    };
    const Case cases[] = {{SyncType::IMPORT, true, false},
                          {SyncType::SYNC, true, true},
                          {SyncType::EXPORT, false, true},
                          {SyncType::EXPORT_OVERRIDE, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(getName(c.type).toStdString());
        EXPECT_EQ(isImport(c.type), c.import);
        EXPECT_EQ(isExport(c.type), c.exportTo);
    }
    EXPECT_EQ(syncTypeFromOrdinal(3), SyncType::EXPORT_OVERRIDE);
}

TEST_F(CalendarEnumsTest, AccessLevelTexts) {
    EXPECT_EQ(getLongTypeString(AccessLevel::NONE), QStringLiteral("Read only (import)"));
    EXPECT_EQ(getLongTypeString(AccessLevel::READ), QStringLiteral("Read only (import)"));
    EXPECT_EQ(getLongTypeString(AccessLevel::FREEBUSY), QString(""));
    EXPECT_EQ(getLongTypeString(AccessLevel::EDITOR), QStringLiteral("Read/write"));
    EXPECT_TRUE(isReadOnly(AccessLevel::FREEBUSY));
    EXPECT_FALSE(isReadOnly(AccessLevel::CONTRIBUTOR));
    EXPECT_EQ(accessLevelFromOrdinal(5), AccessLevel::OWNER);
    EXPECT_FALSE(accessLevelFromOrdinal(7));
}

TEST_F(CalendarEnumsTest, StateAndOutlookTexts) {
    EXPECT_EQ(getLongTypeString(CalSyncState::ERROR), QStringLiteral("There was an error synchronizing this calendar."));
    EXPECT_EQ(getLongTypeString(CalSyncState::NO_PERMISSION),
              QStringLiteral("The permissions on this calendar are insufficient."));
    EXPECT_EQ(calSyncStateFromOrdinal(2), CalSyncState::CAL_NOT_FOUND);
    EXPECT_EQ(getLongTypeString(OutlookAccessType::READ_WRITE), QStringLiteral("Read/write (full synchronization)"));
    EXPECT_EQ(getLongTypeString(OutlookAccessType::READ_ONLY_ONCE), QStringLiteral("Read only (imported once)"));
}

TEST_F(CalendarEnumsTest, SyncIntervalTexts) {
    struct Case {
        SyncInterval interval;
        const char* label;
        const char* pre;
        const char* post;
    };
    const Case cases[] = {
        {SyncInterval::ALL, "All <mod> today", nullptr, nullptr},
        {SyncInterval::TODAY, "Today", "-999", "999"},
        {SyncInterval::WEEK_1, "1 Week <mod> today", "-7", "7"},
        {SyncInterval::WEEKS_2, "2 Weeks <mod> today", "-14", "14"},
        {SyncInterval::WEEKS_4, "4 Weeks <mod> today", "-28", "28"},
        {SyncInterval::WEEKS_6, "6 Weeks <mod> today", "-42", "42"},
        {SyncInterval::WEEKS_12, "12 Weeks <mod> today", "-84", "84"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(getLabel(c.interval), QString::fromLatin1(c.label));
        if (c.pre) {
            EXPECT_EQ(getPreValue(c.interval), QString::fromLatin1(c.pre));
            EXPECT_EQ(getPostValue(c.interval), QString::fromLatin1(c.post));
            EXPECT_EQ(syncIntervalFromText(QString::fromLatin1(c.pre)), c.interval);
            EXPECT_EQ(syncIntervalFromText(QString::fromLatin1(c.post)), c.interval);
        } else {
            EXPECT_TRUE(getPreValue(c.interval).isNull());
            EXPECT_TRUE(getPostValue(c.interval).isNull());
        }
    }
    for (const char* other : {"0", "", " 7", "+7", "999 ", "8"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(syncIntervalFromText(QString::fromLatin1(other)), SyncInterval::ALL);
    }
    EXPECT_EQ(syncIntervalFromText(QString()), SyncInterval::ALL);
}

TEST_F(CalendarEnumsTest, SyncIntervalLabelsAreLookedUpOnceAtFirstUse) {
    BConfiguration::setMessagesForTesting(QMap<QString, QString>{{QStringLiteral("sync.interval.today"), QStringLiteral("Now")}});
    resetSyncIntervalLabelsForTesting();
    EXPECT_EQ(syncIntervalFromText(QStringLiteral("7")), SyncInterval::WEEK_1); // first use
    BConfiguration::setMessagesForTesting(
        QMap<QString, QString>{{QStringLiteral("sync.interval.today"), QStringLiteral("Later")}});
    EXPECT_EQ(getLabel(SyncInterval::TODAY), QStringLiteral("Now"));
    EXPECT_EQ(getLabel(SyncInterval::WEEK_1), QString("")) << "a missing key gives an empty label";
    BConfiguration::setMessagesForTesting(std::nullopt);
}
