/*
 * Runs a wizard page that takes a Brelvo login, picked from the stored accounts or typed in, with
 * its password, or, in the Hub form, the address of one Hub calendar. setValues resets the page
 * and picks an account. Each edit clears the last check's result and fires a page valid or invalid
 * event. getValues with n above zero starts the check: credentials on a worker, an address at once
 * through the installed lookup. isPageValid holds only after a check has passed. filling_ is set
 * while code changes the combo box, so the edit handlers ignore those changes.
 */
#include "ui/core/wizards/common/BrelvoAccountPage.h"

#include "core/business/BConfiguration.h"
#include "core/util/Endpoints.h"
#include "core/util/SystemProperties.h"
#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BrelvoAccountPage");

const QColor ERROR_COLOUR(Qt::red);
const QColor PROGRESS_COLOUR(Qt::darkBlue);

// The one lookup shared by every page. It stays empty until setHubCalendarLookup is called, and
// while it is empty validateURL rejects every address.
BrelvoAccountPage::HubCalendarLookup& hubLookup() {
    static BrelvoAccountPage::HubCalendarLookup lookup;
    return lookup;
}

// The form in which two Hub addresses are compared: no blanks, no "$e=" tail and no
// Hub address prefix.
QString comparable(const QString& address) {
    QString form = address.trimmed();
    const qsizetype tail = form.indexOf(QStringLiteral("$e="));
    if (tail >= 0) form = form.left(tail).trimmed();
    // Only the first configured prefix that matches is stripped. An empty endpoint is skipped:
    // since every string starts with "", it would otherwise end the loop before "hub.webcal" is
    // tried. Example: with "hub.host" set to H, the input " H/c/7$e=x " becomes "H/c/7$e=x", then
    // "H/c/7", then "/c/7".
    for (const char* prefix : {"hub.host", "hub.webcal"}) {
        const QString host = Endpoints::get(QString::fromLatin1(prefix));
        if (!host.isEmpty() && form.startsWith(host)) return form.mid(host.size());
    }
    return form;
}
} // namespace

// Replaces the lookup for every page, including pages already open; the next validateURL call uses
// the new one.
void BrelvoAccountPage::setHubCalendarLookup(HubCalendarLookup lookup) {
    hubLookup() = std::move(lookup);
}

// init must run first, because it creates every widget that the two layout functions and the
// newStep branch then place or hide. Both layouts reuse the same widgets, so exactly one of them
// is built.
BrelvoAccountPage::BrelvoAccountPage(RvDialog* dialog, bool hubCal, bool newStep, int index, QWidget* parent)
    : RvWizardPanel(parent), hubCal_(hubCal), wizardDialog_(dialog) {
    setIndex(index);
    init();
    if (newStep) {
        setIsNewStep(true);
        editAccountBtn_->hide();
    }
    if (hubCal_) drawHubGui();
    else drawStandardGui();
}

// Every value key this page reads or writes is built here, by appending the page's index string to
// the base name.
QString BrelvoAccountPage::key(const char* base) const {
    return QString::fromLatin1(base) + getIndexString();
}

// In the standard form both radio buttons are hidden. Browse stays checked from init, so this is
// true unless setValues switches the page to address mode.
bool BrelvoAccountPage::browsing() const {
    return browseRdBtn_->isChecked();
}

