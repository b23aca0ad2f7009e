/*
 * Builds the contact dialog's "Details" tab: eight single-line fields and a notes area, each tied
 * to one text of the contact model. The constructor creates the widgets (init), fills them from
 * the model (loadContact) and only then places them (drawGui), because filling and placing both
 * need the widgets. saveTextToModel writes every input back, and a null model makes both loading
 * and saving do nothing. The view observes the model, but a notification only refreshes its size
 * hint; it does not reload the texts.
 */
#include "ui/core/dialogs/contact/ContactDetailsView.h"

#include "ui/core/dialogs/contact/ContactModel.h"
#include "ui/core/dialogs/contact/ContactText.h"
#include "ui/core/utilities/TextFieldCharacterLimits.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace brelvo {

// The view registers as an observer before any widget exists. That is harmless here only because
// update() just calls updateGeometry.
ContactDetailsView::ContactDetailsView(ContactModel* model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("ContactDetailsView"));
    ContentPanel::apply(this);
    if (model_) model_->addObserver(this);
    init();
    loadContact();
    drawGui();
}

void ContactDetailsView::init() {
    using L = TextFieldCharacterLimits;
    deptFld_ = ContactText::field("deptFld", L::PERSON_DEPARTMENT);
    officeFld_ = ContactText::field("officeFld", L::PERSON_OFFICE);
    mgrFld_ = ContactText::field("mgrFld", L::PERSON_MANAGER);
    asstFld_ = ContactText::field("asstFld", L::PERSON_ASSISTANT);
    jobTitleFld_ = ContactText::field("jobTitleFld", L::PERSON_JOB_TITLE);
    companyFld_ = ContactText::field("companyFld", L::PERSON_COMPANY);
    professionFld_ = ContactText::field("professionFld", L::PERSON_PROFESSION);
    spouseFld_ = ContactText::field("spouseFld", L::PERSON_SPOUSE);
    // Word wrap keeps long notes inside the fixed-width area. With setTabChangesFocus, Tab moves
    // to the next widget instead of typing a tab character.
    notesTxtArea_ = new RvTextArea(0, 0);
    notesTxtArea_->setObjectName(QStringLiteral("notesTxtArea"));
    notesTxtArea_->setCharLimit(L::PERSON_NOTES);
    notesTxtArea_->setLineWrap(true);
    notesTxtArea_->setWrapStyleWord(true);
    notesTxtArea_->setTabChangesFocus(true);
    // Nothing fills it; it follows enabling only.
    syncWithCbx_ = new QComboBox(this);
    syncWithCbx_->setObjectName(QStringLiteral("syncWithCbx"));
    syncWithCbx_->hide();
    // The order here is not the layout order. setFieldsEnabled and ContactDialog::watchInputs both
    // walk this list, so a new input must be added here to be disabled in read-only mode and to
    // enable Save when edited.
    components_ = {deptFld_,   officeFld_,   mgrFld_,     asstFld_,     professionFld_,
                   spouseFld_, jobTitleFld_, companyFld_, notesTxtArea_, syncWithCbx_};
}

void ContactDetailsView::loadContact() {
    if (!model_) return;
    deptFld_->setText(model_->getDepartment());
    officeFld_->setText(model_->getOffice());
    mgrFld_->setText(model_->getManager());
    asstFld_->setText(model_->getAssistant());
    professionFld_->setText(model_->getProfession());
    jobTitleFld_->setText(model_->getJobTitle());
    companyFld_->setText(model_->getCompany());
    spouseFld_->setText(model_->getSpouse());
    notesTxtArea_->setText(model_->getNotes());
}

void ContactDetailsView::drawGui() {
    auto* profPnl = new QGroupBox(ContactText::text("buddy.dialog.profession_detail"));
    // The fixed height keeps the professional panel at four rows however the dialog is resized.
    profPnl->setFixedHeight(HEIGHT_PROFDETAILS_PANEL);
    auto* prof = new QGridLayout(profPnl);
    prof->setHorizontalSpacing(HGAP);
    // Each call takes two grid columns: the label at `column`, the input 220 wide at `column + 1`.
    // Passing column 2 therefore gives a second label/input pair in columns 2 and 3.
    const auto place = [](QGridLayout* grid, const char* key, QWidget* input, int row, int column) {
        grid->addWidget(ContactText::label(key), row, column);
        input->setFixedWidth(textFldSize);
        grid->addWidget(input, row, column + 1);
    };
    place(prof, "buddy.dialog.department", deptFld_, 0, 0);
    place(prof, "buddy.dialog.office", officeFld_, 1, 0);
    place(prof, "buddy.dialog.job_title", jobTitleFld_, 2, 0);
    place(prof, "buddy.dialog.company", companyFld_, 3, 0);
    place(prof, "buddy.dialog.manager", mgrFld_, 0, 2);
    place(prof, "buddy.dialog.assistant", asstFld_, 1, 2);
    place(prof, "buddy.dialog.profession", professionFld_, 2, 2);

    auto* additionalPnl = new QGroupBox(ContactText::text("buddy.dialog.additional_detail"));
    auto* additional = new QGridLayout(additionalPnl);
    place(additional, "buddy.dialog.spouse", spouseFld_, 0, 0);
    // Top alignment pins the label to the first line of the tall notes area rather than its
    // middle.
    additional->addWidget(ContactText::label("buddy.dialog.notes"), 1, 0, Qt::AlignTop);
    notesTxtArea_->setFixedHeight(HEIGHT_NOTES_SCROLLPNL);
    // The notes area spans one row and three columns (1 to 3), under the spouse input and the
    // empty columns beside it.
    additional->addWidget(notesTxtArea_, 1, 1, 1, 3);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(profPnl);
    outer->addWidget(additionalPnl);
    // The trailing stretch keeps both panels at the top when the tab is taller than they need.
    outer->addStretch();
}

void ContactDetailsView::setFieldsEnabled(bool enabled) {
    // This also covers the hidden sync-with box, so it follows the others' enabled state.
    for (QWidget* w : components_) w->setEnabled(enabled);
}

// Any text typed but not yet saved is replaced by the new model's values. With a null model the
// inputs keep their current text.
void ContactDetailsView::setModel(ContactModel* model) {
    model_ = model;
    if (model_) model_->addObserver(this);
    loadContact();
}

void ContactDetailsView::saveTextToModel() {
    if (!model_) return;
    model_->setDepartment(deptFld_->getText());
    model_->setOffice(officeFld_->getText());
    model_->setManager(mgrFld_->getText());
    model_->setAssistant(asstFld_->getText());
    model_->setProfession(professionFld_->getText());
    model_->setSpouse(spouseFld_->getText());
    model_->setNotes(notesTxtArea_->getText());
    model_->setJobTitle(jobTitleFld_->getText());
    model_->setCompany(companyFld_->getText());
}

// The model and argument are ignored; no input is reloaded here.
void ContactDetailsView::update(ObservableModel*, const QVariant&) { updateGeometry(); }

} // namespace brelvo
