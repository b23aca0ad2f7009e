/*
 * Builds the general page of the contact editor and keeps it in step with a ContactModel. The
 * constructor runs init, which creates the inputs, then loadContact, which fills them from the
 * model, then drawGui, which places them. saveTextToModel writes them back, merging e-mails,
 * phones and the one edited address into the model's lists. A ContactAddressDetailsPanel holds the
 * address inputs and shows the kind named by editingAddressType_. The view observes the model to
 * refresh the tag strip, and it filters the tag field's events to drive the add button and the
 * placeholder.
 */
#include "ui/core/dialogs/contact/ContactView.h"

#include "ui/controller/IconFactory.h"
#include "ui/core/dialogs/contact/ActionCommand.h"
#include "ui/core/dialogs/contact/ContactAddressDetailsPanel.h"
#include "ui/core/dialogs/contact/ContactModel.h"
#include "ui/core/dialogs/contact/ContactText.h"
#include "ui/core/dialogs/contact/SuffixType.h"
#include "ui/core/dialogs/contact/TitleType.h"
#include "ui/core/utilities/TextFieldCharacterLimits.h"
#include "ui/core/utilities/component/RvAutoCompleteTextField.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/utilities/component/RvTagLabel.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelvo {
namespace {

// These are 20 x 20 icon buttons with no text or tooltip, only a command.
QPushButton* smallButton(const char* name, const char* command) {
    auto* b = ContactText::button(name, nullptr, nullptr, command);
    b->setFixedSize(20, 20);
    return b;
}

// Gives the command that the address split button raises for each kind. A value outside the three
// kinds gives an empty command.
QString commandFor(AddressType type) {
    switch (type) {
    case AddressType::BUSINESS: return QStringLiteral("set_business_address");
    case AddressType::HOME: return QStringLiteral("set_home_address");
    case AddressType::OTHER: return QStringLiteral("set_other_address");
    }
    return {};
}

} // namespace

ContactView::ContactView(ContactModel* model, RvDialog* owner, QWidget* parent)
    : QWidget(parent), model_(model), owner_(owner) {
    setObjectName(QStringLiteral("ContactView"));
    ContentPanel::apply(this);
    defaultContactIcon_ = IconFactory(IconFactory::DEFAULT_CONTACT_IMAGE).getPixmap();
    // The view registers before loading, so later tag changes reach update(). ObservableModel
    // ignores a second registration of the same view.
    if (model_) model_->addObserver(this);
    // The string is read once. It is both the tag field's placeholder and the marker that
    // eventFilter compares against.
    typeTagString_ = ContactText::text("appointment.view.type_tag");
    // The order is required: loadContact writes into the widgets that init creates, and drawGui
    // only places them.
    init();
    loadContact();
    drawGui();
}

