/*
 * Collects the Google account for one wizard step. The user either picks the public choice, which
 * needs no credentials, or enters a private login, chosen from the stored Google accounts or typed
 * in. Every edit of the e-mail box or password sets isValidCreds_ false and fires page valid or
 * invalid from what is filled in. filling_ stops programmatic changes to the box from running the
 * edit handler. setValues reloads the stored accounts, picks the radio button and the account from
 * the given values, and queues focus and a validity re-fire. On the private path, getValues(n)
 * with n > 0 starts a credential check on a worker unless one has passed; credentialChecked either
 * stores the account and moves the wizard on, or shows the error.
 */
#include "ui/core/wizards/common/GoogleAccountPage.h"

#include "core/business/BConfiguration.h"
#include "core/util/Clock.h"
#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/account/EditAccountDialog.h"
#include "ui/core/account/EditAccountModel.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvMessageLabel.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("GoogleAccountPage");

// Colour of the credentials error message.
const QColor ALERT_COLOUR(Qt::red);
} // namespace

GoogleAccountPage::GoogleAccountPage(int index, RvDialog* dialog, bool layoutMultiSync, QWidget* parent)
    : RvWizardPanel(parent), layoutMultiSync_(layoutMultiSync), wizardDialog_(dialog) {
    setIndex(index);
    const QFont textFont = RvFont(RvFont::Point11).font();
    const QIcon idle = IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon();

    headerLbl_ = createTitle("wizard.google.header");
    infoLbl_ = createExplanation(QStringLiteral("<html>") + text("wizard.google.information").toHtmlEscaped() + QStringLiteral("</html>"));

    emailFld_ = new QComboBox(this);
    emailFld_->setEditable(true);
    // NoInsert keeps typed text out of the list, so the box items stay exactly the stored logins,
    // in the order of localAccounts_.
    emailFld_->setInsertPolicy(QComboBox::NoInsert);
    // filling_ is set while the code itself fills the box, so only the user's typing reaches
    // emailEdited.
    connect(emailFld_, &QComboBox::editTextChanged, this, [this] {
        if (!filling_) emailEdited();
    });
    // activated fires only when the user picks an item, not on setCurrentIndex.
    connect(emailFld_, QOverload<int>::of(&QComboBox::activated), this, [this] { accountChosen(); });
    passwordFld_ = new QLineEdit(this);
    passwordFld_->setEchoMode(QLineEdit::Password);
    connect(passwordFld_, &QLineEdit::textEdited, this, [this] { passwordEdited(); });

    editAccountBtn_ = new QPushButton(IconFactory(IconFactory::EDIT_ACCOUNT).getIcon(), QString(), this);
    editAccountBtn_->setToolTip(text("manage_account.edit_button.tooltip"));
    // The edit button is a 26-pixel square on Mac and 21 pixels elsewhere.
    const int side = BConfiguration::isMac() ? 26 : 21;
    editAccountBtn_->setFixedSize(side, side);
    // Stays off until a stored account is selected.
    editAccountBtn_->setEnabled(false);
    connect(editAccountBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("EDIT_ACCOUNT")); });

    auto* group = new QButtonGroup(this);
    publicRdBtn_ = new QRadioButton(text("wizard.brelvo_account.google_public"), this);
    privateRdBtn_ = new QRadioButton(text("wizard.brelvo_account.google_private"), this);
    group->addButton(publicRdBtn_);
    group->addButton(privateRdBtn_);
    connect(publicRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("CAL_PUBLIC")); });
    connect(privateRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("CAL_PRIVATE")); });
    // The private choice is the default.
    privateRdBtn_->setChecked(true);
    if (getProductVersion() == QStringLiteral("ZOVADIV")) {
        publicRdBtn_->hide();
        privateRdBtn_->hide();
    }

    errorLbl_ = createStatusLabel();
    messages_ = std::make_unique<RvMessageLabel>(errorLbl_);
    messages_->addMessage(ERROR_CREDENTIALS, text("wizard.default.google_account.error"), idle, ALERT_COLOUR);
    messages_->addMessage(VALIDATING, text("wizard.default.google_account.validating"), IconFactory(IconFactory::LOADING_ICON).getIcon(),
                          ContentPanel::textColour());
    messages_->addMessage(CLEAR, QString(), idle, std::nullopt);

    // The account box.
    auto* accountBox = new QFrame(this);
    accountBox->setObjectName(QStringLiteral("googleAccountBox"));
    // The box always gets the background; the border is added only outside the multi-sync layout.
    accountBox->setStyleSheet(QStringLiteral("#googleAccountBox { background: #eef2f6; }") +
                              (layoutMultiSync_ ? QString() : QStringLiteral(" #googleAccountBox { border: 1px solid #b0c0d0; }")));
    auto* emailLbl = new QLabel(text("wizard.google.email"), accountBox);
    auto* passwordLbl = new QLabel(text("wizard.google.password"), accountBox);
    for (QLabel* label : {emailLbl, passwordLbl}) label->setFont(textFont);
    auto* grid = new QGridLayout(accountBox);
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(VGAP);
    // The information text spans all three columns above the e-mail and password rows.
    grid->addWidget(infoLbl_, 0, 0, 1, 3);
    grid->addWidget(emailLbl, 1, 0);
    grid->addWidget(emailFld_, 1, 1);
    grid->addWidget(editAccountBtn_, 1, 2);
    grid->addWidget(passwordLbl, 2, 0);
    grid->addWidget(passwordFld_, 2, 1);
    grid->setColumnStretch(1, 1);

    // The privacy block.
    auto* privacy = new QLabel(text("wizard.google.privacy"), this);
    privacy->setFont(textFont);
    const QIcon bullet = IconFactory(IconFactory::BULLET).getIcon();
    // Captures bullet by reference; the lambda is called only within this constructor, while
    // bullet is alive.
    auto bulletRow = [this, &bullet](QWidget* content) {
        auto* row = new QHBoxLayout;
        auto* dot = new RvLabel(bullet, this);
        row->addWidget(dot);
        row->addWidget(content, 1);
        return row;
    };
    auto* privacy1 = new QLabel(QStringLiteral("<html>") + text("wizard.google.privacy_1").toHtmlEscaped(), this);
    auto* privacy2 = new QLabel(QStringLiteral("<html>") + text("wizard.google.privacy_2").toHtmlEscaped(), this);
    for (QLabel* label : {privacy1, privacy2}) {
        label->setFont(textFont);
        label->setWordWrap(true);
    }
    auto* policy = new LinkLabel(QStringLiteral("<html>") + text("wizard.google.privacy_3").toHtmlEscaped(),
                                 IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true, this);
    policy->setTextLeftOfImage(true);
    const QString policyUrl = URLFactory(URLFactory::LEGAL_PRIVACY).getURL();
    // Clicking the policy link opens the privacy URL through URLActionListener.
    policy->addActionListener([policyUrl](const ActionEvent& e) { URLActionListener(policyUrl).actionPerformed(e); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(headerLbl_);
    // The radio buttons are laid out only outside the multi-sync layout; otherwise they are
    // hidden.
    if (!layoutMultiSync_) {
        layout->addWidget(publicRdBtn_);
        layout->addWidget(privateRdBtn_);
    } else {
        publicRdBtn_->hide();
        privateRdBtn_->hide();
    }
    layout->addWidget(accountBox);
    layout->addSpacing(HGAP);
    layout->addWidget(privacy);
    layout->addLayout(bulletRow(privacy1));
    layout->addLayout(bulletRow(privacy2));
    layout->addLayout(bulletRow(policy));
    layout->addStretch(1);
    layout->addWidget(errorLbl_);

    // The box is still empty at this point, so this only clears the password field.
    setPasswordField();
    // A placeholder of type GOOGLE; getValues replaces it, and credentialChecked fills in the
    // login and password.
    newAccount_ = std::make_shared<Account>();
    newAccount_->setAccountType(AccountType::GOOGLE);
}

GoogleAccountPage::~GoogleAccountPage() {
    // A check still running must not report to a page that is gone.
    if (thread_) thread_->disconnect(this);
}

QLabel* GoogleAccountPage::statusLabel() const { return errorLbl_; }

QString GoogleAccountPage::key(const char* base) const {
    return QString::fromLatin1(base) + getIndexString();
}

void GoogleAccountPage::reportValidity(bool valid) {
    if (valid) firePageValidEvent();
    else firePageInvalidEvent();
}

// Returns the index of the first stored account whose login equals the shown text exactly. For
// example, with stored "a@x" and "b@x", "b@x" gives 1, while "b@" or an empty box give nullopt.
std::optional<int> GoogleAccountPage::selectedAccount() const {
    const QString shown = emailFld_->currentText();
    if (shown.isEmpty()) return std::nullopt;
    for (int i = 0; i < localAccounts_.size(); ++i)
        if (localAccounts_[i]->getLogin() == shown) return i;
    return std::nullopt;
}

void GoogleAccountPage::loadGoogleAccounts() {
    // The login is saved before the list is rebuilt, so the same account can be selected again
    // after a reload, for example after the edit dialog.
    const auto remembered = selectedAccount();
    const QString rememberedLogin = remembered ? localAccounts_[*remembered]->getLogin() : QString();
    localAccounts_.clear();
    for (const Account& account : ManagerFactory::getUIContactMgr().loadAccounts(AccountType::GOOGLE))
        localAccounts_.append(std::make_shared<Account>(account));
    // filling_ covers the clear and the refill, so emailEdited does not run on these changes.
    filling_ = true;
    emailFld_->clear();
    int reselect = -1;
    for (int i = 0; i < localAccounts_.size(); ++i) {
        emailFld_->addItem(localAccounts_[i]->getLogin());
        if (!rememberedLogin.isEmpty() && localAccounts_[i]->getLogin() == rememberedLogin) reselect = i;
    }
    // With no saved login, the index is -1, which leaves no item selected; the next line also
    // empties the edit text.
    emailFld_->setCurrentIndex(reselect);
    if (reselect < 0) emailFld_->setEditText(QString());
    filling_ = false;
    setPasswordField();
}

void GoogleAccountPage::setPasswordField() {
    passwordFld_->clear();
    // With an empty box or no text, the password field is left empty.
    if (emailFld_->count() == 0 || emailFld_->currentText().isEmpty()) return;
    const QString login = emailFld_->currentText();
    for (const auto& account : localAccounts_) {
        if (account->getLogin() != login) continue;
        // A stored password that cannot be read is logged; the field stays empty and is not
        // locked.
        try {
            passwordFld_->setText(account->getPassword());
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "A stored account's password cannot be read: " << e.what());
            continue;
        }
        // A stored password is shown read-only; pwEditable_ records this so actionPerformed can
        // restore it.
        passwordFld_->setReadOnly(true);
        pwEditable_ = false;
    }
}

