/*
 * Builds and runs the connector details dialog. The constructor registers it on the global event
 * bus and builds the widgets in init; every button and the source table's context menu route
 * command strings into actionPerformed, and bus events switch the remove and cleanup buttons.
 * Edits stay on screen until saveCalendarDetails writes the name and sync flag into the connector,
 * confirms and carries out the queued source removals, stores through the calendar manager and
 * fires REFRESH_CALENDAR. Commands that leave for a wizard first settle pending removals through
 * askSaveBeforeLeaving and then dispose of the dialog.
 */
#include "UI/dialogs/EditCalendarDialog.h"

#include "UI/WizardLauncher.h"
#include "UI/dialogs/SourceTable.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/CalSyncState.h"
#include "core/model/calendar/CalendarType.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/account/EditAccountDialog.h"
#include "ui/core/account/EditAccountModel.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("EditCalendarDialog");

// Looks a key up among the localised strings; keys are Latin-1 literals.
QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// Only these four access levels count as able to write; any other level keeps the Cleanup button
// hidden.
bool isWritable(AccessLevel level) {
    return level == AccessLevel::CONTRIBUTOR || level == AccessLevel::EDITOR || level == AccessLevel::OWNER || level == AccessLevel::ROOT;
}

} // namespace

// Sends one usage report name through the asynchronous call, so the dialog does not wait for it.
void EditCalendarDialog::track(const char* name) { ManagerFactory::getUIAnalyticsController().trackAsynchronously(QString::fromLatin1(name)); }

// Collects kinds in source order, skipping sources without a kind, LOCAL ones and kinds already
// seen, then names only the first three. For kinds A, LOCAL, A, B, C, D the list is A, B, C, D and
// the text gives the long names of A, B and C.
QString EditCalendarDialog::kindsText(const BrCalendar& calendar) {
    QList<CalendarType> kinds;
    for (const auto& source : calendar.getSyncSources()) {
        const auto kind = source->getCalendarType();
        if (!kind || *kind == CalendarType::LOCAL || kinds.contains(*kind)) continue;
        kinds.append(*kind);
    }
    QStringList names;
    for (int i = 0; i < kinds.size() && i < 3; ++i) names << getLongTypeString(kinds[i]);
    return names.join(QStringLiteral(", "));
}

EditCalendarDialog::EditCalendarDialog(std::shared_ptr<BrCalendar> calendar, QWidget* owner)
    : RvDialog(owner ? owner : static_cast<QWidget*>(ManagerFactory::getUIView()), true), calendar_(std::move(calendar)) {
    // The listener stays registered until the destructor removes it.
    BrelvoEventHandler::getInstance().addBrelvoEventListener(this);
    calMgr_ = ManagerFactory::getUICalendarMgr();
    init();
}

EditCalendarDialog::~EditCalendarDialog() { BrelvoEventHandler::getInstance().removeBrelvoEventListener(this); }

