/*
 * Builds a panel that shows a local contact beside a list of Outlook candidates, with a card for
 * each side. Calls must come in this order: setSyncNoneIcon(), then init(), which stores the
 * contacts and puts the icon on both view buttons, then drawGui(), which lays out the panel and
 * calls fillValues() to fill the local card, rebuild the list and select its first row. Every
 * later change of list row refills the Outlook card through fillOutlookInfo(). The cards' view
 * buttons reach actionPerformed() and then openViewer(), and double-clicking a list row opens that
 * candidate. The three export and cancel buttons are created hidden and only forward their
 * commands.
 */
#include "ui/core/dialogs/contact/ContactSyncConflictDialog.h"

#include "core/model/person/RvPerson.h"
#include "core/util/StringUtils.h"
#include "ui/core/dialogs/contact/ActionCommand.h"
#include "ui/core/dialogs/contact/ContactDialog.h"
#include "ui/core/dialogs/contact/ContactText.h"
#include "ui/core/utilities/RvFont.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace brelvo {
namespace {

// The model keeps "<" and ">" of names escaped; the labels show plain text.
QString plain(const QString& text) { return StringUtils::addHTMLToString(text); }

// With name N and primary e-mail E the result is "N <E>". An empty E yields N alone, and an empty
// N yields E alone, so when both are empty the result is "".
QString describe(const RvPerson& person) {
    const QString name = plain(person.getName());
    const QString email = person.getPrimaryEmail();
    if (email.isEmpty()) return name;
    if (name.isEmpty()) return email;
    return name + QStringLiteral(" <") + email + QLatin1Char('>');
}

QLabel* plainLabel(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    // Plain text keeps names and addresses containing markup characters from being rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void showText(QLabel* label, const QString& text) {
    label->setText(text);
    // Hides the label when the text is empty, so that card rows with nothing to show collapse.
    label->setVisible(!text.isEmpty());
}

} // namespace

ContactSyncConflictDialog::ContactSyncConflictDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContactSyncConflictDialog"));
    outlookLst_ = new QListWidget;
    outlookLst_->setObjectName(QStringLiteral("outlookLst"));
    outlookLst_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fires on each change of row, including the setCurrentRow(0) in fillValues().
    connect(outlookLst_, &QListWidget::currentRowChanged, this, [this] { fillOutlookInfo(); });
    connect(outlookLst_, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click opens the candidate with isNew set to true and no window title of its
        // own.
        if (const auto candidate = selectedContact()) openViewer(candidate, true, QString());
    });

    headerLbl_ = new QLabel;
    headerLbl_->setObjectName(QStringLiteral("headerLbl"));
    headerLbl_->setTextFormat(Qt::PlainText);
    headerLbl_->setWordWrap(true);
    headerLbl_->setText(ContactText::text("buddy.sync.conflict_dialog.header"));
    headerLbl_->setFont(RvFont(RvFont::Point14).font());
    infoLbl_ = new QLabel;
    infoLbl_->setObjectName(QStringLiteral("infoLbl"));
    infoLbl_->setTextFormat(Qt::PlainText);
    infoLbl_->setWordWrap(true);
    infoLbl_->setText(ContactText::text("buddy.sync.conflict_dialog.info"));

    brelvoCard_ = buildCard(QStringLiteral("Brelvo Buddy"), "VIEW_BRELVO_BUDDY");
    // Overrides the "nameValLbl" name set in buildCard for the local card only, so the two cards'
    // name labels can be told apart.
    brelvoCard_.name->setObjectName(QStringLiteral("localLbl"));
    outlookCard_ = buildCard(QStringLiteral("Outlook Contact"), "VIEW_OUTLOOK_CONTACT");

    exportNewBtn_ = ContactText::button("exportNewBtn", "buddy.sync.conflict_dialog.export_new",
                                        "buddy.sync.conflict_dialog.export_new.tooltip", "EXPORT_NEW");
    exportBtn_ = ContactText::button("exportBtn", "buddy.sync.conflict_dialog.export",
                                     "buddy.sync.conflict_dialog.export.tooltip", "EXPORT");
    cancelBtn_ = ContactText::button("cancelBtn", "buddy.sync.conflict_dialog.cancel",
                                     "buddy.sync.conflict_dialog.cancel.tooltip", "CANCEL");
    // Parenting ties the buttons' lifetime to the panel, and hiding keeps them unseen because no
    // layout places them.
    for (QPushButton* b : {exportNewBtn_, exportBtn_, cancelBtn_}) {
        b->setParent(this);
        b->hide();
    }
}

