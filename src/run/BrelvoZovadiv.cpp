/*
 * Runs the core start-up in one fixed order: product property, logger, running-instance check,
 * connectors, application context and singletons, sync stores, time zones, system log, then
 * splash, single-instance listener, look and feel, language, database upgrade and controller.
 * Window-dependent steps come through ShellHooks and error boxes through a StartupMessageSink,
 * both kept in function-local statics that the setters replace; without them steps are logged as
 * skipped and errors go to standard error. The Outcome tells the caller whether to stay in the
 * event loop and with which status.
 */
#include "run/BrelvoZovadiv.h"

#include "core/business/BConfiguration.h"
#include "core/business/BCalendar.h"
#include "core/business/BUpgrade.h"
#include "core/business/BrTimeZoneFactory.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ClientAppContext.h"
#include "core/synchronize/BCalendarSyncStore.h"
#include "core/synchronize/BEventSyncStore.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/Platform.h"
#include "core/util/PropertiesFile.h"
#include "core/util/SystemProperties.h"
#include "run/StartupMessageSink.h"
#include "service/BrelvoProtocolHandler.h"
#include "service/BrelvoProtocolListener.h"
#include "service/ProtocolIOException.h"

#include <QLocale>
#include <QTimeZone>
#include <exception>
#include <iostream>
#include <log4cxx/helpers/properties.h>
#include <log4cxx/logger.h>
#include <log4cxx/propertyconfigurator.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BrelvoZovadiv");

// The sink in place until setMessageSink installs another, and the one restored when it is given
// null.
class StandardErrorSink : public StartupMessageSink {
public:
    void showError(const QString& title, const QString& text) override {
        std::cerr << title.toStdString() << ": " << text.toStdString() << std::endl;
    }
};

// Function-local statics are built on first use, so setters called before anything else never meet
// an uninitialised object.
std::shared_ptr<StartupMessageSink>& messageSink() {
    static std::shared_ptr<StartupMessageSink> sink = std::make_shared<StandardErrorSink>();
    return sink;
}

ShellHooks& shellHooks() {
    static ShellHooks hooks;
    return hooks;
}

// Runs a step that the windowing layer provides; without it the step is skipped.
void runShellStep(const std::function<void()>& hook, const char* what) {
    if (hook) {
        hook();
    } else {
        LOG4CXX_DEBUG(logger, what << ": no user interface in this build, step skipped");
    }
}

void createTimeZoneService() { BrTimeZoneFactory::getInstance(true); }

std::unique_ptr<BrelvoProtocolListener>& protocolListener() {
    static std::unique_ptr<BrelvoProtocolListener> listener;
    return listener;
}

// The listener answers later starts for the rest of the process. Without the shared
// key no peer could talk to it, so the start goes on without one.
void startProtocolListener() {
    auto& listener = protocolListener();
    // Starts at most once per process; after a failed start the pointer is null again, so a later
    // call tries anew.
    if (listener) return;
    try {
        listener = std::make_unique<BrelvoProtocolListener>();
        listener->start();
    } catch (const ProtocolIOException& e) {
        listener.reset();
        LOG4CXX_ERROR(logger, "Single-instance listener not started: " << e.what());
    }
}

void loadMessageBundle() { BConfiguration::setLanguage(); }

void upgradeDatabase() { BUpgrade::getInstance().upgrade(ProductVersion::ZOVADIV); }

// Pads the label to eight characters: "OS" gives "OS       : "; longer labels are not cut.
QString pad(const char* label) { return QString::fromLatin1(label).leftJustified(8, QLatin1Char(' ')) + QStringLiteral(" : "); }

QString longStandardName(const QTimeZone& zone) {
    return zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName, QLocale());
}

} // namespace

void BrelvoZovadiv::setMessageSink(std::shared_ptr<StartupMessageSink> sink) {
    // A null sink restores standard-error output instead of leaving no sink.
    messageSink() = sink ? std::move(sink) : std::make_shared<StandardErrorSink>();
}

void BrelvoZovadiv::setShellHooks(ShellHooks hooks) { shellHooks() = std::move(hooks); }

void BrelvoZovadiv::configureLogger() {
    const QString file = ApplicationLauncher::getBrelvoDirectory() + QStringLiteral("/log4j.config");
    auto entries = PropertiesFile::load(file);
    if (!entries) return; // logging stays unconfigured
    // Outside debug mode the log-file key is overwritten to point into the profile directory; in
    // debug mode the config file's own value stays.
    if (!BConfiguration::DEBUGMODE_ENABLED()) {
        entries->insert(QString::fromLatin1(LOG_FILE_KEY), ApplicationLauncher::getApplicationProfileDirectory() + QStringLiteral("/BrelvoZovadiv.log"));
    }
    log4cxx::helpers::Properties properties;
    for (auto it = entries->constBegin(); it != entries->constEnd(); ++it) {
        properties.setProperty(it.key().toStdString(), it.value().toStdString());
    }
    log4cxx::PropertyConfigurator::configure(properties);
}

bool BrelvoZovadiv::checkForRunningInstance() {
    // Only Windows looks for another instance; elsewhere every start goes on.
    if (!Platform::isWindows()) return false;
    BrelvoProtocolHandler handler;
    if (!handler.zovadivToBrelvo()) return false;
    LOG4CXX_DEBUG(logger, "Check database locations of running instances");
    return handler.checkForDatabase();
}