void EditCalendarDialog::init() {
    // Tool buttons are 26 by 26 on macOS and 21 by 21 elsewhere.
    const QSize btnDim = BConfiguration::isMac() ? QSize(26, 26) : QSize(21, 21);
    setWindowTitle(text("calendar.dialog.title"));
    ContentPanel::apply(this);

    auto* typeLbl = new QLabel(text("calendar.dialog.calendar_type"), this);
    sourceLbl_ = new QLabel(this);
    sourceLbl_->setTextFormat(Qt::PlainText);
    sourceLbl_->setText(kindsText(*calendar_));
    QFont bold = sourceLbl_->font();
    bold.setBold(true);
    sourceLbl_->setFont(bold);
    auto* kindIcon = new QLabel(this);
    kindIcon->setPixmap(IconFactory(IconFactory::CALENDAR_SYNCCAL_16).getIcon().pixmap(16, 16));

    auto* nameLbl = new QLabel(text("calendar.dialog.calendar_name"), this);
    calendarNameFld_ = new RvTextField(30, this);
    calendarNameFld_->setCharLimit(255);
    calendarNameFld_->setText(calendar_->getName());
    // The filter passes every key release in the name field to nameReleased, which turns Save on
    // and off.
    calendarNameFld_->installEventFilter(this);

    syncCheckBox_ = new QCheckBox(text("calendar.dialog.sync_calendar"), this);
    syncCheckBox_->setChecked(calendar_->isSyncEnabled());
    // The sync box is built hidden and disabled, yet its checked state still goes into
    // setSyncEnabled on save, so the connector keeps its current flag.
    syncCheckBox_->setVisible(false);
    syncCheckBox_->setEnabled(false);
    connect(syncCheckBox_, &QCheckBox::clicked, this, [this] { actionPerformed(QStringLiteral("SYNC_SOURCE")); });

    auto* detailsLbl = new QLabel(text("calendar.dialog.calendar_source"), this);
    addSourceBtn_ = new QToolButton(this);
    addSourceBtn_->setIcon(IconFactory(IconFactory::ADD_SOURCE_16).getIcon());
    addSourceBtn_->setToolTip(text("calendar.dialog.add_source.tooltip"));
    addSourceBtn_->setFixedSize(btnDim);
    connect(addSourceBtn_, &QToolButton::clicked, this, [this] { actionPerformed(QStringLiteral("ADD_SOURCE")); });
    removeSourceBtn_ = new QToolButton(this);
    removeSourceBtn_->setIcon(IconFactory(IconFactory::DELETE_CALENDAR_16).getIcon());
    removeSourceBtn_->setToolTip(text("calendar.dialog.remove_source.tooltip"));
    removeSourceBtn_->setFixedSize(btnDim);
    // Remove stays off until the source table reports a selection over the event bus.
    removeSourceBtn_->setEnabled(false);
    connect(removeSourceBtn_, &QToolButton::clicked, this, [this] { actionPerformed(QStringLiteral("REMOVE_SOURCE")); });
    cleanupBtn_ = new QPushButton(QStringLiteral("Cleanup"), this);
    // Cleanup shows only for writable access levels; the bus events later enable or disable it but
    // never show it.
    cleanupBtn_->setVisible(isWritable(calendar_->getAccessLevel()));
    connect(cleanupBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("CLEANUP")); });

    // The table's context-menu commands reach the same actionPerformed as the buttons.
    sourceTable_ = SourceTable::create(calendar_, [this](const QString& command) { actionPerformed(command); }, this);
    sourceTable_->widget()->setFixedHeight(190);

    sourceErrorLbl_ = new QLabel(text("calendar.dialog.error_sources"), this);
    bool failed = false;
    // Any source not ACTIVE shows the error note, and the dialog is then made 10 pixels taller for
    // it, 410 instead of 400.
    for (const auto& source : calendar_->getSyncSources()) failed = failed || source->getCalSyncState() != CalSyncState::ACTIVE;
    sourceErrorLbl_->setVisible(failed);

    saveBtn_ = new QPushButton(text("calendarDialog.save"), this);
    saveBtn_->setToolTip(text("calendar.dialog.save.tooltip"));
    // Save starts off; a name change, a queued removal or a click on the sync box turns it on.
    saveBtn_->setEnabled(false);
    cancelBtn_ = new QPushButton(text("calendar.dialog.cancel"), this);
    cancelBtn_->setToolTip(text("calendar.dialog.cancel.tooltip"));
    deleteBtn_ = new QPushButton(text("calendar.dialog.delete"), this);
    deleteBtn_->setToolTip(text("calendar.dialog.delete.tooltip"));
    connect(saveBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("SAVE")); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("CANCEL")); });
    connect(deleteBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("DELETE_CALENDAR")); });
    // Cancel is the default button until the name differs, when nameReleased hands the default to
    // Save.
    cancelBtn_->setDefault(true);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(VGAP);
    auto* kindRow = new QHBoxLayout();
    kindRow->addWidget(kindIcon);
    kindRow->addWidget(sourceLbl_, 1);
    grid->addWidget(typeLbl, 0, 0);
    grid->addLayout(kindRow, 0, 1);
    grid->addWidget(nameLbl, 1, 0);
    grid->addWidget(calendarNameFld_, 1, 1, Qt::AlignLeft);
    calendarNameFld_->setFixedWidth(150);
    grid->addWidget(syncCheckBox_, 2, 1);
    grid->addWidget(detailsLbl, 3, 0, 1, 2);
    auto* sourceButtons = new QVBoxLayout();
    sourceButtons->setSpacing(5);
    sourceButtons->addWidget(addSourceBtn_);
    sourceButtons->addWidget(removeSourceBtn_);
    sourceButtons->addStretch();
    auto* sources = new QHBoxLayout();
    sources->addLayout(sourceButtons);
    sources->addWidget(sourceTable_->widget(), 1);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(deleteBtn_);
    buttons->addStretch();
    buttons->addWidget(cleanupBtn_);
    buttons->addWidget(saveBtn_);
    buttons->addWidget(cancelBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, BORDER_GAP, BORDER_GAP, BORDER_GAP);
    layout->addLayout(grid);
    layout->addLayout(sources);
    layout->addWidget(sourceErrorLbl_);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(failed ? QSize(420, 410) : QSize(420, 400));
    calendarNameFld_->setFocus();
}