void GoogleAccountPage::emailEdited() {
    isValidCreds_ = false;
    // An empty e-mail unlocks and empties the password field and makes the page invalid.
    if (emailFld_->currentText().trimmed().isEmpty()) {
        passwordFld_->clear();
        passwordFld_->setReadOnly(false);
        pwEditable_ = true;
        editAccountBtn_->setEnabled(false);
        firePageInvalidEvent();
        return;
    }
    const QString typed = emailFld_->currentText();
    bool prefixOfLogin = false;
    for (const auto& account : localAccounts_)
        if (account->getLogin().startsWith(typed)) prefixOfLogin = true;
    const auto selected = selectedAccount();
    // The stored path needs the text to equal a stored login exactly; a partial match such as "b@"
    // goes to the new-login branch below.
    if (selected && prefixOfLogin) {
        setPasswordField();
        // The password is locked and the page made valid only when the stored password is longer
        // than one character; otherwise the code falls through and treats the login as new.
        if (passwordFld_->text().size() > 1) {
            passwordFld_->setReadOnly(true);
            pwEditable_ = false;
            editAccountBtn_->setEnabled(true);
            firePageValidEvent();
            return;
        }
    }
    // A login that is not stored needs a password typed in, so the field is emptied and unlocked
    // and the page stays invalid until then.
    passwordFld_->clear();
    passwordFld_->setReadOnly(false);
    pwEditable_ = true;
    editAccountBtn_->setEnabled(false);
    firePageInvalidEvent();
}

