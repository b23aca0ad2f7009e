/*
 * Starts the windowed program: plugs the Qt implementations of message boxes, desktop launching,
 * screen size, start-up hooks and sync scheduling into the core, then runs the core start-up and
 * enters the event loop only when it asks to keep running. Each hook and setter here is put in
 * place before BrelvoZovadiv::main, which calls them during its fixed sequence.
 */
#include "run/BrelvoZovadiv.h"
#include "run/StartupMessageSink.h"
#include "UI/WindowOpeners.h"
#include "UI/ZovadivUIController.h"
#include "UI/wizards/share/CalendarShareWizard.h"
#include "UI/theme/BlackLookAndFeel.h"
#include "core/service/DuskaneProviderService.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/ApplicationLauncher.h"
#include "core/source/google/GoogleLoadTask.h"
#include "core/source/google/GoogleServicePool.h"
#include "core/source/appleIcal/AppleICalLoadTask.h"
#include "core/source/appleIcal/AppleICalService.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/hub/HubLoadTask.h"
#include "core/source/boxes/ThirtyBoxesLoadTask.h"
#include "core/source/ical/ICalLoadTask.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/source/outlook/OutlookLoadTask.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/utilities/DesktopServicesLauncher.h"
#include "ui/core/utilities/component/SplashScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <log4cxx/logger.h>

namespace {

// Shows start-up errors as modal critical boxes with no parent window.
class MessageBoxSink : public brelvo::StartupMessageSink {
public:
    void showError(const QString& title, const QString& text) override { QMessageBox::critical(nullptr, title, text); }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Closing the main window hides it; the program ends only through Exit.
    QApplication::setQuitOnLastWindowClosed(false);
    brelvo::BrelvoZovadiv::setMessageSink(std::make_shared<MessageBoxSink>());
    brelvo::ApplicationLauncher::setDesktopLauncher(std::make_shared<brelvo::DesktopServicesLauncher>());
    // Read here, on the GUI thread; the report is sent from a worker.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the reported size is empty.
    const QSizeF screenSize = screen ? QSizeF(screen->size()) : QSizeF();
    // The lambda holds a copy of the size, so the worker never touches QScreen.
    brelvo::DuskaneProviderService::setScreenSizeProvider([screenSize] { return screenSize; });
    brelvo::ShellHooks hooks;
    // Not run here: BrelvoZovadiv::main calls it after the logger set-up and the running-instance
    // check.
    hooks.installConnectors = [] {
        brelvo::OutlookServicePool::install();
        brelvo::OutlookLoadTask::install();
        brelvo::ICalLoadTask::install();
        brelvo::ICalTransformation::installAddressCheck();
        brelvo::GoogleServicePool::install();
        brelvo::GoogleLoadTask::install();
        // Apple iCal: its tasks run only on a Mac.
        brelvo::AppleICalLoadTask::install();
        brelvo::UICalendarMgr::setAppleICalAccess({[] { return brelvo::AppleICalService::getCalendars(); },
                                                   [](const QString& name) { brelvo::AppleICalService::saveNewCalendar(name); }});
        brelvo::HubLoadTask::install();
        brelvo::ThirtyBoxesLoadTask::install();
    };
    hooks.showSplash = [] { brelvo::SplashScreen::showSplash(); };
    hooks.hideSplash = [] { brelvo::SplashScreen::hideSplash(); };
    // Captures the application by reference, which holds because app lives until main returns.
    hooks.installLookAndFeel = [&app] { brelvo::BlackLookAndFeel::installAtStartUp(app); };
    // Called for its side effect of creating the controller singleton; the returned instance is
    // dropped.
    hooks.createController = [] { brelvo::ZovadivUIController::getInstance(); };
    brelvo::ZovadivUIController::Scheduler scheduler;
    // Exceptions stop here so a scheduling failure never aborts the caller.
    scheduler.schedule = [](bool now) {
        try {
            brelvo::SynchronizationMgr::getInstance().schedule(now);
        } catch (const std::exception& e) {
            // A malformed "sync_time" leaves the program without automatic passes.
            LOG4CXX_WARN(log4cxx::Logger::getLogger("SynchronizationMgr"), "Unable to schedule synchronization: " << e.what());
        }
    };
    scheduler.stopAndWait = [](int timeoutMs) { return brelvo::SynchronizationMgr::getInstance().stopAndWait(timeoutMs); };
    brelvo::ZovadivUIController::setScheduler(std::move(scheduler));
    brelvo::BrelvoZovadiv::setShellHooks(std::move(hooks));
    // The windows the shell opens: wizards, the editor's source table, set-up dialogs.
    brelvo::WindowOpeners::install();
    brelvo::CalendarShareWizard::install();
    // mid(1) drops the program name, so "-S" as the first user argument reaches the core as
    // args.first().
    const auto outcome = brelvo::BrelvoZovadiv::main(app.arguments().mid(1));
    // Exits without an event loop, e.g. 0 after another instance was found, 1 after a fatal
    // start-up error.
    if (!outcome.keepRunning) return outcome.exitStatus;
    return app.exec();
}
