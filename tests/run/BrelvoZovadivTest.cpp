/*
 * Tests the start-up entry point BrelvoZovadiv::main against a temporary home folder and a
 * temporary installation directory. The tests check where the store and log file end up, which
 * failures end the start with the fatal dialog, and how the first argument and the startup setting
 * steer the window steps. Error dialogs go to a RecordingSink, and shell steps are replaced
 * through setShellHooks, so no real window is needed. The fixture resets services, the application
 * context and system properties both before and after each test, because main leaves them set for
 * whatever runs next.
 */
#include "run/BrelvoZovadiv.h"

#include "core/business/BConfiguration.h"
#include "core/business/BrTimeZoneFactory.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ClientAppContext.h"
#include "core/dao/util/StoreLock.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/SystemProperties.h"
#include "run/StartupMessageSink.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <log4cxx/logmanager.h>

using namespace brelvo;

namespace {

// Stands in for the start-up error dialog. Each showError call appends one title and one text, so
// the two lists always have the same length and expectFatal can count dialogs.
class RecordingSink : public StartupMessageSink {
public:
    void showError(const QString& title, const QString& text) override {
        titles << title;
        texts << text;
    }
    QStringList titles;
    QStringList texts;
};

// Truncates so that an earlier write is fully replaced. The ASSERT_TRUE only returns from this
// helper; the calling test carries on.
void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream(&f) << text;
}

// Log configuration with a DEBUG root logger and a single file appender whose path is filled in
// through QString::arg. The pattern also contains "%5", but arg fills only the lowest-numbered
// marker, %1, so the pattern reaches the file unchanged.
const char* kDebugLogConfig =
    "log4j.rootLogger=DEBUG, LogFile\n"
    "log4j.appender.LogFile=org.apache.log4j.FileAppender\n"
    "log4j.appender.LogFile.File=%1\n"
    "log4j.appender.LogFile.layout=org.apache.log4j.PatternLayout\n"
    "log4j.appender.LogFile.layout.ConversionPattern=%d{ABSOLUTE} %5p %c{1}:%L - %m%n\n";

// A user's home and an installation directory, both empty temporary folders.
class StartupTest : public ::testing::Test {
protected:
    // Removing brelvo.debugmode leaves debug mode to the environment alone. Pointing the
    // installation directory at the empty temporary folder makes main look for log4j.config there.
    void SetUp() override {
        test::StoreFixture::resetServices();
        AppContextManager::resetForTesting();
        SystemProperties::reset();
        SystemProperties::remove(QStringLiteral("brelvo.debugmode"));
        ApplicationLauncher::setBrelvoDirectoryForTesting(install.path());
        sink = std::make_shared<RecordingSink>();
        BrelvoZovadiv::setMessageSink(sink);
    }
    // The log4cxx configuration is reset because main may have opened a file inside a temporary
    // folder that is about to be deleted. The working directory is restored because the debug-mode
    // test changes it.
    void TearDown() override {
        test::StoreFixture::resetServices();
        AppContextManager::resetForTesting();
        log4cxx::LogManager::resetConfiguration();
        SystemProperties::reset();
        ApplicationLauncher::setBrelvoDirectoryForTesting(QString());
        BrelvoZovadiv::setMessageSink(nullptr);
        QDir::setCurrent(previousDir);
    }

    // The folder main is expected to create under the home directory, named after the
    // brelvo.product property.
    QString profileFolder() const { return home.path() + QStringLiteral("/Brelvo Vuzivad"); }
    // A fatal start returns keepRunning false and exit status 1, and shows exactly one dialog with
    // a fixed title and text. The ASSERT on the count keeps first() from being read on an empty
    // list.
    void expectFatal(const BrelvoZovadiv::Outcome& outcome) {
        EXPECT_FALSE(outcome.keepRunning);
        EXPECT_EQ(outcome.exitStatus, 1);
        ASSERT_EQ(sink->titles.size(), 1);
        EXPECT_EQ(sink->titles.first(), QStringLiteral("Fatal Brelvo error"));
        EXPECT_EQ(sink->texts.first(), QStringLiteral("Sorry, Brelvo has encountered an error and will now shut down."));
    }

    QTemporaryDir home;
    QTemporaryDir install;
    QString previousDir = QDir::currentPath();
    // Members are built in declaration order, so home exists before homeEnv reads home.path().
    test::ScopedEnv homeEnv{"HOME", home.path().toLocal8Bit()};
    test::ScopedEnv profileEnv{"USERPROFILE", std::nullopt};
    test::ScopedEnv debugEnv{"BRELVO_DEBUGMODE", std::nullopt};
    std::shared_ptr<RecordingSink> sink;
};

