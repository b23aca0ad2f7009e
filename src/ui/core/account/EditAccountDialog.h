#pragma once

#include "core/model/AccountType.h"
#include "ui/core/utilities/component/RvDialog.h"

#include <QIcon>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brelvo {

class EditAccountModel;
class LinkLabel;
class RvTextField;

// The account editor over one web-service account. A new account (Google or Hub) and a
// changed password are checked online against the service before anything is stored,
// and a second account with the same kind, login and password is refused. An account no
// connector uses can be deleted.
class EditAccountDialog : public RvDialog {
    Q_OBJECT
public:
    EditAccountDialog(QWidget* parent, std::shared_ptr<EditAccountModel> model, bool isNewAccount);
    // A new Google account with no login and no password.
    explicit EditAccountDialog(QWidget* parent);

    void setAllowDelete(bool allowed);
    bool getIsNewAccount() const { return isNewAccount_; }
    void actionPerformed(const QString& command);
    // True when some connector uses the account (a Facebook account: a connector or tag
    // that publishes to Facebook).
    bool accountInUse() const;
    const std::shared_ptr<EditAccountModel>& model() const { return model_; }

    // The name and picture of an account kind as the account windows show it.
    static QString kindText(AccountType type);
    static QIcon kindIcon(AccountType type);

    QComboBox* typeBox() const { return accountTypeCbx_; }
    RvTextField* loginField() const { return loginFld_; }
    RvTextField* userNameField() const { return userNameFld_; }
    QLineEdit* passwordField() const { return passwordFld_; }
    QPushButton* saveButton() const { return saveBtn_; }
    QPushButton* deleteButton() const { return deleteBtn_; }
    QPushButton* closeButton() const { return closeBtn_; }
    QLabel* inUseLabel() const { return inUseLbl_; }
    QLabel* validationLabel() const { return validationLbl_; }
    LinkLabel* configLink() const { return configLnk_; }

signals:
    // The dialog was closed for good (stored, deleted or closed).
    void disposed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildView();
    void fillFields();
    void saveTextToModel();
    void setStartValidation(const QString& text);
    void setStopValidation(const QString& text);
    void checkAndStore(bool online);
    bool isDuplicate();
    void close(bool stored);
    int showPasswordChangedWarning();

    std::shared_ptr<EditAccountModel> model_;
    bool isNewAccount_;
    QString originalPassword_;
    bool online_ = false;
    QComboBox* accountTypeCbx_ = nullptr;
    RvTextField* loginFld_ = nullptr;
    RvTextField* userNameFld_ = nullptr;
    QLineEdit* passwordFld_ = nullptr;
    LinkLabel* configLnk_ = nullptr;
    QLabel* inUseLbl_ = nullptr;
    QPushButton* deleteBtn_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* closeBtn_ = nullptr;
    QLabel* validationLbl_ = nullptr;
};

} // namespace brelvo