void BrelvoZovadiv::stopProtocolListenerForTesting() { protocolListener().reset(); }

void BrelvoZovadiv::initLookAndFeel() {
    LOG4CXX_DEBUG(logger, "Initialize LaF");
    LOG4CXX_DEBUG(logger, "Switch LaF");
    runShellStep(shellHooks().installLookAndFeel, "Look and feel");
}

void BrelvoZovadiv::logSystemInformation() {
    // Empty when the product property is unset; main() sets it before this runs.
    const QString product = SystemProperties::get(QString::fromLatin1(PRODUCT_PROPERTY), QString());
    LOG4CXX_DEBUG(logger, (pad("Product") + product + QLatin1Char(' ') + QLatin1String(VERSION)).toStdString());
    QString os = pad("OS") + Platform::osName();
    const QString osVersion = Platform::osVersion();
    if (!osVersion.isEmpty()) os += QStringLiteral(" (") + osVersion + QLatin1Char(')');
    LOG4CXX_DEBUG(logger, os.toStdString());
    LOG4CXX_DEBUG(logger, (pad("Runtime") + QStringLiteral("Qt ") + QString::fromLatin1(qVersion())).toStdString());
    const QLocale locale;
    LOG4CXX_DEBUG(logger, (pad("Locale") + locale.nativeLanguageName() + QStringLiteral(" (") + locale.nativeTerritoryName() + QLatin1Char(')')).toStdString());
    LOG4CXX_DEBUG(logger, (pad("OS-Tz") + longStandardName(QTimeZone::systemTimeZone())).toStdString());
    // Logged next to the OS zone because the configured application zone may differ from it.
    LOG4CXX_DEBUG(logger, (pad("App-Tz") + longStandardName(BConfiguration::getInstance().getTimeZone())).toStdString());
}

void BrelvoZovadiv::installSyncStores() {
    // Passes read and write the store through the event and calendar services.
    EventSynchronizer::setEventStore(std::make_shared<BEventSyncStore>());
    SynchronizationMgr::setCalendarStore(std::make_shared<BCalendarSyncStore>());
}

BrelvoZovadiv::Outcome BrelvoZovadiv::main(const QStringList& args) {
    const QString first = args.isEmpty() ? QString() : args.first();
    // Set first so the system-information log and any later reader see the product name.
    SystemProperties::set(QString::fromLatin1(PRODUCT_PROPERTY), QString::fromLatin1(PRODUCT_NAME));
    try {
        configureLogger();
    } catch (const std::exception&) {
        // Logging stays unconfigured; the start goes on.
    }
    try {
        try {
            // Another instance was found and handled this start: quit quietly with status 0.
            if (checkForRunningInstance()) return {false, 0};
        } catch (const ProtocolIOException& e) {
            LOG4CXX_FATAL(logger, "Database connection fatal error " << e.what());
            messageSink()->showError(QStringLiteral("Database Zovadivion Error"),
                                     QStringLiteral("Brelvo is already connected to the database, this instance will be closed"));
            return {false, 1};
        }

        // Connectors are registered after logging and the instance check, so they can log and are
        // never installed by a start that exits early.
        runShellStep(shellHooks().installConnectors, "Connectors");
        AppContextManager::setContext(std::make_shared<ClientAppContext>());
        BConfiguration::getInstance();
        BCalendar::getInstance();
        installSyncStores();
        createTimeZoneService();
        logSystemInformation();

        bool withSplash = true;
        // A "-S" start honours startup.default_startup: the text "false" ends it with status 0,
        // any other value runs on without the splash.
        if (first == QStringLiteral("-S")) {
            if (BConfiguration::getInstance().get(QStringLiteral("startup.default_startup")) == QStringLiteral("false")) {
                LOG4CXX_DEBUG(logger, "Stop launch of Brelvo on Windows start up");
                return {false, 0};
            }
            withSplash = false;
        }
        if (withSplash) {
            LOG4CXX_DEBUG(logger, "Loading brelvo splash image");
            runShellStep(shellHooks().showSplash, "Splash screen");
        }
        // Opened only after the "-S" check, so an autostart that stops never holds a listener.
        startProtocolListener();
        initLookAndFeel();
        loadMessageBundle();
        upgradeDatabase();
        LOG4CXX_DEBUG(logger, "Instantiating main Brelvo window");
        runShellStep(shellHooks().createController, "Application controller");
        // Called even when no splash was shown, as with "-S".
        runShellStep(shellHooks().hideSplash, "Splash screen");
        // Without a controller hook nothing keeps the process busy, so the caller is told to exit
        // with 0.
        return {shellHooks().createController != nullptr, 0};
    } catch (const std::exception& e) {
        std::cerr << "Main error: " << e.what() << std::endl;
        LOG4CXX_DEBUG(logger, "Main error caught " << e.what());
        messageSink()->showError(QStringLiteral("Fatal Brelvo error"), QStringLiteral("Sorry, Brelvo has encountered an error and will now shut down."));
        return {false, 1};
    }
}

} // namespace brelvo
