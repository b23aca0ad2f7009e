/*
 * The account editor dialog works on an EditAccountModel: it builds its fields from the model,
 * copies the field text back into the model on save, and stores the model's working account
 * through UIContactMgr. Which controls are shown and enabled depends on three things read once at
 * construction: new versus existing, the account kind, and the online state. A key-release filter
 * keeps the login and user-name fields mutually exclusive and enables save. Saving re-checks the
 * online state on a worker thread. It then hands back to the GUI thread, which validates
 * credentials, refuses duplicates and stores. Every stored, deleted or closed path ends in
 * close(), which disposes the dialog and emits disposed().
 */
#include "ui/core/account/EditAccountDialog.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/account/EditAccountModel.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/dialogs/FacebookConfigurationDialog.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <log4cxx/logger.h>
#include <thread>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("EditAccountDialog");

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// Falls back to a function-local UICalendarMgr when ManagerFactory has none registered, so source
// loading and credential checks always have a manager to call.
UICalendarMgr& calendarMgr() {
    if (UICalendarMgr* registered = ManagerFactory::getUICalendarMgr()) return *registered;
    static UICalendarMgr fallback;
    return fallback;
}

Account newGoogleAccount() {
    Account account;
    account.setAccountType(AccountType::GOOGLE);
    return account;
}

} // namespace

QString EditAccountDialog::kindText(AccountType type) {
    switch (type) {
    case AccountType::BRELVO: return QStringLiteral("Brelvo");
    case AccountType::GOOGLE: return QStringLiteral("Google");
    case AccountType::THIRTY_BOXES: return QStringLiteral("Thirty Boxes");
    case AccountType::FACEBOOK: return QStringLiteral("Facebook");
    }
    return {};
}

QIcon EditAccountDialog::kindIcon(AccountType type) {
    switch (type) {
    case AccountType::BRELVO: return IconFactory(IconFactory::ICON_BRELVO).getIcon();
    case AccountType::GOOGLE: return IconFactory(IconFactory::ICON_GOOGLE_16).getIcon();
    case AccountType::THIRTY_BOXES: return IconFactory(IconFactory::ICON_THIRTYBOXES_16).getIcon();
    case AccountType::FACEBOOK: return IconFactory(IconFactory::ICON_FACEBOOK_16).getIcon();
    }
    return {};
}

EditAccountDialog::EditAccountDialog(QWidget* parent)
    : EditAccountDialog(parent, std::make_shared<EditAccountModel>(newGoogleAccount()), true) {}

EditAccountDialog::EditAccountDialog(QWidget* parent, std::shared_ptr<EditAccountModel> model, bool isNewAccount)
    : RvDialog(parent, true), model_(std::move(model)), isNewAccount_(isNewAccount) {
    // Kept so that checkAndStore can tell whether an existing account's password was edited and
    // warn before updating.
    originalPassword_ = model_->getPassword();
    // The online state is read once here. It decides which fields and buttons start enabled, and
    // it is not re-read until save.
    online_ = BConfiguration::isOnline();
    setWindowTitle(text(isNewAccount_ ? "edit_account.title.new" : "edit_account.title.edit"));
    buildView();
    if (!isNewAccount_) fillFields();
    saveBtn_->setDefault(true);
    if (!online_) {
        // A zero-delay timer shows the offline notice only once the event loop runs, after the
        // constructor has returned and the dialog exists.
        QTimer::singleShot(0, this, [this] {
            CustomOptionPane::showConfirmDialog(this, text(isNewAccount_ ? "notify.not_online.new_account" : "notify.not_online.edit_account"),
                                                text("notify.not_online.title"));
        });
    }
}

