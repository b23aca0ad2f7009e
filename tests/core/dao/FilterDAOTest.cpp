/*
 * Checks FilterDAO against a fresh store: rows go in through raw SQL or save, come back through
 * load, and are cast to TimeFilter, TagFilter or TextFilter to see which kind each row became. The
 * fixture builds the store first and then asks its context for the DAO, so each test starts from
 * the same empty schema.
 */
#include "core/dao/FilterDAO.h"

#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/filter/TagFilter.h"
#include "core/model/filter/TextFilter.h"
#include "core/model/filter/TimeFilter.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class FilterDAOTest : public ::testing::Test {
protected:
    test::StoreFixture store;
    // This member must stay below store: members initialise in declaration order, and this
    // initializer reads store.context().
    std::shared_ptr<FilterDAO> dao = store.context().getBean<FilterDAO>("filterDAOTarget");

    void exec(const std::string& sql) { store.exec(sql); }
    long long scalar(const std::string& sql) { return store.scalar(sql); }
};

} // namespace

TEST_F(FilterDAOTest, TheKindOfARowIsTheFirstKindWhoseColumnsItFills) {
    // Row 'both' fills the time columns and text_column, yet loads as a TimeFilter, so time is
    // tested before text; 32400000 ms is 9 hours, giving QTime(9, 0), and the weekdays string
    // '246' reads digit by digit as {2, 4, 6}.
    exec("INSERT INTO Filter (filter_name, start_time, end_time, text_column, weekdays) VALUES ('both', 32400000, 61200000, 4, '246')");
    exec("INSERT INTO Filter (filter_name) VALUES ('bare')");
    exec("INSERT INTO Filter (filter_name, text_column, filter_term, enabled) VALUES ('text', 7, 'birthday', 1)");
    const auto all = dao->load();
    ASSERT_EQ(all.size(), 3);
    auto time = std::dynamic_pointer_cast<TimeFilter>(all[0]);
    ASSERT_TRUE(time) << "start time and text column set: a time filter";
    EXPECT_EQ(time->getStartTime(), QTime(9, 0));
    EXPECT_EQ(time->getWeekDays(), (QList<int>{2, 4, 6}));
    auto tag = std::dynamic_pointer_cast<TagFilter>(all[1]);
    ASSERT_TRUE(tag) << "no kind column set: a tag filter, even without a tag";
    EXPECT_FALSE(tag->getTag().has_value());
    auto text = std::dynamic_pointer_cast<TextFilter>(all[2]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getColumn(), std::optional<Column>(Column::ALL));
    // load(true) gives one filter; of the three rows only 'text' is inserted with enabled = 1.
    EXPECT_EQ(dao->load(true).size(), 1);
}

TEST_F(FilterDAOTest, ADuplicateIsNotAddedButPassesItsEnabledFlagOn) {
    auto first = std::make_shared<TextFilter>(1, QStringLiteral("birthday"), Column::ALL);
    first->setName(QStringLiteral("Birthdays"));
    dao->save(first);
    auto second = std::make_shared<TextFilter>(1, QStringLiteral("birthday"), Column::ALL);
    second->setName(QStringLiteral("Birthdays"));
    second->setEnabled(true);
    test::LogCapture log;
    dao->save(second);
    EXPECT_TRUE(log.contains(QStringLiteral("Filter already exists. No filter entry added.")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Filter"), 1);
    EXPECT_EQ(scalar("SELECT enabled FROM Filter"), 1);
    // 7 is the ordinal of Column::ALL, as StoredEnumOrdinalsTest pins it.
    EXPECT_EQ(scalar("SELECT text_column FROM Filter"), 7);

    auto tagFilter = std::make_shared<TagFilter>(Tag(QStringLiteral("work")));
    dao->save(tagFilter);
    const auto loaded = dao->load();
    ASSERT_EQ(loaded.size(), 2);
    auto tag = std::dynamic_pointer_cast<TagFilter>(loaded[1]);
    ASSERT_TRUE(tag && tag->getTag());
    EXPECT_EQ(tag->getTag()->getName(), QStringLiteral("work"));
    // loaded[0] is the text filter saved first, so the tag filter is the one left.
    dao->remove(*loaded[0]);
    EXPECT_EQ(dao->load().size(), 1);
}
