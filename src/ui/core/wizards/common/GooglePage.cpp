/*
 * Lets the user pick Google calendars for one wizard step in one of three ways: typing a calendar
 * address, asking for a new calendar, or browsing the calendars of the stored account. Browsing
 * loads the calendars on a worker thread through startLoader, and applyLoad then fills a list of
 * checkable rows on the GUI thread. A generation counter lets abandonLoader discard a load that is
 * no longer wanted. setValues resets the page, picks a private-address, address-only or normal
 * layout from the incoming keys, restores an earlier choice and then triggers a mode through
 * actionPerformed. getValues writes the chosen calendars or the checked address under keys
 * suffixed with the page index, and tick, field and mode changes report validity to the wizard
 * along the way.
 */
#include "ui/core/wizards/common/GooglePage.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvMessageLabel.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("GooglePage");

// Colour for every error message added below; the loading message uses the panel's plain text
// colour instead.
const QColor ALERT_COLOUR(Qt::red);

// Returns the address of the calendar's first sync source, or an empty string when it has none.
// This address is the identity used to match calendars against stored sources, so two calendars
// without sources compare as equal.
QString firstAddress(const BrCalendar& calendar) {
    return calendar.getSyncSources().isEmpty() ? QString() : calendar.getSyncSources().first()->getSource();
}
} // namespace

// Carries a load from the worker to the GUI thread. calendars is unset when the load failed or
// threw, and storedAddresses is filled only after a successful load.
struct GooglePage::Loaded {
    std::optional<WizardCalendarList> calendars;
    QStringList storedAddresses;
};

