/*
 * A group box for editing one postal address. init builds the widgets, load wraps the given
 * address in an AddressModel and fills the fields, and drawGui puts the kind button, mailing box
 * and street on the left and the four single-line fields on the right. The widgets are not bound
 * to the model: saveTextToModel copies their values into the working copy, and only after that do
 * hasAddressChanged and getAddress see the edits. Presses of the buttons, the checkbox and the
 * kind menu reach listeners through ActionCommand, each carrying the command stored on its widget.
 */
#include "ui/core/dialogs/contact/ContactAddressDetailsPanel.h"

#include "ui/controller/IconFactory.h"
#include "ui/core/dialogs/contact/ActionCommand.h"
#include "ui/core/dialogs/contact/AddressModel.h"
#include "ui/core/dialogs/contact/ContactText.h"
#include "ui/core/utilities/TextFieldCharacterLimits.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace brelvo {

ContactAddressDetailsPanel::ContactAddressDetailsPanel(const Address& address, QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("ContactAddressDetailsPanel"));
    // init must run before load, which writes into the widgets init creates, and before drawGui,
    // which lays them out.
    init();
    load(address);
    drawGui();
}

ContactAddressDetailsPanel::~ContactAddressDetailsPanel() = default;

void ContactAddressDetailsPanel::init() {
    setTitle(ContactText::text("buddy.address.dialog"));
    setMinimumSize(311, 135);

    // Widgets made here without a parent are taken over by the panel when drawGui installs its
    // layout.
    addressSplitBtn_ = new QToolButton;
    addressSplitBtn_->setObjectName(QStringLiteral("addressSplitBtn"));
    addressSplitBtn_->setText(ContactText::text("buddy.address.business"));
    // The main part of the button sends its own command, which starts as the business one; the
    // arrow opens the menu whose items carry the three kind commands.
    addressSplitBtn_->setPopupMode(QToolButton::MenuButtonPopup);
    addressSplitBtn_->setMinimumSize(75, 20);
    ActionCommand::set(addressSplitBtn_, QStringLiteral("set_business_address"));
    auto* menu = new QMenu(addressSplitBtn_);
    // Each menu item gets its label from the bundle and its command as a property, so
    // ActionCommand::forward can report it.
    const auto item = [menu](const char* key, const char* command) {
        QAction* action = menu->addAction(ContactText::text(key));
        ActionCommand::set(action, QString::fromLatin1(command));
        return action;
    };
    menuAddressBusiness_ = item("buddy.address.business", "set_business_address");
    menuAddressHome_ = item("buddy.address.home", "set_home_address");
    menuAddressOther_ = item("buddy.address.other", "set_other_address");
    addressSplitBtn_->setMenu(menu);

    mailingAddressChk_ = new QCheckBox(ContactText::text("buddy.address.dialog.mailing_address"));
    mailingAddressChk_->setObjectName(QStringLiteral("mailingAddressChk"));
    ActionCommand::set(mailingAddressChk_, QStringLiteral("set_mailing_address"));

    streetLbl_ = ContactText::label("buddy.address.dialog.street");
    streetTxt_ = new RvTextArea(3, 0);
    streetTxt_->setObjectName(QStringLiteral("streetTxt"));
    streetTxt_->setCharLimit(TextFieldCharacterLimits::ADDRESS_STREET);
    streetTxt_->setLineWrap(true);
    streetTxt_->setWrapStyleWord(true);
    // Tab leaves the street instead of typing a tab character.
    streetTxt_->setTabChangesFocus(true);

    mapBtn_ = ContactText::button("mapBtn", nullptr, "appointment.details.map.tooltip", "map");
    mapBtn_->setIcon(IconFactory(IconFactory::LOCATION).getIcon());
    mapBtn_->setFixedSize(20, 20);

    cityLbl_ = ContactText::label("buddy.address.dialog.city");
    cityFld_ = ContactText::field("cityFld", TextFieldCharacterLimits::ADDRESS_CITY);
    provinceLbl_ = ContactText::label("buddy.address.dialog.state_province");
    provinceFld_ = ContactText::field("provinceFld", TextFieldCharacterLimits::ADDRESS_STATE_PROVINCE);
    postCodeLbl_ = ContactText::label("buddy.address.dialog.postal_code");
    postCodeFld_ = ContactText::field("postCodeFld", TextFieldCharacterLimits::ADDRESS_ZIP_POSTAL);
    countryLbl_ = ContactText::label("buddy.address.dialog.country_region");
    countryFld_ = ContactText::field("countryFld", TextFieldCharacterLimits::ADDRESS_COUNTRY);

    // No host handles these two; they stay hidden.
    saveBtn_ = ContactText::button("saveBtn", "buddy.fullname.dialog.save", "buddy.fullname.dialog.save.tooltip",
                                   "save_details");
    cancelBtn_ = ContactText::button("cancelBtn", "buddy.fullname.dialog.cancel",
                                     "buddy.fullname.dialog.cancel.tooltip", "cancel_details");
    // These two are in no layout, so they are parented directly to stay owned by the panel.
    saveBtn_->setParent(this);
    cancelBtn_->setParent(this);
    saveBtn_->hide();
    cancelBtn_->hide();

    // The five text widgets, in the order they appear on screen.
    components_ = {streetTxt_, cityFld_, provinceFld_, postCodeFld_, countryFld_};
}

