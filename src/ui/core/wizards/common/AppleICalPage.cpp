/*
 * Lets the user tick Apple iCal calendars for the wizard. setValues resets the page and starts a
 * background load of the iCal calendars and the stored sources. When the load ends, applyLoad
 * sorts the calendars, disables rows whose address is already used and fills the list. Each row's
 * index matches its calendar's index in iCalCalendars_. Ticking a row writes the calendar's
 * enabled flag, which getValues and isPageValid read. The add button creates a calendar by name
 * and reloads, ticking the new calendar by that name.
 */
#include "ui/core/wizards/common/AppleICalPage.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/utilities/WorkerWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <log4cxx/logger.h>
#include <tuple>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("AppleICalPage");

// Gives an empty string when the calendar has no sync source; this address is what identifies a
// calendar as already used.
QString firstAddress(const BrCalendar& calendar) {
    return calendar.getSyncSources().isEmpty() ? QString() : calendar.getSyncSources().first()->getSource();
}
} // namespace

// Carries the worker's result over to the GUI side and is shared, so both the worker and the
// finish callback hold it.
struct AppleICalPage::Loaded {
    bool failed = false;
    WizardCalendarList calendars;
    QStringList storedAddresses;
};

AppleICalPage::AppleICalPage(RvDialog* dialog, int index, QWidget* parent) : RvWizardPanel(parent), wizardDialog_(dialog) {
    setIndex(index);
    const QFont textFont = RvFont(RvFont::Point11).font();
    titleLbl_ = createTitle("wizard.calendar.appleical.title");
    explainLbl_ = createExplanation();
    std::tie(selectAllBtn_, deselectAllBtn_) =
        createSelectionButtons(BConfiguration::isMac() ? 26 : 21, [this](const QString& command) { actionPerformed(command); });
    // The buttons are visible only when the product version is "CALENDAR".
    for (auto* b : {selectAllBtn_, deselectAllBtn_}) b->setVisible(getProductVersion() == QStringLiteral("CALENDAR"));
    addCalBtn_ = new QPushButton(IconFactory(IconFactory::ADD_SOURCE_16).getIcon(), QString(), this);
    addCalBtn_->setObjectName(QStringLiteral("NEW_ICAL_CALENDAR"));
    addCalBtn_->setFixedSize(26, 26);
    // The button stays disabled until a load has finished.
    addCalBtn_->setEnabled(false);
    connect(addCalBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("NEW_ICAL_CALENDAR")); });

    auto* browsePnl = new QGroupBox(text("wizard.calendar.appleical.browse.title"), this);
    browsePnl->setFixedHeight(250);
    calendarList_ = new QListWidget(browsePnl);
    // One tick at a time in this program.
    allowOneTick(calendarList_, filling_, [this] { tickChanged(); });
    auto* browseLayout = new QVBoxLayout(browsePnl);
    browseLayout->addWidget(calendarList_);
    errorLbl_ = new QLabel(this);
    errorLbl_->setTextFormat(Qt::PlainText);
    errorLbl_->setFont(textFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, BORDER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explainLbl_);
    auto* row = new QHBoxLayout;
    row->setSpacing(HGAP);
    auto* selection = new QVBoxLayout;
    selection->setSpacing(VGAP / 2);
    selection->addWidget(selectAllBtn_);
    selection->addWidget(deselectAllBtn_);
    selection->addStretch(1);
    row->addLayout(selection);
    row->addWidget(browsePnl, 1);
    auto* add = new QVBoxLayout;
    add->addSpacing(7);
    add->addWidget(addCalBtn_);
    add->addStretch(1);
    row->addLayout(add);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(errorLbl_);
}

void AppleICalPage::clearComponents() {
    // filling_ is the same flag handed to allowOneTick, and it is raised around every bulk change
    // the page makes to the list.
    filling_ = true;
    calendarList_->clear();
    filling_ = false;
}