bool EditCalendarDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == calendarNameFld_) {
        if (event->type() == QEvent::KeyRelease) nameReleased(static_cast<QKeyEvent*>(event)->key());
    }
    return RvDialog::eventFilter(watched, event);
}

void EditCalendarDialog::keyReleaseEvent(QKeyEvent* event) { RvDialog::keyReleaseEvent(event); }

void EditCalendarDialog::nameReleased(int key) {
    // Return and Enter are ignored here, so pressing them never switches Save.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return;
    // Compares with syncName_, not with the connector's own name. A difference enables Save and
    // makes it default; a match disables it and gives the default back to Cancel. A name edit also
    // clears save_, so only a later source removal makes askSaveBeforeLeaving ask.
    if (calendarNameFld_->text() != syncName_) {
        save_ = false;
        saveBtn_->setEnabled(true);
        saveBtn_->setDefault(true);
    } else {
        saveBtn_->setEnabled(false);
        cancelBtn_->setDefault(true);
    }
}

bool EditCalendarDialog::askSaveBeforeLeaving() {
    // Nothing pending: the command goes on. Answer 0 saves first and goes on, 1 goes on without
    // saving, and any other answer, such as cancel or closing, stops the command.
    if (!save_) return true;
    const int answer = CustomOptionPane::showYesNoCancelDialog(this, text("calendar.dialog.save_popup"), text("calendar.dialog.popup.title"));
    if (answer == 0) {
        saveCalendarDetails();
        return true;
    }
    return answer == 1;
}

