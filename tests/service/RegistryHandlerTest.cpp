/*
 * Tests the launch-on-system-start switch of RegistryHandler. On Windows it writes one value under
 * RUN_KEY in an InMemoryRegistry that the test injects. On any other system it writes an autostart
 * desktop file under XDG_CONFIG_HOME. The fixture fixes the product property and the install
 * directory, and points XDG_CONFIG_HOME at a temporary directory. Each test then picks the
 * operating system with Platform::setOsNameForTesting.
 */
#include "service/RegistryHandler.h"

#include "core/business/BConfiguration.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/InMemoryRegistry.h"
#include "core/util/Platform.h"
#include "core/util/SystemProperties.h"
#include "support/ScopedEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class RegistryHandlerTest : public ::testing::Test {
protected:
    // The product property picks the variant, and so the value name and executable expected below.
    // The directory is the one the command line is built from.
    void SetUp() override {
        SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
        ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral("C:\\Program Files\\Brelvo Vuzivad"));
        BConfiguration::resetForTesting();
    }
    // Resets every static the tests change, so no registry, OS name, directory or property carries
    // over into the next test.
    void TearDown() override {
        BConfiguration::resetForTesting();
        RegistryHandler::resetForTesting();
        Platform::resetForTesting();
        ApplicationLauncher::setBrelvoDirectoryForTesting(QString());
        SystemProperties::reset();
    }
    // Member order matters: config is built before xdg, so its path exists when ScopedEnv reads
    // it. Members are destroyed in reverse, so the variable is restored before the directory goes.
    QTemporaryDir config;
    test::ScopedEnv xdg{"XDG_CONFIG_HOME", config.path().toLocal8Bit()};
};

TEST_F(RegistryHandlerTest, WindowsWritesTheRunValueOnceAndRemovesIt) {
    Platform::setOsNameForTesting(QStringLiteral("Windows 10"));
    auto registry = std::make_shared<InMemoryRegistry>();
    RegistryHandler::setRegistryForTesting(registry);
    const QString key = QString::fromLatin1(RegistryHandler::RUN_KEY);

    EXPECT_TRUE(RegistryHandler::setLaunchOnSystemStart(true));
    // A second enable must not add a second value, so the count stays at 1.
    EXPECT_TRUE(RegistryHandler::setLaunchOnSystemStart(true));
    EXPECT_EQ(registry->valueCount(), 1);
    // The command is the executable under the install directory, in quotes so the space in the
    // path stays one argument, followed by -S.
    EXPECT_EQ(registry->value(key, QStringLiteral("Brelvo Vuzivad")),
              QStringLiteral("\"C:\\Program Files\\Brelvo Vuzivad\\BrelvoZovadiv.exe\" -S"));

    EXPECT_TRUE(RegistryHandler::setLaunchOnSystemStart(false));
    EXPECT_EQ(registry->valueCount(), 0);
    // Disabling when no value is present still reports success.
    EXPECT_TRUE(RegistryHandler::setLaunchOnSystemStart(false)) << "disabling when absent answers true";
}

TEST_F(RegistryHandlerTest, WindowsWithoutRegistryAnswersFalse) {
    Platform::setOsNameForTesting(QStringLiteral("Windows XP"));
    RegistryHandler::setRegistryForTesting(nullptr);
    // With no registry to write to, enabling fails.
    EXPECT_FALSE(RegistryHandler::setLaunchOnSystemStart(true));
}

TEST_F(RegistryHandlerTest, ValueNamesAndExecutablesPerVariant) {
    struct Case {
        ProductVersion variant;
        const char* name;
        const char* exe;
    };
    // One row per ProductVersion: the registry value name and the Windows executable that variant
    // uses.
    const Case cases[] = {
        {ProductVersion::HUB, "Brelvo Hub Beta Plugin", "Brelvo_Hub_Beta_Plugin.exe"},
        {ProductVersion::ZOVADIV, "Brelvo Vuzivad", "BrelvoZovadiv.exe"},
        {ProductVersion::CALENDAR, "Brelvo Calendar", "BrelvoCalendar.exe"},
    };
    for (const Case& c : cases) {
        // Labels any failing expectation with the case name, so a failure shows which variant
        // broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegistryHandler::valueName(c.variant), QString::fromLatin1(c.name));
        EXPECT_EQ(RegistryHandler::executable(c.variant), QString::fromLatin1(c.exe));
    }
}

TEST_F(RegistryHandlerTest, OtherSystemsUseAnAutostartEntry) {
    Platform::setOsNameForTesting(QStringLiteral("Linux"));
    // The space and the $ check quoting and escaping. In the Exec line below the path is quoted
    // and $ appears as \$, and the executable has no .exe suffix.
    ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral("/opt/brelvo $HOME"));
    const QString file = config.path() + QStringLiteral("/autostart/brelvo-vuzivad.desktop");

    EXPECT_TRUE(RegistryHandler::setLaunchOnSystemStart(true));
    QFile entry(file);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/brelvo \\$HOME/BrelvoZovadiv\" -S\n"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    entry.close();

    EXPECT_TRUE(RegistryHandler::setLaunchOnSystemStart(false));
    // Disabling deletes the desktop file, and a second disable with no file still answers true.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(RegistryHandler::setLaunchOnSystemStart(false));
}

TEST_F(RegistryHandlerTest, UnknownVariantCannotChooseAValue) {
    Platform::setOsNameForTesting(QStringLiteral("Windows 10"));
    RegistryHandler::setRegistryForTesting(std::make_shared<InMemoryRegistry>());
    // An unknown product name gives no value name, so enabling fails even though a registry is
    // present.
    SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Something Else"));
    EXPECT_FALSE(RegistryHandler::setLaunchOnSystemStart(true));
}

} // namespace
