/*
 * Lets one side of a connector pick the Outlook calendar folders it synchronises with. setValues
 * resets the page, reads what the wizard already holds (the calendar type, earlier choices, the
 * other side's source), picks single or multiple ticking and calls getOutlookInfo. That starts a
 * worker that loads the data files, the stored sources and the Outlook user. The delivery runs
 * applyLoad only if the page still exists and the load is the newest one. applyLoad locks folders
 * already in use, re-marks earlier choices and a just-created calendar, then builds the table that
 * getValues later reads. Creating a folder goes through a modal dialog whose Save reloads the
 * whole list.
 */
#include "ui/core/wizards/common/OutlookPage.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/dialogs/AddOutlookCalendarDialog.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvMessageLabel.h"
#include "ui/core/utilities/WorkerWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <log4cxx/logger.h>
#include <tuple>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("OutlookPage");

const QColor ERROR_COLOUR(Qt::red);
const QColor PROGRESS_COLOUR(Qt::darkBlue);

// Null when the calendar is null or has no sync sources; otherwise its first source, whatever its
// type.
std::shared_ptr<SyncSource> firstSource(const std::shared_ptr<BrCalendar>& calendar) {
    return calendar && !calendar->getSyncSources().isEmpty() ? calendar->getSyncSources().first() : nullptr;
}

// Unlike firstSource, skips sources of other types and gives null when none is OUTLOOK.
std::shared_ptr<SyncSource> firstOutlookSource(const BrCalendar& calendar) {
    for (const auto& source : calendar.getSyncSources())
        if (source->getCalendarType() == CalendarType::OUTLOOK) return source;
    return nullptr;
}

// Gives an invalid QColor when the calendar has no colour, so callers can tell "no colour" apart
// from black.
QColor colourOf(const BrCalendar& calendar) {
    const auto& colour = calendar.getColor();
    return colour ? QColor::fromRgba(colour->argb()) : QColor();
}
} // namespace

// What one load found, handed from the loading thread to the page.
struct OutlookPage::Loaded {
    // The page's loadGeneration_ at the moment the load was started; compared again at delivery so
    // a stale load is dropped.
    int generation = 0;
    // Empty optional means the load failed (an exception, or the manager returned none) and leads
    // to ERROR_NO_OUTLOOK; an empty list leads to ERROR instead.
    std::optional<QList<RvOutlookDataFile>> dataFiles;
    // Filled, like user, only when at least one data file was found.
    UICalendarMgr::SourceList storedSources;
    QString user;
};

OutlookPage::OutlookPage(RvDialog* wizardDialog, int index, QWidget* parent) : RvWizardPanel(parent), wizardDialog_(wizardDialog) {
    setIndex(index);
    init();
    drawGui();
}

OutlookPage::~OutlookPage() {
    // A load still running delivers to nobody.
    ++loadGeneration_;
    // Detaches the page from a dialog that may still be open, so the dialog cannot call back into
    // a destroyed page.
    if (addCalDlg_) addCalDlg_->removeActionListeners(this);
}

