#include "ui/core/dialogs/contact/ContactSyncConflictDialog.h"

#include "core/model/person/RvPerson.h"
#include "ui/core/utilities/RvFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace brelvo {
namespace {

// The model keeps "<" and ">" of names escaped; the labels show plain text.
QString plain(QString text) { return text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">")); }

QString describe(const RvPerson& person) {
    const QString name = plain(person.getName());
    const QString email = person.getPrimaryEmail();
    if (email.isEmpty()) return name;
    if (name.isEmpty()) return email;
    return name + QStringLiteral(" <") + email + QLatin1Char('>');
}

} // namespace

ContactSyncConflictDialog::ContactSyncConflictDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContactSyncConflictDialog"));
    outlookLst_ = new QListWidget;
    outlookLst_->setObjectName(QStringLiteral("outlookLst"));
    outlookLst_->setSelectionMode(QAbstractItemView::SingleSelection);
    localLbl_ = new QLabel;
    localLbl_->setObjectName(QStringLiteral("localLbl"));
    localLbl_->setTextFormat(Qt::PlainText);
}

void ContactSyncConflictDialog::init(std::shared_ptr<RvPerson> local, QList<std::shared_ptr<RvPerson>> outlookContacts) {
    local_ = std::move(local);
    candidates_ = std::move(outlookContacts);
    localLbl_->setText(local_ ? describe(*local_) : QString());
    outlookLst_->clear();
    for (const auto& candidate : candidates_) {
        auto* item = new QListWidgetItem(candidate ? describe(*candidate) : QString(), outlookLst_);
        item->setIcon(syncNoneIcon_);
    }
}

void ContactSyncConflictDialog::drawGui() {
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Several Outlook contacts share the e-mail address of this contact:"));
    intro->setWordWrap(true);
    intro->setFont(RvFont(RvFont::DefaultSmaller).font());
    layout->addWidget(intro);
    auto* localRow = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(syncNoneIcon_.pixmap(16, 16));
    localRow->addWidget(picture);
    localLbl_->setFont(RvFont(RvFont::BOLD).font());
    localRow->addWidget(localLbl_, 1);
    layout->addLayout(localRow);
    auto* pick = new QLabel(QStringLiteral("Choose the Outlook contact to export to, or export it as a new contact:"));
    pick->setWordWrap(true);
    pick->setFont(RvFont(RvFont::DefaultSmaller).font());
    layout->addWidget(pick);
    layout->addWidget(outlookLst_, 1);
}

std::shared_ptr<RvPerson> ContactSyncConflictDialog::selectedContact() const {
    const int row = outlookLst_->currentRow();
    if (row < 0 || row >= candidates_.size() || outlookLst_->selectedItems().isEmpty()) return nullptr;
    return candidates_[row];
}

} // namespace brelvo