void EditAccountDialog::buildView() {
    ContentPanel::apply(this);
    const AccountType type = model_->getAccountType();

    accountTypeCbx_ = new QComboBox(this);
    accountTypeCbx_->setEditable(false);
    // A new account can only be GOOGLE or BRELVO, and index 0 makes it GOOGLE by default. For an
    // existing account, fillFields later selects the entry matching its kind.
    const QList<AccountType> kinds = isNewAccount_ ? QList<AccountType>{AccountType::GOOGLE, AccountType::BRELVO}
                                                   : QList<AccountType>{AccountType::GOOGLE, AccountType::BRELVO, AccountType::THIRTY_BOXES, AccountType::FACEBOOK};
    for (const AccountType kind : kinds) accountTypeCbx_->addItem(kindIcon(kind), kindText(kind), static_cast<int>(kind));
    accountTypeCbx_->setCurrentIndex(0);
    accountTypeCbx_->setEnabled(isNewAccount_);
    accountTypeCbx_->setFixedWidth(150);

    auto* credentials = new QGroupBox(text("edit_account.details"), this);
    auto* loginLbl = new QLabel(text("edit_account.login"), credentials);
    auto* userNameLbl = new QLabel(text("edit_account.username"), credentials);
    auto* passwordLbl = new QLabel(text("edit_account.password"), credentials);
    loginFld_ = new RvTextField(0, credentials);
    userNameFld_ = new RvTextField(0, credentials);
    passwordFld_ = new QLineEdit(credentials);
    passwordFld_->setEchoMode(QLineEdit::Password);
    // Login and user name identify the account, so they are editable only while creating it. The
    // password stays editable for existing accounts too.
    loginFld_->setEnabled(online_ && isNewAccount_);
    userNameFld_->setEnabled(online_ && isNewAccount_);
    passwordFld_->setEnabled(online_);
    for (QWidget* field : {static_cast<QWidget*>(loginFld_), static_cast<QWidget*>(userNameFld_), static_cast<QWidget*>(passwordFld_)})
        field->installEventFilter(this);
    configLnk_ = new LinkLabel(text("edit_account.config_facebook"), credentials);
    configLnk_->setVisible(false);
    configLnk_->addActionListener([this](const ActionEvent&) { actionPerformed(QStringLiteral("CONFIG_FB")); });
    auto* grid = new QGridLayout(credentials);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(5);
    grid->addWidget(loginLbl, 0, 0);
    grid->addWidget(loginFld_, 0, 1);
    grid->addWidget(userNameLbl, 1, 0);
    grid->addWidget(userNameFld_, 1, 1);
    grid->addWidget(configLnk_, 2, 1);
    grid->addWidget(passwordLbl, 3, 0);
    grid->addWidget(passwordFld_, 3, 1);

    inUseLbl_ = new QLabel(text("edit_account.account_not_in_use"), this);
    deleteBtn_ = new QPushButton(text("edit_account.delete"), this);
    saveBtn_ = new QPushButton(text("edit_account.save"), this);
    closeBtn_ = new QPushButton(text("edit_account.close"), this);
    // The in-use check is skipped for a new account. A FACEBOOK account may be deleted even while
    // in use, since its delete path only fires an event.
    const bool inUse = !isNewAccount_ && accountInUse();
    deleteBtn_->setEnabled(online_ && !isNewAccount_ && (!inUse || type == AccountType::FACEBOOK));
    // Save starts disabled for a new account. The key-release filter enables it once a name and a
    // password have been typed.
    saveBtn_->setEnabled(online_ && !isNewAccount_);
    connect(deleteBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("DELETE")); });
    connect(saveBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("SAVE")); });
    connect(closeBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("CLOSE")); });

    const auto hideRow = [](QWidget* label, QWidget* field) {
        label->setVisible(false);
        field->setVisible(false);
    };
    // GOOGLE and new accounts hide the user-name row. THIRTY_BOXES and FACEBOOK hide both user
    // name and password and cannot be saved; FACEBOOK instead shows the configuration link.
    if (isNewAccount_ || type == AccountType::GOOGLE) {
        hideRow(userNameLbl, userNameFld_);
        if (isNewAccount_) deleteBtn_->setEnabled(false);
    } else if (type == AccountType::THIRTY_BOXES || type == AccountType::FACEBOOK) {
        hideRow(userNameLbl, userNameFld_);
        hideRow(passwordLbl, passwordFld_);
        saveBtn_->setEnabled(false);
        if (type == AccountType::FACEBOOK) configLnk_->setVisible(true);
    }
    // The label carries the "not in use" text, so it is shown only for an existing account that no
    // source uses.
    inUseLbl_->setVisible(!isNewAccount_ && !inUse);

    validationLbl_ = new QLabel(this);
    QFont bold = RvFont(RvFont::Point11).font();
    bold.setBold(true);
    validationLbl_->setFont(bold);
    auto* strip = new QWidget(this);
    strip->setAutoFillBackground(true);
    strip->setStyleSheet(QStringLiteral("background: rgb(235,235,235); border-top: 1px solid gray;"));
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(5, 3, 5, 3);
    stripRow->addWidget(validationLbl_);
    // An empty stop message leaves the strip blank but already coloured red for later errors.
    setStopValidation(QString());

    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(new QLabel(text("edit_account.account_type"), this));
    typeRow->addWidget(accountTypeCbx_);
    typeRow->addStretch();
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(deleteBtn_);
    buttons->addStretch();
    buttons->addWidget(saveBtn_);
    buttons->addWidget(closeBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 0);
    layout->addLayout(typeRow);
    layout->addWidget(credentials);
    layout->addLayout(buttons);
    layout->addWidget(inUseLbl_);
    layout->addStretch();
    layout->addWidget(strip);
    // Height shrinks for each hidden row. Example: a new account gives 250 − 25 (user-name row) −
    // 25 (hidden in-use label) = 200, resized to 360×230. An unused FACEBOOK account keeps 250,
    // giving 360×280.
    int height = 250;
    if (isNewAccount_ || type == AccountType::GOOGLE) height -= 25;
    else if (type == AccountType::THIRTY_BOXES) height -= 50;
    if (!inUseLbl_->isVisibleTo(this)) height -= 25;
    resize(360, height + 30);
}