void OutlookPage::init() {
    const QFont textFont = RvFont(RvFont::Point11).font();
    QFont bold = textFont;
    bold.setBold(true);
    // Side length of the square selection and add buttons.
    const int side = BConfiguration::isMac() ? 26 : 21;

    titleLbl_ = createTitle("wizard.calendar.outlook.title");
    explainLbl_ = createExplanation();
    profileLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.outlook.profile"), this);
    profileLbl_->setFont(textFont);
    profileNameLbl_ = new QLabel(this);
    profileNameLbl_->setTextFormat(Qt::PlainText);
    profileNameLbl_->setFont(bold);

    std::tie(selectAllBtn_, clearAllBtn_) = createSelectionButtons(side, [this](const QString& command) { actionPerformed(command); });
    // The select-all and clear buttons exist only in the CALENDAR product version; setValues
    // applies the same rule again on each use.
    for (auto* b : {selectAllBtn_, clearAllBtn_}) b->setVisible(getProductVersion() == QStringLiteral("CALENDAR"));

    addCalBtn_ = new QPushButton(IconFactory(IconFactory::ADD_SOURCE_16).getIcon(), QString(), this);
    addCalBtn_->setObjectName(QStringLiteral("NEW_OUTLOOK_CALENDAR"));
    addCalBtn_->setToolTip(text("wizard.calendar.outlook.add_calendar.tooltip"));
    addCalBtn_->setFixedSize(side, side);
    connect(addCalBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("NEW_OUTLOOK_CALENDAR")); });

    outlookCalendarsPnl_ = new QGroupBox(text("wizard.calendar.outlook.calendars"), this);
    calendarsLayout_ = new QVBoxLayout(outlookCalendarsPnl_);
    calendarsLayout_->setContentsMargins(2, 2, 2, 2);

    outlookHelpLbl_ = new QLabel(text("wizard.calendar.outlook.help_message"), this);
    outlookHelpLbl_->setTextFormat(Qt::PlainText);
    auto* helpIcon = new QLabel(this);
    helpIcon->setPixmap(IconFactory(IconFactory::QUESTION).getPixmap());
    helpIcon->setObjectName(QStringLiteral("helpIcon"));
    const QIcon linkIcon = IconFactory(IconFactory::EXTERNAL_LINK).getIcon();
    outlookHelpLnk_ = new LinkLabel(text("wizard.calendar.outlook.help_link"), linkIcon, true, this);
    outlookHelpVistaLnk_ = new LinkLabel(text("wizard.calendar.outlook.help_link.vista"), linkIcon, true, this);
    const QString helpUrl = URLFactory(URLFactory::OUTLOOK_SYNC).getURL();
    const QString vistaUrl = URLFactory(URLFactory::OUTLOOK_SYNC_VISTA).getURL();
    outlookHelpLnk_->addActionListener([helpUrl](const ActionEvent& e) { URLActionListener(helpUrl).actionPerformed(e); });
    outlookHelpVistaLnk_->addActionListener([vistaUrl](const ActionEvent& e) { URLActionListener(vistaUrl).actionPerformed(e); });

    errorLbl_ = createStatusLabel();
    zrnMsgLabel_ = std::make_unique<RvMessageLabel>(errorLbl_);
    const QIcon idle = IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon();
    const QIcon active = IconFactory(IconFactory::LOADING_ICON).getIcon();
    zrnMsgLabel_->addMessage(ERROR, text("wizard.calendar.outlook.error"), idle, ERROR_COLOUR);
    zrnMsgLabel_->addMessage(ERROR_NO_OUTLOOK, text("wizard.calendar.outlook.no_outlook"), idle, ERROR_COLOUR);
    zrnMsgLabel_->addMessage(LOADING, text("wizard.calendar.outlook.loading"), active, PROGRESS_COLOUR);
    // CLEAR has no text and no colour and is the message shown once a load succeeds.
    zrnMsgLabel_->addMessage(CLEAR, QString(), idle, std::nullopt);
}

void OutlookPage::drawGui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explainLbl_);
    auto* profileRow = new QHBoxLayout;
    profileRow->setSpacing(HGAP);
    profileRow->addWidget(profileLbl_);
    profileRow->addWidget(profileNameLbl_, 1);
    layout->addLayout(profileRow);
    auto* selection = new QHBoxLayout;
    selection->setSpacing(HGAP);
    selection->addWidget(selectAllBtn_);
    selection->addWidget(clearAllBtn_);
    selection->addStretch(1);
    layout->addLayout(selection);
    auto* tableRow = new QHBoxLayout;
    tableRow->setSpacing(HGAP);
    tableRow->addWidget(outlookCalendarsPnl_, 1);
    auto* add = new QVBoxLayout;
    add->addSpacing(7);
    add->addWidget(addCalBtn_);
    add->addStretch(1);
    tableRow->addLayout(add);
    layout->addLayout(tableRow, 1);
    auto* help = new QHBoxLayout;
    help->setSpacing(HGAP);
    // The help icon is kept in no field and is found again by its object name, so init must run
    // before drawGui, as the constructor does.
    help->addWidget(findChild<QLabel*>(QStringLiteral("helpIcon")));
    help->addWidget(outlookHelpLbl_);
    help->addWidget(outlookHelpLnk_);
    help->addWidget(outlookHelpVistaLnk_);
    help->addStretch(1);
    layout->addLayout(help);
    layout->addWidget(errorLbl_);
}

