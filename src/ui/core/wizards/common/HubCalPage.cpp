/*
 * Runs the Hub calendar page: the constructor builds the create/browse radio buttons, the
 * selection buttons and a one-tick list, and setValues reads the account and routing keys, then
 * triggers either CREATE or BROWSE. BROWSE starts a worker that reads the account's Hub calendars
 * and the stored sources. Its completion, unless a newer generation_ has made it stale, goes
 * through applyLoad, which builds BrCalendar objects, greys out the ones already in use and
 * redraws them with showList. Ticks flow back through tickChanged into each calendar's enabled
 * flag and previouslySelectedSources_, which getValues and isPageValid read. stopLoader runs
 * before every new load and at teardown, so a late result is ignored.
 */
#include "ui/core/wizards/common/HubCalPage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/source/hub/HubService.h"
#include "core/util/CalendarColor.h"
#include "core/util/StringUtils.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <log4cxx/logger.h>
#include <tuple>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("HubCalPage");

const QColor ERROR_COLOUR(Qt::red);
const QColor PROGRESS_COLOUR(Qt::darkBlue);

// Address of the calendar's first sync source, or an empty string when it has none; the page
// identifies a calendar by this address throughout.
QString firstAddress(const BrCalendar& calendar) {
    return calendar.getSyncSources().isEmpty() ? QString() : calendar.getSyncSources().first()->getSource();
}

// The same Hub calendar, with or without the "$e=" tail.
bool sameCalendar(const QString& address, const QString& stored) {
    // Only the stored side is stripped, so a caller that wants both directions calls it twice, as
    // showList does.
    return address == stored || address == StringUtils::removeEncryptedExtension(stored);
}
} // namespace

// The worker fills this and the GUI thread reads it only in the completion callback; both hold it
// through a shared_ptr.
struct HubCalPage::Loaded {
    bool failed = false;
    HubService::SourceList sources;
    QStringList storedAddresses;
};

HubCalPage::HubCalPage(int index, QWidget* parent) : RvWizardPanel(parent) {
    setIndex(index);
    const QFont textFont = RvFont(RvFont::Point11).font();
    titleLbl_ = createTitle("wizard.calendar.hub.title");
    infoLbl_ = createExplanation();

    auto* group = new QButtonGroup(this);
    createRdBtn_ = new QRadioButton(text("wizard.calendar.hub.create"), this);
    browseRdBtn_ = new QRadioButton(text("wizard.calendar.hub.browse"), this);
    for (auto* b : {createRdBtn_, browseRdBtn_}) {
        b->setFont(textFont);
        group->addButton(b);
    }
    browseRdBtn_->setChecked(true);
    connect(createRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("CREATE")); });
    connect(browseRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("BROWSE")); });

    std::tie(selectAllBtn_, clearAllBtn_) = createSelectionButtons(20, [this](const QString& command) { actionPerformed(command); });
    for (auto* b : {selectAllBtn_, clearAllBtn_})
        if (getProductVersion() == QStringLiteral("ZOVADIV")) b->hide();

    auto* browsePnl = new QGroupBox(text("wizard.calendar.hub.browse.title"), this);
    browsePnl->setFixedHeight(190);
    calendarList_ = new QListWidget(browsePnl);
    // One Hub calendar per page in this program.
    allowOneTick(calendarList_, filling_, [this] { tickChanged(); });
    auto* browseLayout = new QVBoxLayout(browsePnl);
    browseLayout->addWidget(calendarList_);

    errorLbl_ = createStatusLabel();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(5);
    layout->addWidget(titleLbl_);
    layout->addWidget(infoLbl_);
    layout->addSpacing(VGAP - 5);
    auto* top = new QHBoxLayout;
    auto* choices = new QVBoxLayout;
    choices->addWidget(createRdBtn_);
    choices->addWidget(browseRdBtn_);
    top->addSpacing(HGAP);
    top->addLayout(choices, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(VGAP);
    buttons->addWidget(selectAllBtn_);
    buttons->addWidget(clearAllBtn_);
    top->addLayout(buttons);
    layout->addLayout(top);
    auto* panelRow = new QHBoxLayout;
    panelRow->addSpacing(HGAP + 10);
    panelRow->addWidget(browsePnl, 1);
    layout->addLayout(panelRow);
    layout->addWidget(errorLbl_);
    layout->addStretch(1);
}

// Drops the completion callback, so a load still running when the page is destroyed cannot call
// back into it.
HubCalPage::~HubCalPage() { stopLoader(); }