void GoogleAccountPage::passwordEdited() {
    isValidCreds_ = false;
    if (emailFld_->currentText().trimmed().isEmpty() || passwordFld_->text().isEmpty()) {
        editAccountBtn_->setEnabled(false);
        firePageInvalidEvent();
        return;
    }
    // With a password present, the trimmed e-mail must be longer than one character: "a" stays
    // invalid, "ab" is enough.
    reportValidity(emailFld_->currentText().trimmed().size() > 1);
}

void GoogleAccountPage::accountChosen() {
    isValidCreds_ = false;
    setPasswordField();
    // Picking a stored account whose password could not be read leaves the password empty, so the
    // page stays invalid and the edit button off.
    const bool usable = !emailFld_->currentText().isEmpty() && !passwordFld_->text().isEmpty();
    editAccountBtn_->setEnabled(usable);
    reportValidity(usable);
}

void GoogleAccountPage::enableAccountPanel(bool enabled) {
    emailFld_->setEnabled(enabled);
    // Disabling the panel also locks the password; enabling unlocks it, and the CAL_PRIVATE branch
    // then restores the lock for a stored account.
    passwordFld_->setReadOnly(!enabled);
    // The edit button comes back only when a stored account is selected.
    editAccountBtn_->setEnabled(enabled && selectedAccount().has_value());
}