void AppleICalPage::setValues(const WizardValues& values) {
    iCalCalendars_.clear();
    matchedCalendars_.clear();
    validCalendar_ = true;
    // A first source handed over in the values counts as already used, so its row is disabled
    // after loading.
    if (const auto first = values.value(QStringLiteral("calendar.multisync.first_source")).value<std::shared_ptr<BrCalendar>>())
        matchedCalendars_.append(first);
    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    // The page counts as being inside a sync calendar for the kinds appleical_google and
    // multisync, or when a user-created calendar is present. In that case read-only calendars are
    // dropped and the selection buttons are disabled.
    inSyncCalendar_ = kind == QStringLiteral("appleical_google") || kind == QStringLiteral("multisync") ||
                      values.contains(QStringLiteral("user.created_calendar"));
    explainLbl_->setText(QStringLiteral("<html>") + text(inSyncCalendar_ ? "wizard.calendar.appleical.explanation_multi"
                                                                         : "wizard.calendar.appleical.explanation_standard"));
    // Only the page at index 0, outside a sync calendar, allows select-all and clear.
    selectAllBtn_->setEnabled(getIndex() == 0 && !inSyncCalendar_);
    deselectAllBtn_->setEnabled(getIndex() == 0 && !inSyncCalendar_);
    clearComponents();
    // The page stays invalid until a load finishes and something is ticked.
    firePageInvalidEvent();
    getAppleICalCalendars();
}

void AppleICalPage::getAppleICalCalendars() {
    // No second load is started while one is running.
    if (loading()) return;
    firePageInvalidEvent();
    addCalBtn_->setEnabled(false);
    errorLbl_->setText(text("wizard.calendar.appleical.loading"));
    auto loaded = std::make_shared<Loaded>();
    // The worker captures only the manager pointer and the result, while the page is touched only
    // in the finish callback.
    UICalendarMgr* manager = &calendarManager();
    fetchThread_ = startWorker([manager, loaded] {
        try {
            loaded->calendars = manager->loadAppleICalCalendars();
            for (const auto& source : manager->loadSources()) loaded->storedAddresses << source->getSource();
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Apple iCal calendars could not be loaded: " << e.what());
            // The error text is shown by applyLoad, not here.
            loaded->failed = true;
        }
    }, [this, loaded] { applyLoad(*loaded); });
}

void AppleICalPage::applyLoad(const Loaded& loaded) {
    // On failure the list stays empty and the page stays invalid.
    if (loaded.failed) {
        errorLbl_->setText(text("wizard.calendar.appleical.error"));
        firePageInvalidEvent();
        return;
    }
    iCalCalendars_ = loaded.calendars;
    // Read-only calendars are removed only inside a sync calendar.
    if (inSyncCalendar_)
        iCalCalendars_.erase(std::remove_if(iCalCalendars_.begin(), iCalCalendars_.end(), [](const auto& c) { return c->isReadOnly(); }),
                             iCalCalendars_.end());
    for (const auto& calendar : iCalCalendars_) {
        calendar->setEnabled(false);
        // The shown name becomes that of the first sync source, when there is one.
        if (!calendar->getSyncSources().isEmpty()) calendar->setName(calendar->getSyncSources().first()->getName());
    }
    // Named calendars sort before unnamed ones, then case-insensitively by name, with ties keeping
    // load order; "beta", "", "Alpha" becomes "Alpha", "beta", "".
    std::stable_sort(iCalCalendars_.begin(), iCalCalendars_.end(), [](const auto& a, const auto& b) {
        if (a->getName().isEmpty() != b->getName().isEmpty()) return b->getName().isEmpty();
        return a->getName().compare(b->getName(), Qt::CaseInsensitive) < 0;
    });
    // A calendar whose first address is among the stored sources joins the used set, as does the
    // handed-over first source.
    for (const auto& calendar : iCalCalendars_)
        if (loaded.storedAddresses.contains(firstAddress(*calendar))) matchedCalendars_.append(calendar);
    QStringList used;
    for (const auto& matched : matchedCalendars_) used << firstAddress(*matched);

    filling_ = true;
    calendarList_->clear();
    for (const auto& calendar : iCalCalendars_) {
        auto* item = new QListWidgetItem(calendar->getName(), calendarList_);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
        // Rows for a used address stay checkable but lose the enabled flag, so they cannot be
        // ticked.
        if (used.contains(firstAddress(*calendar))) flags &= ~Qt::ItemIsEnabled;
        item->setFlags(flags);
        // After a create, the row whose name equals the new name is ticked. The name is cleared
        // below, so a later reload ticks nothing.
        const bool created = !newCalName_.isEmpty() && calendar->getName() == newCalName_;
        item->setCheckState(created ? Qt::Checked : Qt::Unchecked);
        calendar->setEnabled(created);
    }
    newCalName_.clear();
    filling_ = false;
    // Run once after filling so that the calendars' flags and the page's validity match the ticks
    // set above.
    tickChanged();
    errorLbl_->clear();
    addCalBtn_->setEnabled(true);
}