QLabel* HubCalPage::statusLabel() const { return errorLbl_; }

void HubCalPage::setIsValidCalendar(bool valid) {
    if (valid) firePageValidEvent();
    else firePageInvalidEvent();
}

void HubCalPage::addPreviouslySelectedSource(const QString& address) { previouslySelectedSources_.append(address); }

void HubCalPage::removePreviouslySelectedSource(const QString& address) { previouslySelectedSources_.removeOne(address); }

void HubCalPage::clearComponents() {
    // filling_ tells the list's tick handler to ignore the item changes that clearing causes.
    filling_ = true;
    calendarList_->clear();
    filling_ = false;
}

void HubCalPage::showStatus(const QString& message, bool error, bool busy) {
    errorLbl_->setText(message);
    errorLbl_->setIcon(IconFactory(busy ? IconFactory::LOADING_ICON : IconFactory::LOADING_IDLE_ICON).getIcon());
    ContentPanel::setTextColour(errorLbl_, error ? ERROR_COLOUR : PROGRESS_COLOUR);
}

void HubCalPage::stopLoader() {
    // A stopped load's result is dropped when it arrives.
    ++generation_;
    // Disconnecting removes the thread's connections to this page, and clearing the pointer makes
    // loaderFinished() report true at once.
    if (hubThread_) hubThread_->disconnect(this);
    hubThread_.clear();
}

void HubCalPage::setValues(const WizardValues& values) {
    // Stops any load first, so its late result cannot overwrite the state reset below.
    stopLoader();
    clearComponents();
    errorLbl_->clear();
    selectAllBtn_->setEnabled(false);
    clearAllBtn_->setEnabled(false);
    loopIsPageValid_ = 0;
    matchedCalendars_.clear();
    // A calendar already chosen as the first multisync source counts as in use, so it is greyed
    // out in the list.
    if (const auto first = values.value(QStringLiteral("calendar.multisync.first_source")).value<std::shared_ptr<BrCalendar>>())
        matchedCalendars_.append(first);
    multiSync_ = false;
    // Only a plain Hub pick with no calendar just created enables the selection buttons. Every
    // other route is treated as multisync, which also changes the explanation text and, in
    // applyLoad, which calendars are kept.
    if (values.value(QStringLiteral("nav.calendar_type")).toString() == QStringLiteral("hub") &&
        !values.contains(QStringLiteral("user.created_calendar"))) {
        selectAllBtn_->setEnabled(true);
        clearAllBtn_->setEnabled(true);
    } else {
        multiSync_ = true;
    }
    const QString account = QStringLiteral("brelvo.account") + getIndexString();
    if (values.contains(account)) userAccount_ = values.value(account).value<std::shared_ptr<Account>>();

    // When an earlier load is cached, it is redrawn at once with the remembered ticks; the BROWSE
    // action below still starts a fresh load that replaces it.
    if (hubCalendars_) {
        bool any = false;
        for (const auto& calendar : *hubCalendars_) {
            if (!previouslySelectedSources_.contains(firstAddress(*calendar))) continue;
            calendar->setEnabled(true);
            any = true;
        }
        showList();
        if (any) firePageValidEvent();
    }
    // Restores the radio choice from the flow key that getValues writes, then runs its action as
    // if the button were clicked.
    if (values.value(QStringLiteral("nav.hub_flow") + getIndexString()).toString() == QStringLiteral("create")) {
        createRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("CREATE"));
    } else {
        browseRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("BROWSE"));
    }
    infoLbl_->setText(multiSync_ ? text("wizard.calendar.hub.explanation_multi") : text("wizard.calendar.hub.explanation_standard"));
}

void HubCalPage::actionPerformed(const QString& command) {
    if (command == QStringLiteral("BROWSE")) {
        getHubCalendars();
    } else if (command == QStringLiteral("CREATE")) {
        // Creating needs no list, so any load is abandoned and the page becomes valid straight
        // away.
        stopLoader();
        clearComponents();
        showStatus(QString(), false, false);
        firePageValidEvent();
    } else if (command == QStringLiteral("SELECT_ALL_CALENDARS") || command == QStringLiteral("CLEAR_SELECTION")) {
        // Ignored while creating, while a load runs or before any load has succeeded, because
        // tickChanged maps rows onto hubCalendars_.
        if (!browseRdBtn_->isChecked() || !loaderFinished() || !hubCalendars_) return;
        tickAll(calendarList_, filling_, command == QStringLiteral("SELECT_ALL_CALENDARS"));
        tickChanged();
    }
}