void BrelvoAccountPage::init() {
    const QFont textFont = RvFont(RvFont::Point11).font();
    headerLbl_ = createTitle(hubCal_ ? "wizard.brelvo_account.header_hub" : "wizard.brelvo_account.header");
    infoLbl_ = createExplanation(QStringLiteral("<html>") + text("wizard.brelvo_account.information") + QStringLiteral("</html>"));

    group_ = new QButtonGroup(this);
    browseRdBtn_ = new QRadioButton(text("wizard.brelvo_account.hub_browse"), this);
    browseRdBtn_->setObjectName(QStringLiteral("BROWSE"));
    urlRdBtn_ = new QRadioButton(text("wizard.brelvo_account.hub_url"), this);
    urlRdBtn_->setObjectName(QStringLiteral("URL"));
    group_->addButton(browseRdBtn_);
    group_->addButton(urlRdBtn_);
    // Checked before setValues runs, so browsing() holds from the start.
    browseRdBtn_->setChecked(true);
    connect(browseRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("BROWSE")); });
    connect(urlRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("URL")); });

    urlLbl_ = new QLabel(text("wizard.brelvo_account.url"), this);
    urlLbl_->setFont(textFont);
    urlFld_ = new RvTextField(this);
    connect(urlFld_, &QLineEdit::textEdited, this, [this] { urlEdited(); });
    emailLbl_ = new QLabel(text("wizard.brelvo_account.username"), this);
    emailLbl_->setFont(textFont);
    emailFld_ = new QComboBox(this);
    emailFld_->setEditable(true);
    emailFld_->setInsertPolicy(QComboBox::NoInsert);
    emailFld_->setFixedHeight(26);
    // editTextChanged also fires when code calls clear, addItem or setCurrentIndex. filling_ keeps
    // those changes from wiping the password or firing an invalid event.
    connect(emailFld_, &QComboBox::editTextChanged, this, [this] {
        if (!filling_) userEdited();
    });
    connect(emailFld_, QOverload<int>::of(&QComboBox::activated), this, [this] { accountChosen(); });
    // When typed text equals a stored account's user name, rather than its display text, that
    // entry is selected and its password is loaded. Empty text and text that already selects an
    // entry are skipped.
    connect(emailFld_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (selectedAccount()) return;
        const QString typed = emailFld_->currentText();
        for (int i = 0; i < localAccounts_.size(); ++i) {
            if (localAccounts_[i].getUserName() != typed || typed.isEmpty()) continue;
            filling_ = true;
            emailFld_->setCurrentIndex(i);
            filling_ = false;
            setPasswordField();
            // A password of one character or none does not lock the field or make the page valid.
            if (passwordFld_->text().size() > 1) {
                lockPassword(true);
                editAccountBtn_->setEnabled(true);
                firePageValidEvent();
            }
            break;
        }
    });
    passwordLbl_ = new QLabel(text("wizard.brelvo_account.password"), this);
    passwordLbl_->setFont(textFont);
    passwordFld_ = new QLineEdit(this);
    passwordFld_->setEchoMode(QLineEdit::Password);
    connect(passwordFld_, &QLineEdit::textEdited, this, [this] { passwordEdited(); });

    editAccountBtn_ = new QPushButton(IconFactory(IconFactory::EDIT_ACCOUNT).getIcon(), QString(), this);
    editAccountBtn_->setObjectName(QStringLiteral("EDIT_ACCOUNT"));
    editAccountBtn_->setToolTip(text("manage_account.edit_button.tooltip"));
    // The button is 26 pixels square when "os.name" contains "Mac OS", and 21 otherwise, including
    // when the property is missing.
    const int side = SystemProperties::get(QStringLiteral("os.name")).value_or(QString()).contains(QStringLiteral("Mac OS")) ? 26 : 21;
    editAccountBtn_->setFixedSize(side, side);
    editAccountBtn_->setEnabled(false);
    connect(editAccountBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("EDIT_ACCOUNT")); });

    errorLbl_ = new QLabel(this);
    // Messages are shown as plain text, so text from an exception or from the user is never read
    // as markup.
    errorLbl_->setTextFormat(Qt::PlainText);
    QFont bold = textFont;
    bold.setBold(true);
    errorLbl_->setFont(bold);

    const QIcon link = IconFactory(IconFactory::EXTERNAL_LINK).getIcon();
    linkLabelRegister_ = new LinkLabel(QStringLiteral("<html>") + text("wizard.brelvo_account.signup_for_new_account"), link, true, this);
    linkLabelForgotten_ = new LinkLabel(QStringLiteral("<html>") + text("wizard.brelvo_account.reset_password"), link, true, this);
    // Each link gets its own URL, read once while the page is built and captured by value in its
    // listener.
    for (auto [label, page] : {std::pair{linkLabelRegister_, URLFactory(URLFactory::ACCOUNT_SIGNUP)},
                               std::pair{linkLabelForgotten_, URLFactory(URLFactory::ACCOUNT_LOGIN)}}) {
        label->setTextLeftOfImage(true);
        const QString url = page.getURL();
        label->addActionListener([url](const ActionEvent& e) { URLActionListener(url).actionPerformed(e); });
    }
    showMessage(CLEAR);
}

