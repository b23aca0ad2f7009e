/*
 * Builds a fixed-size group box for editing the title, first, middle and last name, and suffix of
 * the contact held by a ContactModel. The constructor runs init(), which creates the labels,
 * combos, fields and buttons, then load(), which copies the model's current values into them, then
 * drawGui(), which lays them out; load() must come after init() because it writes into the widgets
 * init() creates. Values reach the model only when saveTextToModel() is called, since the Save and
 * Cancel buttons merely forward their action commands to the listener passed to
 * addActionListeners(). The model pointer is not owned, and it must stay valid while
 * saveTextToModel() can be called.
 */
#include "ui/core/dialogs/contact/ContactNameDetailsPanel.h"

#include "core/business/BConfiguration.h"
#include "ui/core/dialogs/contact/ActionCommand.h"
#include "ui/core/dialogs/contact/ContactModel.h"
#include "ui/core/dialogs/contact/ContactText.h"
#include "ui/core/dialogs/contact/SuffixType.h"
#include "ui/core/dialogs/contact/TitleType.h"
#include "ui/core/utilities/TextFieldCharacterLimits.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brelvo {

// model_ is not checked for null, yet load() dereferences it during construction.
ContactNameDetailsPanel::ContactNameDetailsPanel(ContactModel* model, QWidget* parent)
    : QGroupBox(parent), model_(model) {
    setObjectName(QStringLiteral("ContactNameDetailsPanel"));
    init();
    load();
    drawGui();
}

void ContactNameDetailsPanel::init() {
    setTitle(ContactText::text("buddy.fullname.dialog"));
    setFixedSize(265, 215);
    titleLbl_ = ContactText::label("buddy.fullname.dialog.title");
    firstNameLbl_ = ContactText::label("buddy.fullname.dialog.firstname");
    middleNameLbl_ = ContactText::label("buddy.fullname.dialog.middlename");
    lastNameLbl_ = ContactText::label("buddy.fullname.dialog.lastname");
    suffixLbl_ = ContactText::label("buddy.fullname.dialog.suffix");

    titleCmb_ = new RvAutoCompletionComboBox(titleTypeList());
    titleCmb_->setObjectName(QStringLiteral("titleCmb"));
    // Both combos are non-strict, which fits saveTextToModel() taking a title or suffix that is
    // typed as well as one picked from the list.
    titleCmb_->setStrict(false);
    suffixCmb_ = new RvAutoCompletionComboBox(suffixTypeList());
    suffixCmb_->setObjectName(QStringLiteral("suffixCmb"));
    suffixCmb_->setStrict(false);

    // Each name field has its own length limit from TextFieldCharacterLimits.
    firstNameFld_ = ContactText::field("firstNameFld", TextFieldCharacterLimits::PERSON_FIRST_NAME);
    middleNameFld_ = ContactText::field("middleNameFld", TextFieldCharacterLimits::PERSON_MIDDLE_NAME);
    lastNameFld_ = ContactText::field("lastNameFld", TextFieldCharacterLimits::PERSON_LAST_NAME);

    // The last argument is the action command the listener receives, here "save_details".
    saveBtn_ = ContactText::button("saveBtn", "buddy.fullname.dialog.save", "buddy.fullname.dialog.save.tooltip",
                                   "save_details");
    cancelBtn_ = ContactText::button("cancelBtn", "buddy.fullname.dialog.cancel",
                                     "buddy.fullname.dialog.cancel.tooltip", "cancel_details");
}

void ContactNameDetailsPanel::load() {
    // Combos are set through selectItem, while text fields get their text directly; the first and
    // last name arrive as "" when unset in the contact.
    ContactText::selectItem(titleCmb_, model_->getTitle());
    firstNameFld_->setText(model_->getFirstName());
    middleNameFld_->setText(model_->getMiddleName());
    lastNameFld_->setText(model_->getLastName());
    ContactText::selectItem(suffixCmb_, model_->getSuffix());
}

void ContactNameDetailsPanel::drawGui() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(VGAP);
    // The order of this table is the order of the grid rows: each label goes in column 0 and its
    // input in column 1.
    const std::pair<QLabel*, QWidget*> rows[] = {{titleLbl_, titleCmb_},
                                                 {firstNameLbl_, firstNameFld_},
                                                 {middleNameLbl_, middleNameFld_},
                                                 {lastNameLbl_, lastNameFld_},
                                                 {suffixLbl_, suffixCmb_}};
    int row = 0;
    for (const auto& [label, input] : rows) {
        grid->addWidget(label, row, 0);
        input->setFixedWidth(200);
        // The post-increment moves to the next row only after the input has been placed in the
        // current one.
        grid->addWidget(input, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveBtn_);
    buttons->addWidget(cancelBtn_);
    // Becomes the panel's layout; the stretch pushes the button row to the bottom of the fixed
    // 215-pixel height.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();
    outer->addLayout(buttons);
}

void ContactNameDetailsPanel::addActionListeners(ActionListener* listener) {
    ActionCommand::forward(saveBtn_, listener);
    ActionCommand::forward(cancelBtn_, listener);
}

void ContactNameDetailsPanel::saveTextToModel() {
    // When a combo yields no value, the model keeps its previous title or suffix. Each setter
    // called here marks the model, so saving marks it even when nothing was edited.
    if (const auto title = ContactText::selectedItem(titleCmb_)) model_->setTitle(*title);
    if (const auto suffix = ContactText::selectedItem(suffixCmb_)) model_->setSuffix(*suffix);
    model_->setFirstName(firstNameFld_->getText());
    model_->setMiddleName(middleNameFld_->getText());
    model_->setLastName(lastNameFld_->getText());
}

void ContactNameDetailsPanel::setFieldsEnabled(bool enabled) {
    // cancelBtn_ is left out so the user can always leave the panel.
    for (QWidget* w : std::initializer_list<QWidget*>{titleCmb_, firstNameFld_, middleNameFld_, lastNameFld_, suffixCmb_,
                                                      saveBtn_})
        w->setEnabled(enabled);
}

} // namespace brelvo
