/*
 * Tests the key/value Configuration store. Saving an existing key overwrites its value. A key
 * saved with a null value loads as none, yet is still listed in the full map. A value holding
 * quotes and SQL text comes back unchanged, and the table survives it. The four keys counted are
 * sync_time, installed, a and b.
 */
#include "core/dao/ConfigurationDAO.h"

#include "core/dao/util/ApplicationContext.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

TEST(ConfigurationDAOTest, SavesLoadsAndOverwritesSettings) {
    test::StoreFixture store;
    auto dao = store.context().getBean<ConfigurationDAO>("configurationDAOTarget");
    EXPECT_FALSE(dao->load(QStringLiteral("sync_time")).has_value());

    dao->save(QStringLiteral("sync_time"), QStringLiteral("60"));
    dao->save(QStringLiteral("sync_time"), QStringLiteral("30"));
    dao->save(QStringLiteral("installed"), QString());
    dao->save({{QStringLiteral("a"), QStringLiteral("x'); DROP TABLE Configuration; --")}, {QStringLiteral("b"), QStringLiteral("2")}});

    EXPECT_EQ(dao->load(QStringLiteral("sync_time")), QStringLiteral("30"));
    EXPECT_FALSE(dao->load(QStringLiteral("installed")).has_value()) << "a key stored without value reads as none";
    const auto all = dao->load();
    EXPECT_EQ(all.size(), 4);
    EXPECT_TRUE(all.contains(QStringLiteral("installed")));
    EXPECT_EQ(all.value(QStringLiteral("a")), QStringLiteral("x'); DROP TABLE Configuration; --"));
}