GooglePage::GooglePage(int index, QWidget* parent) : RvWizardPanel(parent) {
    setIndex(index);
    const QFont textFont = RvFont(RvFont::Point11).font();
    titleLbl_ = createTitle("wizard.calendar.google.title");
    explanationLbl_ = createExplanation();

    auto* group = new QButtonGroup(this);
    urlRdBtn_ = new QRadioButton(text("wizard.calendar.google.url"), this);
    urlRdBtn_->setToolTip(text("wizard.calendar.google.url.tooltip"));
    createGoogleCalendarRdBtn_ = new QRadioButton(text("wizard.calendar.google.create"), this);
    createGoogleCalendarRdBtn_->setToolTip(text("wizard.calendar.google.create.tooltip"));
    browseRdBtn_ = new QRadioButton(text("wizard.calendar.google.browse"), this);
    browseRdBtn_->setToolTip(text("wizard.calendar.google.browse.tooltip"));
    // All three radio buttons share one QButtonGroup, so checking one unchecks the others.
    for (auto* b : {urlRdBtn_, createGoogleCalendarRdBtn_, browseRdBtn_}) {
        b->setFont(textFont);
        group->addButton(b);
    }
    // Browse is the starting mode; setValues checks it again on every visit before deciding the
    // mode.
    browseRdBtn_->setChecked(true);
    connect(urlRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("URL")); });
    connect(createGoogleCalendarRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("CREATE")); });
    connect(browseRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("BROWSE")); });

    urlLbl_ = new QLabel(text("wizard.calendar.google.url"), this);
    urlLbl_->setFont(textFont);
    urlFld_ = new RvTextField(45, this);
    urlFld_->setCharLimit(4159);
    connect(urlFld_, &QLineEdit::textEdited, this, [this] { urlEdited(); });
    connect(urlFld_, &RvTextField::editedThroughMenu, this, [this] { urlEdited(); });

    googleCalendarsPanel_ = new QGroupBox(text("wizard.calendar.google.calendars"), this);
    googleCalendarsPanel_->setFixedHeight(190);
    calendarList_ = new QListWidget(googleCalendarsPanel_);
    // The list stays hidden until a load or a restored browse fills it.
    calendarList_->hide();
    // One tick at a time in this program.
    allowOneTick(calendarList_, filling_, [this] { tickChanged(); });
    auto* panelLayout = new QVBoxLayout(googleCalendarsPanel_);
    panelLayout->addWidget(calendarList_);

    // The pair's commands go to actionPerformed, whose select-all and clear branches act only in
    // browse mode after a finished load.
    std::tie(selectAllBtn_, clearAllBtn_) =
        createSelectionButtons(BConfiguration::isMac() ? 26 : 21, [this](const QString& command) { actionPerformed(command); });
    // The selection buttons show only for the "CALENDAR" product version; setValues applies this
    // again on each visit.
    for (auto* b : {selectAllBtn_, clearAllBtn_}) b->setVisible(getProductVersion() == QStringLiteral("CALENDAR"));

    // Built for the shared layer's credential block; this program does not place it.
    emailFld_ = new RvTextField(20, this);
    emailFld_->setCharLimit(255);
    passwordFld_ = new QLineEdit(this);
    passwordFld_->setEchoMode(QLineEdit::Password);
    emailFld_->hide();
    passwordFld_->hide();

    errorLbl_ = createStatusLabel();
    const QIcon idle = IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon();
    // Each Message id gets its own text, icon and colour. CLEAR shows no text and has no colour,
    // and only LOADING_BROWSER uses the loading icon.
    messages_ = std::make_unique<RvMessageLabel>(errorLbl_);
    const QColor plain = ContentPanel::textColour();
    messages_->addMessage(ERROR_CAL_EXIST, text("wizard.calendar.google.error.cal_exists"), idle, ALERT_COLOUR);
    messages_->addMessage(LOADING_BROWSER, text("wizard.calendar.google.loading.calendar"), IconFactory(IconFactory::LOADING_ICON).getIcon(), plain);
    messages_->addMessage(CLEAR, QString(), idle, std::nullopt);
    messages_->addMessage(ERROR_CAL_NOT_FOUND, text("wizard.calendar.google.error.cal_not_found"), idle, ALERT_COLOUR);
    messages_->addMessage(ERROR_SERVICE, text("wizard.calendar.google.service.error"), idle, ALERT_COLOUR);
    messages_->addMessage(ERROR_ALL_IMPORTED, text("wizard.calendar.google.error.notfound"), idle, ALERT_COLOUR);
    messages_->addMessage(ERROR_ACCESS, text("wizard.calendar.google.error.access"), idle, ALERT_COLOUR);

    // The layout runs top to bottom: title, explanation, address row, create option, browse
    // option, calendar group with its buttons, a stretch, and the status label last.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explanationLbl_);
    auto* urlRow = new QHBoxLayout;
    urlRow->setSpacing(HGAP);
    urlRow->addWidget(urlRdBtn_);
    urlRow->addWidget(urlLbl_);
    urlRow->addWidget(urlFld_, 1);
    layout->addLayout(urlRow);
    layout->addWidget(createGoogleCalendarRdBtn_);
    layout->addWidget(browseRdBtn_);
    auto* browseRow = new QHBoxLayout;
    browseRow->setSpacing(HGAP);
    browseRow->addWidget(googleCalendarsPanel_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(selectAllBtn_);
    buttons->addWidget(clearAllBtn_);
    buttons->addStretch(1);
    browseRow->addLayout(buttons);
    layout->addLayout(browseRow);
    layout->addStretch(1);
    layout->addWidget(errorLbl_);
    // The address label starts hidden, and only the end of setValues can show it.
    urlLbl_->hide();
}

// Stops tracking any running load before the page's widgets are destroyed.
GooglePage::~GooglePage() { abandonLoader(); }

QLabel* GooglePage::statusLabel() const { return errorLbl_; }

// Appends the page's index string, so pages with different indexes keep separate keys. For
// example, if the index string were "2", "google.account" would become "google.account2".
QString GooglePage::key(const char* base) const { return QString::fromLatin1(base) + getIndexString(); }

void GooglePage::showMessage(Message message) { messages_->setMessage(message); }

void GooglePage::setIsValidCalendar(bool valid) {
    if (valid) firePageValidEvent();
    else firePageInvalidEvent();
}

// filling_ is raised while rows change, and allowOneTick holds the same flag, so the tick handler
// can tell changes made by code from ticks made by the user.
void GooglePage::clearComponents() {
    filling_ = true;
    calendarList_->clear();
    filling_ = false;
}

