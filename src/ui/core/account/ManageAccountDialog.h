#pragma once

#include "core/model/Account.h"
#include "ui/core/utilities/component/RvDialog.h"

#include <QList>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace brelvo {

// The account manager: every stored account in a table sorted by login, with the
// account editor for a new or the selected account, and deletion of accounts that no
// connector uses. The list is reloaded from the store whenever an editor closes.
class ManageAccountDialog : public RvDialog {
    Q_OBJECT
public:
    explicit ManageAccountDialog(QWidget* owner = nullptr);

    void actionPerformed(const QString& command, bool fromMenu = false);
    // The accounts shown, in the order of the store (not of the table).
    const QList<Account>& accounts() const { return accounts_; }
    // The stored account behind a row of the table as it is sorted, or none.
    const Account* accountAtRow(int row) const;

    QTableWidget* table() const { return accountTable_; }
    QPushButton* newButton() const { return newAccountBtn_; }
    QPushButton* editButton() const { return editAccountBtn_; }
    QPushButton* deleteButton() const { return deleteAccountBtn_; }
    QPushButton* doneButton() const { return doneBtn_; }
    QMenu* popupMenu() const { return accountPopupMenu_; }
    QAction* deleteMenuItem() const { return deleteAccountMnItem_; }
    // A mouse release on the table at a point of its viewport.
    void mouseReleased(QPoint viewportPoint, Qt::MouseButton button, int clickCount);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void refresh();
    void openEditor(const Account* account);
    bool accountInUseColumn(const Account& account) const;
    int selectedStoreIndex() const;

    QList<Account> accounts_;
    QTableWidget* accountTable_ = nullptr;
    QPushButton* newAccountBtn_ = nullptr;
    QPushButton* editAccountBtn_ = nullptr;
    QPushButton* deleteAccountBtn_ = nullptr;
    QPushButton* doneBtn_ = nullptr;
    QMenu* accountPopupMenu_ = nullptr;
    QAction* editAccountMnItem_ = nullptr;
    QAction* deleteAccountMnItem_ = nullptr;
};

} // namespace brelvo
