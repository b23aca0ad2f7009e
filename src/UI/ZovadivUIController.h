#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"
#include "ui/core/UIController.h"
#include "ui/core/listener/CommandSource.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace brelvo {

class CalendarTableController;
class EventDeletionListener;
class MessageController;
class UITray;
class ConfigurationWizard;
class PreferencesDialog;
class ZovadivUIView;

// The one application controller: builds and owns the main window, chooses between the
// first run and the ordinary start, mirrors every pass in the status bar, keeps the
// window's place across runs and ends the program. Bus notifications arrive on the
// posting thread; everything that touches widgets is handed to the GUI thread.
class ZovadivUIController : public QObject, public UIController, public BrelvoEventListener {
    Q_OBJECT
public:
    static constexpr int MIN_WIDTH = 285;
    static constexpr int MIN_HEIGHT = 530;

    // The scheduler as the controller drives it; installed by the program.
    struct Scheduler {
        std::function<void(bool now)> schedule;
        // Stops the scheduler and waits, at most timeoutMs, for a running pass to reach
        // a safe point; false when it did not.
        std::function<bool(int timeoutMs)> stopAndWait;
    };

    // The single controller, built on the first call (on the GUI thread).
    static ZovadivUIController* getInstance();
    static bool hasInstance();

    static void setScheduler(Scheduler scheduler);
    // What ends the process after a confirmed exit; the default leaves the event loop with `status`.
    static void setExitHandler(std::function<void(int status)> handler);
    // What starts the hourly background service on an ordinary start (tests replace it).
    static void setServiceStarter(std::function<void()> starter);
    // The screen the window is placed on and the number of screen devices (tests).
    static void setScreenForTesting(QSize size, int devices);
    // Tests: destroy the controller and its window, forget the seams.
    static void resetForTesting();

    ~ZovadivUIController() override;

    ZovadivUIView* getView() const { return view_; }
    UITray* getTray() const { return tray_; }
    MessageController* getMessageController() const { return messageController_; }
    CalendarTableController* getCalendarTableController() const { return calendarTableController_; }
    bool isSyncRunning() const { return isSyncRunning_; }
    // The first-run wizard of this start, or null.
    ConfigurationWizard* getConfigurationWizard() const { return confWizard_.get(); }

    // UIController
    bool getAppInTray() const override { return false; }
    std::optional<QPoint> getDialogPoint(int, int) const override { return std::nullopt; }
    void refreshModels() override {}
    void setAppInTray(bool) override {}
    void setRefreshAllowed(bool) override {}

    void actionPerformed(const QString& command, CommandSource source = CommandSource::OTHER);
    void uiEventOccurred(const BrelvoEvent& event) override;
    // The program-wide keys (F5, Ctrl+W, Ctrl+Q), seen for every window of the program.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window line of a pass: "from <start> to <end>" of the stored offsets.
    static QString syncWindowText();
    void showUpgradeNotificationPopup();

    void setStatusForStartSync();
    void setStatusForFinishSync();
    void setStatusForStartDeletion();
    void setStatusForFinishDeletion();
    void setStatusForWorkingOffline();
    // The status text after a pass: "Last Sync: " and the stored time, or "".
    static QString lastSyncText();

    void exitBrelvoZovadiv();

protected:
    void stopServices() override;

private:
    ZovadivUIController();
    void setViewDimensions();
    void setAlwaysOnTopStatus();
    void startServices();
    void chooseStart();
    void showFirstRunWizard();
    void confWizardComplete();
    // Runs `work` on the GUI thread: at once when already there, else queued.
    void onGui(std::function<void()> work);
    void synchronizeFromToolBar();
    void synchronizeFromBus(const BrelvoEvent& event);
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);
    void purgeSelectedCalendar();
    void windowClosing();
    void minimize();
    void openPreferences(bool duplication);
    void openHelp();
    // Reports the action to the usage tracker.
    static void track(const QString& actionName);

    ZovadivUIView* view_ = nullptr;
    UITray* tray_ = nullptr;
    MessageController* messageController_ = nullptr;
    CalendarTableController* calendarTableController_ = nullptr;
    std::shared_ptr<EventDeletionListener> deletionListener_;
    bool ctrlPressed_ = false;
    bool altPressed_ = false;
    // Set only on a first start.
    std::unique_ptr<ConfigurationWizard> confWizard_;
    // The preferences dialog opened last by a command, while it exists.
    QPointer<PreferencesDialog> pref_;
    bool isSyncRunning_ = false;
    bool canStartServices_ = false;
    bool hasUpgradePopupBeenShown_ = false;
};

} // namespace brelvo