void GooglePage::emptyPanel() {
    clearComponents();
    calendarList_->hide();
}

// The address mode applies when its radio is checked, or when the browse radio is hidden. The
// address-only layout hides every radio, which leaves the address as the only possible choice.
bool GooglePage::addressChosen() const { return urlRdBtn_->isChecked() || browseRdBtn_->isHidden(); }

void GooglePage::abandonLoader() {
    // The running loader's result is dropped when it arrives.
    ++generation_;
    // Only signals from the worker thread to this page are cut. The thread itself is not stopped,
    // and the page simply stops tracking it.
    if (thread_) thread_->disconnect(this);
    thread_.clear();
}

// Marks the page invalid for as long as the load runs. The account is copied by value, so the
// worker never reads account_, and both lambdas share the same Loaded object.
void GooglePage::startLoader() {
    abandonLoader();
    firePageInvalidEvent();
    loaderRan_ = true;
    const int generation = generation_;
    // With no account, an empty default Account is passed to the manager.
    const Account account = account_ ? *account_ : Account();
    auto loaded = std::make_shared<Loaded>();
    UICalendarMgr* manager = &calendarManager();
    thread_ = startWorker([manager, account, loaded] {
        try {
            loaded->calendars = manager->loadGoogleCalendars(account, false);
            // Stored addresses are read only after the calendars loaded, so a failed load leaves
            // storedAddresses empty.
            if (loaded->calendars)
                for (const auto& source : manager->loadSources()) loaded->storedAddresses << source->getSource();
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "Google calendars could not be loaded: " << e.what());
            // A thrown load is treated like a failed one, which makes applyLoad show
            // ERROR_SERVICE.
            loaded->calendars.reset();
        }
    }, [this, loaded, generation] {
        // Drops stale results. For example, a load starts with generation 1, then the user picks
        // URL and abandonLoader raises the generation to 2. When load 1 finishes, 1 differs from
        // 2, so its result is ignored.
        if (generation != generation_) return;
        thread_.clear();
        applyLoad(*loaded);
    });
}

void GooglePage::applyLoad(const Loaded& loaded) {
    // An unset list means the service failed and shows ERROR_SERVICE. An empty list means nothing
    // was left to import and shows ERROR_ALL_IMPORTED. In both cases the page is emptied and
    // marked invalid.
    if (!loaded.calendars || loaded.calendars->isEmpty()) {
        googleCalendars_ = loaded.calendars;
        emptyPanel();
        firePageInvalidEvent();
        showMessage(loaded.calendars ? ERROR_ALL_IMPORTED : ERROR_SERVICE);
        setFocusLater();
        return;
    }
    WizardCalendarList calendars = *loaded.calendars;
    // In in-sync and multi-sync modes, read-only calendars are removed before they can be offered.
    if (isInSyncCalendar_ || isMultiSync_)
        calendars.erase(std::remove_if(calendars.begin(), calendars.end(), [](const auto& c) { return c->isReadOnly(); }), calendars.end());
    // Every calendar starts unticked. The stable sort keeps the loaded order among calendars that
    // SourceComparator ranks equal.
    for (const auto& calendar : calendars) calendar->setEnabled(false);
    std::stable_sort(calendars.begin(), calendars.end(), SourceComparator());
    googleCalendars_ = calendars;
    storedAddresses_ = loaded.storedAddresses;
    // Calendars whose address is already stored join matchedCalendars_, together with any added by
    // setValues, and their rows are greyed out in fillList.
    for (const auto& calendar : calendars)
        if (storedAddresses_.contains(firstAddress(*calendar))) matchedCalendars_.append(calendar);
    QStringList used;
    for (const auto& matched : matchedCalendars_) used << firstAddress(*matched);
    fillList(used);
    // The list is shown only if the user is still in browse mode when the load lands.
    calendarList_->setVisible(browseRdBtn_->isChecked());
    showMessage(CLEAR);
    setFocusLater();
}

