#pragma once

#include <QStringList>
#include <functional>
#include <memory>

namespace brelvo {

class StartupMessageSink;

// The steps of the start-up that the windowing layer provides. A missing hook is
// logged and skipped, so the core starts without any window.
struct ShellHooks {
    std::function<void()> showSplash;
    std::function<void()> hideSplash;
    std::function<void()> installLookAndFeel;
    std::function<void()> createController;
    // Registers the connectors this build has; runs once logging is configured.
    std::function<void()> installConnectors;
};

// The program's entry point: brings the system up in its fixed order.
class BrelvoZovadiv {
public:
    static constexpr const char* PRODUCT_PROPERTY = "brelvo.product";
    static constexpr const char* PRODUCT_NAME = "Brelvo Vuzivad";
    static constexpr const char* VERSION = "2.1.3";
    static constexpr const char* LOG_FILE_KEY = "log4j.appender.LogFile.File";

    struct Outcome {
        bool keepRunning = false; // true: the process lives on in the event loop
        int exitStatus = 0;
    };

    // Runs the start-up with the command-line arguments (without the program name).
    // Never throws: every failure becomes an exit status and, where specified, a box.
    static Outcome main(const QStringList& args);

    static void configureLogger();
    // True when a running instance of this installation was found and brought to front.
    static bool checkForRunningInstance();
    static void initLookAndFeel();
    static void logSystemInformation();
    // Points the synchronisation engine at the event and calendar services.
    static void installSyncStores();

    static void setMessageSink(std::shared_ptr<StartupMessageSink> sink);
    static void setShellHooks(ShellHooks hooks);
    // Tests: stop and forget the single-instance listener that main() started.
    static void stopProtocolListenerForTesting();
};

} // namespace brelvo