void ContactView::init() {
    using L = TextFieldCharacterLimits;
    // The blank first entry gives each choice box an empty choice.
    QStringList titles = titleTypeList();
    titles.prepend(QString());
    titleCmb_ = new RvAutoCompletionComboBox(titles);
    titleCmb_->setObjectName(QStringLiteral("titleCmb"));
    titleCmb_->setStrict(false);
    QStringList suffixes = suffixTypeList();
    suffixes.prepend(QString());
    suffixCmb_ = new RvAutoCompletionComboBox(suffixes);
    suffixCmb_->setObjectName(QStringLiteral("suffixCmb"));
    suffixCmb_->setStrict(false);
    firstNameFld_ = ContactText::field("firstNameFld", 2147483647);
    middleNameFld_ = ContactText::field("middleNameFld", 2147483647);
    lastNameFld_ = ContactText::field("lastNameFld", 2147483647);
    nicknameFld_ = ContactText::field("nicknameFld", L::PERSON_COMMON_NAME);

    pictureBtn_ = ContactText::button("pictureBtn", nullptr, nullptr, "open_image_browser");
    pictureBtn_->setFixedSize(PICTURE_SIZE, PICTURE_SIZE);
    pictureBtn_->setIconSize(QSize(PICTURE_SIZE, PICTURE_SIZE));
    // A right click raises customContextMenuRequested instead of a default menu. showPicturePopup
    // opens the remove menu at a point on the button.
    pictureBtn_->setContextMenuPolicy(Qt::CustomContextMenu);
    picturePopupMenu_ = new QMenu(this);
    menuPictureRemove_ = picturePopupMenu_->addAction(ContactText::text("buddy.dialog.picture.remove"));
    // The remove action raises its command through ActionCommand, the same way the buttons do, and
    // addListeners forwards it.
    ActionCommand::set(menuPictureRemove_, QStringLiteral("remove_picture"));

    emailFld_ = ContactText::field("emailFld", L::EMAIL_ADDRESS);
    email2Fld_ = ContactText::field("email2Fld", L::EMAIL_ADDRESS);
    email3Fld_ = ContactText::field("email3Fld", L::EMAIL_ADDRESS);
    websiteFld_ = ContactText::field("websiteFld", 2147483647);
    phone1Fld_ = ContactText::field("phone1Fld", L::PHONE_NUMBER);
    phone2Fld_ = ContactText::field("phone2Fld", L::PHONE_NUMBER);
    phone3Fld_ = ContactText::field("phone3Fld", L::PHONE_NUMBER);
    phone4Fld_ = ContactText::field("phone4Fld", L::PHONE_NUMBER);

    tagTxtFld_ = new RvAutoCompleteTextField(10, owner_);
    tagTxtFld_->setObjectName(QStringLiteral("TAG_FIELD"));
    tagTxtFld_->setFont(RvFont(RvFont::Point11).font());
    tagTxtFld_->setDefaultString(typeTagString_);
    // The view sees the tag field's key and focus events in eventFilter.
    tagTxtFld_->installEventFilter(this);
    tagAddBtn_ = ContactText::button("TAG_ADD", nullptr, "buddy.tooltip.add_tags", "tag_add");
    tagAddBtn_->setIcon(IconFactory(IconFactory::ADD_TAG).getIcon());
    tagAddBtn_->setFixedSize(20, 20);
    tagLabelPnl_ = new RvTagLabel({}, QSize(470, 20));

    // Never placed on the view; they take part in enabling and the component list.
    nameBtn_ = smallButton("nameBtn", "open_name_details");
    webBtn_ = smallButton("webBtn", nullptr);
    // Parenting to the view makes it own these buttons even though no layout holds them. Hiding
    // them keeps them from appearing in the view's corner.
    nameBtn_->setParent(this);
    webBtn_->setParent(this);
    nameBtn_->hide();
    webBtn_->hide();

    // The panel starts on the business kind. It shows the first business address of the model, or
    // an empty business address when there is none.
    editingAddressType_ = AddressType::BUSINESS;
    Address shown(AddressType::BUSINESS);
    for (const Address& a : model_->getAddresses()) {
        if (a.getAddressType() == AddressType::BUSINESS) {
            shown = a;
            break;
        }
    }
    addressDetailsView_ = new ContactAddressDetailsPanel(shown);
    addressDetailsView_->setManualFocusTraversalOrder();

    // The list holds every input of the view, including the hidden buttons, followed by the
    // panel's own list, and getComponentList hands it out.
    components_ = {nicknameFld_, emailFld_,  email2Fld_,    email3Fld_,     websiteFld_,  phone1Fld_, phone2Fld_,
                   phone3Fld_,   phone4Fld_, firstNameFld_, middleNameFld_, lastNameFld_, tagTxtFld_, titleCmb_,
                   suffixCmb_,   pictureBtn_, nameBtn_,     webBtn_,        tagAddBtn_};
    components_ += addressDetailsView_->getComponentList();
    // The map button is enabled only when the panel's address text is not blank.
    enableMapBtn();
    tagAddBtn_->setEnabled(false);
    // This puts the placeholder in the tag field and selects it, so the first key typed replaces
    // it.
    clearTagField();
}