void OutlookPage::setValues(const WizardValues& values) {
    // Every per-use field is reset first, so a page shown again keeps nothing from the last run of
    // the wizard.
    outlookCalendarType_.clear();
    validCalendar_ = true;
    previouslySelectedCalendars_.clear();
    newCalendarName_.clear();
    newCalendarDataFile_.clear();
    clearCalendarPanel();

    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    // A two-way connector is detected by its calendar type or by the presence of
    // "user.created_calendar"; it changes the explanation, the check mode and what getValues
    // writes.
    inSyncCalendar_ = kind == QStringLiteral("outlook_google") || kind == QStringLiteral("multisync") ||
                      values.contains(QStringLiteral("user.created_calendar"));
    // The other side's folder of this use only: a later use of the wizard starts clean.
    previouslySelectedSource_ = firstSource(values.value(QStringLiteral("calendar.multisync.first_source")).value<std::shared_ptr<BrCalendar>>());
    if (values.contains(QStringLiteral("nav.calendar_type"))) outlookCalendarType_ = kind;

    const bool calendarEdition = getProductVersion() == QStringLiteral("CALENDAR");
    for (auto* b : {selectAllBtn_, clearAllBtn_}) {
        b->setVisible(calendarEdition);
        // The buttons are enabled only on an index 0 page that is not two-way, the same case in
        // which MULTIPLE mode is possible.
        b->setEnabled(getIndex() == 0 && !inSyncCalendar_);
    }

    const char* explainKey = inSyncCalendar_ ? "wizard.calendar.outlook.explanation_multi" : "wizard.calendar.outlook.explanation_standard";
    // A hub wizard's type overrides the two-way and standard explanations.
    if (values.contains(QStringLiteral("hub.wizard_type")))
        explainKey = values.value(QStringLiteral("hub.wizard_type")).toString() == QStringLiteral("subscribe")
                         ? "wizard.calendar.outlook.explanation_subscribe"
                         : "wizard.calendar.outlook.explanation_publish";
    explainLbl_->setText(QStringLiteral("<html>") + text(explainKey));

    const QString s = getIndexString();
    // The list key wins; otherwise the single folder key that getValues writes for two-way
    // connectors is read back as a one-item list.
    if (values.contains(QStringLiteral("outlook.calendar_list") + s)) {
        previouslySelectedCalendars_ = values.value(QStringLiteral("outlook.calendar_list") + s).value<WizardCalendarList>();
    } else if (const auto folder = values.value(QStringLiteral("outlook.calendar.folder") + s).value<std::shared_ptr<BrCalendar>>()) {
        previouslySelectedCalendars_.append(folder);
    }
    // MULTIPLE only when all three hold: index 0, not two-way, CALENDAR edition; any other
    // combination gets SINGLE.
    chkMode_ = getIndex() == 0 && !inSyncCalendar_ && calendarEdition ? CheckMode::MULTIPLE : CheckMode::SINGLE;
    getOutlookInfo();
}

void OutlookPage::clearCalendarPanel() {
    if (outlookCalendarTable_) {
        calendarsLayout_->removeWidget(outlookCalendarTable_);
        // Deleted later rather than at once, because this can run while the table itself is still
        // handling an event.
        outlookCalendarTable_->deleteLater();
    }
    outlookCalendarTable_ = nullptr;
    outlookCalendarsPnl_->update();
}

