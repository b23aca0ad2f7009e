/*
 * Turns the connector list's commands, clicks and sync-box changes into actions: opening the
 * connector editor, confirming and announcing deletes, starting the clean-up wizard, and firing
 * bus events with usage tracking. The constructor wires the view's signals to actionPerformed,
 * mouseClicked and propertyChange. Most branches bracket their work with CURSOR_WAIT and
 * CURSOR_DEFAULT events. The editor can be swapped through a process-wide opener guarded by a
 * mutex. setCalendars and uiEventOccurred may run off the view's thread and hand view work to it
 * by queued or automatic invocation.
 */
#include "UI/calendarView/CalendarTableController.h"

#include "UI/WizardLauncher.h"
#include "UI/calendarView/CalendarTableModel.h"
#include "UI/dialogs/EditCalendarDialog.h"
#include "ui/core/ModalRunner.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CalendarTableController");

QMutex openerMutex;
// Process-wide and empty by default; while it is empty, openEditor shows the built-in dialog. It
// is guarded by openerMutex because it can be set from any thread.
CalendarTableController::EditorOpener editorOpener;

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

} // namespace

void CalendarTableController::setEditorOpener(EditorOpener opener) {
    QMutexLocker lock(&openerMutex);
    editorOpener = std::move(opener);
}

// Clearing the opener puts openEditor back on the built-in dialog.
void CalendarTableController::resetForTesting() { setEditorOpener({}); }

CalendarTableController::CalendarTableController(CalendarTableModel* model, QObject* parent)
    : QObject(parent), model_(model), view_(new CalendarTableView(model)) {
    connect(view_, &CalendarTableView::commandTriggered, this, &CalendarTableController::actionPerformed);
    connect(view_, &CalendarTableView::tableClicked, this, &CalendarTableController::mouseClicked);
    connect(view_, &CalendarTableView::syncEnableChanged, this, [this] { propertyChange(QStringLiteral("SYNC_ENABLE")); });
    // A double click on the open row opens the editor without tracking and without changing
    // selectedCalendar_, unlike the OPEN command.
    connect(view_, &CalendarTableView::openRequested, this, [this] {
        auto& bus = BrelvoEventHandler::getInstance();
        bus.fireEvent(std::any(this), UIEventType::CURSOR_WAIT);
        openEditor();
        bus.fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
    });
}

CalendarTableController::CalendarTableController(QObject* parent)
    : CalendarTableController(new CalendarTableModel({}, nullptr), parent) {
    model_->setParent(this);
}

// view_ is a QPointer, so it reads null once the view has been deleted elsewhere. Only a view that
// nothing has parented is deleted here.
CalendarTableController::~CalendarTableController() {
    // The view is placed in the main window, which may already own it.
    if (view_ && !view_->parent()) delete view_;
}

void CalendarTableController::track(const QString& name) { ManagerFactory::getUIAnalyticsController().trackAsynchronously(name); }

void CalendarTableController::openEditor() {
    // The opener is copied under the lock and called after the lock is released. An opener that
    // blocks until the editor closes therefore does not hold the mutex, and a concurrent
    // setEditorOpener does not change the one in use.
    EditorOpener opener;
    {
        QMutexLocker lock(&openerMutex);
        opener = editorOpener;
    }
    const auto calendar = view_->getSelectedCalendar();
    // With no selected row nothing opens, even when an opener is installed.
    if (!calendar) return;
    if (opener) {
        opener(calendar);
        return;
    }
    // The dialog lives on the stack for the length of this call and is parented to the main window
    // from ManagerFactory.
    EditCalendarDialog editor(calendar, ManagerFactory::getUIView());
    ModalRunner::run(&editor);
}