void BrelvoAccountPage::drawStandardGui() {
    browseRdBtn_->hide();
    urlRdBtn_->hide();
    urlLbl_->hide();
    urlFld_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(headerLbl_);
    layout->addWidget(infoLbl_);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(HGAP);
    grid->addWidget(emailLbl_, 0, 0);
    grid->addWidget(emailFld_, 0, 1);
    grid->addWidget(editAccountBtn_, 0, 2);
    grid->addWidget(passwordLbl_, 1, 0);
    grid->addWidget(passwordFld_, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addWidget(errorLbl_);
    layout->addWidget(linkLabelRegister_);
    layout->addSpacing(20 - VGAP);
    layout->addWidget(linkLabelForgotten_);
    layout->addStretch(1);
}

void BrelvoAccountPage::drawHubGui() {
    accountPnl_ = new QWidget(this);
    accountPnl_->setObjectName(QStringLiteral("accountPanel"));
    accountPnl_->setStyleSheet(QStringLiteral("#accountPanel { background: #eef2f6; border: 1px solid #b0c0d0; }"));
    // The fixed height keeps the framed account panel from stretching with the page.
    accountPnl_->setFixedHeight(175);
    auto* inner = new QGridLayout(accountPnl_);
    inner->setHorizontalSpacing(HGAP);
    inner->addWidget(infoLbl_, 0, 0, 1, 3);
    inner->addWidget(emailLbl_, 1, 0);
    inner->addWidget(emailFld_, 1, 1);
    inner->addWidget(editAccountBtn_, 1, 2);
    inner->addWidget(passwordLbl_, 2, 0);
    inner->addWidget(passwordFld_, 2, 1);
    inner->addWidget(linkLabelRegister_, 3, 0, 1, 3);
    inner->addWidget(linkLabelForgotten_, 4, 0, 1, 3);
    inner->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(5);
    layout->addWidget(headerLbl_);
    layout->addWidget(browseRdBtn_);
    auto* indented = new QHBoxLayout;
    // Indents the panel by 20 pixels, so it sits under its radio button; the address row uses the
    // same indent.
    indented->addSpacing(20);
    indented->addWidget(accountPnl_, 1);
    layout->addLayout(indented);
    layout->addWidget(urlRdBtn_);
    auto* urlRow = new QHBoxLayout;
    urlRow->addSpacing(20);
    urlRow->addWidget(urlLbl_);
    urlRow->addWidget(urlFld_, 1);
    layout->addLayout(urlRow);
    layout->addWidget(errorLbl_);
    layout->addStretch(1);
}

// The fixed messages ignore line. CLEAR leaves colour invalid, so the label keeps its last colour.
// OTHER shows line in red when error is true, which is the default, and in dark blue otherwise.
// Example: validateURL's "validate_exists" call passes no flag, so it shows in red.
void BrelvoAccountPage::showMessage(Message message, const QString& line, bool error) {
    QString shown = line;
    QColor colour;
    switch (message) {
    case ERROR_CREDENTIALS: shown = text("wizard.brelvo_account.error"); colour = ERROR_COLOUR; break;
    case VALIDATING: shown = text("wizard.brelvo_account.validating"); colour = PROGRESS_COLOUR; break;
    case CLEAR: shown.clear(); break;
    case OTHER: colour = error ? ERROR_COLOUR : PROGRESS_COLOUR; break;
    }
    errorLbl_->setText(shown);
    if (colour.isValid()) ContentPanel::setTextColour(errorLbl_, colour);
}

// The selected account's login is noted before the reload, and the same login is selected again
// afterwards. If several entries share it, the last one wins. If none does, the typed text is
// cleared, because an editable combo box would otherwise keep it.
void BrelvoAccountPage::loadBrelvoAccounts() {
    const auto remembered = selectedAccount();
    localAccounts_ = ManagerFactory::getUIContactMgr().loadAccounts(AccountType::BRELVO);
    filling_ = true;
    emailFld_->clear();
    for (const auto& account : localAccounts_) emailFld_->addItem(account.toString());
    int reselect = -1;
    if (remembered)
        for (int i = 0; i < localAccounts_.size(); ++i)
            if (localAccounts_[i].getLogin() == remembered->getLogin()) reselect = i;
    emailFld_->setCurrentIndex(reselect);
    if (reselect < 0) emailFld_->setEditText(QString());
    filling_ = false;
    setPasswordField();
}

// Matches the shown text against each account's display string, not its login, and returns the
// first match. Text equal to a login but not to a display string gives no account.
std::optional<Account> BrelvoAccountPage::selectedAccount() const {
    const QString shown = emailFld_->currentText();
    if (shown.isEmpty()) return std::nullopt;
    for (const auto& account : localAccounts_)
        if (account.toString() == shown) return account;
    return std::nullopt;
}

// Gives the matched account's login, or else the raw text, so a typed new user can still be
// checked.
QString BrelvoAccountPage::typedLogin() const {
    const auto account = selectedAccount();
    return account ? account->getLogin() : emailFld_->currentText();
}

void BrelvoAccountPage::lockPassword(bool locked) {
    passwordFld_->setReadOnly(locked);
    pwEditable_ = !locked;
}

// The field is cleared first so no earlier account's password remains. Each stored account with
// this login whose password can be read fills the field and locks it; an account whose read fails
// is skipped without locking. If nothing matches, the field stays empty and its lock state is left
// as it was.
void BrelvoAccountPage::setPasswordField() {
    passwordFld_->clear();
    if (emailFld_->count() == 0 || emailFld_->currentText().isEmpty()) return;
    const QString login = typedLogin();
    for (const auto& account : localAccounts_) {
        if (account.getLogin() != login) continue;
        try {
            passwordFld_->setText(account.getPassword());
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "A stored account's password cannot be read: " << e.what());
            continue;
        }
        lockPassword(true);
    }
}