void HubCalPage::getHubCalendars() {
    stopLoader();
    firePageInvalidEvent();
    showStatus(text("wizard.calendar.hub.retrieve"), false, true);
    // Captured after stopLoader has bumped generation_, so only this load's callback matches; a
    // later stopLoader or reload makes it return early.
    const int generation = generation_;
    auto loaded = std::make_shared<Loaded>();
    // The worker gets its own Account copy, so later changes to userAccount_ on the GUI thread do
    // not reach it. A missing account makes the worker fail, which shows the retrieve error.
    const std::shared_ptr<Account> account = userAccount_ ? std::make_shared<Account>(*userAccount_) : nullptr;
    UICalendarMgr* manager = &calendarManager();
    hubThread_ = startWorker([manager, account, loaded] {
        try {
            if (!account) throw std::runtime_error("No Brelvo account to read the Hub calendars of");
            HubService client(HubService::HOST(), account);
            const auto sources = client.getAccessibleCalendarInfo();
            if (!sources) throw std::runtime_error("The Hub answered without a calendar list");
            loaded->sources = *sources;
            // Addresses of every stored source, used later to mark calendars that are already
            // synced elsewhere.
            for (const auto& source : manager->loadSources()) loaded->storedAddresses << source->getSource();
        } catch (const std::exception& e) {
            LOG4CXX_INFO(logger, "Unable to retrieve the Hub calendars: " << e.what());
            loaded->failed = true;
        }
    }, [this, loaded, generation] {
        if (generation != generation_) return;
        // Cleared before applyLoad, so loaderFinished() is already true while the result is
        // applied and the selection buttons respond.
        hubThread_.clear();
        applyLoad(*loaded);
    });
}

void HubCalPage::applyLoad(const Loaded& loaded) {
    if (loaded.failed) {
        showStatus(text("wizard.calendar.hub.retrieve_error"), true, false);
        firePageInvalidEvent();
        return;
    }
    // Colours cycle over the palette but advance only for kept calendars. With 3 colours and 4
    // writable calendars the colours are 0, 1, 2, 0, and a dropped read-only calendar between them
    // does not use up a colour.
    const QList<CalendarColor> colours = calendarColorValues();
    qsizetype colourIndex = 0;
    WizardCalendarList kept;
    for (const auto& source : loaded.sources) {
        auto calendar = std::make_shared<BrCalendar>();
        calendar->getSyncSources().append(source);
        source->setCalendar(calendar);
        calendar->setName(source->getName());
        if (colourIndex >= colours.size()) colourIndex = 0;
        calendar->setColor(color(colours[colourIndex]));
        // Read-only calendars are dropped, except in the CALENDAR product outside multisync, where
        // every calendar is kept.
        const bool calendarVariant = getProductVersion() == QStringLiteral("CALENDAR") && !multiSync_;
        if (!isReadOnly(source->getAccessLevel()) || calendarVariant) {
            kept.append(calendar);
            ++colourIndex;
        }
    }
    // Every kept calendar starts unticked; only addresses in previouslySelectedSources_ are ticked
    // again below.
    for (const auto& calendar : kept) calendar->setEnabled(false);
    // Sorting happens before showList, so row i of the list matches hubCalendars_[i], which
    // tickChanged relies on.
    std::stable_sort(kept.begin(), kept.end(), SourceComparator());
    hubCalendars_ = kept;
    storedAddresses_ = loaded.storedAddresses;
    // A calendar that matches a stored source, with or without its encrypted tail, is added to
    // matchedCalendars_ and so is shown disabled.
    for (const auto& calendar : kept)
        for (const QString& stored : storedAddresses_)
            if (sameCalendar(firstAddress(*calendar), stored)) matchedCalendars_.append(calendar);
    bool any = false;
    for (const auto& calendar : kept) {
        if (!previouslySelectedSources_.contains(firstAddress(*calendar))) continue;
        calendar->setEnabled(true);
        any = true;
    }
    showList();
    if (any) firePageValidEvent();
    if (!kept.isEmpty()) {
        // The selection buttons are enabled only on the first side's page, and only outside
        // multisync.
        selectAllBtn_->setEnabled(getIndex() == 0 && !multiSync_);
        clearAllBtn_->setEnabled(getIndex() == 0 && !multiSync_);
        showStatus(QString(), false, false);
    } else {
        selectAllBtn_->setEnabled(false);
        clearAllBtn_->setEnabled(false);
        showStatus(text("wizard.calendar.hub.retrieve_empty"), true, false);
    }
}