// Creates rows in googleCalendars_ order, so row i always stands for calendar i, which tickChanged
// relies on. A row is named after its first sync source, or after the calendar when it has none.
// It fires a valid event when some calendar is already ticked, and never fires an invalid one.
void GooglePage::fillList(const QStringList& usedAddresses) {
    filling_ = true;
    calendarList_->clear();
    bool anyTicked = false;
    for (const auto& calendar : *googleCalendars_) {
        const QString name = calendar->getSyncSources().isEmpty() ? calendar->getName() : calendar->getSyncSources().first()->getName();
        auto* item = new QListWidgetItem(name, calendarList_);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
        // Rows whose address is already in use lose only the enabled flag, so they stay checkable
        // but cannot be ticked by the user.
        if (usedAddresses.contains(firstAddress(*calendar))) flags &= ~Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(calendar->isEnabled() ? Qt::Checked : Qt::Unchecked);
        anyTicked = anyTicked || calendar->isEnabled();
    }
    filling_ = false;
    if (anyTicked) firePageValidEvent();
}

// Copies each row's check state onto the calendar at the same index, stopping at the shorter of
// the two lengths. The page becomes valid exactly when at least one row is ticked.
void GooglePage::tickChanged() {
    if (!googleCalendars_) return;
    bool any = false;
    for (int i = 0; i < calendarList_->count() && i < googleCalendars_->size(); ++i) {
        const bool ticked = calendarList_->item(i)->checkState() == Qt::Checked;
        googleCalendars_->at(i)->setEnabled(ticked);
        any = any || ticked;
    }
    setIsValidCalendar(any);
}

// Focus moves to the checked radio on a later event-loop pass, after the current changes settle.
// The QPointer stops the call from running if that button has been destroyed by then.
void GooglePage::setFocusLater() {
    QPointer<QRadioButton> target;
    for (QRadioButton* b : {urlRdBtn_, browseRdBtn_, createGoogleCalendarRdBtn_})
        if (b->isChecked()) target = b;
    QMetaObject::invokeMethod(this, [target] {
        if (target) target->setFocus();
    }, Qt::QueuedConnection);
}

void GooglePage::actionPerformed(const QString& command) {
    if (command == QStringLiteral("CREATE")) {
        abandonLoader();
        urlFld_->setEnabled(false);
        showMessage(CLEAR);
        firePageValidEvent();
        emptyPanel();
    } else if (command == QStringLiteral("BROWSE") || command == QStringLiteral("BEGIN_BROWSING")) {
        urlFld_->setEnabled(false);
        showMessage(CLEAR);
        const bool credentials = account_ && !account_->getLogin().isEmpty() && !account_->getEncryptedPassword().isEmpty();
        if (command == QStringLiteral("BROWSE") && !credentials) return;
        calendarList_->hide();
        showMessage(LOADING_BROWSER);
        startLoader();
    } else if (command == QStringLiteral("URL")) {
        abandonLoader();
        urlFld_->setEnabled(true);
        urlFld_->setFocus();
        firePageInvalidEvent();
        showMessage(CLEAR);
        emptyPanel();
        // This only checks that the field is not empty. The check with Google waits until
        // getValues calls validateURL.
        setIsValidCalendar(!urlFld_->text().trimmed().isEmpty());
    } else if (command == QStringLiteral("SELECT_ALL_CALENDARS") || command == QStringLiteral("CLEAR_SELECTION")) {
        // Select-all and clear act only after a finished load in browse mode, and the model is
        // then updated from the rows through tickChanged.
        if (!browseRdBtn_->isChecked() || !loaderRan_ || !loaderFinished() || !googleCalendars_) return;
        tickAll(calendarList_, filling_, command == QStringLiteral("SELECT_ALL_CALENDARS"));
        tickChanged();
    }
}

void GooglePage::urlEdited() {
    // Any edit forgets the previous check, so the next getValues validates the address again.
    validURL_ = false;
    if (!urlRdBtn_->isChecked()) return;
    // When an account is present but lacks a login or password, the page stays invalid, unless
    // addresses alone are allowed (addByUrl_).
    if (!addByUrl_ && account_ && (account_->getLogin().isEmpty() || account_->getEncryptedPassword().isEmpty())) {
        firePageInvalidEvent();
        return;
    }
    setIsValidCalendar(!urlFld_->text().trimmed().isEmpty());
}

