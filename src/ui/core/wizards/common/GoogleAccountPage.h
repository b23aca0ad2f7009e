#pragma once

#include "core/model/Account.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QThread;

namespace brelvo {

class RvDialog;
class RvLabel;
class RvMessageLabel;

// The Google account whose calendars one side of a connector uses: a stored account or
// a typed address and password. Next checks the pair with Google on a thread of its own,
// stores a new or changed account and only then moves the wizard on. Writes
// "google.account", "layout.google.only_url" and "nav.google_account_selection".
class GoogleAccountPage : public RvWizardPanel {
    Q_OBJECT
public:
    enum Message { ERROR_CREDENTIALS = 0, VALIDATING = 1, CLEAR = 2 };
    static constexpr int HGAP = 10;
    static constexpr int VGAP = 5;

    GoogleAccountPage(int index, RvDialog* dialog, bool layoutMultiSync, QWidget* parent = nullptr);
    ~GoogleAccountPage() override;

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;
    // "EDIT_ACCOUNT", "CAL_PUBLIC" and "CAL_PRIVATE".
    void actionPerformed(const QString& command);

    // Tests: waits for the running credential check and delivers its result.
    bool waitForCheckForTesting(int timeoutMs = 10000);
    QComboBox* emailField() const { return emailFld_; }
    QLineEdit* passwordField() const { return passwordFld_; }
    QPushButton* editAccountButton() const { return editAccountBtn_; }
    QRadioButton* publicButton() const { return publicRdBtn_; }
    QRadioButton* privateButton() const { return privateRdBtn_; }
    QLabel* statusLabel() const;

private:
    void loadGoogleAccounts();
    void setPasswordField();
    std::optional<int> selectedAccount() const;
    void emailEdited();
    void passwordEdited();
    void accountChosen();
    void enableAccountPanel(bool enabled);
    void validCredential();
    void credentialChecked(bool accepted, const QString& login, const QString& password);
    void reportValidity(bool valid);
    QString key(const char* base) const;

    bool isValidCreds_ = false;
    bool layoutMultiSync_ = false;
    bool pwEditable_ = false;
    QList<std::shared_ptr<Account>> localAccounts_;
    std::shared_ptr<Account> newAccount_;
    RvDialog* wizardDialog_ = nullptr;
    QPointer<QThread> thread_;
    QLabel* headerLbl_ = nullptr;
    QLabel* infoLbl_ = nullptr;
    QComboBox* emailFld_ = nullptr;
    QLineEdit* passwordFld_ = nullptr;
    QPushButton* editAccountBtn_ = nullptr;
    QRadioButton* publicRdBtn_ = nullptr;
    QRadioButton* privateRdBtn_ = nullptr;
    RvLabel* errorLbl_ = nullptr;
    std::unique_ptr<RvMessageLabel> messages_;
    bool filling_ = false;
};

} // namespace brelvo
