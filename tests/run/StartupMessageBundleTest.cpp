/*
 * Checks that a start loads the English message bundle copied into the temporary installation
 * directory, so that a later lookup returns the text from that file. Environment and services are
 * set up and torn down inline, as in the start-up tests.
 */
#include "core/business/BConfiguration.h"
#include "core/dao/util/AppContextManager.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/SystemProperties.h"
#include "run/BrelvoZovadiv.h"
#include "support/ScopedEnv.h"
#include "support/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

TEST(StartupMessageBundleTest, StartLoadsTheBundleFromTheInstallationDirectory) {
    QTemporaryDir home;
    QTemporaryDir install;
    test::ScopedEnv homeEnv{"HOME", home.path().toLocal8Bit()};
    test::ScopedEnv profileEnv{"USERPROFILE", std::nullopt};
    test::ScopedEnv debugEnv{"BRELVO_DEBUGMODE", std::nullopt};
    test::StoreFixture::resetServices();
    AppContextManager::resetForTesting();
    SystemProperties::reset();
    ASSERT_TRUE(QFile::copy(QStringLiteral(BV_RESOURCES "/messagebundle_en_US.properties"),
                            install.path() + QStringLiteral("/messagebundle_en_US.properties")));
    ApplicationLauncher::setBrelvoDirectoryForTesting(install.path());
    // Clears any messages loaded earlier, so the text can only come from the copied file.
    BConfiguration::setMessagesForTesting(std::nullopt);

    const auto outcome = BrelvoZovadiv::main({});
    const QString text = BConfiguration::getLocaleString(QStringLiteral("calendar.sync_state.active"));

    // Cleanup runs before the checks so that shared state is restored even when an expectation
    // fails.
    test::StoreFixture::resetServices();
    AppContextManager::resetForTesting();
    SystemProperties::reset();
    ApplicationLauncher::setBrelvoDirectoryForTesting(QString());
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(text, QStringLiteral("This calendar is active."));
}

} // namespace