void HubCalPage::showList() {
    QStringList used;
    for (const auto& matched : matchedCalendars_) used << firstAddress(*matched);
    filling_ = true;
    calendarList_->clear();
    for (const auto& calendar : *hubCalendars_) {
        auto* item = new QListWidgetItem(calendar->getName(), calendarList_);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
        const QString address = firstAddress(*calendar);
        // Checked in both directions because either address may be the one carrying the encrypted
        // tail. A match clears ItemIsEnabled, so the row is shown but cannot be ticked.
        if (std::any_of(used.cbegin(), used.cend(), [&address](const QString& u) { return sameCalendar(address, u) || sameCalendar(u, address); }))
            flags &= ~Qt::ItemIsEnabled;
        item->setFlags(flags);
        // The tick comes from the calendar's enabled flag, independently of the row's enabled
        // state set above.
        item->setCheckState(calendar->isEnabled() ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void HubCalPage::tickChanged() {
    if (!hubCalendars_) return;
    bool any = false;
    // Rows and calendars are paired by index, and the bound on both counts keeps a cleared list
    // from indexing past either one.
    for (int i = 0; i < calendarList_->count() && i < hubCalendars_->size(); ++i) {
        const bool ticked = calendarList_->item(i)->checkState() == Qt::Checked;
        hubCalendars_->at(i)->setEnabled(ticked);
        any = any || ticked;
    }
    // Keeps previouslySelectedSources_ in step with the ticks, so a later load or setValues ticks
    // the same addresses again. Addresses absent from this load are left untouched.
    for (const auto& calendar : *hubCalendars_) {
        const QString address = firstAddress(*calendar);
        if (calendar->isEnabled()) {
            if (!previouslySelectedSources_.contains(address)) addPreviouslySelectedSource(address);
        } else {
            removePreviouslySelectedSource(address);
        }
    }
    setIsValidCalendar(any);
}

WizardValues HubCalPage::getValues() {
    const QString flow = QStringLiteral("nav.hub_flow") + getIndexString();
    // Creating writes only the flow key; the next page makes the calendar.
    if (createRdBtn_->isChecked()) return {{flow, QStringLiteral("create")}};
    // A running load is abandoned, so the list comes from the last completed load, or is empty if
    // no load has finished.
    if (!loaderFinished()) stopLoader();
    WizardCalendarList ticked;
    if (hubCalendars_)
        for (const auto& calendar : *hubCalendars_)
            if (calendar->isEnabled()) ticked.append(calendar);
    return {{flow, QStringLiteral("browse")}, {QStringLiteral("hub.calendar_list") + getIndexString(), QVariant::fromValue(ticked)}};
}

WizardValues HubCalPage::getValues(int n) {
    if (n > 0) return getValues();
    // For n of 0 or less the page hands back every key it owns as an empty string, and unticks and
    // empties the list while filling_ is set, as clearComponents does.
    WizardValues owned;
    for (const char* k : {"nav.properties_type", "hub.calendar", "hub.calendar_list", "hub.imported_url", "layout.hub.only_url", "nav.hub_flow"})
        owned.insert(QString::fromLatin1(k) + getIndexString(), QString());
    if (calendarList_->count() > 0) {
        filling_ = true;
        for (int i = 0; i < calendarList_->count(); ++i) calendarList_->item(i)->setCheckState(Qt::Unchecked);
        calendarList_->clear();
        filling_ = false;
    }
    return owned;
}

bool HubCalPage::isPageValid() {
    // In the CALENDAR product the answer alternates per call instead of reading the ticks.
    // Counting from a reset, the first call returns true and the second returns false and resets
    // the counter. Choosing create always returns true, though it still counts.
    if (getProductVersion() == QStringLiteral("CALENDAR")) {
        ++loopIsPageValid_;
        if (createRdBtn_->isChecked()) return true;
        if (loopIsPageValid_ >= 2) {
            loopIsPageValid_ = 0;
            return false;
        }
        return true;
    }
    if (createRdBtn_->isChecked()) return true;
    // Elsewhere the page is valid when creating or when at least one loaded calendar is ticked;
    // before any load it is not valid.
    return hubCalendars_ && std::any_of(hubCalendars_->cbegin(), hubCalendars_->cend(), [](const auto& c) { return c->isEnabled(); });
}

bool HubCalPage::waitForLoadForTesting(int timeoutMs) {
    return WorkerWait::untilFinished(hubThread_, timeoutMs);
}

} // namespace brelvo
