/*
 * Holds the process-wide pointers to the controller, view, calendar manager and time-space manager
 * in atomics. A setter on one thread and a getter on another therefore never see a torn value,
 * though nothing keeps the objects alive. The analytics, tray and contact getters hand out those
 * classes' own instances instead of stored entries.
 */
#include "ui/core/ManagerFactory.h"

#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/UITray.h"

#include <atomic>

namespace brelvo {

namespace {
std::atomic<UIController*> controller{nullptr};
std::atomic<UIView*> view{nullptr};
std::atomic<UICalendarMgr*> calendarMgr{nullptr};
std::atomic<UITimeSpaceMgr*> timeSpaceMgr{nullptr};
} // namespace

void ManagerFactory::setUIController(UIController* c) { controller = c; }
UIController* ManagerFactory::getUIController() { return controller; }
void ManagerFactory::setUIView(UIView* v) { view = v; }
UIView* ManagerFactory::getUIView() { return view; }
UIAnalyticsController& ManagerFactory::getUIAnalyticsController() { return UIAnalyticsController::getInstance(); }
UITray* ManagerFactory::getUITray() { return UITray::getInstance(); }
void ManagerFactory::setUICalendarMgr(UICalendarMgr* m) { calendarMgr = m; }
UICalendarMgr* ManagerFactory::getUICalendarMgr() { return calendarMgr; }
UIContactMgr& ManagerFactory::getUIContactMgr() { return UIContactMgr::getInstance(); }
void ManagerFactory::setUITimeSpaceMgr(UITimeSpaceMgr* m) { timeSpaceMgr = m; }
UITimeSpaceMgr* ManagerFactory::getUITimeSpaceMgr() { return timeSpaceMgr; }
// Clears only the four registered pointers; the singletons behind the other getters are untouched.
void ManagerFactory::resetForTesting() {
    calendarMgr = nullptr;
    timeSpaceMgr = nullptr;
    controller = nullptr;
    view = nullptr;
}

} // namespace brelvo