// The page stays invalid and shows the loading message until a load is delivered.
void OutlookPage::getOutlookInfo() {
    zrnMsgLabel_->setMessage(LOADING);
    clearCalendarPanel();
    firePageInvalidEvent();
    auto loaded = std::make_shared<Loaded>();
    // Bumping the counter makes any earlier load stale. Example: load 3 is running when Save
    // starts load 4; when 3 finishes, 3 != 4 and its result is dropped.
    loaded->generation = ++loadGeneration_;
    // The worker captures the manager and the result holder but not the page, so it touches no
    // page member off the page's thread.
    UICalendarMgr* manager = &calendarManager();
    QPointer<OutlookPage> self(this);
    thread_ = startWorker([manager, loaded] {
        try {
            loaded->dataFiles = manager->loadOutlookDataFiles();
            if (loaded->dataFiles && !loaded->dataFiles->isEmpty()) {
                loaded->storedSources = manager->loadSources();
                loaded->user = OutlookServicePool::getOutlookUser();
            }
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Outlook calendars could not be loaded: " << e.what());
            // Any exception is shown the same way as having no Outlook at all.
            loaded->dataFiles.reset();
        }
    }, [self, loaded] {
        // Both guards are needed: self is null once the page is deleted, and a mismatched
        // generation means a newer load or a backward step has superseded this one.
        if (self && loaded->generation == self->loadGeneration_) self->applyLoad(*loaded);
    });
}

void OutlookPage::applyLoad(const Loaded& loaded) {
    outlookFolders_.clear();
    // True even for an empty list; it gates the add button and checkedCalendars, which both need a
    // completed load.
    hasOutlookFolders_ = loaded.dataFiles.has_value();
    if (!loaded.dataFiles) {
        zrnMsgLabel_->setMessage(ERROR_NO_OUTLOOK);
        firePageInvalidEvent();
        return;
    }
    for (const RvOutlookDataFile& file : *loaded.dataFiles) outlookFolders_.append(std::make_shared<RvOutlookDataFile>(file));
    if (outlookFolders_.isEmpty()) {
        zrnMsgLabel_->setMessage(ERROR);
        firePageInvalidEvent();
        return;
    }
    profile_ = loaded.user;
    const auto stored = [&loaded](const SyncSource& source) {
        return std::any_of(loaded.storedSources.cbegin(), loaded.storedSources.cend(), [&source](const auto& s) { return s->equals(source); });
    };
    for (const auto& dataFile : outlookFolders_) {
        auto& folders = dataFile->getOutlookFolders();
        const auto& calendars = dataFile->getOutlookCalendars();
        // Calendar i is paired with folder i; the loop stops at the shorter of the two lists.
        for (qsizetype i = 0; i < calendars.size() && i < folders.size(); ++i) {
            const auto& calendar = calendars[i];
            const auto source = firstSource(calendar);
            // Calendars without a sync source can be neither locked nor re-marked, so they are
            // skipped.
            if (!source) continue;
            // Locks a folder that any stored connector already uses, or that the other side of
            // this connector chose (compareTo equal to 0).
            if (stored(*source) || (previouslySelectedSource_ && previouslySelectedSource_->compareTo(*source) == 0))
                folders[i].setEnabled(false);
            // Each earlier choice is matched by comparing first sources and its calendar is set
            // enabled again.
            for (const auto& previous : previouslySelectedCalendars_) {
                const auto previousSource = firstSource(previous);
                if (previousSource && previousSource->compareTo(*source) == 0) calendar->setEnabled(true);
            }
            // A calendar just created by saveNewCalendar has no earlier entry, so it is matched by
            // its name together with its data file's name.
            if (!newCalendarName_.isEmpty() && calendar->getName() == newCalendarName_ && dataFile->getName() == newCalendarDataFile_)
                calendar->setEnabled(true);
        }
    }
    outlookCalendarTable_ = new OutlookCalendarTable(this, outlookFolders_, outlookCalendarsPnl_);
    calendarsLayout_->addWidget(outlookCalendarTable_);
    loadingCompleteEnable();
}

void OutlookPage::loadingCompleteEnable() {
    if (outlookFolders_.isEmpty()) {
        zrnMsgLabel_->setMessage(ERROR);
        firePageInvalidEvent();
        update();
        return;
    }
    profileNameLbl_->setText(profile_);
    zrnMsgLabel_->setMessage(CLEAR);
    outlookCalendarTable_->expandRowsOfSelectedCalendars();
    // The page becomes valid only if something is already selected; otherwise it stays invalid
    // from getOutlookInfo until the table reports a choice through fireEvent.
    if (outlookCalendarTable_->anyCalendarsSelected()) firePageValidEvent();
    updateGeometry();
    update();
}