// The order matters: accounts are reloaded, the page is put back into browse mode, the flags are
// cleared, an account is picked, validity is fired, and only then may address mode take over.
void BrelvoAccountPage::setValues(const WizardValues& values) {
    loadBrelvoAccounts();
    browseRdBtn_->setChecked(true);
    actionPerformed(QStringLiteral("BROWSE"));
    isInSyncCalendar_ = false;
    forShare_ = false;
    urlFld_->clear();
    // This overrides the editability BROWSE just set. The field becomes editable again only
    // through lockPassword(false) in userEdited.
    passwordFld_->setReadOnly(true);
    showMessage(CLEAR);
    isValidCreds_ = false;
    validURL_ = false;
    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    // isInSyncCalendar_ makes validateURL require at least contributor access.
    if (getProductVersion() == QStringLiteral("ZOVADIV") || kind == QStringLiteral("multisync")) {
        urlRdBtn_->setText(text("wizard.brelvo_account.hub_url.multisync"));
        isInSyncCalendar_ = true;
    }
    // forShare_ keeps getValues from writing "nav.calendar_type".
    if (kind == QStringLiteral("hub_google") || kind == QStringLiteral("hub_outlook") || kind == QStringLiteral("hub_appleical"))
        forShare_ = true;

    const auto given = values.value(key("brelvo.account")).value<std::shared_ptr<Account>>();
    filling_ = true;
    // A given account becomes newAccount_ and is selected by login. Otherwise the most recently
    // used stored account is selected, and a fresh Brelvo account is started.
    if (given) {
        newAccount_ = given;
        for (int i = 0; i < localAccounts_.size(); ++i)
            if (localAccounts_[i].getLogin() == given->getLogin()) emailFld_->setCurrentIndex(i);
    } else {
        int latest = -1;
        for (int i = 0; i < localAccounts_.size(); ++i)
            if (latest < 0 || localAccounts_[i].getLastUsed() > localAccounts_[latest].getLastUsed()) latest = i;
        emailFld_->setCurrentIndex(latest);
        newAccount_ = std::make_shared<Account>();
        newAccount_->setAccountType(AccountType::BRELVO);
    }
    filling_ = false;
    setPasswordField();

    const auto account = selectedAccount();
    if (emailFld_->count() > 0 && account && !account->getLogin().trimmed().isEmpty() && !passwordFld_->text().isEmpty())
        firePageValidEvent();
    else if (urlRdBtn_->isChecked())
        firePageValidEvent();
    else
        firePageInvalidEvent();

    // Either flag switches the page to address mode and restores the saved address, so the page
    // counts as valid even when the address is empty.
    if (values.value(key("layout.hub.import_by_url")).toBool() || values.contains(key("hub.imported_url"))) {
        urlRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("URL"));
        urlFld_->setText(values.value(key("hub.imported_url")).toString());
        firePageValidEvent();
    }
    // Both guards are needed because the queued call runs after setValues returns, by which time
    // the page or the combo box may have been deleted.
    QPointer<QComboBox> combo(emailFld_);
    QPointer<BrelvoAccountPage> self(this);
    QMetaObject::invokeMethod(this, [combo, self] {
        if (combo) combo->setFocus();
        // The wizard sets Next from isPageValid() right after entering the page, which holds
        // only after the check; a filled-in page must still let Next start the check.
        if (!self) return;
        const bool filled = self->browsing() ? !self->emailFld_->currentText().trimmed().isEmpty() && !self->passwordFld_->text().isEmpty()
                                             : !self->urlFld_->text().trimmed().isEmpty();
        if (filled) self->firePageValidEvent();
    }, Qt::QueuedConnection);
}