// The configuration names a relative "ignored.log". Outside debug mode the log still lands in the
// profile folder as BrelvoZovadiv.log, and no ignored.log appears in the installation directory.
TEST_F(StartupTest, EmptyProfileGetsStoreAndLogFileInHome) {
    writeFile(install.path() + QStringLiteral("/log4j.config"), QString::fromLatin1(kDebugLogConfig).arg(QStringLiteral("ignored.log")));

    const auto outcome = BrelvoZovadiv::main({});

    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(sink->titles.isEmpty());
    EXPECT_EQ(SystemProperties::get(QStringLiteral("brelvo.product")), QStringLiteral("Brelvo Vuzivad"));
    EXPECT_TRUE(QFile::exists(profileFolder() + QStringLiteral("/data/data")));
    const QString logFile = profileFolder() + QStringLiteral("/BrelvoZovadiv.log");
    ASSERT_TRUE(QFile::exists(logFile));
    QFile log(logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Product  : Brelvo Vuzivad 2.1.3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Set database location to: ") + home.path())) << text.toStdString();
    EXPECT_FALSE(QFile::exists(install.path() + QStringLiteral("/ignored.log")));
}

// Without log4j.config, no log file is written, but the store is still created and the exit status
// stays 0.
TEST_F(StartupTest, MissingLogConfigLeavesLoggingUnconfiguredAndStartGoesOn) {
    const auto outcome = BrelvoZovadiv::main({});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(QFile::exists(profileFolder() + QStringLiteral("/data/data")));
    EXPECT_FALSE(QFile::exists(profileFolder() + QStringLiteral("/BrelvoZovadiv.log")));
}

// SystemProperties is reset again because SetUp ran while the variable was absent. In debug mode
// the store goes under the working directory as data/data, and the log goes to the absolute path
// named in the configuration.
TEST_F(StartupTest, DebugModeKeepsStoreUnderWorkingDirectoryAndLogWhereConfigSays) {
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    test::ScopedEnv debug("BRELVO_DEBUGMODE", QByteArray("true"));
    SystemProperties::reset();
    const QString configured = work.path() + QStringLiteral("/debug.log");
    writeFile(install.path() + QStringLiteral("/log4j.config"), QString::fromLatin1(kDebugLogConfig).arg(configured));

    const auto outcome = BrelvoZovadiv::main({});

    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(QFile::exists(work.path() + QStringLiteral("/data/data")));
    EXPECT_FALSE(QFile::exists(profileFolder() + QStringLiteral("/data/data")));
    EXPECT_TRUE(QFile::exists(configured));
    EXPECT_FALSE(QFile::exists(profileFolder() + QStringLiteral("/BrelvoZovadiv.log")));
    QFile log(configured);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("RUN IN DEBUG (Started with -Dbrelvo.debugmode=true)"));
}

// A plain file sits where the data folder must go, so the store cannot be opened there.
TEST_F(StartupTest, StoreFolderThatIsAFileIsFatal) {
    ASSERT_TRUE(QDir().mkpath(profileFolder()));
    writeFile(profileFolder() + QStringLiteral("/data"), QStringLiteral("not a folder"));
    expectFatal(BrelvoZovadiv::main({}));
}

// A second StoreLock holding data.lck stands in for another running instance, so main cannot take
// the store lock.
TEST_F(StartupTest, StoreHeldByAnotherProcessIsFatal) {
    ASSERT_TRUE(QDir().mkpath(profileFolder() + QStringLiteral("/data")));
    StoreLock other;
    ASSERT_TRUE(other.tryLock(profileFolder() + QStringLiteral("/data/data.lck")));
    expectFatal(BrelvoZovadiv::main({}));
}

// Each case first writes startup.default_startup through a fresh ClientAppContext, then resets
// everything so main reads the value back from the store. With "-S" the splash never shows. Only a
// stop skips the main window.
TEST_F(StartupTest, StartAtLogOnObeysTheStartupSetting) {
    struct Case {
        const char* stored; // nullptr: key absent
        bool stops;
    };
    // Only the exact text "false" stops the launch. "FALSE" and the absent case carry on to the
    // window.
    const Case cases[] = {{"false", true}, {"true", false}, {nullptr, false}, {"FALSE", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        {
            test::StoreFixture::resetServices();
            AppContextManager::resetForTesting();
            SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
            AppContextManager::setContext(std::make_shared<ClientAppContext>());
            BConfiguration::getInstance().set(QStringLiteral("startup.default_startup"), c.stored ? QString::fromLatin1(c.stored) : QString());
            test::StoreFixture::resetServices();
            AppContextManager::resetForTesting();
        }
        test::LogCapture log;
        int splashShown = 0;
        BrelvoZovadiv::setShellHooks({[&] { ++splashShown; }, {}, {}, {}});
        const auto outcome = BrelvoZovadiv::main({QStringLiteral("-S")});
        // The hooks capture this iteration's splashShown by reference, so they are cleared before
        // the variable goes out of scope.
        BrelvoZovadiv::setShellHooks({});
        test::StoreFixture::resetServices();
        AppContextManager::resetForTesting();

        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_EQ(log.contains(QStringLiteral("Stop launch of Brelvo on Windows start up")), c.stops);
        EXPECT_EQ(splashShown, 0);
        EXPECT_EQ(log.contains(QStringLiteral("Instantiating main Brelvo window")), !c.stops);
    }
}

// Any first argument other than "-S" (here "-s") shows the splash first and hides it last, after
// the look-and-feel and controller steps.
TEST_F(StartupTest, OtherFirstArgumentShowsSplashAndRunsEveryStep) {
    QStringList steps;
    BrelvoZovadiv::setShellHooks({[&] { steps << "splash"; }, [&] { steps << "hide"; }, [&] { steps << "laf"; }, [&] { steps << "controller"; }});
    const auto outcome = BrelvoZovadiv::main({QStringLiteral("-s"), QStringLiteral("-S")});
    BrelvoZovadiv::setShellHooks({});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(outcome.keepRunning);
    EXPECT_EQ(steps, (QStringList{"splash", "laf", "controller", "hide"}));
    // Start-up is also expected to build the time zone registry with persisting enabled.
    EXPECT_TRUE(BrTimeZoneFactory::getInstance(false).isPersistTimeZones()) << "start-up builds the zone registry with storing on";
}

// The controller hook is the fourth slot. Its exception must come back from main as the fatal
// outcome rather than escape.
TEST_F(StartupTest, FailingControllerIsFatal) {
    BrelvoZovadiv::setShellHooks({{}, {}, {}, [] { throw std::runtime_error("window failed"); }});
    const auto outcome = BrelvoZovadiv::main({});
    BrelvoZovadiv::setShellHooks({});
    expectFatal(outcome);
}

} // namespace