void GooglePage::validateURL() {
    validURL_ = false;
    QString address = urlFld_->text().trimmed();
    if (address.isEmpty()) return;
    if (address.endsWith(QStringLiteral(".ics"))) {
        address.replace(QStringLiteral("/ical/"), QStringLiteral("/feeds/"));
        address.replace(QStringLiteral("/basic.ics"), QStringLiteral("/basic"));
        urlFld_->setText(address);
    } else if (address.startsWith(QStringLiteral("webcal://"))) {
        // Replaces every occurrence of "webcal", not just the scheme.
        address.replace(QStringLiteral("webcal"), QStringLiteral("http"));
    }
    std::optional<AccessLevel> level;
    try {
        // Without an account, the address is checked with an empty login and password.
        level = account_ ? calendarManager().validateGoogleUrl(address, account_->getLogin(), account_->getPassword())
                         : calendarManager().validateGoogleUrl(address, QString(), QString());
    } catch (const std::exception& e) {
        // A thrown check leaves level unset, which is reported as calendar not found.
        LOG4CXX_INFO(logger, "Google address check failed: " << e.what());
    }
    if (!level || *level == AccessLevel::NONE) {
        showMessage(ERROR_CAL_NOT_FOUND);
        firePageInvalidEvent();
        return;
    }
    if (brelvo::isReadOnly(*level)) {
        showMessage(ERROR_ACCESS);
        firePageInvalidEvent();
        return;
    }
    // The rewritten address must differ exactly from every stored source address.
    for (const auto& source : calendarManager().loadSources()) {
        if (source->getSource() != address) continue;
        showMessage(ERROR_CAL_EXIST);
        firePageInvalidEvent();
        return;
    }
    // checkedAddress_ is the rewritten address, and it is the one getValues stores in the new sync
    // source.
    checkedAddress_ = address;
    validURL_ = true;
}