void EditAccountDialog::fillFields() {
    loginFld_->setText(model_->getLogin());
    userNameFld_->setText(model_->getUserName());
    passwordFld_->setText(model_->getPassword());
    // findData returns −1 when the model's kind is not in the combo list; the first entry then
    // stays selected.
    const int index = accountTypeCbx_->findData(static_cast<int>(model_->getAccountType()));
    if (index >= 0) accountTypeCbx_->setCurrentIndex(index);
}

void EditAccountDialog::setAllowDelete(bool allowed) { deleteBtn_->setVisible(allowed); }

// A source-load failure is logged and reported as not in use. For FACEBOOK, any BrCalendar source
// with Facebook publishing enabled, or with a Facebook tag, counts, whatever its account. Other
// kinds need a source whose account equals this one.
bool EditAccountDialog::accountInUse() const {
    UICalendarMgr::SourceList sources;
    try {
        sources = calendarMgr().loadSources();
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Sources could not be loaded: " << e.what());
        return false;
    }
    const Account& account = model_->getAccount();
    for (const auto& source : sources) {
        if (account.getAccountType() == AccountType::FACEBOOK) {
            const auto calendar = std::dynamic_pointer_cast<BrCalendar>(source->getCalendar());
            if (!calendar) continue;
            if (calendar->isFacebookEnabled()) return true;
            for (const Tag& tag : calendar->getTags())
                if (tag.isFacebookTag()) return true;
        } else if (source->getAccount() && source->getAccount()->equals(account)) {
            return true;
        }
    }
    return false;
}

bool EditAccountDialog::eventFilter(QObject* watched, QEvent* event) {
    // Typing in one name field clears and disables the other; emptying it (whitespace counts as
    // empty) re-enables the other. Example: entering "a" in login empties and locks user name.
    // Save is enabled only when one name and a non-empty, untrimmed password are present. The base
    // filter still runs, so the key event is not swallowed.
    if (event->type() == QEvent::KeyRelease && (watched == loginFld_ || watched == userNameFld_ || watched == passwordFld_)) {
        if (watched == loginFld_) {
            const bool typed = !loginFld_->text().trimmed().isEmpty();
            if (typed) userNameFld_->clear();
            userNameFld_->setEnabled(!typed);
        } else if (watched == userNameFld_) {
            const bool typed = !userNameFld_->text().trimmed().isEmpty();
            if (typed) loginFld_->clear();
            loginFld_->setEnabled(!typed);
        }
        const bool named = !loginFld_->text().trimmed().isEmpty() || !userNameFld_->text().trimmed().isEmpty();
        saveBtn_->setEnabled(named && !passwordFld_->text().isEmpty());
    }
    return RvDialog::eventFilter(watched, event);
}

// Hidden fields are not copied back. The user name becomes empty when its row is hidden, and a
// hidden password leaves the stored password untouched. The kind comes from the combo's item data,
// not its text.
void EditAccountDialog::saveTextToModel() {
    model_->setLogin(loginFld_->text());
    model_->setUserName(userNameFld_->isVisibleTo(this) ? userNameFld_->text() : QString());
    if (passwordFld_->isVisibleTo(this)) model_->setPassword(passwordFld_->text());
    model_->setAccountType(static_cast<AccountType>(accountTypeCbx_->currentData().toInt()));
}

// Black text marks work in progress; setStopValidation uses red for a final result.
void EditAccountDialog::setStartValidation(const QString& message) {
    validationLbl_->setStyleSheet(QStringLiteral("color: black;"));
    validationLbl_->setText(message);
}

void EditAccountDialog::setStopValidation(const QString& message) {
    validationLbl_->setStyleSheet(QStringLiteral("color: red;"));
    validationLbl_->setText(message);
}

void EditAccountDialog::close(bool) {
    dispose();
    emit disposed();
}

