/*
 * Tests the manager registry. A class registered by name with a factory is built once, and every
 * later lookup by that name returns the same object. A lookup whose name has no factory, or whose
 * factory throws, raises std::runtime_error and keeps nothing, so a later call can still succeed.
 * TearDown clears the registry after each test.
 */
#include "core/business/RvMgr.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class CountingMgr : public RvMgr {
public:
    CountingMgr() { ++made; }
    // The count is static and outlives each test, so it counts every construction through the
    // factory.
    static inline int made = 0;
};

class RvMgrTest : public ::testing::Test {
protected:
    void TearDown() override { RvMgr::resetForTesting(); }
};

} // namespace

TEST_F(RvMgrTest, OneInstancePerClassName) {
    RvMgr::registerClass(QStringLiteral("CountingMgr"), [] { return std::make_shared<CountingMgr>(); });
    // Reset after registering, so the count covers only the two lookups below; 1 proves the second
    // lookup reused the first object.
    CountingMgr::made = 0;
    auto first = RvMgr::getInstance(QStringLiteral("CountingMgr"));
    auto second = RvMgr::getInstanceAs<CountingMgr>(QStringLiteral("CountingMgr"));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(CountingMgr::made, 1);
}

TEST_F(RvMgrTest, FailedCreationIsRaisedAndRetriedLater) {
    EXPECT_THROW(RvMgr::getInstance(QStringLiteral("NoSuchMgr")), std::runtime_error);
    bool fail = true;
    RvMgr::registerClass(QStringLiteral("FlakyMgr"), [&fail]() -> std::shared_ptr<RvMgr> {
        if (fail) throw std::runtime_error("constructor failed");
        return std::make_shared<CountingMgr>();
    });
    EXPECT_THROW(RvMgr::getInstance(QStringLiteral("FlakyMgr")), std::runtime_error);
    fail = false;
    // The failed attempt left nothing cached, so this call runs the factory again and now gets an
    // object.
    EXPECT_NE(RvMgr::getInstance(QStringLiteral("FlakyMgr")), nullptr);
}
