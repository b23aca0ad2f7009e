#pragma once

#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QThread;

namespace brelvo {

class LinkLabel;
class RvDialog;
class RvTextField;

// The Brelvo account a wizard works with (user name and password of the maker's Hub
// service), checked on a thread of its own and stored once accepted. In its Hub form
// the user may instead subscribe to one Hub calendar by its address, which is checked
// at once. Writes "brelvo.account", "brelvo.user_name", "nav.properties_type" and, for
// an address, "hub.imported_url", "hub.calendar" and "hub.calendar_list".
class BrelvoAccountPage : public RvWizardPanel {
    Q_OBJECT
public:
    enum Message { ERROR_CREDENTIALS = 0, VALIDATING = 1, CLEAR = 2, OTHER = 3 };
    static constexpr int HGAP = 10;
    static constexpr int VGAP = 10;

    // Looks up the Hub calendar behind an address, with the caller's access level. Throws
    // HubLookupForbidden when sharing is off for it, anything else when it is no Hub calendar.
    using HubCalendarLookup = std::function<std::shared_ptr<SyncSource>(const QString& address)>;
    struct HubLookupForbidden : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // Installed by the Hub connector; without it no address is accepted.
    static void setHubCalendarLookup(HubCalendarLookup lookup);

    BrelvoAccountPage(RvDialog* dialog, bool hubCal, bool newStep, int index, QWidget* parent = nullptr);

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;
    // "BROWSE", "URL" and "EDIT_ACCOUNT".
    void actionPerformed(const QString& command);

    // Tests: waits for the running credential check and delivers its result.
    bool waitForCheckForTesting(int timeoutMs = 10000);
    QComboBox* userField() const { return emailFld_; }
    QLineEdit* passwordField() const { return passwordFld_; }
    RvTextField* urlField() const { return urlFld_; }
    QRadioButton* browseButton() const { return browseRdBtn_; }
    QRadioButton* urlButton() const { return urlRdBtn_; }
    QPushButton* editAccountButton() const { return editAccountBtn_; }
    QLabel* statusLabel() const { return errorLbl_; }

private:
    void init();
    void drawHubGui();
    void drawStandardGui();
    void loadBrelvoAccounts();
    void setPasswordField();
    void lockPassword(bool locked);
    std::optional<Account> selectedAccount() const;
    QString typedLogin() const;
    void userEdited();
    void passwordEdited();
    void urlEdited();
    void accountChosen();
    void validCredential();
    void validateURL();
    void showMessage(Message message, const QString& text = QString(), bool error = true);
    QString key(const char* base) const;
    bool browsing() const;

    bool hubCal_ = false;
    bool isValidCreds_ = false;
    bool validURL_ = false;
    bool pwEditable_ = false;
    bool isInSyncCalendar_ = false;
    bool forShare_ = false;
    QList<Account> localAccounts_;
    std::shared_ptr<Account> newAccount_;
    std::shared_ptr<SyncSource> validSource_;
    QString urlString_;
    QPointer<QThread> thread_;
    RvDialog* wizardDialog_ = nullptr;
    QLabel* headerLbl_ = nullptr;
    QLabel* infoLbl_ = nullptr;
    QRadioButton* browseRdBtn_ = nullptr;
    QRadioButton* urlRdBtn_ = nullptr;
    QButtonGroup* group_ = nullptr;
    QLabel* urlLbl_ = nullptr;
    RvTextField* urlFld_ = nullptr;
    QLabel* emailLbl_ = nullptr;
    QComboBox* emailFld_ = nullptr;
    QLabel* passwordLbl_ = nullptr;
    QLineEdit* passwordFld_ = nullptr;
    QPushButton* editAccountBtn_ = nullptr;
    QLabel* errorLbl_ = nullptr;
    LinkLabel* linkLabelRegister_ = nullptr;
    LinkLabel* linkLabelForgotten_ = nullptr;
    QWidget* accountPnl_ = nullptr;
    bool filling_ = false;
};

} // namespace brelvo
