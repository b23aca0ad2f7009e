/*
 * Tests that URLFactory builds each page address by joining the website root from Endpoints with a
 * path, where the path set is chosen by the exact value of the process-wide "brelvo.product"
 * property. The fixture points the website at a fixed test root. It sets the product name both
 * before and after each test, because the property is shared by the whole process. One test walks
 * the whole page table. Another checks how the root is trimmed. The last shows that an unknown or
 * missing product name gives a null address for every page.
 */
#include "ui/controller/URLFactory.h"

#include "core/util/Endpoints.h"
#include "core/util/SystemProperties.h"

#include <gtest/gtest.h>

namespace brelvo {
namespace {

class URLFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Endpoints::setForTesting(QStringLiteral("brelvo.website"), QStringLiteral("http://site.test"));
        // Another suite's store fixture may have cleared the process properties.
        SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
    }
    void TearDown() override {
        Endpoints::resetForTesting();
        // Restored here too because VariantIsChosenByExactProductName changes the product and then
        // removes it.
        SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
    }
};

TEST_F(URLFactoryTest, ConnectorProgramPagesLieBelowTheSiteRoot) {
    struct Case {
        URLFactory::Value page;
        const char* path;
    } cases[] = {
        {URLFactory::APP_HOME, "/zovadiv/index.do"},
        {URLFactory::EVENT_DUPLICATION, "/zovadiv/howto_enable_duplication_removal.do"},
        {URLFactory::FAQ, "/zovadiv/faq.do"},
        {URLFactory::OUTLOOK_SYNC, "/zovadiv/howto_outlook_sync_tips.do"},
        {URLFactory::OUTLOOK_SYNC_VISTA, "/zovadiv/howto_vista_users.do"},
        {URLFactory::OUTLOOK_SYNC_THIRYBOXES, "/zovadiv/howto_sync_with_30_boxes.do"},
        {URLFactory::CALENDAR_CLEANUP, "/zovadiv/howto_cleanup_connectors.do"},
        {URLFactory::SUPPORT, "/zovadiv/support.do"},
        {URLFactory::LEGAL_TOS, "/terms.do"},
        {URLFactory::LEGAL_PRIVACY, "/privacy.do"},
        {URLFactory::ACCOUNT_SIGNUP, "/hub/index.do"},
        {URLFactory::ACCOUNT_LOGIN, "/login.do"},
        {URLFactory::BRELVO_HOME, ""},
        {URLFactory::HUB_HOME, "/hub/index.do"},
        {URLFactory::EVENT_DUP_FAQ, "/zovadiv/faq.do#faq3"},
    };
    // Ties the table to the number of values, so a page added without a matching case fails here
    // and is not silently left untested.
    ASSERT_EQ(URLFactory::values().size(), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        // Names the failing page in the assertion output.
        SCOPED_TRACE(URLFactory(c.page).name().toStdString());
        EXPECT_EQ(URLFactory(c.page).getURL(), QStringLiteral("http://site.test") + QLatin1String(c.path));
    }
}

TEST_F(URLFactoryTest, DefaultSiteIsAPlainHttpRootWithoutTrailingSlash) {
    // Drops the test root so hostUrl falls back to the built-in default.
    Endpoints::resetForTesting();
    const QString root = URLFactory::hostUrl();
    EXPECT_TRUE(root.startsWith(QStringLiteral("http://")));
    EXPECT_FALSE(root.endsWith(QLatin1Char('/')));
    EXPECT_EQ(URLFactory(URLFactory::FAQ).getURL(), root + QStringLiteral("/zovadiv/faq.do"));
    // BRELVO_HOME has an empty path, so its address is the bare root.
    EXPECT_EQ(URLFactory(URLFactory::BRELVO_HOME).getURL(), root);
    Endpoints::setForTesting(QStringLiteral("brelvo.website"), QStringLiteral("http://other.test/"));
    EXPECT_EQ(URLFactory(URLFactory::BRELVO_HOME).getURL(), QStringLiteral("http://other.test"));
}

TEST_F(URLFactoryTest, VariantIsChosenByExactProductName) {
    SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo"));
    EXPECT_EQ(URLFactory(URLFactory::OUTLOOK_SYNC_THIRYBOXES).getURL(), QStringLiteral("http://site.test/calendar/howto_sync_thirty_boxes.do"));
    SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Hub Plugin"));
    EXPECT_EQ(URLFactory(URLFactory::FAQ).getURL(), QStringLiteral("http://site.test/hub/faq.do"));
    // The Hub Plugin product has no duplicate-events FAQ, so this page gives a null QString rather
    // than an empty one.
    EXPECT_TRUE(URLFactory(URLFactory::EVENT_DUP_FAQ).getURL().isNull());
    // A different case, a near-miss name and the empty string all miss, which shows the product
    // name must match exactly.
    for (const char* other : {"brelvo vuzivad", "Brelvo Hub Beta Plugin", ""}) {
        SystemProperties::set(QStringLiteral("brelvo.product"), QString::fromLatin1(other));
        for (const URLFactory page : URLFactory::values()) EXPECT_TRUE(page.getURL().isNull()) << other;
    }
    // With the property gone there is no variant at all, so pages again give null.
    SystemProperties::remove(QStringLiteral("brelvo.product"));
    EXPECT_TRUE(URLFactory(URLFactory::FAQ).getURL().isNull());
}

} // namespace
} // namespace brelvo