// Fills every input from the model. Without a model, nothing changes.
void ContactView::loadContact() {
    if (!model_) return;
    firstNameFld_->setText(model_->getFirstName());
    middleNameFld_->setText(model_->getMiddleName());
    lastNameFld_->setText(model_->getLastName());
    // A stored title that is not in the list still shows as typed text.
    ContactText::selectItem(titleCmb_, model_->getTitle());
    ContactText::selectItem(suffixCmb_, model_->getSuffix());

    // A primary e-mail goes to field one whatever its kind. Of the others, WORK goes to field two
    // and every other kind to field three. When two e-mails map to one field, the later one in the
    // list wins.
    for (const Email& email : model_->getEmails()) {
        if (email.isPrimary()) emailFld_->setText(email.getEmail());
        else if (email.getEmailType() == EmailType::WORK) email2Fld_->setText(email.getEmail());
        else email3Fld_->setText(email.getEmail());
    }
    nicknameFld_->setText(model_->getName());
    websiteFld_->setText(model_->getWebsite());

    const QList<Address>& addresses = model_->getAddresses();
    // With no address at all, the mailing box is cleared. Otherwise the first address of the
    // edited kind is shown. If none matches, the panel keeps what init gave it.
    if (addresses.isEmpty()) {
        addressDetailsView_->setMailingAddressChkSelected(false);
    } else {
        for (const Address& a : addresses) {
            if (a.getAddressType() != editingAddressType_) continue;
            addressDetailsView_->setAddress(a);
            if (!addressDetailsView_->getAddressAsText().trimmed().isEmpty()) addressDetailsView_->setMapButtonEnable(true);
            break;
        }
    }

    // Each phone kind has a fixed field. Any other kind is not shown, and a later number of the
    // same kind overwrites an earlier one.
    for (const PhoneNumber& number : model_->getPhoneNumbers()) {
        switch (number.getPhoneNumberType()) {
        case PhoneNumberType::MOBILE: phone1Fld_->setText(number.getPhoneNumber()); break;
        case PhoneNumberType::HOME: phone2Fld_->setText(number.getPhoneNumber()); break;
        case PhoneNumberType::BUSINESS: phone3Fld_->setText(number.getPhoneNumber()); break;
        case PhoneNumberType::BUSINESSFAX: phone4Fld_->setText(number.getPhoneNumber()); break;
        default: break;
        }
    }
    tagLabelPnl_->setTagList(model_->getTagList());

    // QImage decodes the stored bytes. Empty or undecodable data leads to the default picture.
    QImage picture;
    if (!model_->getImage().isEmpty()) picture.loadFromData(model_->getImage());
    if (picture.isNull()) showDefaultPicture();
    else setPictureBtnImageIcon(picture);
}