ContactSyncConflictDialog::Card ContactSyncConflictDialog::buildCard(const QString& title, const char* viewCommand) {
    Card card;
    card.panel = new QGroupBox(title);
    card.name = plainLabel(QStringLiteral("nameValLbl"));
    card.name->setFont(RvFont(RvFont::H3).font());
    // No caption key is passed, so the button is meant to show only the icon that init() sets.
    card.view = ContactText::button("viewBtn", nullptr, "buddy.sync.conflict_dialog.buddy_view.tooltip", viewCommand);
    card.view->setFixedSize(24, 20);
    // A click reaches this panel's own actionPerformed() with viewCommand as the command.
    ActionCommand::forward(card.view, this);
    card.email = plainLabel(QStringLiteral("emailValLbl"));
    card.address = plainLabel(QStringLiteral("addressValLbl"));
    card.homeCaption = ContactText::label("buddy.sync.conflict_dialog.home_phone");
    card.home = plainLabel(QStringLiteral("homePhValLbl"));
    card.businessCaption = ContactText::label("buddy.sync.conflict_dialog.business_phone");
    card.business = plainLabel(QStringLiteral("businessPhValLbl"));
    card.mobileCaption = ContactText::label("buddy.sync.conflict_dialog.mobile_phone");
    card.mobile = plainLabel(QStringLiteral("cellPhValLbl"));

    // Row 0 holds the name and view button across both columns, row 1 the e-mail, row 2 the
    // address, and rows 3 to 5 the caption and value of each phone. Row 6 takes any spare height,
    // and column 1 takes the spare width.
    auto* grid = new QGridLayout(card.panel);
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(VGAP);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(card.name);
    nameRow->addWidget(card.view);
    nameRow->addStretch();
    grid->addLayout(nameRow, 0, 0, 1, 2);
    grid->addWidget(card.email, 1, 0, 1, 2);
    grid->addWidget(card.address, 2, 0, 1, 2);
    grid->addWidget(card.homeCaption, 3, 0);
    grid->addWidget(card.home, 3, 1);
    grid->addWidget(card.businessCaption, 4, 0);
    grid->addWidget(card.business, 4, 1);
    grid->addWidget(card.mobileCaption, 5, 0);
    grid->addWidget(card.mobile, 5, 1);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    return card;
}

// Only stores the contacts and sets icons; nothing is shown until drawGui() calls fillValues().
void ContactSyncConflictDialog::init(std::shared_ptr<RvPerson> local, QList<std::shared_ptr<RvPerson>> outlookContacts) {
    local_ = std::move(local);
    candidates_ = std::move(outlookContacts);
    // Reads syncNoneIcon_ now, which is why setSyncNoneIcon() has to come first.
    for (const Card* card : {&brelvoCard_, &outlookCard_}) card->view->setIcon(syncNoneIcon_);
}