void EditCalendarDialog::actionPerformed(const QString& command) {
    auto& bus = BrelvoEventHandler::getInstance();
    if (command == QStringLiteral("CANCEL")) {
        // With Save off there is nothing to lose, so Cancel closes at once; otherwise the dialog
        // closes only on answer 0 and any other answer keeps it open with its edits.
        if (!saveBtn_->isEnabled()) {
            dispose();
            return;
        }
        const int answer = CustomOptionPane::showCustomConfirmDialog(this, text("calendar.dialog.save_before_close"), text("calendar.dialog.popup.title"), 0,
                                                                     CustomOptionPane::WARNING_MESSAGE,
                                                                     {text("calendar.dialog.popup_yes"), text("calendar.dialog.popup_no")});
        if (answer == 0) dispose();
    } else if (command == QStringLiteral("SAVE")) {
        saveCalendarDetails();
    } else if (command == QStringLiteral("DELETE_CALENDAR")) {
        // Only answer 0 deletes: the dialog fires DELETE_CALENDAR with itself as the payload and
        // closes, and the connector itself is not touched here.
        if (CustomOptionPane::showConfirmDialog(this, text("calendar.dialog.delete_popup"), text("calendar.dialog.popup.title")) == 0) {
            track("DELETE_ZOVADIVOR_BYCALDIALOG");
            bus.fireEvent(std::any(this), UIEventType::DELETE_CALENDAR);
            dispose();
        }
    } else if (command == QStringLiteral("REMOVE_SOURCE")) {
        // The source is only queued in deleteList_ and dropped from the on-screen list; the
        // connector keeps it until saveCalendarDetails, and abortSave can bring it back.
        if (const auto source = sourceTable_->getSelectedItem()) {
            deleteList_.append(source);
            sourceTable_->deleteSource();
            save_ = true;
            saveBtn_->setEnabled(true);
            // Remove turns off because deleteSource clears the list's selection.
            removeSourceBtn_->setEnabled(false);
        }
    } else if (command == QStringLiteral("ADD_SOURCE")) {
        // Queued removals are not yet applied to the connector, so they still count toward
        // MAX_SOURCES (4) here.
        if (UICalendarMgr::getSourceCount(*calendar_) >= MAX_SOURCES) {
            CustomOptionPane::showCustomConfirmDialog(this, text("calendar.max_sources.popup.message"), text("calendar.max_sources.popup.title"), 0,
                                                      CustomOptionPane::ERROR_MESSAGE, {text("confirm.ok")});
            return;
        }
        // A stopped question leaves the dialog open; otherwise it closes before the wizard starts,
        // and a missing wizard is only logged.
        if (!askSaveBeforeLeaving()) return;
        dispose();
        track("ADD_SOURCE_BYCALDIALOG");
        const auto wizards = WizardLauncher::installed();
        if (wizards.loadAddSourceWizard) wizards.loadAddSourceWizard(calendar_);
        else LOG4CXX_WARN(logger, "No add-source wizard installed");
    } else if (command == QStringLiteral("SHARE_WIZARD")) {
        if (!askSaveBeforeLeaving()) return;
        dispose();
        const auto wizards = WizardLauncher::installed();
        if (wizards.openShareWizard) wizards.openShareWizard(calendar_);
        else LOG4CXX_WARN(logger, "No share wizard installed");
    } else if (command == QStringLiteral("EDIT_ACCOUNT")) {
        track("EDIT_ACCOUNT_BYCALDIALOG");
        const auto source = sourceTable_->getSelectedItem();
        // Needs a selected source that has an account; otherwise nothing opens, though the usage
        // report has already gone out.
        if (!source || !source->getAccount()) return;
        auto model = std::make_shared<EditAccountModel>(*source->getAccount());
        // The account dialog is shown through ModalRunner over this one, with deleting the account
        // turned off.
        EditAccountDialog editor(this, model, false);
        editor.setAllowDelete(false);
        ModalRunner::run(&editor);
    } else if (command == QStringLiteral("SHARE_CONFIG")) {
        auto source = sourceTable_->getSelectedItem();
        // Without a selection the first shared source in the connector's order is used; with
        // neither, or without a manager, nothing is launched.
        if (!source) {
            for (const auto& s : calendar_->getSyncSources()) {
                if (s->isShared()) {
                    source = s;
                    break;
                }
            }
        }
        if (source && calMgr_) calMgr_->launchHub(*source);
    } else if (command == QStringLiteral("SYNC_SOURCE")) {
        // Only enables Save; the checkbox state is read when saving.
        saveBtn_->setEnabled(true);
    } else if (command == QStringLiteral("CLEANUP")) {
        track("CLEANUP_ZOVADIVOR_BYCALDIALOG");
        cleanupCalendar();
    }
}

void EditCalendarDialog::cleanupCalendar() {
    auto& bus = BrelvoEventHandler::getInstance();
    // CURSOR_WAIT and CURSOR_DEFAULT wrap both branches, so the cursor is reset whether or not the
    // wizard opens.
    bus.fireEvent(std::any(this), UIEventType::CURSOR_WAIT);
    // A clean-up already running gets an error box over the main view instead of a second wizard.
    if (BConfiguration::isInCleanup()) {
        CustomOptionPane::showCustomConfirmDialog(ManagerFactory::getUIView(), text("wizard.calendar.calendar_cleanup.error.inprogress"),
                                                  text("wizard.calendar.calendar_cleanup.error.title"), 0, CustomOptionPane::ERROR_MESSAGE,
                                                  {text("confirm.ok")});
    } else {
        const auto wizards = WizardLauncher::installed();
        if (wizards.openCleanupWizard) wizards.openCleanupWizard(calendar_);
        else LOG4CXX_WARN(logger, "No clean-up wizard installed");
    }
    bus.fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
}

