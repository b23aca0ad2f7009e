#pragma once

namespace brelvo {

class UIAnalyticsController;
class UICalendarMgr;
class UIContactMgr;
class UIController;
class UITimeSpaceMgr;
class UITray;
class UIView;

// The registry through which the shared widgets, wizards and dialogs reach the
// program's controller and main window without knowing their concrete types.
// Entries are not owned.
class ManagerFactory {
public:
    static void setUIController(UIController* controller);
    static UIController* getUIController();
    static void setUIView(UIView* view);
    static UIView* getUIView();
    // The process-wide managers, made on first use.
    static UIAnalyticsController& getUIAnalyticsController();
    static UITray* getUITray();
    // The calendar manager the program registered (the application's own one); none
    // before the controller registers it.
    static void setUICalendarMgr(UICalendarMgr* manager);
    static UICalendarMgr* getUICalendarMgr();
    static UIContactMgr& getUIContactMgr();
    // The time-space manager of a calendar view; none unless one registered itself.
    static void setUITimeSpaceMgr(UITimeSpaceMgr* manager);
    static UITimeSpaceMgr* getUITimeSpaceMgr();
    // Tests: forget every entry.
    static void resetForTesting();
};

} // namespace brelvo