void GoogleAccountPage::actionPerformed(const QString& command) {
    if (command == QStringLiteral("CAL_PRIVATE")) {
        enableAccountPanel(true);
        // Restores the password lock from pwEditable_, so a stored password stays read-only after
        // the panel is enabled.
        passwordFld_->setReadOnly(!pwEditable_);
        reportValidity(!emailFld_->currentText().isEmpty() && !passwordFld_->text().isEmpty());
    } else if (command == QStringLiteral("CAL_PUBLIC")) {
        enableAccountPanel(false);
        // The public choice needs no credentials and is always valid.
        firePageValidEvent();
    } else if (command == QStringLiteral("EDIT_ACCOUNT")) {
        const auto selected = selectedAccount();
        // Only a stored account can be edited.
        if (!selected) return;
        ManagerFactory::getUIAnalyticsController().trackAsynchronously(QStringLiteral("EDIT_ACCOUNT_BYACCOUNTPAGE"));
        // The dialog's parent is the wizard dialog when there is one, otherwise the page. The
        // dialog edits a model built from the selected stored account, with deleting turned off.
        auto* editor = new EditAccountDialog(wizardDialog_ ? static_cast<QWidget*>(wizardDialog_) : this,
                                             std::make_shared<EditAccountModel>(*localAccounts_[*selected]), false);
        editor->setAllowDelete(false);
        ModalRunner::run(editor);
        editor->deleteLater();
        // Reloading the accounts brings in any change made in the dialog and selects the same
        // login again if it still exists.
        loadGoogleAccounts();
        firePageValidEvent();
    }
}

