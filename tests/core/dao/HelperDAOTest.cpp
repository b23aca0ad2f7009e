/*
 * Checks HelperDAO's tag, location and description lookups on a fresh store, seeding rows through
 * saveTag or raw SQL and comparing what the load methods return. Tag lists are reduced to their
 * names by the names helper, so whole lists compare in one assertion.
 */
#include "core/dao/HelperDAO.h"

#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class HelperDAOTest : public ::testing::Test {
protected:
    test::StoreFixture store;
    std::shared_ptr<HelperDAO> dao = store.context().getBean<HelperDAO>("helperDAOTarget");

    void exec(const std::string& sql) { store.exec(sql); }
};

QStringList names(const QList<Tag>& tags) {
    QStringList result;
    for (const Tag& t : tags) result << t.getName();
    return result;
}

} // namespace

TEST_F(HelperDAOTest, SavingATagTwiceByNameUpdatesTheStoredFlags) {
    Tag work(QStringLiteral("work"));
    dao->saveTag(work);
    ASSERT_GT(work.getPrimaryKey(), 0);

    Tag again(QStringLiteral("work"));
    again.setCalendarTag(true);
    again.setEnabled(false);
    // Matched by name, this save changes the stored 'work' row: the loads below show it as a
    // calendar tag that is disabled.
    dao->saveTag(again);
    EXPECT_EQ(again.getPrimaryKey(), 0) << "the given object stays unsaved";

    Tag fb(QStringLiteral("fb"));
    fb.setFacebookTag(true);
    dao->saveTag(fb);

    EXPECT_EQ(names(dao->loadCalendarTags()), QStringList{QStringLiteral("work")});
    EXPECT_FALSE(dao->loadCalendarTags()[0].isEnabled());
    // 'work', now a disabled calendar tag, is absent from loadTags.
    EXPECT_EQ(names(dao->loadTags()), QStringList{QStringLiteral("fb")});
    EXPECT_EQ(names(dao->loadFacebookTags()), QStringList{QStringLiteral("fb")});

    dao->deleteTag(fb);
    EXPECT_TRUE(dao->loadFacebookTags().isEmpty());
}

TEST_F(HelperDAOTest, LocationsComeNewestFirstAndCanBeLimited) {
    for (int i = 1; i <= 7; ++i)
        exec("INSERT INTO Location (location, last_used) VALUES ('Room " + std::to_string(i) + "', " + std::to_string(i * 1000) + ")");
    exec("INSERT INTO Location (location) VALUES ('never used')");
    // Rooms are ordered by last_used descending, so the limit of 5 keeps Room 7 down to Room 3;
    // the row with no last_used sorts after all of them in the unlimited list.
    const auto five = dao->loadLocations(5);
    ASSERT_EQ(five.size(), 5);
    EXPECT_EQ(five[0].getLocation(), QStringLiteral("Room 7"));
    EXPECT_EQ(five[4].getLocation(), QStringLiteral("Room 3"));
    const auto all = dao->loadLocations();
    ASSERT_EQ(all.size(), 8);
    EXPECT_EQ(all.last().getLocation(), QStringLiteral("never used"));
}

TEST_F(HelperDAOTest, DescriptionChoicesAreDistinctAndLeaveOutTheAbsentOne) {
    exec("INSERT INTO BrelvoCalendar (name) VALUES ('c')");
    exec("INSERT INTO Event (calendar_id, pre_description, post_description) VALUES (1, 'Travel', NULL), (1, 'Travel', 'Rest'), "
         "(1, NULL, '')");
    EXPECT_EQ(dao->loadPreDescriptions(), QStringList{QStringLiteral("Travel")});
    auto post = dao->loadPostDescriptions();
    post.sort();
    // NULL is left out of both lists, the repeated 'Travel' appears once, and the empty string
    // counts as a value; sort fixes the order, since only the contents are checked.
    EXPECT_EQ(post, (QStringList{QString(""), QStringLiteral("Rest")}));
}