void GooglePage::setValues(const WizardValues& values) {
    const QString s = getIndexString();
    // 1. A fresh visit.
    abandonLoader();
    // Every field is reset here, so nothing from an earlier visit survives unless it comes back in
    // values.
    addByUrl_ = false;
    emptyPanel();
    browseRdBtn_->setChecked(true);
    previouslySelectedCalendar_.reset();
    isInSyncCalendar_ = goToGoogleProperties_ = isMultiSync_ = false;
    urlFld_->clear();
    validURL_ = false;
    const bool calendarVariant = getProductVersion() == QStringLiteral("CALENDAR");
    selectAllBtn_->setVisible(calendarVariant);
    clearAllBtn_->setVisible(calendarVariant);

    // 2. Calendars that may not be ticked again.
    matchedCalendars_.clear();
    // These two keys carry no index. A multisync first source takes priority over a user-created
    // calendar, and only the first source is greyed out in the list.
    if (const auto first = values.value(QStringLiteral("calendar.multisync.first_source")).value<std::shared_ptr<BrCalendar>>()) {
        previouslySelectedCalendar_ = first;
        matchedCalendars_.append(first);
    } else if (const auto created = values.value(QStringLiteral("user.created_calendar")).value<std::shared_ptr<BrCalendar>>()) {
        previouslySelectedCalendar_ = created;
    }

    // 3, 4. Account and a given address.
    addByUrl_ = values.value(key("layout.google.only_url")).toBool();
    account_.reset();
    // account_ is set only when the key is present; otherwise it stays empty.
    if (values.contains(key("google.account"))) account_ = values.value(key("google.account")).value<std::shared_ptr<Account>>();
    // An imported address fills the field and marks the page valid before the layout is chosen.
    if (values.contains(key("google.imported_url"))) {
        urlFld_->setText(values.value(key("google.imported_url")).toString());
        firePageValidEvent();
    }

    // 5. Mode.
    const QString flow = values.value(key("nav.google_flow")).toString();
    // The flow key is indexed, while the selection and imported-address keys are shared by all
    // pages.
    const QString selection = values.value(QStringLiteral("nav.google_account_selection")).toString();
    const bool importedUrl = values.contains(QStringLiteral("google.imported_url"));
    bool normal = false;
    // The private-address layout shows everything and starts in address mode.
    if (flow == QStringLiteral("private_url") || (importedUrl && selection == QStringLiteral("private"))) {
        for (QWidget* w : {static_cast<QWidget*>(urlFld_), static_cast<QWidget*>(urlRdBtn_), static_cast<QWidget*>(createGoogleCalendarRdBtn_),
                           static_cast<QWidget*>(browseRdBtn_), static_cast<QWidget*>(googleCalendarsPanel_)})
            w->show();
        urlRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("URL"));
    } else if (flow == QStringLiteral("public_url") || importedUrl ||
               (values.contains(QStringLiteral("layout.google.only_url")) && selection == QStringLiteral("public"))) {
        urlFld_->show();
        for (QWidget* w : {static_cast<QWidget*>(urlRdBtn_), static_cast<QWidget*>(createGoogleCalendarRdBtn_), static_cast<QWidget*>(browseRdBtn_),
                           static_cast<QWidget*>(selectAllBtn_), static_cast<QWidget*>(clearAllBtn_), static_cast<QWidget*>(googleCalendarsPanel_)})
            w->hide();
        account_.reset();
    } else {
        normal = true;
        for (QWidget* w : {static_cast<QWidget*>(urlFld_), static_cast<QWidget*>(urlRdBtn_), static_cast<QWidget*>(createGoogleCalendarRdBtn_),
                           static_cast<QWidget*>(browseRdBtn_), static_cast<QWidget*>(googleCalendarsPanel_)})
            w->show();
        const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
        // Pages other than index 0, and the paired calendar types tested here, keep the selection
        // buttons disabled. Otherwise the address field starts empty and disabled.
        if (getIndex() != 0 || values.value(key("calendar.multisync.type")).toString() == QStringLiteral("google") ||
            kind == QStringLiteral("outlook_google") || kind == QStringLiteral("appleical_google")) {
            selectAllBtn_->setEnabled(false);
            clearAllBtn_->setEnabled(false);
        } else {
            urlFld_->clear();
            urlFld_->setEnabled(false);
        }
        if (!calendarVariant) {
            selectAllBtn_->setEnabled(false);
            clearAllBtn_->setEnabled(false);
        }
    }

    bool restoredBrowse = false;
    if (normal) {
        // 6. Restoring an earlier choice.
        loopIsPageValid_ = 0;
        if (values.contains(key("google.default_email"))) emailFld_->setText(values.value(key("google.default_email")).toString());
        if (values.contains(key("google.default_password"))) passwordFld_->setText(values.value(key("google.default_password")).toString());
        const QString type = values.value(key("layout.google_type")).toString();
        if (!type.isEmpty()) showMessage(CLEAR);
        // A browse restore reuses the calendar objects saved by getValues, so their ticks reappear
        // in the rows.
        if (type == QStringLiteral("BROWSE") && values.contains(key("google.browsed_calendars"))) {
            urlFld_->setEnabled(false);
            browseRdBtn_->setChecked(true);
            googleCalendars_ = values.value(key("google.browsed_calendars")).value<WizardCalendarList>();
            QStringList used;
            for (const auto& matched : matchedCalendars_) used << firstAddress(*matched);
            fillList(used);
            calendarList_->show();
            restoredBrowse = true;
        } else if (type == QStringLiteral("URL")) {
            // An address restore takes the address and any owner credentials from the first sync
            // source of the first saved calendar.
            urlRdBtn_->setChecked(true);
            urlFld_->setEnabled(true);
            urlFld_->setReadOnly(false);
            const auto list = values.value(key("google.calendar_list")).value<WizardCalendarList>();
            if (!list.isEmpty() && !list.first()->getSyncSources().isEmpty()) {
                const auto& source = list.first()->getSyncSources().first();
                urlFld_->setText(source->getSource());
                if (const auto& owner = source->getAccount()) {
                    emailFld_->setText(owner->getLogin());
                    passwordFld_->setText(owner->getPassword());
                }
            }
        } else if (type.isEmpty()) {
            browseRdBtn_->setChecked(true);
        }

        // 7. Pairing.
        if (values.contains(key("nav.outlook.in_sync")) || values.contains(key("nav.appleical.in_sync"))) {
            isInSyncCalendar_ = true;
            selectAllBtn_->setEnabled(false);
            urlRdBtn_->hide();
            urlFld_->hide();
        } else {
            goToGoogleProperties_ = true;
        }
        const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
        // Multi-sync also hides the address choice and, through isMultiSync_, later drops
        // read-only calendars.
        if (kind == QStringLiteral("multisync") || kind == QStringLiteral("hub_outlook") || kind == QStringLiteral("hub_google") ||
            values.contains(QStringLiteral("calendar.multisync.type"))) {
            selectAllBtn_->setEnabled(false);
            urlRdBtn_->hide();
            urlFld_->hide();
            isMultiSync_ = true;
        }
    }

    // 8. Flow.
    if (values.contains(key("nav.google_flow"))) {
        // Create acts at once. The public-address switch is queued, so it runs after setValues
        // returns. A restored browse asks for a reload, which happens only with full credentials.
        if (flow == QStringLiteral("create")) {
            createGoogleCalendarRdBtn_->setChecked(true);
            actionPerformed(QStringLiteral("CREATE"));
        } else if (flow == QStringLiteral("public_url")) {
            QPointer<GooglePage> self(this);
            QMetaObject::invokeMethod(this, [self] {
                if (!self) return;
                self->urlRdBtn_->setChecked(true);
                self->actionPerformed(QStringLiteral("URL"));
            }, Qt::QueuedConnection);
        } else if (restoredBrowse) {
            actionPerformed(QStringLiteral("BROWSE"));
        }
    } else {
        // With no flow key, the page always starts browsing.
        browseRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("BROWSE"));
    }

    // 9. Texts.
    if (addByUrl_) explanationLbl_->setText(QString());
    else explanationLbl_->setText(text(isMultiSync_ || isInSyncCalendar_ ? "wizard.calendar.google.explanation_multi"
                                                                         : "wizard.calendar.google.explanation_standard"));
    // The label shows only in the address-only layout, where the radios are hidden and the field
    // stands alone.
    urlLbl_->setVisible(!normal && !urlRdBtn_->isVisibleTo(this) && !urlFld_->isHidden() && browseRdBtn_->isHidden());
    setFocusLater();
}