void ContactView::drawGui() {
    // Each row puts a new label in column 0 and the input, at a fixed width, in column 1.
    const auto row = [](QGridLayout* grid, int r, const char* key, QWidget* field, int width) {
        grid->addWidget(ContactText::label(key), r, 0);
        field->setFixedWidth(width);
        grid->addWidget(field, r, 1);
    };

    auto* namePnl = new QGroupBox(ContactText::text("buddy.dialog.name"));
    namePnl->setFixedHeight(HEIGHT_NAME_PANEL);
    auto* names = new QGridLayout(namePnl);
    names->setVerticalSpacing(5);
    // Column 0 is at least HGAP_LEFT_FIELD - 10 = 90 pixels wide, so the name labels line up.
    names->setColumnMinimumWidth(0, HGAP_LEFT_FIELD - 10);
    row(names, 0, "buddy.fullname.dialog.firstname", firstNameFld_, 210);
    row(names, 1, "buddy.fullname.dialog.middlename", middleNameFld_, 210);
    row(names, 2, "buddy.fullname.dialog.lastname", lastNameFld_, 210);
    row(names, 3, "buddy.dialog.nickname", nicknameFld_, 210);
    // Title and suffix sit in columns 2 and 3 beside the first two names, and column 3 takes the
    // spare width.
    names->addWidget(ContactText::label("buddy.fullname.dialog.title"), 0, 2);
    names->addWidget(titleCmb_, 0, 3);
    names->addWidget(ContactText::label("buddy.fullname.dialog.suffix"), 1, 2);
    names->addWidget(suffixCmb_, 1, 3);
    names->setColumnStretch(3, 1);

    auto* internetPnl = new QGroupBox(ContactText::text("buddy.dialog.internet"));
    internetPnl->setFixedHeight(HEIGHT_INTERNET_PANEL);
    auto* internet = new QGridLayout(internetPnl);
    internet->setVerticalSpacing(5);
    row(internet, 0, "buddy.dialog.email", emailFld_, 210);
    row(internet, 1, "buddy.dialog.email.second", email2Fld_, 210);
    row(internet, 2, "buddy.dialog.email.third", email3Fld_, 210);
    row(internet, 3, "buddy.dialog.website", websiteFld_, 210);

    auto* phonePnl = new QGroupBox(ContactText::text("buddy.dialog.phone_numbers"));
    // The phone panel reuses the internet panel's height, so the two panels side by side match.
    phonePnl->setFixedHeight(HEIGHT_INTERNET_PANEL);
    auto* phones = new QGridLayout(phonePnl);
    phones->setVerticalSpacing(5);
    row(phones, 0, "contact_view.phone.mobile", phone1Fld_, 195);
    row(phones, 1, "contact_view.phone.home", phone2Fld_, 195);
    row(phones, 2, "contact_view.phone.work", phone3Fld_, 195);
    row(phones, 3, "contact_view.phone.fax", phone4Fld_, 195);

    auto* tagPnl = new QWidget;
    auto* tags = new QHBoxLayout(tagPnl);
    tags->setContentsMargins(0, VGAP, 0, 0);
    tags->addWidget(ContactText::label("buddy.dialog.buddy_tags"));
    tags->addSpacing(10);
    tags->addWidget(tagTxtFld_);
    tags->addWidget(tagAddBtn_);
    // The tag strip takes the rest of the row's width.
    tags->addWidget(tagLabelPnl_, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(namePnl, 1);
    top->addWidget(pictureBtn_, 0, Qt::AlignTop | Qt::AlignRight);
    auto* middle = new QHBoxLayout;
    middle->addWidget(internetPnl, 1);
    middle->addWidget(phonePnl, 1);
    addressDetailsView_->setFixedHeight(HEIGHT_ADDRESS_PANEL);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(15, 10, 15, 5);
    outer->addLayout(top);
    outer->addLayout(middle);
    outer->addWidget(addressDetailsView_);
    outer->addWidget(tagPnl);
    // The stretch keeps the fixed-height panels at the top when the view grows taller.
    outer->addStretch();

    // The identity panel keeps its own order of the Tab key.
    const QList<QWidget*> order = {firstNameFld_, middleNameFld_, lastNameFld_, nicknameFld_, titleCmb_, suffixCmb_};
    // Each call links one consecutive pair, so six widgets need five calls.
    for (int i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void ContactView::addListeners(ActionListener* listener) {
    // Each button forwards the command set on it in init to listener, and the hidden name and web
    // buttons are included.
    for (QPushButton* b : {nameBtn_, webBtn_, tagAddBtn_, pictureBtn_}) ActionCommand::forward(b, listener);
    ActionCommand::forward(menuPictureRemove_, listener);
    addressDetailsView_->addActionListeners(listener);
    tagLabelPnl_->addRemoveListener(listener);
}

void ContactView::addValueSelectionListener(RvAutoCompleteTextField::ZrnAutoCompleteSelectionListener* listener) {
    tagTxtFld_->addSelectionListener(listener);
}

// Nothing is written without a model. Otherwise the names, title, suffix and nickname are written
// first, then the e-mails, the edited address, the phones and the web site.
void ContactView::saveTextToModel() {
    if (!model_) return;
    model_->setFirstName(firstNameFld_->getText());
    model_->setMiddleName(middleNameFld_->getText());
    model_->setLastName(lastNameFld_->getText());
    // A box with nothing chosen stores its text as an empty string.
    model_->setTitle(ContactText::selectedItem(titleCmb_).value_or(QString(QLatin1String(""))));
    model_->setSuffix(ContactText::selectedItem(suffixCmb_).value_or(QString(QLatin1String(""))));
    model_->setName(nicknameFld_->getText());

    // E-mails: one slot per kind; an existing address of that kind is reused.
    Email other, work, home;
    // When the model holds several e-mails of one kind, the last becomes that slot's base, so its
    // other data carries into the rewritten list.
    for (const Email& email : model_->getEmails()) {
        switch (email.getEmailType()) {
        case EmailType::OTHER: other = email; break;
        case EmailType::WORK: work = email; break;
        case EmailType::HOME: home = email; break;
        }
    }
    QList<Email> emails;
    // A blank field leaves its slot out of the new list. A filled field overwrites the copied
    // slot's address, kind and primary flag.
    const auto fill = [&emails](Email& slot, const RvTextField* field, EmailType type, bool primary) {
        if (field->getText().trimmed().isEmpty()) return;
        slot.setEmail(field->getText());
        slot.setEmailType(type);
        slot.setPrimary(primary);
        emails.append(slot);
    };
    // Field one is always saved as OTHER and primary. For example, a primary WORK address shown
    // there is saved as OTHER, and the WORK entry then comes from field two.
    fill(other, emailFld_, EmailType::OTHER, true);
    fill(work, email2Fld_, EmailType::WORK, false);
    fill(home, email3Fld_, EmailType::HOME, false);
    // When all three fields are blank, the model's e-mails are left as they were rather than
    // cleared.
    if (!emails.isEmpty()) model_->setEmails(emails);

    // Addresses: the mailing mark goes to the edited kind only; the panel's copy replaces
    // the last address of that kind when it was changed.
    QList<Address>& addresses = model_->getAddresses();
    // addresses refers to the model's own list, so the marks and the removal below change the
    // model directly. An unchecked box leaves every mailing mark as it was.
    const bool mailing = addressDetailsView_->isMailingAddressChkSelected();
    int edited = -1;
    for (int i = 0; i < addresses.size(); ++i) {
        const bool sameKind = addresses[i].getAddressType() == editingAddressType_;
        if (mailing) addresses[i].setMailingAddress(sameKind);
        // edited ends at the last index of the edited kind, or -1 when there is none.
        if (sameKind) edited = i;
    }
    // The panel first stores its text in its own copy of the address, then reports whether that
    // copy changed.
    addressDetailsView_->saveTextToModel();
    if (addressDetailsView_->hasAddressChanged()) {
        Address copy = addressDetailsView_->getAddress();
        if (edited >= 0) {
            // An existing address of the edited kind is removed here, and addAddress adds the
            // panel's copy in its place.
            addresses.removeAt(edited);
        } else {
            // A new address gets the edited kind and that kind's name before it is added.
            copy.setAddressType(editingAddressType_);
            copy.setAddressTypeName(getName(editingAddressType_));
        }
        model_->addAddress(copy);
    }

    // The phones are rebuilt from scratch. A blank or whitespace-only field drops its number, and
    // setPhoneNumbers replaces the whole list, even with an empty one.
    QList<PhoneNumber> numbers;
    const std::pair<RvTextField*, PhoneNumberType> phones[] = {{phone1Fld_, PhoneNumberType::MOBILE},
                                                               {phone2Fld_, PhoneNumberType::HOME},
                                                               {phone3Fld_, PhoneNumberType::BUSINESS},
                                                               {phone4Fld_, PhoneNumberType::BUSINESSFAX}};
    for (const auto& [field, type] : phones) {
        if (!field->getText().trimmed().isEmpty()) numbers.append(PhoneNumber(type, field->getText()));
    }
    model_->setPhoneNumbers(numbers);
    model_->setWebsite(websiteFld_->getText());
}

void ContactView::setModel(ContactModel* model) {
    // Passing nullptr unbinds the view. loadContact then does nothing, and the inputs keep their
    // text.
    model_ = model;
    if (model_) model_->addObserver(this);
    loadContact();
}

void ContactView::loadAddress(AddressType type) {
    Address shown(type);
    for (const Address& a : model_->getAddresses()) {
        if (a.getAddressType() == type) shown = a;
    }
    addressDetailsView_->load(shown);
}

void ContactView::changeAddressBtnText(const QString& text, AddressType type) {
    QToolButton* button = addressDetailsView_->getAddressSplitBtn();
    button->setText(text);
    // The split button's command follows the kind, so HOME raises set_home_address. updateGeometry
    // lets the layout resize the button for its new text.
    ActionCommand::set(button, commandFor(type));
    button->updateGeometry();
}

void ContactView::clearAddress() { addressDetailsView_->clearAddress(); }

QString ContactView::getCurrentAddress() const { return addressDetailsView_->getAddressAsText(); }

bool ContactView::isMailAddressChecked() const { return addressDetailsView_->isMailingAddressChkSelected(); }

void ContactView::enableMapBtn() {
    // Address text that is blank or only whitespace disables the map button.
    addressDetailsView_->setMapButtonEnable(!addressDetailsView_->getAddressAsText().trimmed().isEmpty());
}

QString ContactView::getPrimaryEmail() const { return emailFld_->getText(); }
QString ContactView::getEmail2() const { return email2Fld_->getText(); }
QString ContactView::getEmail3() const { return email3Fld_->getText(); }
QString ContactView::getNickName() const { return nicknameFld_->getText(); }

QList<PhoneNumber> ContactView::getPhoneNumbers() const {
    QList<PhoneNumber> numbers;
    const std::pair<RvTextField*, PhoneNumberType> phones[] = {{phone1Fld_, PhoneNumberType::MOBILE},
                                                               {phone2Fld_, PhoneNumberType::HOME},
                                                               {phone3Fld_, PhoneNumberType::BUSINESS},
                                                               {phone4Fld_, PhoneNumberType::BUSINESSFAX}};
    for (const auto& [field, type] : phones) {
        // Unlike saveTextToModel, a field that holds only spaces still yields a number here.
        if (!field->getText().isEmpty()) numbers.append(PhoneNumber(type, field->getText()));
    }
    return numbers;
}

void ContactView::setPrimaryEmailFocus() { emailFld_->setFocus(); }
void ContactView::setEmail2Focus() { email2Fld_->setFocus(); }
void ContactView::setEmail3Focus() { email3Fld_->setFocus(); }
void ContactView::setNickNameFocus() { nicknameFld_->setFocus(); }

void ContactView::clearPrimaryEmailFld() {
    emailFld_->setText(QString());
    emailFld_->setFocus();
}

void ContactView::setPrimaryEmailEditable(bool editable) { emailFld_->setReadOnly(!editable); }

void ContactView::setFieldsEnabled(bool enabled) {
    // nameBtn_ is not in this list and keeps its state. The panel switches its own fields.
    for (QWidget* w : std::initializer_list<QWidget*>{
             firstNameFld_, middleNameFld_, lastNameFld_, titleCmb_, suffixCmb_, nicknameFld_, emailFld_, email2Fld_,
             email3Fld_, websiteFld_, phone1Fld_, phone2Fld_, phone3Fld_, phone4Fld_, tagTxtFld_, webBtn_, pictureBtn_,
             tagAddBtn_})
        w->setEnabled(enabled);
    addressDetailsView_->setFieldsEnabled(enabled);
}

// Typed text comes first, and the placeholder counts as typed text. An empty field gives the text
// of a picked suggestion, or an empty string when nothing is picked.
QString ContactView::getTagInField() const {
    const QString typed = tagTxtFld_->getText();
    if (!typed.isEmpty()) return typed;
    return tagTxtFld_->hasValueSelected() ? tagTxtFld_->getSelectedObject().getString() : QString();
}

RvListObject ContactView::getSelectedTag() const {
    const QString typed = tagTxtFld_->getText();
    // Whitespace-only text falls back to the picked suggestion. Otherwise the typed text serves as
    // both parts of a new list object.
    if (!typed.trimmed().isEmpty()) return RvListObject(typed, typed);
    return tagTxtFld_->getSelectedObject();
}

void ContactView::clearTagField() {
    tagTxtFld_->setText(typeTagString_);
    tagTxtFld_->selectAll();
    tagAddBtn_->setEnabled(false);
}

void ContactView::setTagFocus() { tagTxtFld_->setFocus(); }

// A null image leaves the current picture in place.
void ContactView::setPictureBtnImageIcon(const QImage& image) {
    if (image.isNull()) return;
    const int W = PICTURE_SIZE, H = PICTURE_SIZE;
    const int w = image.width(), h = image.height();
    QImage scaled;
    // Each side of 123 or more is brought down to 123. A 100 x 60 image stays as it is. A 200 x 80
    // image keeps its ratio at width 123, about 123 x 49. A 300 x 200 image becomes exactly 123 x
    // 123 and is distorted.
    if (w < W && h < H) scaled = image;
    else if (w < W) scaled = image.scaledToHeight(H);
    else if (h < H) scaled = image.scaledToWidth(W);
    else scaled = image.scaled(W, H, Qt::IgnoreAspectRatio);
    shownPicture_ = QPixmap::fromImage(scaled);
    pictureBtn_->setIcon(QIcon(shownPicture_));
    // The icon size follows the scaled image, so a small picture is not stretched to fill the
    // button.
    pictureBtn_->setIconSize(shownPicture_.size());
    pictureBtn_->update();
}

void ContactView::showDefaultPicture() {
    shownPicture_ = defaultContactIcon_;
    pictureBtn_->setIcon(QIcon(defaultContactIcon_));
    // The default icon is always shown at the full button size, whatever its own size.
    pictureBtn_->setIconSize(QSize(PICTURE_SIZE, PICTURE_SIZE));
}

// x and y are in the picture button's coordinates, and popup needs them in global coordinates.
void ContactView::showPicturePopup(int x, int y) { picturePopupMenu_->popup(pictureBtn_->mapToGlobal(QPoint(x, y))); }

void ContactView::dispose() { tagTxtFld_->dispose(); }

void ContactView::update(ObservableModel*, const QVariant&) {
    if (model_) tagLabelPnl_->setTagList(model_->getTagList());
}

RvTextField* ContactView::emailField(int index) const {
    // Indexes start at 1, and any other index gives nullptr.
    switch (index) {
    case 1: return emailFld_;
    case 2: return email2Fld_;
    case 3: return email3Fld_;
    }
    return nullptr;
}

RvTextField* ContactView::phoneField(int index) const {
    switch (index) {
    case 1: return phone1Fld_;
    case 2: return phone2Fld_;
    case 3: return phone3Fld_;
    case 4: return phone4Fld_;
    }
    return nullptr;
}

bool ContactView::eventFilter(QObject* watched, QEvent* event) {
    // On key release, the add button is enabled while the field has text, and Return or Enter
    // resets the field to the placeholder. On focus in, the button follows whether a suggestion is
    // picked, and a field that still holds the placeholder is selected so typing replaces it.
    if (watched == tagTxtFld_) {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            tagAddBtn_->setEnabled(!tagTxtFld_->getText().isEmpty());
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) clearTagField();
        } else if (event->type() == QEvent::FocusIn) {
            tagAddBtn_->setEnabled(tagTxtFld_->hasValueSelected());
            if (tagTxtFld_->getText() == typeTagString_) tagTxtFld_->selectAll();
        }
    }
    // No event is consumed here, so every event still reaches the tag field.
    return QWidget::eventFilter(watched, event);
}

} // namespace brelvo
