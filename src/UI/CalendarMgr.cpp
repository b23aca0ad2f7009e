/*
 * Implements the process-wide calendar manager. getInstance builds it once under a mutex and
 * subscribes it to the event bus, and the main controller later hands it the connector table.
 * uiEventOccurred turns bus notifications into table reloads, wizard openings, deletion, saving
 * and duplicate removal. It finds the connector from the wizard that posted the notification or
 * else from the table's selected row. Wizard entries are read fresh from WizardLauncher on each
 * notification and opened on the GUI thread, and tests swap the sync probe and drop the instance
 * through file-level statics.
 */
#include "UI/CalendarMgr.h"

#include "UI/WizardLauncher.h"
#include "UI/ZovadivUIController.h"
#include "UI/calendarView/CalendarTableController.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIMessageMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CalendarMgr");

QMutex instanceMutex;
CalendarMgr* instance = nullptr;
// When set, this replaces the controller's answer in isSyncRunning; resetForTesting clears it even
// when no instance exists.
std::function<bool()> syncRunningProbe;

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// Wizards are windows: they open on the GUI thread whoever posted.
void onGui(std::function<void()> work) {
    // Without an application object there is no event loop to queue onto, so the work runs inline.
    // From another thread it is queued to the application object and runs later on that object's
    // thread, after this call has returned.
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) work();
    else QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

} // namespace

CalendarMgr& CalendarMgr::getInstance() {
    QMutexLocker lock(&instanceMutex);
    // The manager is built and subscribed only once; later calls return the same object, and only
    // resetForTesting deletes it.
    if (!instance) {
        instance = new CalendarMgr();
        BrelvoEventHandler::getInstance().addBrelvoEventListener(instance);
    }
    return *instance;
}

void CalendarMgr::resetForTesting() {
    QMutexLocker lock(&instanceMutex);
    syncRunningProbe = {};
    if (!instance) return;
    // The manager leaves the bus before it is deleted, so no later notification reaches a deleted
    // listener. The factory's pointer is cleared only while it still names this instance.
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(instance);
    if (ManagerFactory::getUICalendarMgr() == instance) ManagerFactory::setUICalendarMgr(nullptr);
    delete instance;
    instance = nullptr;
}

void CalendarMgr::setSyncRunningProbe(std::function<bool()> probe) { syncRunningProbe = std::move(probe); }

CalendarMgr::CalendarMgr() = default;
CalendarMgr::~CalendarMgr() = default;

bool CalendarMgr::isSyncRunning() {
    if (syncRunningProbe) return syncRunningProbe();
    // hasInstance is checked first because getInstance would build the whole controller. With no
    // controller, no pass counts as running.
    return ZovadivUIController::hasInstance() && ZovadivUIController::getInstance()->isSyncRunning();
}

void CalendarMgr::setCalendarTableController(CalendarTableController* controller) { calendarTableController_ = controller; }

void CalendarMgr::updateCalendarTable() {
    // This does nothing until a table controller is set, or after it is destroyed, since the
    // QPointer then reads null.
    if (calendarTableController_) calendarTableController_->setCalendars(loadBrelvoCalendars());
}

CalendarMgr::CalendarPtr CalendarMgr::selectedCalendar() const {
    return calendarTableController_ ? calendarTableController_->getSelectedCalendar() : nullptr;
}

// The connector that a new-connector or add-source wizard just stored comes first, so a wizard's
// notification acts on that connector. Any other source, such as the controller's ADD_SOURCE
// command, falls back to the selected row, which may be none.
CalendarMgr::CalendarPtr CalendarMgr::calendarOf(const BrelvoEvent& event) const {
    const auto wizards = WizardLauncher::installed();
    if (wizards.finalizedCalendar) {
        if (auto calendar = wizards.finalizedCalendar(event)) return calendar;
    }
    return selectedCalendar();
}

void CalendarMgr::showSourceLimitBox() {
    QWidget* owner = calendarTableController_ ? static_cast<QWidget*>(calendarTableController_->getView()) : nullptr;
    CustomOptionPane::showCustomConfirmDialog(owner, text("calendar.max_sources.popup.message"), text("calendar.max_sources.popup.title"), 0,
                                              CustomOptionPane::ERROR_MESSAGE, {text("confirm.ok")});
}

void CalendarMgr::uiEventOccurred(const BrelvoEvent& event) {
    switch (event.type) {
    case UIEventType::CAL_WIZARD_COMPLETE:
    case UIEventType::SYNCHRONIZE_FINISH_ALERT:
    case UIEventType::REFRESH_CALENDAR:
        updateCalendarTable();
        break;
    case UIEventType::SHARE_CALENDAR: {
        const auto calendar = calendarOf(event);
        // Each entry is copied into the queued lambda, so a later change to the launcher does not
        // alter a call that is already posted.
        const auto wizards = WizardLauncher::installed();
        if (!calendar) break;
        if (wizards.openShareWizard) onGui([open = wizards.openShareWizard, calendar] { open(calendar); });
        else LOG4CXX_WARN(logger, "No share wizard installed");
        break;
    }
    case UIEventType::ADD_TO_SYNC_CALENDAR: {
        const auto calendar = calendarOf(event);
        if (!calendar) break;
        // With MAX_SOURCES at 4, a connector that already holds 4 sources gets the limit box and
        // no wizard; one that holds 3 opens the wizard.
        if (getSourceCount(*calendar) >= MAX_SOURCES) {
            showSourceLimitBox();
            break;
        }
        const auto wizards = WizardLauncher::installed();
        if (wizards.loadAddSourceWizard) onGui([open = wizards.loadAddSourceWizard, calendar] { open(calendar); });
        else LOG4CXX_WARN(logger, "No add-source wizard installed");
        break;
    }
    case UIEventType::DELETE_CALENDAR: {
        // While a pass runs nothing is deleted and only the notice is shown.
        if (isSyncRunning()) {
            CustomOptionPane::showConfirmOnlyDialog(ManagerFactory::getUIView(), text("notify.in_sync.message"), text("notify.in_sync.title"));
            break;
        }
        // Deletion always acts on the table's selected row, never on a wizard's connector.
        const auto calendar = selectedCalendar();
        if (!calendar) break;
        deleteCalendar(calendar);
        // calendar still holds the shared pointer, so its name can be read after deleteCalendar.
        UIMessageMgr::add(QStringLiteral("Calendar ") + calendar->getName() + QStringLiteral(" successfully deleted."));
        break;
    }
    case UIEventType::SAVE_BRCALENDAR:
        if (const auto calendar = selectedCalendar()) saveCalendar(calendar);
        break;
    case UIEventType::CLEANUP_CALENDAR: {
        const auto wizards = WizardLauncher::installed();
        if (!wizards.cleanupRequest) break;
        // When no cleanup hook is installed, or the event did not come from the clean-up wizard,
        // the duplicates are left untouched.
        if (const auto request = wizards.cleanupRequest(event)) BCalendar::getInstance().removeDuplicates(request->first, request->second);
        break;
    }
    default:
        break;
    }
}

} // namespace brelvo