void OutlookPage::fireEvent(const QString& state) {
    if (state == QStringLiteral("valid")) firePageValidEvent();
    else if (state == QStringLiteral("invalid")) firePageInvalidEvent();
}

WizardCalendarList OutlookPage::checkedCalendars() {
    WizardCalendarList list;
    if (!hasOutlookFolders_ || !outlookCalendarTable_) return list;
    // Removes repeats: a calendar is skipped when an already kept one has an OUTLOOK source with
    // the same getSource. A calendar lacking such a source never counts as a repeat.
    for (const auto& calendar : outlookCalendarTable_->getSelectedCalendars()) {
        const auto source = firstOutlookSource(*calendar);
        const bool twice = std::any_of(list.cbegin(), list.cend(), [&source](const auto& kept) {
            const auto keptSource = firstOutlookSource(*kept);
            return keptSource && source && keptSource->getSource() == source->getSource();
        });
        if (twice) continue;
        list.append(calendar);
        // Each kept calendar also gets its colour recorded in the map that getValues writes under
        // "outlook.colors".
        calendarColorHashMap_[calendar] = colourOf(*calendar);
    }
    return list;
}

WizardValues OutlookPage::getValues() {
    const QString s = getIndexString();
    const WizardCalendarList checked = checkedCalendars();
    WizardValues values;
    // outlook_google stays outlook_google, multisync becomes outlook_multisync, and anything else,
    // including an empty type, becomes outlook.
    const QString type = outlookCalendarType_ == QStringLiteral("outlook_google") ? QStringLiteral("outlook_google")
                         : outlookCalendarType_ == QStringLiteral("multisync")    ? QStringLiteral("outlook_multisync")
                                                                                   : QStringLiteral("outlook");
    values.insert(QStringLiteral("nav.properties_type") + s, type);
    values.insert(QStringLiteral("outlook.profile") + s, profile_);
    values.insert(QStringLiteral("outlook.access_type") + s, QVariant::fromValue(AccessLevel::OWNER));
    if (inSyncCalendar_) {
        values.insert(QStringLiteral("nav.outlook.in_sync") + s, true);
        // Two-way connectors take one folder, the last ticked calendar; with nothing ticked the
        // key is left out.
        if (!checked.isEmpty()) values.insert(QStringLiteral("outlook.calendar.folder") + s, QVariant::fromValue(checked.last()));
        return values;
    }
    // A single colour is written only for exactly one ticked calendar; for zero or several it is a
    // null QVariant.
    values.insert(QStringLiteral("outlook.color") + s, checked.size() == 1 ? QVariant(colourOf(*checked.last())) : QVariant());
    values.insert(QStringLiteral("outlook.ismultiple") + s, checked.size() > 1 ? QStringLiteral("true") : QStringLiteral("false"));
    values.insert(QStringLiteral("nav.properties_type") + s, QStringLiteral("outlook"));
    values.insert(QStringLiteral("outlook.colors") + s, QVariant::fromValue(calendarColorHashMap_));
    values.insert(QStringLiteral("outlook.calendar_list") + s, QVariant::fromValue(checked));
    return values;
}

WizardValues OutlookPage::getValues(int n) {
    if (n > 0) return getValues();
    // Leaving backwards: a load still running is no longer wanted.
    if (loading()) ++loadGeneration_;
    const QString s = getIndexString();
    WizardValues owned;
    for (const char* key : {"outlook.profile", "outlook.access_type", "outlook.color", "outlook.ismultiple", "nav.properties_type",
                            "outlook.colors", "outlook.calendar_list", "nav.outlook.in_sync", "outlook.calendar.folder"})
        owned.insert(QString::fromLatin1(key) + s, QString());
    return owned;
}

bool OutlookPage::isPageValid() {
    // validCalendar_ is set to true only by setValues, so a page that was never given values
    // cannot be valid.
    return outlookCalendarTable_ && validCalendar_ && outlookCalendarTable_->anyCalendarsSelected();
}