void BrelvoAccountPage::actionPerformed(const QString& command) {
    if (command == QStringLiteral("BROWSE")) {
        emailFld_->setEnabled(true);
        emailFld_->setEditable(true);
        emailFld_->setFocus();
        passwordFld_->setReadOnly(false);
        editAccountBtn_->setEnabled(selectedAccount().has_value());
        urlFld_->setEnabled(false);
        // The password field's editability follows pwEditable_, which only lockPassword changes.
        passwordFld_->setReadOnly(!pwEditable_);
        if (!emailFld_->currentText().isEmpty() && !passwordFld_->text().isEmpty()) firePageValidEvent();
        else firePageInvalidEvent();
    } else if (command == QStringLiteral("URL")) {
        emailFld_->setEnabled(false);
        passwordFld_->setReadOnly(true);
        editAccountBtn_->setEnabled(false);
        urlFld_->setEnabled(true);
        urlFld_->setFocus();
        if (!urlFld_->text().trimmed().isEmpty()) firePageValidEvent();
        else firePageInvalidEvent();
    } else if (command == QStringLiteral("EDIT_ACCOUNT")) {
        // Tracks the action, logs, reloads the accounts, and fires a valid event whatever the
        // fields now hold.
        ManagerFactory::getUIAnalyticsController().trackAsynchronously(QStringLiteral("EDIT_ACCOUNT_BYACCOUNTPAGE"));
        LOG4CXX_INFO(logger, "The account editor is not part of this program yet");
        loadBrelvoAccounts();
        firePageValidEvent();
    }
}