void EditCalendarDialog::abortSave() {
    // Rebuilds the on-screen list from the connector, which still holds every queued source, so
    // the removed rows come back while the queue is emptied.
    sourceTable_->setTableModel(calendar_);
    saveBtn_->setEnabled(false);
    deleteList_.clear();
    unsetCursor();
}

void EditCalendarDialog::saveCalendarDetails() {
    // The wait cursor set here is cleared by abortSave on each abort path and by unsetCursor at
    // the end.
    setCursor(Qt::WaitCursor);
    calendar_->setName(calendarNameFld_->text());
    calendar_->setSyncEnabled(syncCheckBox_->isChecked());
    if (!deleteList_.isEmpty()) {
        // Any answer but 0 abandons the whole save and restores the queued sources.
        if (CustomOptionPane::showConfirmDialog(this, text("calendar.dialog.sources_popup"), text("calendar.dialog.popup.title")) != 0) {
            abortSave();
            return;
        }
        bool unlink = false;
        // Asks once, at the first shared source in the queue: Yes (0) unlinks, No (1) keeps links,
        // and anything else aborts. With no shared source queued, unlink stays false.
        for (const auto& source : deleteList_) {
            if (!source->isShared()) continue;
            const int answer = CustomOptionPane::showCustomConfirmDialog(
                this, text("calendar.delete.unlink_popup.message"), text("calendar.delete.unlink_popup.title"), 2, CustomOptionPane::QUESTION_MESSAGE,
                {text("calendar.delete.yes"), text("calendar.delete.no"), text("calendar.delete.cancel")});
            if (answer != 0 && answer != 1) {
                abortSave();
                return;
            }
            unlink = answer == 0;
            break;
        }
        for (const auto& source : deleteList_) {
            if (calMgr_) calMgr_->deleteEventSources(*source);
            // Every queued source goes to deleteEventSources and out of the connector; unlinking
            // also needs a shared HUB source and a Yes.
            if (unlink && source->getCalendarType() == CalendarType::HUB && source->isShared() && calMgr_) calMgr_->unlinkHubCalendar(*source);
            track("REMOVE_SOURCE_BYCALDIALOG");
            calendar_->getSyncSources().removeAll(source);
        }
        deleteList_.clear();
    }
    // Stores after the removals. A null manager skips every manager call, but REFRESH_CALENDAR
    // still fires and the dialog still closes.
    if (calMgr_) calMgr_->saveCalendar(calendar_);
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::REFRESH_CALENDAR);
    unsetCursor();
    dispose();
}

void EditCalendarDialog::uiEventOccurred(const BrelvoEvent& event) {
    // Bus events may arrive on any thread; invokeMethod with AutoConnection runs the change on the
    // dialog's thread, queued when the threads differ.
    const auto apply = [this](std::function<void()> work) { QMetaObject::invokeMethod(this, std::move(work), Qt::AutoConnection); };
    switch (event.type) {
    case UIEventType::ENABLE_SOURCE_REMOVE_BUTTON:
        // Enabling also depends on isDeletableSourcesRemaining, so Remove stays off with a
        // selection when too few rows are left.
        apply([this] { removeSourceBtn_->setEnabled(sourceTable_->isDeletableSourcesRemaining()); });
        break;
    case UIEventType::DISABLE_SOURCE_REMOVE_BUTTON:
        apply([this] { removeSourceBtn_->setEnabled(false); });
        break;
    case UIEventType::ENABLE_CLEANUP_BUTTON:
        apply([this] { cleanupBtn_->setEnabled(true); });
        break;
    case UIEventType::DISABLE_CLEANUP_BUTTON:
        apply([this] { cleanupBtn_->setEnabled(false); });
        break;
    default:
        break;
    }
}

} // namespace brelvo