void GoogleAccountPage::setValues(const WizardValues& values) {
    // Each visit starts on the private choice, with no message and no passed check.
    loadGoogleAccounts();
    privateRdBtn_->setChecked(true);
    actionPerformed(QStringLiteral("CAL_PRIVATE"));
    messages_->setMessage(CLEAR);
    isValidCreds_ = false;
    passwordFld_->setReadOnly(true);

    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    // The page counts as paired when a multi-sync type is present or the calendar type is one of
    // the two pairings with Google.
    const bool paired = values.contains(QStringLiteral("calendar.multisync.type")) || kind == QStringLiteral("outlook_google") ||
                        kind == QStringLiteral("appleical_google");
    // The public choice can appear only on the page with index 0 when it is not paired, and then
    // only outside multi-sync and for the "CALENDAR" product; every other case hides it and forces
    // the private choice.
    if (getIndex() == 0 && !paired) {
        publicRdBtn_->setVisible(!layoutMultiSync_ && getProductVersion() == QStringLiteral("CALENDAR"));
    } else {
        publicRdBtn_->hide();
        privateRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("CAL_PRIVATE"));
    }

    filling_ = true;
    // A given account selects the stored account with the same login, the last match winning.
    // Without a match, its login is typed into the box while filling_ still blocks emailEdited.
    const auto given = values.value(key("google.account")).value<std::shared_ptr<Account>>();
    int choice = -1;
    if (given) {
        for (int i = 0; i < localAccounts_.size(); ++i)
            if (localAccounts_[i]->getLogin() == given->getLogin()) choice = i;
        if (choice < 0) emailFld_->setEditText(given->getLogin());
    } else {
        // The latest used account; the first of equal dates.
        for (int i = 0; i < localAccounts_.size(); ++i)
            if (choice < 0 || localAccounts_[i]->getLastUsed() > localAccounts_[choice]->getLastUsed()) choice = i;
    }
    if (choice >= 0) emailFld_->setCurrentIndex(choice);
    filling_ = false;
    setPasswordField();
    // A given account that is not stored brings its own password, which stays editable.
    if (given && choice < 0) {
        passwordFld_->setText(given->getPassword());
        passwordFld_->setReadOnly(false);
        pwEditable_ = true;
    }
    editAccountBtn_->setEnabled(selectedAccount().has_value());

    // Only the radio button is checked here; the panel is not disabled, and the import and
    // only_url keys below can override the choice.
    if (getProductVersion() == QStringLiteral("CALENDAR") && values.value(key("layout.google.only_url.private")).toBool())
        publicRdBtn_->setChecked(true);
    // The private choice is valid only when the box has items, the e-mail is not blank and a
    // password is present.
    if (publicRdBtn_->isChecked()) firePageValidEvent();
    else reportValidity(emailFld_->count() > 0 && !emailFld_->currentText().trimmed().isEmpty() && !passwordFld_->text().isEmpty());

    // A public import key wins over a private one; only_url, checked afterwards, wins over both.
    if (values.contains(key("google.import_public"))) {
        publicRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("CAL_PUBLIC"));
        firePageValidEvent();
    } else if (values.contains(key("google.import_private"))) {
        privateRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("CAL_PRIVATE"));
    }
    if (values.value(key("layout.google.only_url")).toBool()) {
        publicRdBtn_->setChecked(true);
        actionPerformed(QStringLiteral("CAL_PUBLIC"));
    }
    // Focus goes to the e-mail box on the private choice and to the public button otherwise.
    QPointer<QWidget> focus = privateRdBtn_->isChecked() ? static_cast<QWidget*>(emailFld_) : publicRdBtn_;
    // Both pointers let the queued call skip objects that have been destroyed by the time it runs.
    QPointer<GoogleAccountPage> self(this);
    QMetaObject::invokeMethod(this, [self, focus] {
        if (focus) focus->setFocus();
        // The wizard sets Next from isPageValid() right after entering the page, which holds
        // only after the check; a filled-in page must still let Next start the check.
        if (self && (self->publicRdBtn_->isChecked() ||
                     (!self->emailFld_->currentText().trimmed().isEmpty() && !self->passwordFld_->text().isEmpty())))
            self->firePageValidEvent();
    }, Qt::QueuedConnection);
}

