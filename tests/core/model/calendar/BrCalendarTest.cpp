#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"

#include "core/business/BConfiguration.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {
std::shared_ptr<SyncSource> source(AccessLevel level, CalendarType type = CalendarType::GOOGLE) {
    auto s = std::make_shared<SyncSource>(QStringLiteral("s"), QStringLiteral("addr"));
    s->setAccessLevel(level);
    s->setCalendarType(type);
    return s;
}
} // namespace

TEST(BrCalendarTest, Defaults) {
    const BrCalendar c(QStringLiteral("Home"));
    EXPECT_EQ(c.getType(), RvObjectType::CALENDAR);
    EXPECT_TRUE(c.isEnabled());
    EXPECT_TRUE(c.isSyncEnabled());
    EXPECT_FALSE(c.isDeleted());
    EXPECT_FALSE(c.isDefault());
    EXPECT_FALSE(c.isShared());
    EXPECT_TRUE(c.getSyncSources().isEmpty());
    EXPECT_FALSE(c.getColor());
    EXPECT_EQ(BrCalendar().getName(), QString(""));
}

TEST(BrCalendarTest, AccessLevelIsTheLowestOfTheSources) {
    BrCalendar c;
    EXPECT_EQ(c.getAccessLevel(), AccessLevel::OWNER);
    EXPECT_FALSE(c.isReadOnly());
    c.getSyncSources() = {source(AccessLevel::OWNER), source(AccessLevel::READ)};
    EXPECT_EQ(c.getAccessLevel(), AccessLevel::READ);
    EXPECT_TRUE(c.isReadOnly());
    c.getSyncSources() = {source(AccessLevel::OWNER), source(AccessLevel::CONTRIBUTOR)};
    EXPECT_FALSE(c.isReadOnly());
    c.getSyncSources() = {source(AccessLevel::ROOT)};
    EXPECT_EQ(c.getAccessLevel(), AccessLevel::OWNER) << "ROOT is never returned";
}

TEST(BrCalendarTest, CopyKeepsSourcesButNotTheDefaultMark) {
    auto original = std::make_shared<BrCalendar>(QStringLiteral("Home"));
    original->setDefault(true);
    original->setFacebookEnabled(true);
    original->setIsFeatured(true);
    original->setSyncEnabled(false);
    original->setModifiedSinceLastSync(true);
    original->setDeleted(true);
    original->setPrimaryKey(3);
    original->setColor(RgbColor(1, 2, 3));
    original->getSyncSources().append(source(AccessLevel::OWNER));

    const BrCalendar copy(*original);
    EXPECT_FALSE(copy.isDefault());
    EXPECT_TRUE(copy.isFacebookEnabled());
    EXPECT_TRUE(copy.isFeatured());
    EXPECT_FALSE(copy.isSyncEnabled());
    EXPECT_TRUE(copy.isModifiedSinceLastSync());
    EXPECT_TRUE(copy.isDeleted());
    EXPECT_EQ(copy.getPrimaryKey(), 3);
    EXPECT_EQ(copy.getColor(), RgbColor(1, 2, 3));
    ASSERT_EQ(copy.getSyncSources().size(), 1);
    EXPECT_EQ(copy.getSyncSources()[0], original->getSyncSources()[0]) << "the very same source object";
    original->getSyncSources().clear();
    EXPECT_EQ(copy.getSyncSources().size(), 1) << "but a list of its own";
}

TEST(BrCalendarTest, DeletionMarkDropsTags) {
    BrCalendar c;
    c.setTags({Tag(QStringLiteral("a")), Tag(QStringLiteral("b"))});
    c.setDeleted(false);
    EXPECT_EQ(c.getTags().size(), 2);
    c.setDeleted(true);
    EXPECT_TRUE(c.getTags().isEmpty());
    c.setDeleted(false);
    EXPECT_TRUE(c.getTags().isEmpty());
}

TEST(BrCalendarTest, ColourValue) {
    BrCalendar c;
    EXPECT_FALSE(c.getColorValue());
    c.setColorValue(0x00123456);
    ASSERT_TRUE(c.getColor());
    EXPECT_EQ(c.getColor()->alpha(), 0xFF);
    EXPECT_EQ(c.getColor()->red(), 0x12);
    EXPECT_EQ(c.getColor()->green(), 0x34);
    EXPECT_EQ(c.getColor()->blue(), 0x56);
    EXPECT_EQ(c.getColorValue(), static_cast<qint32>(0xFF123456u));

    c.setColor(RgbColor::fromArgb(0));
    EXPECT_FALSE(c.getColorValue()) << "ARGB 0 is stored as no colour";
    c.setColorValue(std::nullopt);
    EXPECT_FALSE(c.getColor());
}

TEST(BrCalendarTest, SourcesOfOneKind) {
    BrCalendar c;
    auto local = source(AccessLevel::OWNER, CalendarType::LOCAL);
    auto g1 = source(AccessLevel::OWNER, CalendarType::GOOGLE);
    auto g2 = source(AccessLevel::READ, CalendarType::GOOGLE);
    c.setSyncSources({g1, local, g2});
    EXPECT_EQ(c.getSyncSources(CalendarType::GOOGLE), (AbstractCalendar::SourceList{g1, g2}));
    EXPECT_TRUE(c.getSyncSources(CalendarType::HUB).isEmpty());
    c.setSyncSources(c.getSyncSources());
    EXPECT_EQ(c.getSyncSources().size(), 3) << "setting a calendar's own list keeps it";
}

TEST(BrCalendarTest, SharedWhenAnySourceIsShared) {
    BrCalendar c;
    auto s = source(AccessLevel::OWNER);
    c.getSyncSources() = {source(AccessLevel::OWNER), s};
    EXPECT_FALSE(c.isShared());
    s->setShared(true);
    EXPECT_TRUE(c.isShared());
}

TEST(BrCalendarTest, EqualityIsTheEntityOrder) {
    BrCalendar a(QStringLiteral("Home"));
    BrCalendar b(QStringLiteral("HOME"));
    a.setPrimaryKey(1);
    b.setPrimaryKey(2);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
}

TEST(BrCalendarTest, TextForm) {
    BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES));
    auto c = std::make_shared<BrCalendar>(QStringLiteral("Home"));
    auto s = std::make_shared<SyncSource>(QStringLiteral("n"), QStringLiteral("s"));
    s->setAccessLevel(AccessLevel::READ);
    c->getSyncSources().append(s);
    EXPECT_EQ(c->toString(),
              QStringLiteral("'Home', sync=true\n[SYNCSOURCE: 'n', Source='s', Access=Read only (import), Type=SYNC]\n"));
    BConfiguration::setMessagesForTesting(std::nullopt);
}