void ContactAddressDetailsPanel::drawGui() {
    auto* top = new QHBoxLayout;
    top->addWidget(addressSplitBtn_);
    top->addWidget(mailingAddressChk_);
    top->addStretch();

    auto* left = new QGridLayout;
    left->addLayout(top, 0, 0, 1, 3);
    left->addWidget(streetLbl_, 1, 0, Qt::AlignTop);
    left->addWidget(mapBtn_, 1, 1, Qt::AlignTop);
    streetTxt_->setFixedHeight(70);
    left->addWidget(streetTxt_, 1, 2);
    // The empty row 2 takes any spare height, keeping the street row at the top.
    left->setRowStretch(2, 1);

    auto* right = new QGridLayout;
    right->setVerticalSpacing(5);
    const std::pair<QLabel*, RvTextField*> rows[] = {
        {cityLbl_, cityFld_}, {provinceLbl_, provinceFld_}, {postCodeLbl_, postCodeFld_}, {countryLbl_, countryFld_}};
    int row = 0;
    for (const auto& [label, field] : rows) {
        right->addWidget(label, row, 0);
        field->setMinimumWidth(195);
        right->addWidget(field, row++, 1);
    }
    // The empty row after the four fields takes any spare height, so the fields stay at the top.
    right->setRowStretch(row, 1);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    // The left and right halves share the width equally.
    outer->addLayout(left, 1);
    outer->addLayout(right, 1);
}

void ContactAddressDetailsPanel::load(const Address& address) {
    // Replaces any previous model, so this address becomes the new baseline for hasAddressChanged.
    model_ = std::make_unique<AddressModel>(address);
    streetTxt_->setText(model_->getStreet());
    cityFld_->setText(model_->getCity());
    provinceFld_->setText(model_->getStateProvince());
    postCodeFld_->setText(model_->getZipPostal());
    countryFld_->setText(model_->getCountryRegion());
    mailingAddressChk_->setChecked(model_->isMailingAddress());
}

void ContactAddressDetailsPanel::saveTextToModel() {
    // The street comes from the multi-line area with its line breaks kept; every setter marks the
    // model changed.
    model_->setStreet(streetTxt_->getText());
    model_->setCity(cityFld_->getText());
    model_->setStateProvince(provinceFld_->getText());
    model_->setZipPostal(postCodeFld_->getText());
    model_->setCountryRegion(countryFld_->getText());
    model_->setMailingAddress(mailingAddressChk_->isChecked());
}

Address& ContactAddressDetailsPanel::getAddress() { return model_->getModel(); }

// Compares the working copy with the loaded address; edits made in the widgets count only after
// saveTextToModel.
bool ContactAddressDetailsPanel::hasAddressChanged() const { return model_->hasPersonChanged(); }

QString ContactAddressDetailsPanel::getAddressAsText() const {
    QString street = streetTxt_->getText();
    // Line breaks in the street become blanks, so the result is a single line.
    street.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QLatin1Char blank(' ');
    // The parts are joined by single blanks even when empty. For example, street "1 Main St" and
    // city "Springfield" with the rest empty give "1 Main St Springfield" followed by three
    // blanks.
    return street + blank + cityFld_->getText() + blank + provinceFld_->getText() + blank + postCodeFld_->getText() +
           blank + countryFld_->getText();
}

void ContactAddressDetailsPanel::clearAddress() {
    // Only the five text widgets are emptied; the mailing box and the model keep their values.
    streetTxt_->setText(QString());
    for (RvTextField* f : {cityFld_, provinceFld_, postCodeFld_, countryFld_}) f->setText(QString());
}

bool ContactAddressDetailsPanel::isMailingAddressChkSelected() const { return mailingAddressChk_->isChecked(); }

void ContactAddressDetailsPanel::setMailingAddressChkSelected(bool selected) { mailingAddressChk_->setChecked(selected); }

void ContactAddressDetailsPanel::setMapButtonEnable(bool enabled) { mapBtn_->setEnabled(enabled); }

void ContactAddressDetailsPanel::setFieldsEnabled(bool enabled) {
    // The map button and the kind button keep their state; the hidden Save button follows the
    // fields.
    for (QWidget* w : std::initializer_list<QWidget*>{streetTxt_, cityFld_, provinceFld_, postCodeFld_, countryFld_,
                                                      mailingAddressChk_, saveBtn_})
        w->setEnabled(enabled);
}

QAction* ContactAddressDetailsPanel::menuAddress(AddressType type) const {
    switch (type) {
    case AddressType::BUSINESS: return menuAddressBusiness_;
    case AddressType::HOME: return menuAddressHome_;
    case AddressType::OTHER: return menuAddressOther_;
    }
    // Reached only for a value outside the three kinds.
    return nullptr;
}

void ContactAddressDetailsPanel::addActionListeners(ActionListener* listener) {
    // A null or already registered listener is ignored, so each press reaches a listener once.
    if (!listener || listeners_.contains(listener)) return;
    // Creates the listener's entry and keeps its connections, so removeActionListeners can undo
    // exactly these.
    QList<QMetaObject::Connection>& connections = listeners_[listener];
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{saveBtn_, cancelBtn_, mailingAddressChk_,
                                                                       addressSplitBtn_, mapBtn_})
        connections << ActionCommand::forward(b, listener);
    for (QAction* a : {menuAddressBusiness_, menuAddressHome_, menuAddressOther_})
        connections << ActionCommand::forward(a, listener);
}

void ContactAddressDetailsPanel::removeActionListeners(ActionListener* listener) {
    // take removes the entry and returns its connections; an unregistered listener yields none.
    for (const QMetaObject::Connection& c : listeners_.take(listener)) QObject::disconnect(c);
}

void ContactAddressDetailsPanel::setManualFocusTraversalOrder() {
    const QList<QWidget*> order = {addressSplitBtn_, mailingAddressChk_, streetTxt_, cityFld_,
                                   provinceFld_,     postCodeFld_,       countryFld_};
    // Each widget hands Tab to the next; the map button and the hidden buttons are not in the
    // chain.
    for (int i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace brelvo
