/*
 * Tests the static, store-free side of BConfiguration. It covers looking up UI texts from an
 * injected or loaded message bundle and replacing the <this_version> placeholder once a product
 * property names a known variant. It also covers the exact mapping of that property to
 * ProductVersion, and loading bundle files from a directory. The fixture injects a two-entry
 * bundle and clears the cached variant and system properties before and after each test, because
 * the bundle, the variant and the properties are all process-wide.
 */
#include "core/business/BConfiguration.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/SystemProperties.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// UI texts and the product variant need no store; each test starts without a cached variant.
class TextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BConfiguration::resetForTesting();
        SystemProperties::reset();
        BConfiguration::setMessagesForTesting(QMap<QString, QString>{
            {"greeting", "Welcome to <this_version>, the best <this_version> there is"},
            {"plain", "No placeholder"},
        });
    }
    void TearDown() override {
        BConfiguration::resetForTesting();
        BConfiguration::setMessagesForTesting(std::nullopt);
        SystemProperties::reset();
    }
};

TEST_F(TextsTest, MissingKeyGivesEmptyTextAndADebugLine) {
    test::LogCapture log;
    // A key missing from the bundle yields empty text and only a DEBUG line, not an exception.
    const QString text = BConfiguration::getLocaleString(QStringLiteral("no.such.key"));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Missing resource string: no.such.key"), "DEBUG"));
}

TEST_F(TextsTest, NoBundleGivesEmptyTextAndADebugLine) {
    // With no bundle at all, every lookup is empty and a different DEBUG line is logged.
    BConfiguration::setMessagesForTesting(std::nullopt);
    test::LogCapture log;
    EXPECT_TRUE(BConfiguration::getLocaleString(QStringLiteral("plain")).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("No resource bundle set."), "DEBUG"));
}

TEST_F(TextsTest, ThisVersionIsReplacedOnlyOnceTheVariantIsKnown) {
    // Before the product property names a variant, the placeholder stays as written.
    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("greeting")),
              QStringLiteral("Welcome to <this_version>, the best <this_version> there is"));
    SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
    // Once the variant is known, every occurrence of the placeholder is replaced, not just the
    // first.
    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("greeting")),
              QStringLiteral("Welcome to Brelvo Vuzivad, the best Brelvo Vuzivad there is"));
    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("plain")), QStringLiteral("No placeholder"));
}

TEST_F(TextsTest, ProductPropertyMapsExactlyToAVariant) {
    const struct {
        const char* property;
        std::optional<ProductVersion> expected;
    } cases[] = {
        {"Brelvo", ProductVersion::CALENDAR},
        {"Brelvo Vuzivad", ProductVersion::ZOVADIV},
        {"Brelvo Hub Plugin", ProductVersion::HUB},
        {"Brelvo Hub Beta Plugin", std::nullopt},
        {"brelvo vuzivad", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        // Reset clears the cached variant, so each case is resolved from its own property.
        BConfiguration::resetForTesting();
        SystemProperties::set(QStringLiteral("brelvo.product"), QString::fromLatin1(c.property));
        EXPECT_EQ(BConfiguration::getProductVersion(), c.expected);
    }
}

TEST_F(TextsTest, FirstVariantFoundIsKeptButAMissOneIsNot) {
    // A miss is not cached: the property set afterwards is still found.
    EXPECT_FALSE(BConfiguration::getProductVersion().has_value());
    SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo"));
    EXPECT_EQ(BConfiguration::getProductVersion(), std::optional<ProductVersion>(ProductVersion::CALENDAR));
    SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
    // A found variant is cached, so a later change of the property is ignored.
    EXPECT_EQ(BConfiguration::getProductVersion(), std::optional<ProductVersion>(ProductVersion::CALENDAR));
}

TEST_F(TextsTest, SetLanguageLoadsTheShippedBundleFromTheInstallationDirectory) {
    // BV_RESOURCES is the shipped resource directory given at build time. The override is cleared
    // right after setLanguage so later tests see the default directory.
    ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral(BV_RESOURCES));
    // The injected bundle is removed first, so every text below must come from the loaded files.
    BConfiguration::setMessagesForTesting(std::nullopt);
    BConfiguration::setLanguage();
    ApplicationLauncher::setBrelvoDirectoryForTesting(QString());

    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("calendar.sync_state.active")), QStringLiteral("This calendar is active."));
    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("sync.deletion.confirm.message")),
              QStringLiteral("Brelvo is attempting to delete <count> events from calendar/connector <name>.\n Do you want to continue?"));
    // The free/busy level has no text on purpose.
    EXPECT_TRUE(BConfiguration::getLocaleString(QStringLiteral("calendar.access.free_busy")).isEmpty());
    // Only the even stop-word keys exist.
    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("search.remove_term.4")), QStringLiteral("the"));
}

TEST_F(TextsTest, CountrySpecificFileOverridesTheBaseFile) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("messagebundle.properties", "a=base\nb=base only\n");
    // The en_US file overrides key "a" from the base file. Key "b", found only in the base file,
    // still reads from it.
    write("messagebundle_en_US.properties", "a=country\n");
    ASSERT_TRUE(BConfiguration::loadMessageBundle(dir.path()));
    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("a")), QStringLiteral("country"));
    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("b")), QStringLiteral("base only"));

    QTemporaryDir empty;
    test::LogCapture log;
    ApplicationLauncher::setBrelvoDirectoryForTesting(empty.path());
    // An empty directory makes setLanguage log a "not found" message and keep the bundle already
    // loaded.
    BConfiguration::setLanguage();
    ApplicationLauncher::setBrelvoDirectoryForTesting(QString());
    EXPECT_TRUE(log.containsFragment(QStringLiteral("not found")));
    EXPECT_EQ(BConfiguration::getLocaleString(QStringLiteral("a")), QStringLiteral("country")); // the loaded texts stay
}

} // namespace