// A selected account exists only when the text equals that account's display string. In that case
// the prefix test and the contains test both pass, so the branch runs exactly when the typed text
// names a stored account. Any other text empties and unlocks the password field.
void BrelvoAccountPage::userEdited() {
    isValidCreds_ = false;
    if (!browsing()) return;
    firePageInvalidEvent();
    editAccountBtn_->setEnabled(false);
    const QString typed = emailFld_->currentText();
    bool matches = false;
    for (const auto& account : localAccounts_)
        if (account.toString().startsWith(typed)) matches = true;
    const auto account = selectedAccount();
    if (account && matches && (!account->toString().contains(typed) || account->toString() == typed)) {
        setPasswordField();
        if (passwordFld_->text().size() > 1) {
            lockPassword(true);
            editAccountBtn_->setEnabled(true);
            firePageValidEvent();
        }
        return;
    }
    passwordFld_->clear();
    lockPassword(false);
    editAccountBtn_->setEnabled(false);
    firePageInvalidEvent();
}

// Only the user text is checked: once it is over one character after trimming, the page is fired
// valid, even if the password is empty.
void BrelvoAccountPage::passwordEdited() {
    isValidCreds_ = false;
    if (!browsing()) return;
    firePageInvalidEvent();
    editAccountBtn_->setEnabled(false);
    if (emailFld_->currentText().trimmed().size() > 1) firePageValidEvent();
}

// Example: "a" fires invalid and "ab" fires valid. The address itself is only checked later, by
// validateURL.
void BrelvoAccountPage::urlEdited() {
    isValidCreds_ = false;
    if (urlFld_->text().trimmed().size() > 1) firePageValidEvent();
    else firePageInvalidEvent();
}

// Runs when the user picks an entry from the list. The page is usable only once that entry has
// filled the password.
void BrelvoAccountPage::accountChosen() {
    setPasswordField();
    const bool usable = !emailFld_->currentText().isEmpty() && !passwordFld_->text().isEmpty();
    editAccountBtn_->setEnabled(usable);
    if (usable) firePageValidEvent();
    else firePageInvalidEvent();
}

// Filled-in fields are not enough; a passed check is also needed, and every edit clears that
// result.
bool BrelvoAccountPage::isPageValid() {
    if (browsing()) {
        if (!emailFld_->currentText().trimmed().isEmpty() && !passwordFld_->text().isEmpty()) return isValidCreds_;
        return false;
    }
    if (urlRdBtn_->isChecked()) return !urlFld_->text().trimmed().isEmpty() && validURL_;
    return false;
}

WizardValues BrelvoAccountPage::getValues() {
    WizardValues values{{key("nav.properties_type"), QStringLiteral("hub")}};
    if (browsing()) {
        values.insert(key("brelvo.user_name"), emailFld_->currentText());
        // Writes "hub" as the calendar type only for a page that is not a share and not running as
        // the Hub plugin.
        if (!forShare_ && !IS_HUB_PLUGIN()) values.insert(key("nav.calendar_type"), QStringLiteral("hub"));
        // A stored account is copied into newAccount_. A typed user reuses newAccount_, creating
        // it if needed, and takes the login and password from the fields.
        if (const auto account = selectedAccount()) {
            newAccount_ = std::make_shared<Account>(*account);
        } else {
            if (!newAccount_) {
                newAccount_ = std::make_shared<Account>();
                newAccount_->setAccountType(AccountType::BRELVO);
            }
            newAccount_->setLogin(emailFld_->currentText());
            newAccount_->setPassword(passwordFld_->text());
        }
        values.insert(key("brelvo.account"), QVariant::fromValue(newAccount_));
        values.insert(key("layout.hub.only_url.private"), false);
    } else if (urlRdBtn_->isChecked()) {
        values.insert(key("hub.imported_url"), urlFld_->text());
        values.insert(key("nav.properties_type"), QStringLiteral("hub_url"));
        // A calendar is written only after an address has passed validateURL: a new BrCalendar
        // holding that one source, also listed on its own under "hub.calendar_list".
        if (validURL_ && validSource_) {
            auto calendar = std::make_shared<BrCalendar>();
            calendar->getSyncSources().append(validSource_);
            values.insert(key("hub.calendar"), QVariant::fromValue(calendar));
            values.insert(key("hub.calendar_list"), QVariant::fromValue(WizardCalendarList{calendar}));
        }
    }
    return values;
}

