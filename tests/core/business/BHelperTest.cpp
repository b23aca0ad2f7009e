/*
 * Tests for BHelper's pre- and post-description lists and its tag storage, run against the store
 * of a StoreFixture. `storeDescriptions` writes Event rows directly with SQL so the helper reads
 * texts it did not write itself.
 */
#include "core/business/BHelper.h"

#include "core/dao/Database.h"
#include "support/StoreFixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class BHelperTest : public ::testing::Test {
protected:
    // Events that carry these pre- and post-action texts.
    void storeDescriptions(const QStringList& pre, const QStringList& post) {
        store.database().withConnection([&](SQLite::Database& db) {
            // One row is written per index up to the longer list. The shorter side is bound with
            // no value, which SQLiteCpp stores as NULL.
            for (int i = 0; i < std::max(pre.size(), post.size()); ++i) {
                SQLite::Statement st(db, "INSERT INTO \"Event\" (\"pre_description\", \"post_description\") VALUES (?, ?)");
                if (i < pre.size()) st.bind(1, pre[i].toStdString()); else st.bind(1);
                if (i < post.size()) st.bind(2, post[i].toStdString()); else st.bind(2);
                st.exec();
            }
        });
    }

    test::StoreFixture store;
};

} // namespace

TEST_F(BHelperTest, DescriptionListsHoldTheDefaultsOnceSortedWithTheStoredTexts) {
    storeDescriptions({QStringLiteral("Travel"), QStringLiteral("airport"), QStringLiteral("Boarding")},
                      {QStringLiteral("Cocktail"), QStringLiteral("Drive home")});
    // The defaults Prep, Rehearse and Travel are merged with the stored texts, each appearing
    // once, and sorted case-sensitively. That is why lowercase "airport" comes after every
    // capitalised entry and "Travel" is not repeated.
    EXPECT_EQ(BHelper::getInstance().loadPreDescriptions(),
              QStringList({QStringLiteral("Boarding"), QStringLiteral("Prep"), QStringLiteral("Rehearse"), QStringLiteral("Travel"),
                           QStringLiteral("airport")}));
    // The post list's defaults are "Clean Up" and "Travel", merged in the same way with the two
    // stored texts.
    EXPECT_EQ(BHelper::getInstance().loadPostDescriptions(),
              QStringList({QStringLiteral("Clean Up"), QStringLiteral("Cocktail"), QStringLiteral("Drive home"), QStringLiteral("Travel")}));
}

TEST_F(BHelperTest, EmptyStoreGivesTheDefaultsAlone) {
    EXPECT_EQ(BHelper::getInstance().loadPreDescriptions(),
              QStringList({QStringLiteral("Prep"), QStringLiteral("Rehearse"), QStringLiteral("Travel")}));
}

// saveTag trims surrounding whitespace on the Tag it is given. A second save whose trimmed name is
// "Work" updates the same stored tag, so its facebook flag wins and only one tag exists.
TEST_F(BHelperTest, SavedTagNameIsTrimmedAndMergedByName) {
    BHelper& helper = BHelper::getInstance();
    Tag tag(QStringLiteral(" \tWork \n"));
    helper.saveTag(tag);
    EXPECT_EQ(tag.getName(), QStringLiteral("Work"));
    Tag again(QStringLiteral("Work  "));
    again.setFacebookTag(true);
    helper.saveTag(again);
    const auto tags = helper.loadTags();
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags.first().getName(), QStringLiteral("Work"));
    EXPECT_TRUE(tags.first().isFacebookTag());
    EXPECT_EQ(helper.loadFacebookTags().size(), 1);
    EXPECT_TRUE(helper.loadCalendarTags().isEmpty());
}