void AppleICalPage::tickChanged() {
    bool any = false;
    // Rows and calendars are paired by index, and both bounds are checked in case the counts
    // differ.
    for (int i = 0; i < calendarList_->count() && i < iCalCalendars_.size(); ++i) {
        const bool ticked = calendarList_->item(i)->checkState() == Qt::Checked;
        iCalCalendars_[i]->setEnabled(ticked);
        any = any || ticked;
    }
    if (any) firePageValidEvent();
    else firePageInvalidEvent();
}

bool AppleICalPage::isPageValid() {
    // validCalendar_ is set only in setValues.
    if (iCalCalendars_.isEmpty() || !validCalendar_) return false;
    return std::any_of(iCalCalendars_.cbegin(), iCalCalendars_.cend(), [](const auto& c) { return c->isEnabled(); });
}

WizardValues AppleICalPage::getValues() {
    WizardCalendarList ticked;
    for (const auto& calendar : iCalCalendars_)
        if (calendar->isEnabled()) ticked.append(calendar);
    // The index suffix gives each instance of this page its own keys within one wizard.
    WizardValues values{{QStringLiteral("appleical.calendar_list") + getIndexString(), QVariant::fromValue(ticked)}};
    // The in-sync key is added only when it is true.
    if (inSyncCalendar_) values.insert(QStringLiteral("nav.appleical.in_sync") + getIndexString(), true);
    return values;
}

WizardValues AppleICalPage::getValues(int n) {
    // Backward moves clear the list and give empty values for both keys.
    if (n > 0) return getValues();
    clearComponents();
    return {{QStringLiteral("appleical.calendar_list") + getIndexString(), QString()},
            {QStringLiteral("nav.appleical.in_sync") + getIndexString(), QString()}};
}

void AppleICalPage::actionPerformed(const QString& command) {
    // Commands are ignored while a load runs.
    if (loading()) return;
    if (command == QStringLiteral("NEW_ICAL_CALENDAR")) {
        // Adding needs a list that has loaded at least one calendar.
        if (iCalCalendars_.isEmpty()) return;
        bool ok = false;
        const QString name = QInputDialog::getText(wizardDialog_ ? static_cast<QWidget*>(wizardDialog_) : this,
                                                   text("wizard.calendar.appleical.title"), text("wizard.calendar.appleical.add_cal.name"),
                                                   QLineEdit::Normal, QString(), &ok);
        // Cancelling the dialog leaves the page unchanged.
        if (ok) createCalendar(name);
    } else if (command == QStringLiteral("SELECT_ALL_CALENDARS") || command == QStringLiteral("CLEAR_SELECTION")) {
        tickAll(calendarList_, filling_, command == QStringLiteral("SELECT_ALL_CALENDARS"));
        tickChanged();
    }
}

void AppleICalPage::createCalendar(const QString& name) {
    newCalName_ = name.trimmed();
    // A trimmed name already in the list counts as a failure without calling the manager; " Work "
    // becomes "Work", which clashes with an existing "Work".
    bool failed = std::any_of(iCalCalendars_.cbegin(), iCalCalendars_.cend(), [this](const auto& c) { return c->getName() == newCalName_; });
    if (!failed) {
        try {
            calendarManager().createNewAppleICalCalendar(newCalName_);
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Apple iCal calendar could not be created: " << e.what());
            failed = true;
        }
    }
    if (failed) {
        // Cleared so that a later reload ticks no row.
        newCalName_.clear();
        CustomOptionPane::showCustomConfirmDialog(ManagerFactory::getUIView(), text("wizard.calendar.appleical.add_cal.error_popup.message"),
                                                  text("wizard.calendar.appleical.add_cal.error_popup.title"), 0, 0,
                                                  {QStringLiteral("OK")});
        return;
    }
    // On success the list is cleared and reloaded, and applyLoad then ticks the row named
    // newCalName_.
    clearComponents();
    getAppleICalCalendars();
}

bool AppleICalPage::waitForLoadForTesting(int timeoutMs) {
    // Returns what WorkerWait::untilFinished reports for the load thread within timeoutMs.
    return WorkerWait::untilFinished(fetchThread_, timeoutMs);
}

} // namespace brelvo