// When n is above zero and the current mode's check has already passed, the result is empty.
// Otherwise the check starts and the current values are returned. For credentials the check is
// asynchronous, and firing invalid first turns Next off while it runs. For an address the check
// finishes before getValues reads validURL_. When n is zero or less, the keys this page owns are
// returned, mapped to empty strings.
WizardValues BrelvoAccountPage::getValues(int n) {
    if (n > 0) {
        if (browsing()) {
            if (isValidCreds_) return {};
            firePageInvalidEvent();
            validCredential();
            return getValues();
        }
        if (urlRdBtn_->isChecked()) {
            if (validURL_) return {};
            validateURL();
            return getValues();
        }
        return {};
    }
    WizardValues owned;
    for (const char* k : {"hub.imported_url", "layout.hub.import_by_url", "nav.properties_type", "brelvo.user_name", "brelvo.account"})
        owned.insert(key(k), QString());
    return owned;
}

void BrelvoAccountPage::validCredential() {
    showMessage(VALIDATING);
    const QString login = typedLogin();
    const QString password = passwordFld_->text();
    // The login and password are copied before the worker starts, so edits made during the check
    // do not change what is checked. A thrown exception leaves accepted false, which counts as a
    // rejection.
    auto accepted = std::make_shared<bool>(false);
    UICalendarMgr* manager = &calendarManager();
    thread_ = startWorker([manager, login, password, accepted] {
        try {
            *accepted = manager->validateBrelvoCredentials(login, password);
        } catch (const std::exception& e) {
            LOG4CXX_INFO(logger, "Brelvo credential check failed: " << e.what());
        }
    }, [this, login, password, accepted] {
        if (!*accepted) {
            isValidCreds_ = false;
            firePageInvalidEvent();
            showMessage(ERROR_CREDENTIALS);
            emailFld_->setFocus();
            return;
        }
        showMessage(CLEAR);
        if (!newAccount_) newAccount_ = std::make_shared<Account>();
        newAccount_->setLogin(login);
        newAccount_->setPassword(password);
        newAccount_->setAccountType(AccountType::BRELVO);
        storeCheckedAccount(*newAccount_);
        isValidCreds_ = true;
        fireNextPage();
    });
}

void BrelvoAccountPage::validateURL() {
    showMessage(OTHER, text("wizard.calendar.hub.validate"), false);
    urlString_ = urlFld_->text().trimmed();
    const QString wanted = comparable(urlString_);
    // An address already used by a stored source is refused; it counts as the same when both match
    // after comparable. Example: "H/c/7" and "H/c/7$e=x" are duplicates.
    for (const auto& source : calendarManager().loadSources()) {
        if (comparable(source->getSource()) != wanted) continue;
        showMessage(OTHER, text("wizard.calendar.hub.validate_exists"));
        urlFld_->setFocus();
        urlString_.clear();
        validURL_ = false;
        return;
    }
    try {
        if (!hubLookup()) throw std::runtime_error("no Hub connector installed");
        validSource_ = hubLookup()(urlString_);
        if (!validSource_) throw std::runtime_error("no Hub calendar");
        validSource_->setCalendarType(CalendarType::HUB);
        // Below contributor access, the message is shown and the method returns without setting
        // validURL_ or clearing the status message.
        if (isInSyncCalendar_ && validSource_->getAccessLevel() < AccessLevel::CONTRIBUTOR) {
            showMessage(OTHER, text("wizard.calendar.hub.permission_error"));
            return;
        }
        validURL_ = true;
        showMessage(OTHER, QString(), false);
    } catch (const HubLookupForbidden&) {
        validURL_ = false;
        showMessage(OTHER, text("wizard.calendar.hub.user_forbidden"));
    } catch (const std::exception& e) {
        LOG4CXX_INFO(logger, "Not a Hub calendar address: " << e.what());
        validURL_ = false;
        showMessage(OTHER, text("wizard.calendar.hub.validate_error"));
    }
}

// Blocks for at most timeoutMs on the credential worker that validCredential last started.
bool BrelvoAccountPage::waitForCheckForTesting(int timeoutMs) {
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