// Browse is tested first and counts only while its radio is visible, then the address mode, then
// create. The in-sync flag and the private-address flag are written in every case.
WizardValues GooglePage::getValues() {
    const QString s = getIndexString();
    WizardValues values;
    if (goToGoogleProperties_) values.insert(key("nav.properties_type"), QStringLiteral("google"));
    if (browseRdBtn_->isChecked() && !browseRdBtn_->isHidden()) {
        values.insert(key("layout.google_type"), QStringLiteral("BROWSE"));
        // The unindexed flow key is written only when calendars were loaded, while the indexed one
        // is written for any browse.
        if (googleCalendars_ && !googleCalendars_->isEmpty()) {
            if (getProductVersion() == QStringLiteral("ZOVADIV")) values.insert(QStringLiteral("nav.back_flow"), QStringLiteral("google_browse"));
            WizardCalendarList ticked;
            for (const auto& calendar : *googleCalendars_)
                if (calendar->isEnabled()) ticked.append(calendar);
            // The whole list is stored so setValues can restore the rows, and the ticked subset
            // becomes the chosen calendar list.
            values.insert(key("google.browsed_calendars"), QVariant::fromValue(*googleCalendars_));
            values.insert(key("google.calendar_list"), QVariant::fromValue(ticked));
            values.insert(QStringLiteral("nav.google_flow"), QStringLiteral("browse"));
        }
        values.insert(key("nav.google_flow"), QStringLiteral("browse"));
    } else if (addressChosen()) {
        // The address is validated lazily here. If it fails, no address keys are written at all.
        if (!validURL_) validateURL();
        if (validURL_) {
            // Builds one calendar with a single sync source for the checked address, attaching the
            // account when there is one.
            auto source = std::make_shared<SyncSource>(QLatin1String(""), checkedAddress_);
            source->setSyncType(SyncType::SYNC);
            source->setCalSyncState(CalSyncState::ACTIVE);
            source->setCalendarType(CalendarType::GOOGLE);
            source->setAccessLevel(AccessLevel::NONE);
            source->setHashValue(0);
            source->setShared(false);
            if (account_) source->setAccount(account_);
            source->checkIfGoogleDefault();
            auto calendar = std::make_shared<BrCalendar>();
            calendar->setName(QLatin1String(""));
            calendar->getSyncSources().append(source);
            values.insert(key("google.calendar_list"), QVariant::fromValue(WizardCalendarList{calendar}));
            values.insert(key("layout.google_type"), QStringLiteral("URL"));
            values.insert(QStringLiteral("google.imported_url"), urlFld_->text().trimmed());
            // The flow is "public_url" when the browse option is hidden, and "private_url"
            // otherwise.
            values.insert(QStringLiteral("nav.google_flow"),
                          browseRdBtn_->isHidden() ? QStringLiteral("public_url") : QStringLiteral("private_url"));
        }
    } else if (createGoogleCalendarRdBtn_->isChecked()) {
        values.insert(key("layout.google_type"), QStringLiteral("create"));
        values.insert(key("nav.back_flow"), QStringLiteral("google_create"));
        values.insert(key("nav.google_flow"), QStringLiteral("create"));
    }
    if (isInSyncCalendar_ || isMultiSync_) values.insert(key("nav.google.in_sync"), true);
    values.insert(key("layout.google.only_url.private"), false);
    return values;
}