void OutlookPage::actionPerformed(const QString& command) {
    if (command == QStringLiteral("SELECT_ALL_CALENDARS")) {
        // Selecting is ignored while a load runs or before a table exists.
        if (loading() || !outlookCalendarTable_) return;
        outlookCalendarTable_->selectAllCalendars(true);
        if (outlookCalendarTable_->anyCalendarsSelected()) firePageValidEvent();
    } else if (command == QStringLiteral("CLEAR_SELECTION")) {
        if (loading() || !outlookCalendarTable_) return;
        outlookCalendarTable_->selectAllCalendars(false);
        firePageInvalidEvent();
    } else if (command == QStringLiteral("NEW_OUTLOOK_CALENDAR")) {
        // Creating a folder needs a completed load, because the dialog is offered the loaded data
        // files.
        if (hasOutlookFolders_) openNewCalendarDialog();
    } else if (command == QStringLiteral("SAVE_CHANGES")) {
        saveNewCalendar();
    } else if (command == QStringLiteral("CLOSE_DIALOG")) {
        closeNewCalendarDialog();
    }
}

void OutlookPage::openNewCalendarDialog() {
    QList<RvOutlookDataFile> files;
    for (const auto& file : outlookFolders_) files.append(*file);
    // Preselects the data file of the first selected row, otherwise the default data file,
    // otherwise none.
    std::optional<RvOutlookDataFile> preselected;
    if (outlookCalendarTable_) {
        const auto chosen = outlookCalendarTable_->getSelectedDataFiles();
        if (!chosen.isEmpty()) preselected = *chosen.first();
    }
    if (!preselected) {
        for (const auto& file : outlookFolders_) {
            if (!file->isDefault()) continue;
            preselected = *file;
            break;
        }
    }
    // Any dialog still open is closed first, so at most one is attached to the page.
    if (addCalDlg_) closeNewCalendarDialog();
    QPointer<AddOutlookCalendarDialog> dialog = new AddOutlookCalendarDialog(wizardDialog_, this, files, preselected);
    dialog->setModal(true);
    addCalDlg_ = dialog;
    ModalRunner::run(dialog);
    // Closed without Save or Cancel (the close box): the page lets go of it too.
    if (addCalDlg_ == dialog) closeNewCalendarDialog();
    // The guarded pointer is null if the dialog was already deleted; otherwise its deletion is
    // queued.
    if (dialog) dialog->deleteLater();
}

void OutlookPage::saveNewCalendar() {
    if (!addCalDlg_) return;
    const auto dataFile = addCalDlg_->getSelectedDataFile();
    const QString name = addCalDlg_->getCalendarName().trimmed();
    try {
        // A missing data file goes through the same error path as a failed save: the error is
        // logged, a popup is shown and the dialog stays open.
        if (!dataFile) throw std::runtime_error("no data file chosen");
        OutlookServicePool::getInstance()->saveNewCalendar(*dataFile, name);
    } catch (const std::exception& e) {
        LOG4CXX_ERROR(logger, "The Outlook calendar could not be created: " << e.what());
        CustomOptionPane::showCustomConfirmDialog(addCalDlg_, text("wizard.calendar.outlook.add_cal.error_popup.message"),
                                                  text("wizard.calendar.outlook.add_cal.error_popup.title"), 0,
                                                  CustomOptionPane::ERROR_MESSAGE, {QStringLiteral("OK")});
        return;
    }
    // In SINGLE mode earlier choices are dropped, so that only the new calendar is marked again
    // after the reload.
    if (chkMode_ == CheckMode::SINGLE) previouslySelectedCalendars_.clear();
    newCalendarName_ = name;
    newCalendarDataFile_ = dataFile->getName();
    // Reloads so the new folder appears; the name and data file saved just before let applyLoad
    // find it.
    getOutlookInfo();
    closeNewCalendarDialog();
}

void OutlookPage::closeNewCalendarDialog() {
    if (!addCalDlg_) return;
    AddOutlookCalendarDialog* dialog = addCalDlg_;
    // The field is cleared before dispose, so a command arriving during disposal finds no dialog
    // and returns.
    addCalDlg_ = nullptr;
    dialog->removeActionListeners(this);
    dialog->dispose();
}

AddOutlookCalendarDialog* OutlookPage::addCalendarDialog() const { return addCalDlg_; }

// Waits on the same thread_ that loading() checks.
bool OutlookPage::waitForLoadForTesting(int timeoutMs) {
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