void CalendarTableController::actionPerformed(const QString& command, CalendarTableView::Origin origin) {
    auto& bus = BrelvoEventHandler::getInstance();
    // Origin only chooses the tracking name: a LINK origin tracks nothing for OPEN or DELETE.
    const bool byMenu = origin == CalendarTableView::Origin::MENU_ITEM;
    const bool byButton = origin == CalendarTableView::Origin::PANEL_BUTTON;
    if (command == QStringLiteral("OPEN")) {
        bus.fireEvent(std::any(this), UIEventType::CURSOR_WAIT);
        if (byButton) track(QStringLiteral("ZOVADIVOR_DIALOG_BYPANELBUTTON"));
        else if (byMenu) track(QStringLiteral("ZOVADIVOR_DIALOG_BYRCLICKMENU"));
        // Recorded even when nothing is selected, which leaves it null; openEditor reads the
        // selection again itself.
        selectedCalendar_ = view_->getSelectedCalendar();
        openEditor();
        bus.fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
    } else if (command == QStringLiteral("DELETE")) {
        selectedCalendar_ = view_->getSelectedCalendar();
        if (!selectedCalendar_) return;
        QWidget* mainView = ManagerFactory::getUIView();
        QString message = text("calendar.confirm.delete");
        // Stored names hold "<" and ">" escaped already, so the name is safe inside the HTML text.
        message.replace(QStringLiteral("<name>"), selectedCalendar_->getName());
        // The default option index is 1, the No button. Only answer 0 (Yes) goes on; any other
        // answer clears selectedCalendar_ and stops.
        const int answer = CustomOptionPane::showCustomConfirmDialog(
            mainView, QStringLiteral("<html>") + message, text("calendar.confirm.delete_title"), 1, CustomOptionPane::WARNING_MESSAGE,
            {text("option.yes"), text("option.no")});
        if (answer != 0) {
            selectedCalendar_.reset();
            return;
        }
        // Only the first shared source raises the unlink question, asked once and parented to the
        // list view. The loop ends after it whatever the answer, and the delete goes ahead either
        // way.
        for (const auto& source : selectedCalendar_->getSyncSources()) {
            if (!source->isShared()) continue;
            const int unlink = CustomOptionPane::showCustomConfirmDialog(
                view_, text("calendar.delete.unlink_popup.message"), text("calendar.delete.unlink_popup.title"), 1,
                CustomOptionPane::QUESTION_MESSAGE, {text("calendar.delete.yes"), text("calendar.delete.no")});
            if (unlink == 0) {
                // Unlinking is skipped when no calendar manager is available.
                if (auto* manager = ManagerFactory::getUICalendarMgr()) manager->unlinkHubCalendar(*source);
            }
            break;
        }
        bus.fireEvent(std::any(this), UIEventType::CURSOR_WAIT);
        if (byMenu) track(QStringLiteral("DELETE_ZOVADIVOR_BYRCLICKMENU"));
        else if (byButton) track(QStringLiteral("DELETE_ZOVADIVOR_BYPANELBUTTON"));
        // This controller only announces the delete, with selectedCalendar_ still holding the
        // connector; the removal itself is left to whoever handles DELETE_CALENDAR.
        bus.fireEvent(std::any(this), UIEventType::DELETE_CALENDAR);
        bus.fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
    } else if (command == QStringLiteral("NEW_SYNC_CAL")) {
        track(QStringLiteral("NEW_ZOVADIVOR_BYPANELLINK"));
        bus.fireEvent(std::any(this), UIEventType::NEW_SYNC_CAL);
    } else if (command == QStringLiteral("ADD_SOURCE")) {
        track(QStringLiteral("ADD_SOURCE_BYRCLICKMENU"));
        // This branch reads no selection before announcing the request.
        bus.fireEvent(std::any(this), UIEventType::ADD_TO_SYNC_CALENDAR);
    } else if (command == QStringLiteral("CALENDAR_CLEANUP")) {
        selectedCalendar_ = view_->getSelectedCalendar();
        if (byMenu) track(QStringLiteral("CLEANUP_ZOVADIVOR_BYRCLICKMENU"));
        // A null selection still goes through cleanupCalendar, which then only toggles the cursor.
        cleanupCalendar(selectedCalendar_);
    }
}

void CalendarTableController::cleanupCalendar(const CalendarPtr& calendar) {
    auto& bus = BrelvoEventHandler::getInstance();
    bus.fireEvent(std::any(this), UIEventType::CURSOR_WAIT);
    // A clean-up already running blocks a new one with an error dialog. The check comes before the
    // connector test, so the error shows even with no selection.
    if (BConfiguration::isInCleanup()) {
        CustomOptionPane::showCustomConfirmDialog(ManagerFactory::getUIView(), text("wizard.calendar.calendar_cleanup.error.inprogress"),
                                                  text("wizard.calendar.calendar_cleanup.error.title"), 0,
                                                  CustomOptionPane::ERROR_MESSAGE, {text("confirm.ok")});
    } else if (calendar) {
        const auto wizards = WizardLauncher::installed();
        // The wizard comes from whatever WizardLauncher has installed; without one, the request is
        // only logged.
        if (wizards.openCleanupWizard) wizards.openCleanupWizard(calendar);
        else LOG4CXX_WARN(logger, "No clean-up wizard installed");
    }
    bus.fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
}

void CalendarTableController::collapseAllRows() { view_->collapseAllRows(); }

QList<CalendarTableController::CalendarPtr> CalendarTableController::getCalendars() const { return model_->getCalendars(); }

CalendarTableController::CalendarPtr CalendarTableController::getSelectedCalendar() const { return view_->getSelectedCalendar(); }

void CalendarTableController::mouseClicked(Qt::MouseButton button) {
    // Only left clicks expand. The view has already selected the clicked row quietly before it
    // emits.
    if (button == Qt::LeftButton) view_->expandRow();
}

void CalendarTableController::propertyChange(const QString& property) {
    if (property == QStringLiteral("SYNC_ENABLE")) BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::SAVE_BRCALENDAR);
}

void CalendarTableController::restoreCheckedRow() { view_->tableUpdateRowExpansion(); }

void CalendarTableController::setCalendars(const QList<CalendarPtr>& calendars) {
    // The model emits calendarsChanged here, which the view turns into a full rebuild through its
    // connection.
    model_->setCalendars(calendars);
    // The rebuild runs on the view's thread; closing the rows follows it there.
    if (QThread::currentThread() == view_->thread()) view_->collapseAllRows();
    else QMetaObject::invokeMethod(view_, [view = view_] { view->collapseAllRows(); }, Qt::QueuedConnection);
}

void CalendarTableController::uiEventOccurred(const BrelvoEvent& event) {
    if (event.type == UIEventType::SYNCHRONIZATION_FINISHED || event.type == UIEventType::REFRESH_CALENDAR) {
        // With an automatic connection the repaint runs at once on the view's thread and is queued
        // from any other thread. Other event types are ignored.
        QMetaObject::invokeMethod(view_, [view = view_] { view->refreshTable(); }, Qt::AutoConnection);
    }
}

} // namespace brelvo
