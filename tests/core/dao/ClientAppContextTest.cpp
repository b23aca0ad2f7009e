/*
 * Tests where the client store lives. The profile directory is the base joined with the product
 * name: the base is USERPROFILE when that names an existing folder, otherwise HOME. The database
 * file is "data/data" under the profile directory. Without the "brelvo.product" property, both
 * building a context and resolving the profile throw. AppContextManager keeps its first context,
 * and the store folder and file are unreadable by group and others. The fixture clears the manager
 * and the properties before and after each test.
 */
#include "core/dao/util/ClientAppContext.h"

#include "core/dao/ConfigurationDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/SystemProperties.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class StoreLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppContextManager::resetForTesting();
        SystemProperties::reset();
        SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
    }
    void TearDown() override {
        AppContextManager::resetForTesting();
        SystemProperties::reset();
    }
    QTemporaryDir home;
    // HOME points at a temporary folder, so the fallback base is a known, empty path.
    test::ScopedEnv homeEnv{"HOME", home.path().toLocal8Bit()};
    test::ScopedEnv debugEnv{"BRELVO_DEBUGMODE", std::nullopt};
};

TEST_F(StoreLocationTest, UserProfileIsTheBaseOnlyWhenItNamesAnExistingFolder) {
    QTemporaryDir profile;
    // A regular file, used to show that a path that exists but is not a folder is rejected as a
    // base.
    const QString aFile = profile.path() + QStringLiteral("/file");
    QFile f(aFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        const char* name;
        std::optional<QByteArray> userProfile;
        QString base;
    };
    const Case cases[] = {
        {"existing folder", profile.path().toLocal8Bit(), profile.path()},
        {"a file", aFile.toLocal8Bit(), home.path()},
        {"missing folder", QByteArray("/no/such/folder"), home.path()},
        {"unset", std::nullopt, home.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with only the product property set.
        SystemProperties::reset();
        SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
        test::ScopedEnv env("USERPROFILE", c.userProfile);
        EXPECT_EQ(ApplicationLauncher::getApplicationProfileDirectory(), c.base + QStringLiteral("/Brelvo Vuzivad"));
        // For example, base /tmp/x gives "/tmp/x/Brelvo Vuzivad/data/data".
        EXPECT_EQ(ClientAppContext::databaseFile(), c.base + QStringLiteral("/Brelvo Vuzivad/data/data"));
    }
}

TEST_F(StoreLocationTest, MissingProductPropertyFails) {
    SystemProperties::remove(QStringLiteral("brelvo.product"));
    try {
        ClientAppContext context;
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        // The exact message is checked, not just the exception type.
        EXPECT_STREQ(e.what(), "Unable to determine product version");
    }
    EXPECT_THROW(ApplicationLauncher::getApplicationProfileDirectory(), std::runtime_error);
}

TEST_F(StoreLocationTest, StoreFolderIsPrivateAndSecondContextIsIgnored) {
    test::ScopedEnv profile("USERPROFILE", std::nullopt);
    auto first = std::make_shared<ClientAppContext>();
    AppContextManager::setContext(first);
    // A null context after a real one is ignored, so the manager stays initialised with the first
    // container.
    AppContextManager::setContext(nullptr);
    EXPECT_TRUE(AppContextManager::isInitialized());
    ApplicationContext* container = AppContextManager::getContext();
    ASSERT_NE(container, nullptr);

    const QString folder = home.path() + QStringLiteral("/Brelvo Vuzivad/data");
    // Masks the group and other read bits; an empty result means neither can read the folder.
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(folder + QStringLiteral("/data")) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    auto dao = container->getBean<ConfigurationDAO>("configurationDAOTarget");
    // Repeated look-ups of one bean name return the same DAO, and an unknown name throws
    // std::out_of_range.
    EXPECT_EQ(dao, container->getBean<ConfigurationDAO>("configurationDAOTarget"));
    EXPECT_THROW(container->getBean<ConfigurationDAO>("noSuchDAOTarget"), std::out_of_range);
}

TEST_F(StoreLocationTest, ShutdownWithoutContextDoesNothing) {
    // Without a context, shutdown is a no-op and leaves the manager uninitialised.
    EXPECT_NO_THROW(AppContextManager::shutdown());
    EXPECT_EQ(AppContextManager::getContext(), nullptr);
    EXPECT_FALSE(AppContextManager::isInitialized());
}

} // namespace
