#pragma once

#include "ui/core/dialogs/contact/ContactDialog.h"
#include "ui/core/listener/ActionListener.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace brelvo {

class RvPerson;

// The panel of the export-conflict box: the local contact that is to be exported and
// the Outlook contacts that share its e-mail address, one of which the user may pick.
// Two cards show the local contact and the picked candidate; either can be opened in a
// read-only contact editor. Names, addresses and numbers are shown as plain text.
class ContactSyncConflictDialog : public QWidget, public ActionListener {
    Q_OBJECT
public:
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 5;

    // One contact card: the name with its view button, e-mail, mailing address and the
    // home, business and mobile numbers, each row hidden while it has nothing to show.
    struct Card {
        QGroupBox* panel = nullptr;
        QLabel* name = nullptr;
        QPushButton* view = nullptr;
        QLabel* email = nullptr;
        QLabel* address = nullptr;
        QLabel* homeCaption = nullptr;
        QLabel* home = nullptr;
        QLabel* businessCaption = nullptr;
        QLabel* business = nullptr;
        QLabel* mobileCaption = nullptr;
        QLabel* mobile = nullptr;
    };

    explicit ContactSyncConflictDialog(QWidget* parent = nullptr);

    // The picture beside the contacts; set before init().
    void setSyncNoneIcon(const QIcon& icon) { syncNoneIcon_ = icon; }
    void init(std::shared_ptr<RvPerson> local, QList<std::shared_ptr<RvPerson>> outlookContacts);
    // Lays the panel out and fills it: the first candidate ends up selected.
    void drawGui();

    // The box the panel is shown in: dialogs the panel opens are owned by it.
    void setParentDialog(QWidget* dialog) { parentDialog_ = dialog; }
    void setDialog(QWidget* dialog) { setParentDialog(dialog); }
    QWidget* parentDialog() const { return parentDialog_; }
    QListWidget* outlookList() const { return outlookLst_; }
    // The candidate selected in the list; null when none is.
    std::shared_ptr<RvPerson> selectedContact() const;
    std::shared_ptr<RvPerson> getSelectedPerson() const { return selectedContact(); }
    // `listener` hears "CANCEL", "EXPORT" and "EXPORT_NEW" from the panel's own buttons,
    // which its host does not place (it shows option buttons of its own).
    void AddActionListeners(ActionListener* listener);

    // "VIEW_BRELVO_BUDDY" and "VIEW_OUTLOOK_CONTACT" open a read-only contact editor.
    void actionPerformed(const ActionEvent& event) override;

    const Card& brelvoCard() const { return brelvoCard_; }
    const Card& outlookCard() const { return outlookCard_; }
    QPushButton* exportNewButton() const { return exportNewBtn_; }
    QPushButton* exportButton() const { return exportBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    // The contact editor opened last from this panel, while it is open.
    ContactDialog* lastOpenedDialog() const { return lastOpened_; }

private:
    Card buildCard(const QString& title, const char* viewCommand);
    void fillValues();
    void fillOutlookInfo();
    static void clearInfo(Card& card);
    static void fillInfo(Card& card, const RvPerson& person);
    void openViewer(const std::shared_ptr<RvPerson>& person, bool isNew, const QString& title);

    QIcon syncNoneIcon_;
    QPointer<QWidget> parentDialog_;
    std::shared_ptr<RvPerson> local_;
    QList<std::shared_ptr<RvPerson>> candidates_;
    QListWidget* outlookLst_ = nullptr;
    QLabel* headerLbl_ = nullptr;
    QLabel* infoLbl_ = nullptr;
    Card brelvoCard_;
    Card outlookCard_;
    QPushButton* exportNewBtn_ = nullptr;
    QPushButton* exportBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPointer<ContactDialog> lastOpened_;
};

} // namespace brelvo