void ContactSyncConflictDialog::drawGui() {
    auto* header = new QHBoxLayout;
    auto* warning = new QLabel;
    warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    header->addWidget(warning, 0, Qt::AlignTop);
    header->addWidget(headerLbl_, 1);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(HGAP);
    middle->addWidget(infoLbl_, 1, Qt::AlignTop);
    outlookLst_->setFixedHeight(100);
    middle->addWidget(outlookLst_, 1);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(HGAP);
    for (const Card* card : {&brelvoCard_, &outlookCard_}) {
        card->panel->setFixedHeight(200);
        cards->addWidget(card->panel, 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(VGAP);
    layout->addLayout(header);
    layout->addLayout(middle);
    layout->addLayout(cards);
    layout->addStretch();
    // Runs last so that layout() exists when fillOutlookInfo() invalidates it.
    fillValues();
}

// Every row is hidden, but only the value labels are cleared, so the fixed caption texts survive.
// The name label is cleared but not hidden.
void ContactSyncConflictDialog::clearInfo(Card& card) {
    card.name->clear();
    for (QLabel* label : {card.email, card.address, card.homeCaption, card.home, card.businessCaption, card.business,
                          card.mobileCaption, card.mobile}) {
        label->setVisible(false);
        if (label != card.homeCaption && label != card.businessCaption && label != card.mobileCaption) label->clear();
    }
}

void ContactSyncConflictDialog::fillInfo(Card& card, const RvPerson& person) {
    showText(card.name, plain(person.getName()));
    // Overrides the hide done by showText, so the name row stays visible even when the name is
    // empty.
    card.name->setVisible(true);
    // Shows the first e-mail in the list, which need not be the primary one used in describe().
    if (!person.getEmails().isEmpty()) showText(card.email, person.getEmails().first().getEmail());
    // The loop never breaks, so with two mailing addresses the second one is shown.
    for (const Address& address : person.getAddresses()) {
        if (!address.isMailingAddress()) continue;
        showText(card.address, plain(address.getFormattedAddress(false)));
    }
    for (const PhoneNumber& number : person.getPhoneNumbers()) {
        // Maps the number's type to its caption and value labels; any other type gives a null pair
        // and is skipped. With two home numbers, the second overwrites the first.
        const std::pair<QLabel*, QLabel*> row = [&]() -> std::pair<QLabel*, QLabel*> {
            switch (number.getPhoneNumberType()) {
            case PhoneNumberType::HOME: return {card.homeCaption, card.home};
            case PhoneNumberType::BUSINESS: return {card.businessCaption, card.business};
            case PhoneNumberType::MOBILE: return {card.mobileCaption, card.mobile};
            default: return {nullptr, nullptr};
            }
        }();
        if (!row.first) continue;
        // Set directly rather than through showText, so an empty number still makes its row
        // visible.
        row.second->setText(number.getPhoneNumber());
        row.first->setVisible(true);
        row.second->setVisible(true);
    }
}

void ContactSyncConflictDialog::fillValues() {
    clearInfo(brelvoCard_);
    clearInfo(outlookCard_);
    // With a null local contact the local card stays empty.
    if (local_) fillInfo(brelvoCard_, *local_);
    outlookLst_->clear();
    for (const auto& candidate : candidates_) {
        // A null candidate still gets a blank row, keeping list rows aligned with indexes in
        // candidates_, which selectedContact() relies on.
        auto* item = new QListWidgetItem(candidate ? describe(*candidate) : QString(), outlookLst_);
        item->setIcon(syncNoneIcon_);
    }
    // Selecting row 0 already refills the card through the signal. The explicit call below covers
    // an empty list, where no signal fires and the card must still be cleared.
    if (!candidates_.isEmpty()) outlookLst_->setCurrentRow(0);
    fillOutlookInfo();
}

void ContactSyncConflictDialog::fillOutlookInfo() {
    clearInfo(outlookCard_);
    // Nothing selected (an empty list or a cleared selection): the card stays empty.
    if (const auto candidate = selectedContact()) fillInfo(outlookCard_, *candidate);
    // layout() is null until drawGui() installs it. Invalidating lets the rows just shown or
    // hidden reflow.
    if (layout()) layout()->invalidate();
}

std::shared_ptr<RvPerson> ContactSyncConflictDialog::selectedContact() const {
    const int row = outlookLst_->currentRow();
    // The current row can outlive the selection, for instance after the selection is cleared, so a
    // selected item is required as well; row -1 and rows past the end give null.
    if (row < 0 || row >= candidates_.size() || outlookLst_->selectedItems().isEmpty()) return nullptr;
    return candidates_[row];
}

void ContactSyncConflictDialog::AddActionListeners(ActionListener* listener) {
    for (QPushButton* b : {cancelBtn_, exportBtn_, exportNewBtn_}) ActionCommand::forward(b, listener);
}

void ContactSyncConflictDialog::actionPerformed(const ActionEvent& event) {
    // Any other command is ignored, as is the view button of an empty card.
    if (event.actionCommand == QLatin1String("VIEW_BRELVO_BUDDY")) {
        if (local_) openViewer(local_, false, ContactText::text("buddy.sync.conflict_dialog.brelvo_buddy"));
    } else if (event.actionCommand == QLatin1String("VIEW_OUTLOOK_CONTACT")) {
        if (const auto candidate = selectedContact())
            openViewer(candidate, false, ContactText::text("buddy.sync.conflict_dialog.outlook_buddy"));
    }
}

void ContactSyncConflictDialog::openViewer(const std::shared_ptr<RvPerson>& person, bool isNew, const QString& title) {
    // parentDialog_ is null if setParentDialog() was never called or its box is gone.
    // WA_DeleteOnClose frees the editor when it is closed.
    auto* dialog = new ContactDialog(parentDialog_, person, true, isNew);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (!title.isEmpty()) dialog->setWindowTitle(title);
    // Only the latest editor is tracked, and earlier ones stay open. The QPointer turns null once
    // this one is deleted.
    lastOpened_ = dialog;
    dialog->show();
}

} // namespace brelvo