void EditAccountDialog::actionPerformed(const QString& command) {
    if (command == QStringLiteral("SAVE")) {
        setStartValidation(text("edit_account.validate_credential"));
        saveTextToModel();
        // The online probe may take a second; the check and the store follow on this thread.
        QPointer<EditAccountDialog> self(this);
        // The model already holds the typed values before the thread starts. The QPointer drops
        // the result if the dialog was destroyed meanwhile. The queued call to qApp runs
        // checkAndStore on the GUI thread, where widgets may be touched.
        std::thread([self] {
            const bool online = BConfiguration::isOnline();
            QMetaObject::invokeMethod(
                qApp, [self, online] {
                    if (self) self->checkAndStore(online);
                },
                Qt::QueuedConnection);
        }).detach();
    } else if (command == QStringLiteral("DELETE")) {
        if (model_->getAccountType() != AccountType::FACEBOOK) {
            // Answer 0 is the first option in the list ("Yes"). Only then is the account deleted
            // from the contact store and the dialog closed.
            const int answer = CustomOptionPane::showCustomConfirmDialog(this, text("edit_account.delete.popup_message"), text("edit_account.delete.popup_title"), 1,
                                                                         CustomOptionPane::QUESTION_MESSAGE, {QStringLiteral("Yes"), QStringLiteral("No")});
            if (answer == 0) {
                UIContactMgr::getInstance().deleteAccount(model_->getAccount());
                close(true);
            }
        } else {
            // A FACEBOOK account is not deleted here. A FACEBOOK_DELETE event with this dialog as
            // source is fired, and handling is left to its listeners.
            const int answer = CustomOptionPane::showCustomConfirmDialog(this, text("edit_account.delete_fb.popup_message"), text("edit_account.delete.popup_title"), 0,
                                                                         CustomOptionPane::QUESTION_MESSAGE, {text("option.ok"), text("option.cancel")});
            if (answer == 0) {
                BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::FACEBOOK_DELETE);
                close(false);
            }
        }
    } else if (command == QStringLiteral("CONFIG_FB")) {
        FacebookConfigurationDialog options(this);
        ModalRunner::run(&options);
        // The configuration dialog may change which sources or tags publish to Facebook, so the
        // in-use label is recomputed after it closes.
        inUseLbl_->setVisible(!isNewAccount_ && !accountInUse());
    } else if (command == QStringLiteral("CLOSE")) {
        close(false);
    }
}

// An account counts as a duplicate when a stored account has the same login, the same deciphered
// password and the same kind. A stored account whose password cannot be read is skipped, so it
// never counts as a duplicate.
bool EditAccountDialog::isDuplicate() {
    for (const Account& stored : UIContactMgr::getInstance().loadAccounts()) {
        QString password;
        try {
            password = stored.getPassword();
        } catch (const std::exception&) {
            continue;
        }
        if (stored.getLogin() == model_->getLogin() && password == model_->getPassword() && stored.getAccountType() == model_->getAccountType()) return true;
    }
    return false;
}

// Steps run in order: online, kind, credentials, duplicate, store. Each failure shows a red
// message and leaves the dialog open for correction. Kinds other than GOOGLE and BRELVO return
// with no message, leaving the black progress text. Credential validation runs on the GUI thread.
void EditAccountDialog::checkAndStore(bool online) {
    if (!online) {
        setStopValidation(text("edit_account.not_online"));
        return;
    }
    const AccountType type = model_->getAccountType();
    if (type != AccountType::GOOGLE && type != AccountType::BRELVO) return;
    const bool valid = type == AccountType::GOOGLE ? calendarMgr().validateGoogleCredentials(model_->getLogin(), model_->getPassword())
                                                   : calendarMgr().validateBrelvoCredentials(model_->getLogin(), model_->getPassword());
    if (!valid) {
        setStopValidation(text("edit_account.invalid_credential"));
        return;
    }
    // Clears the progress text before the duplicate check, which may set its own message.
    setStopValidation(QString());
    if (isNewAccount_ && isDuplicate()) {
        setStopValidation(text("edit_account.duplicate_account"));
        return;
    }
    auto& contacts = UIContactMgr::getInstance();
    // BRELVO accounts are saved or updated without the password-change warning.
    if (type == AccountType::BRELVO) {
        if (isNewAccount_) contacts.saveAccount(model_->getAccount());
        else contacts.updateAccount(model_->getAccount());
        close(true);
        return;
    }
    // An unchanged GOOGLE password is updated directly. A changed one is updated only if the
    // warning's first option (OK) is chosen; on cancel the dialog still closes without updating.
    if (isNewAccount_) {
        contacts.saveAccount(model_->getAccount());
    } else if (model_->getPassword() == originalPassword_) {
        contacts.updateAccount(model_->getAccount());
    } else if (showPasswordChangedWarning() == 0) {
        contacts.updateAccount(model_->getAccount());
    }
    close(true);
}

// Returns the index of the chosen option: 0 for OK, 1 for cancel.
int EditAccountDialog::showPasswordChangedWarning() {
    return CustomOptionPane::showCustomConfirmDialog(this, text("edit_account.password_changed.message"), text("edit_account.password_changed.title"), 0,
                                                     CustomOptionPane::QUESTION_MESSAGE, {text("option.ok"), text("option.cancel")});
}

} // namespace brelvo