// Any running load is always abandoned first. A positive n returns the normal values. Otherwise it
// returns every key this page owns set to an empty string and unticks all rows and calendars, with
// filling_ raised while the rows change.
WizardValues GooglePage::getValues(int n) {
    abandonLoader();
    if (n > 0) return getValues();
    WizardValues owned;
    for (const char* k : {"layout.google_type", "google.browsed_calendars", "google.calendar_list", "nav.google.import_from_url",
                          "nav.google.in_sync", "nav.properties_type", "nav.google_flow"})
        owned.insert(key(k), QString());
    owned.insert(QStringLiteral("layout.google.only_url.private"), QString());
    owned.insert(QStringLiteral("google.imported_url"), QString());
    if (googleCalendars_ && !googleCalendars_->isEmpty()) {
        filling_ = true;
        for (int i = 0; i < calendarList_->count(); ++i) calendarList_->item(i)->setCheckState(Qt::Unchecked);
        filling_ = false;
        for (const auto& calendar : *googleCalendars_) calendar->setEnabled(false);
    }
    return owned;
}

// Create is always valid. The address mode is valid only after validateURL succeeded. Browse needs
// at least one ticked calendar, except in the "CALENDAR" version.
bool GooglePage::isPageValid() {
    ++loopIsPageValid_;
    if (createGoogleCalendarRdBtn_->isChecked()) return true;
    if (addressChosen()) return validURL_;
    if (browseRdBtn_->isChecked()) {
        if (getProductVersion() == QStringLiteral("CALENDAR")) {
            // The counter makes answers alternate: after setValues resets it to 0, the first call
            // gives 1 and true, the second gives 2, resets to 0 and returns false, and the third
            // is true again.
            if (loopIsPageValid_ < 2) return true;
            loopIsPageValid_ = 0;
            return false;
        }
        return googleCalendars_ && std::any_of(googleCalendars_->cbegin(), googleCalendars_->cend(), [](const auto& c) { return c->isEnabled(); });
    }
    return false;
}

bool GooglePage::waitForLoadForTesting(int timeoutMs) {
    // Waits on whatever thread_ still tracks; abandonLoader clears thread_, so after it there is
    // no tracked load to wait on.
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