WizardValues GoogleAccountPage::getValues() {
    WizardValues values;
    if (privateRdBtn_->isChecked()) {
        // A selected stored account is passed on as the same object; otherwise a new GOOGLE
        // account is built from the typed login and password and marked as used now.
        if (const auto selected = selectedAccount()) {
            newAccount_ = localAccounts_[*selected];
        } else {
            newAccount_ = std::make_shared<Account>(emailFld_->currentText(), passwordFld_->text());
            newAccount_->setAccountType(AccountType::GOOGLE);
            newAccount_->setLastUsed(Clock::now());
        }
        values.insert(key("google.account"), QVariant::fromValue(newAccount_));
        values.insert(key("layout.google.only_url"), false);
        values.insert(key("nav.google_account_selection"), QStringLiteral("private"));
    } else {
        // The public choice writes only the flow keys and no account.
        values.insert(key("layout.google.only_url"), true);
        values.insert(key("nav.google_account_selection"), QStringLiteral("public"));
        values.insert(key("nav.google_flow"), QStringLiteral("public_url"));
    }
    return values;
}

WizardValues GoogleAccountPage::getValues(int n) {
    if (n > 0) {
        // The public choice needs no check and returns its values straight away.
        if (!privateRdBtn_->isChecked()) return getValues();
        // Once a check has passed, the call returns no values at all.
        if (isValidCreds_) return {};
        // Starts the check and returns the values at once; the check's result arrives later
        // through credentialChecked.
        validCredential();
        return getValues();
    }
    WizardValues owned;
    // n <= 0 returns the keys the page owns, each with an empty value.
    for (const char* k : {"google.account", "layout.google.only_url", "nav.google_account_selection"}) owned.insert(key(k), QString());
    owned.insert(QStringLiteral("nav.google_flow"), QString());
    return owned;
}

bool GoogleAccountPage::isPageValid() {
    // The public choice is always valid.
    if (!privateRdBtn_->isChecked()) return true;
    if (emailFld_->currentText().trimmed().isEmpty() || passwordFld_->text().isEmpty()) {
        // Resets the status icon to idle while the e-mail or password is missing.
        errorLbl_->setIcon(IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon());
        return false;
    }
    // With both fields filled, the page is valid only once a check has passed.
    return isValidCreds_;
}

void GoogleAccountPage::validCredential() {
    // Next is turned off until the check answers, so it cannot be pressed again meanwhile.
    firePageInvalidEvent();
    messages_->setMessage(VALIDATING);
    // Login and password are copied on the GUI thread; the worker sees only these copies.
    const QString login = emailFld_->currentText();
    const QString password = passwordFld_->text();
    // Starts false, so a check that throws is reported as a rejection.
    auto accepted = std::make_shared<bool>(false);
    UICalendarMgr* manager = &calendarManager();
    thread_ = startWorker([manager, login, password, accepted] {
        try {
            *accepted = manager->validateGoogleCredentials(login, password);
        } catch (const std::exception& e) {
            // The exception is only logged; accepted stays false.
            LOG4CXX_INFO(logger, "Google credential check failed: " << e.what());
        }
    }, [this, accepted, login, password] { credentialChecked(*accepted, login, password); });
}

void GoogleAccountPage::credentialChecked(bool accepted, const QString& login, const QString& password) {
    // A rejection unlocks the password field and puts the focus on the e-mail box so the user can
    // correct either one.
    isValidCreds_ = accepted;
    if (!accepted) {
        messages_->setMessage(ERROR_CREDENTIALS);
        firePageInvalidEvent();
        emailFld_->setFocus();
        passwordFld_->setReadOnly(false);
        return;
    }
    messages_->setMessage(CLEAR);
    // newAccount_ is the object set by the getValues call that followed the start of the check, so
    // updating it here also updates the account already placed under "google.account".
    newAccount_->setAccountType(AccountType::GOOGLE);
    newAccount_->setLogin(login);
    newAccount_->setPassword(password);
    storeCheckedAccount(*newAccount_);
    // After a passed check the wizard moves on by itself; isValidCreds_ now makes isPageValid
    // true.
    fireNextPage();
}

bool GoogleAccountPage::waitForCheckForTesting(int timeoutMs) {
    // WorkerWait::untilFinished waits on the check's thread for up to timeoutMs.
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
