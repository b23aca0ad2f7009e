#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QListWidget;

namespace brelvo {

class RvPerson;

// The panel of the export-conflict box: the local contact that is to be exported and
// the Outlook contacts that share its e-mail address, one of which the user may pick.
// Names and addresses are shown as plain text.
class ContactSyncConflictDialog : public QWidget {
    Q_OBJECT
public:
    explicit ContactSyncConflictDialog(QWidget* parent = nullptr);

    // The picture beside the local contact; set before init().
    void setSyncNoneIcon(const QIcon& icon) { syncNoneIcon_ = icon; }
    void init(std::shared_ptr<RvPerson> local, QList<std::shared_ptr<RvPerson>> outlookContacts);
    void drawGui();

    // The box the panel is shown in: dialogs the panel opens are owned by it.
    void setParentDialog(QWidget* dialog) { parentDialog_ = dialog; }
    QWidget* parentDialog() const { return parentDialog_; }
    QListWidget* outlookList() const { return outlookLst_; }
    // The candidate selected in the list; null when none is.
    std::shared_ptr<RvPerson> selectedContact() const;

private:
    QIcon syncNoneIcon_;
    QPointer<QWidget> parentDialog_;
    std::shared_ptr<RvPerson> local_;
    QList<std::shared_ptr<RvPerson>> candidates_;
    QListWidget* outlookLst_ = nullptr;
    QLabel* localLbl_ = nullptr;
};

} // namespace brelvo
