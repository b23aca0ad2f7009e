/*
 * The account list dialog shows each stored account as a row of kind, login and an in-use mark. It
 * keeps the loaded accounts in accounts_ and tags each row with its index there, so sorting by
 * login never breaks the row-to-account link. Buttons, the right-click menu and double-clicks all
 * go through actionPerformed. Editing opens EditAccountDialog modally and reloads the list when it
 * is disposed. Deleting either removes through UIContactMgr, refuses accounts in use, or fires
 * Facebook events for a FACEBOOK account.
 */
#include "ui/core/account/ManageAccountDialog.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/account/EditAccountDialog.h"
#include "ui/core/account/EditAccountModel.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMutex>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ManageAccountDialog");

// Each kind cell stores the account's index in accounts_ under this role, because the visible row
// order changes once the table is sorted.
constexpr int StoreIndexRole = Qt::UserRole + 1;

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

void track(const char* name) { ManagerFactory::getUIAnalyticsController().trackAsynchronously(QString::fromLatin1(name)); }

// Sorts logins trimmed and without regard to case.
class LoginItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override {
        return QString::compare(text().trimmed(), other.text().trimmed(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

ManageAccountDialog::ManageAccountDialog(QWidget* owner)
    : RvDialog(owner ? owner : static_cast<QWidget*>(ManagerFactory::getUIView()), true) {
    setWindowTitle(text("manage_account.dialog.title"));
    ContentPanel::apply(this);
    const QSize smallBtnDim = BConfiguration::isMac() ? QSize(26, 26) : QSize(21, 21);
    const auto small = [this, smallBtnDim](IconFactory icon, const char* tip, const char* command) {
        auto* b = new QPushButton(this);
        b->setIcon(icon.getIcon());
        b->setToolTip(text(tip));
        b->setFixedSize(smallBtnDim);
        // The command is captured as a string literal pointer, which stays valid for the program's
        // life.
        connect(b, &QPushButton::clicked, this, [this, command] { actionPerformed(QString::fromLatin1(command)); });
        return b;
    };
    newAccountBtn_ = small(IconFactory(IconFactory::NEW_ACCOUNT), "manage_account.new_button.tooltip", "NEW_ACCOUNT");
    editAccountBtn_ = small(IconFactory(IconFactory::EDIT_ACCOUNT), "manage_account.edit_button.tooltip", "EDIT_ACCOUNT");
    deleteAccountBtn_ = small(IconFactory(IconFactory::DELETE_ACCOUNT), "manage_account.delete_button.tooltip", "DELETE_ACCOUNT");
    editAccountBtn_->setEnabled(false);
    deleteAccountBtn_->setEnabled(false);
    doneBtn_ = new QPushButton(text("manage_account.done"), this);
    doneBtn_->setToolTip(text("manage_account.done.tooltip"));
    connect(doneBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("DONE")); });

    accountTable_ = new QTableWidget(0, 3, this);
    accountTable_->setObjectName(QStringLiteral("ACCOUNT_TABLE"));
    accountTable_->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Login"), QStringLiteral("In Use")});
    accountTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    accountTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    accountTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    accountTable_->verticalHeader()->hide();
    accountTable_->horizontalHeader()->setSectionsMovable(false);
    accountTable_->horizontalHeader()->setStretchLastSection(false);
    accountTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The filter is installed on the viewport because mouse events on the cells arrive there, not
    // on the table itself.
    accountTable_->viewport()->installEventFilter(this);

    accountPopupMenu_ = new QMenu(this);
    editAccountMnItem_ = accountPopupMenu_->addAction(QStringLiteral("Edit"));
    deleteAccountMnItem_ = accountPopupMenu_->addAction(QStringLiteral("Delete account"));
    // Menu commands pass fromMenu = true, which only selects the analytics event names.
    connect(editAccountMnItem_, &QAction::triggered, this, [this] { actionPerformed(QStringLiteral("EDIT_ACCOUNT"), true); });
    connect(deleteAccountMnItem_, &QAction::triggered, this, [this] { actionPerformed(QStringLiteral("DELETE_ACCOUNT"), true); });

    auto* inUseLbl = new QLabel(text("manage_account.account_used"), this);
    auto* side = new QVBoxLayout();
    side->setSpacing(2);
    side->addWidget(newAccountBtn_);
    side->addWidget(editAccountBtn_);
    side->addWidget(deleteAccountBtn_);
    side->addStretch();
    auto* tableRow = new QHBoxLayout();
    tableRow->addLayout(side);
    tableRow->addWidget(accountTable_, 1);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(inUseLbl);
    bottom->addStretch();
    bottom->addWidget(doneBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 10, 10, 10);
    layout->addLayout(tableRow, 1);
    layout->addLayout(bottom);
    // Example: off the Mac this fixes the dialog at 508×310; on the Mac it is 508×300.
    setFixedSize(500 + 8, 280 + (BConfiguration::isMac() ? 20 : 30));
    reload();
}

void ManageAccountDialog::reload() {
    // A load failure is logged and shows an empty list instead of failing construction.
    try {
        accounts_ = UIContactMgr::getInstance().loadAccounts();
    } catch (const std::exception& e) {
        LOG4CXX_ERROR(logger, "Accounts could not be loaded: " << e.what());
        accounts_.clear();
    }
    refresh();
}

// Sources are loaded again for every row. A load failure is logged and the account shown as
// unused.
bool ManageAccountDialog::accountInUseColumn(const Account& account) const {
    try {
        UICalendarMgr* manager = ManagerFactory::getUICalendarMgr();
        UICalendarMgr fallback;
        for (const auto& source : (manager ? manager : &fallback)->loadSources())
            if (source->getAccount() && source->getAccount()->equals(account)) return true;
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Sources could not be loaded: " << e.what());
    }
    return false;
}

void ManageAccountDialog::refresh() {
    // Sorting is off while rows are filled, so a setItem call cannot move a half-filled row. It is
    // switched back on and sorted by login afterwards.
    accountTable_->setSortingEnabled(false);
    accountTable_->clearContents();
    accountTable_->setRowCount(static_cast<int>(accounts_.size()));
    const QIcon check = IconFactory(IconFactory::ACCOUNT_CHECKBOX).getIcon();
    for (int i = 0; i < accounts_.size(); ++i) {
        const Account& account = accounts_[i];
        auto* kind = new QTableWidgetItem(EditAccountDialog::kindIcon(account.getAccountType()),
                                           EditAccountDialog::kindText(account.getAccountType()));
        kind->setData(StoreIndexRole, i);
        accountTable_->setItem(i, 0, kind);
        accountTable_->setItem(i, 1, new LoginItem(account.getLogin()));
        const bool used = accountInUseColumn(account);
        accountTable_->setItem(i, 2, used ? new QTableWidgetItem(check, QStringLiteral("  ")) : new QTableWidgetItem(QString()));
    }
    accountTable_->setSortingEnabled(true);
    accountTable_->sortItems(1, Qt::AscendingOrder);
    accountTable_->setColumnWidth(0, 100);
    accountTable_->setColumnWidth(2, 35);
    for (int i = 0; i < accountTable_->rowCount(); ++i) accountTable_->setRowHeight(i, 16);
    // After every refresh nothing is selected, so the edit and delete buttons start disabled until
    // a row is clicked.
    accountTable_->clearSelection();
    editAccountBtn_->setEnabled(false);
    deleteAccountBtn_->setEnabled(false);
}

const Account* ManageAccountDialog::accountAtRow(int row) const {
    const QTableWidgetItem* item = accountTable_->item(row, 0);
    if (!item) return nullptr;
    const int index = item->data(StoreIndexRole).toInt();
    // Returns null for a row with no kind cell or an index outside accounts_.
    return index >= 0 && index < accounts_.size() ? &accounts_[index] : nullptr;
}

int ManageAccountDialog::selectedStoreIndex() const {
    const auto rows = accountTable_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    const QTableWidgetItem* item = accountTable_->item(rows.first().row(), 0);
    // Answers −1 when nothing is selected, and callers then do nothing.
    return item ? item->data(StoreIndexRole).toInt() : -1;
}

void ManageAccountDialog::openEditor(const Account* account) {
    // A null account opens the editor for a new Google account; otherwise the editor works on a
    // copy of the given account.
    std::unique_ptr<EditAccountDialog> editor =
        account ? std::make_unique<EditAccountDialog>(this, std::make_shared<EditAccountModel>(*account), false) : std::make_unique<EditAccountDialog>(this);
    // Every close of the editor but its window button reloads the list from the store.
    connect(editor.get(), &EditAccountDialog::disposed, this, [this] { reload(); });
    ModalRunner::run(editor.get());
}

void ManageAccountDialog::actionPerformed(const QString& command, bool fromMenu) {
    if (command == QStringLiteral("NEW_ACCOUNT")) {
        track("NEW_ACCOUNT_BYMANAGEDIALOG");
        openEditor(nullptr);
    } else if (command == QStringLiteral("EDIT_ACCOUNT")) {
        track(fromMenu ? "EDIT_ACCOUNT_BYMANAGEDIALOGRCLICKMENU" : "EDIT_ACCOUNT_BYMANAGEDIALOG");
        const int index = selectedStoreIndex();
        if (index < 0) return;
        // Taking a copy keeps the account independent of accounts_, which the editor's disposed
        // signal replaces through reload.
        const Account account = accounts_[index];
        openEditor(&account);
    } else if (command == QStringLiteral("DELETE_ACCOUNT")) {
        const int index = selectedStoreIndex();
        if (index < 0) return;
        const Account account = accounts_[index];
        auto& contacts = UIContactMgr::getInstance();
        const bool used = contacts.isAccountUsed(account);
        const char* point = fromMenu ? "DELETE_ACCOUNT_BYMANAGEDIALOGRCLICKMENU" : "DELETE_ACCOUNT_BYMANAGEDIALOG";
        // FACEBOOK accounts skip the in-use refusal and are not deleted through UIContactMgr.
        // After confirmation, FACEBOOK_DELETE is fired, the row is removed from the local list
        // only, and FACEBOOK_WIZARD_COMPLETE is fired after the refresh.
        if (account.getAccountType() == AccountType::FACEBOOK) {
            const int answer = CustomOptionPane::showCustomConfirmDialog(this, text("manage_account.confirm_delete_fb.message"), text("manage_account.confirm_delete.title"),
                                                                         0, CustomOptionPane::QUESTION_MESSAGE, {text("option.ok"), text("option.cancel")});
            if (answer != 0) return;
            auto& bus = BrelvoEventHandler::getInstance();
            bus.fireEvent(std::any(this), UIEventType::FACEBOOK_DELETE);
            track(point);
            accounts_.removeAt(index);
            refresh();
            bus.fireEvent(std::any(this), UIEventType::FACEBOOK_WIZARD_COMPLETE);
        } else if (used) {
            CustomOptionPane::showMessageDialog(ManagerFactory::getUIView(), text("manage_account.account_used.message"), text("manage_account.account_used.title"),
                                                CustomOptionPane::ERROR_MESSAGE);
        } else if (CustomOptionPane::showConfirmDialog(this, text("manage_account.confirm_delete.message"), text("manage_account.confirm_delete.title")) == 0) {
            contacts.deleteAccount(account);
            track(point);
            accounts_.removeAt(index);
            refresh();
        }
    } else if (command == QStringLiteral("DONE")) {
        dispose();
    }
}

// A click selects the row under the point and enables edit. Delete, on the button and in the menu,
// is enabled only for an account no source uses. A right click also pops the menu at the click's
// global position, but only while the dialog is visible. A double click opens the editor on a copy
// of the account.
void ManageAccountDialog::mouseReleased(QPoint point, Qt::MouseButton button, int clickCount) {
    const QModelIndex index = accountTable_->indexAt(point);
    if (!index.isValid()) return;
    accountTable_->selectRow(index.row());
    const Account* account = accountAtRow(index.row());
    if (!account) return;
    editAccountBtn_->setEnabled(true);
    const bool used = UIContactMgr::getInstance().isAccountUsed(*account);
    if (button == Qt::RightButton) {
        deleteAccountMnItem_->setEnabled(!used);
        if (isVisible()) accountPopupMenu_->popup(accountTable_->viewport()->mapToGlobal(point));
    }
    deleteAccountBtn_->setEnabled(!used);
    if (clickCount >= 2) {
        const Account copy = *account;
        openEditor(&copy);
    }
}

bool ManageAccountDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == accountTable_->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is in viewport coordinates, which is what indexAt in mouseReleased
            // expects. The base filter still runs afterwards, so the table handles the event
            // normally.
            mouseReleased(mouse->position().toPoint(), mouse->button(), 1);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            mouseReleased(mouse->position().toPoint(), mouse->button(), 2);
        }
    }
    return RvDialog::eventFilter(watched, event);
}

} // namespace brelvo
