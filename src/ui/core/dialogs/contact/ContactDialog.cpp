/*
 * Implements the contact editor window over one ContactModel shared by the General and Details
 * tabs. Buttons and views report user actions as command strings to actionPerformed. Most handlers
 * first call saveTextToModel, so the model holds the typed text before they test hasPersonChanged.
 * Save is enabled by input signals (watchInputs/inputChanged) and by model notifications (update).
 * Saving checks the e-mails and looks for an existing contact with the same primary address. It
 * then posts events and closes; it does not store anything itself.
 */
#include "ui/core/dialogs/contact/ContactDialog.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BHelper.h"
#include "core/business/BPerson.h"
#include "core/model/person/RvPerson.h"
#include "core/util/Endpoints.h"
#include "core/util/TokenType.h"
#include "core/util/Validator.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/dialogs/FileChooserDialog.h"
#include "ui/core/dialogs/contact/ActionCommand.h"
#include "ui/core/dialogs/contact/ContactAddressDetailsPanel.h"
#include "ui/core/dialogs/contact/ContactDetailsView.h"
#include "ui/core/dialogs/contact/ContactModel.h"
#include "ui/core/dialogs/contact/ContactText.h"
#include "ui/core/dialogs/contact/ContactView.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"
#include "ui/core/utilities/component/RvTagLabel.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/UrlOpener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ContactDialog");

// Produces the JPEG bytes kept in the model as the contact picture.
QByteArray encodeJpeg(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return data;
}

// The end of a web address: the first white-space character from `from` on.
int endOfWord(const QString& text, int from) {
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\f'))
            return i;
    }
    return static_cast<int>(text.size());
}

} // namespace

ContactDialog::ContactDialog(PersonPtr person, bool isNew)
    : RvDialog(ManagerFactory::getUIView(), false), isNewBuddy_(isNew), isReadOnly_(false) {
    initialize(std::move(person));
}

ContactDialog::ContactDialog(QWidget* owner, PersonPtr person, bool readOnly, bool isNew)
    : RvDialog(owner, false), isNewBuddy_(isNew), isReadOnly_(readOnly) {
    initialize(std::move(person));
}

ContactDialog::~ContactDialog() {
    // The tag field's pop-up is a child of this dialog; release it while the field is alive.
    contactView_->dispose();
}

// The model must exist before the views, which keep its pointer. watchInputs runs last so that the
// texts the views load while being built do not already count as edits that enable Save.
void ContactDialog::initialize(PersonPtr person) {
    setObjectName(QStringLiteral("ContactDialog"));
    buddy_ = std::move(person);
    // Loaded as the editor always did; the tag field's suggestions are not filled from it.
    BHelper::getInstance().loadTags();
    setFixedSize(670, 574);

    if (isNewBuddy_) {
        setWindowTitle(ContactText::text("buddy.dialog.add_title"));
        // A new contact opened without a person gets a fresh one from BPerson, so the model always
        // has something to edit in that case.
        if (!buddy_) buddy_ = BPerson::getInstance().newPerson();
    } else {
        setWindowTitle(ContactText::text("buddy.dialog.edit_title"));
    }
    model_ = std::make_unique<ContactModel>(buddy_);
    model_->addObserver(this);

    contactView_ = new ContactView(model_.get(), this);
    // This view has no parent yet; addTab in drawGui gives it one.
    contactDetailsView_ = new ContactDetailsView(model_.get());
    tabPane_ = new QTabWidget;
    tabPane_->setObjectName(QStringLiteral("tabPane"));

    deleteBtn_ = ContactText::button("deleteBtn", "buddy.dialog.delete", "buddy.dialog.delete.tooltip", "delete");
    saveBtn_ = ContactText::button("saveBtn", "buddy.dialog.save", "buddy.dialog.save.tooltip", "save");
    cancelBtn_ = ContactText::button("cancelBtn", "buddy.dialog.cancel", "buddy.dialog.cancel.tooltip", "cancel");
    // Each button forwards its last argument ("delete", "save", "cancel") as the command that
    // actionPerformed dispatches on.
    for (QPushButton* b : {deleteBtn_, saveBtn_, cancelBtn_}) {
        b->setMinimumSize(80, 21);
        ActionCommand::forward(b, this);
    }
    contactView_->addListeners(this);
    contactView_->addValueSelectionListener(this);
    // The right-click menu on the picture opens only when the model holds picture bytes.
    QObject::connect(contactView_->pictureButton(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!model_->getImage().isEmpty()) contactView_->showPicturePopup(at.x(), at.y());
    });

    drawGui();

    // Save starts disabled and is turned on only by a change (inputChanged, update, tag handling).
    saveBtn_->setEnabled(false);
    // The primary e-mail of an existing contact is fixed; only a new contact can have it typed.
    if (!isNewBuddy_) contactView_->setPrimaryEmailEditable(false);
    if (isReadOnly_) {
        contactView_->setFieldsEnabled(false);
        contactDetailsView_->setFieldsEnabled(false);
    }
    // Delete appears only for a stored contact that may be edited.
    deleteBtn_->setVisible(!isNewBuddy_ && !isReadOnly_);
    watchInputs();
}

void ContactDialog::drawGui() {
    tabPane_->addTab(contactView_, ContactText::text("buddy.dialog.tab.general.title"));
    tabPane_->addTab(contactDetailsView_, ContactText::text("buddy.dialog.tab.detail.title"));
    tabPane_->setCornerWidget(deleteBtn_, Qt::TopRightCorner);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveBtn_);
    buttons->addSpacing(10);
    buttons->addWidget(cancelBtn_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 10, 15, 15);
    outer->addWidget(tabPane_, 1);
    outer->addLayout(buttons);
}

void ContactDialog::watchInputs() {
    QList<QWidget*> components = contactView_->getComponentList();
    components += contactDetailsView_->getComponentList();
    components << tabPane_;
    // Each widget is hooked to the change signal of the first type it matches. Widgets of other
    // types are never watched.
    for (QWidget* w : components) {
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            connect(field, &QLineEdit::textChanged, this, [this, field] { inputChanged(field); });
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
            connect(area, &QPlainTextEdit::textChanged, this, [this, area] { inputChanged(area); });
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            connect(box, &QComboBox::currentTextChanged, this, [this, box] { inputChanged(box); });
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] { inputChanged(tabs); });
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            connect(check, &QCheckBox::toggled, this, [this, check] { inputChanged(check); });
        }
    }
    // The mailing box is not in the address panel's list but is an input all the same.
    QCheckBox* mailing = contactView_->addressPanel()->mailingAddressCheck();
    connect(mailing, &QCheckBox::toggled, this, [this, mailing] { inputChanged(mailing); });
}

void ContactDialog::inputChanged(QObject* component) {
    const bool textInput = qobject_cast<RvTextField*>(component) || qobject_cast<RvTextArea*>(component) ||
                           qobject_cast<RvAutoCompletionComboBox*>(component);
    // Typing in a text input enables Save at once, even if the text ends up unchanged. Other
    // inputs (tab switch, combo box, check box) enable it only when the model already reports a
    // change.
    if (textInput || model_->hasPersonChanged() || model_->hasChanged()) saveBtn_->setEnabled(true);
}

ContactDialog::PersonPtr ContactDialog::getSelectedBuddy() const { return model_->getPerson(); }

void ContactDialog::saveTextToModel() {
    // In read-only mode the typed texts never reach the model.
    if (isReadOnly_) return;
    contactView_->saveTextToModel();
    contactDetailsView_->saveTextToModel();
}

void ContactDialog::dispose() {
    // Guards against a second dispose, for example closeBuddy after saveBuddy has already closed
    // the window.
    if (disposed_) return;
    disposed_ = true;
    contactView_->dispose();
    RvDialog::dispose();
}

void ContactDialog::closeRvDialog() { dispose(); }

void ContactDialog::closeEvent(QCloseEvent* event) {
    // The window-manager close is refused; closeBuddy decides whether and when the window goes,
    // possibly after asking.
    event->ignore();
    closeBuddy();
}

void ContactDialog::update(ObservableModel*, const QVariant&) {
    if (model_->hasPersonChanged()) saveBtn_->setEnabled(true);
}

// The dialog itself is the event source, so handlers can read getSelectedBuddy from it.
void ContactDialog::post(UIEventType type) {
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), type);
}

void ContactDialog::actionPerformed(const ActionEvent& event) {
    const QString& command = event.actionCommand;
    if (command.isEmpty()) return;
    if (command == QLatin1String("new")) {
        LOG4CXX_DEBUG(logger, "UI: new buddy");
    } else if (command == QLatin1String("save")) {
        // saveBuddy returns normally on every path, including a failed validation, so the default
        // cursor is always restored.
        post(UIEventType::CURSOR_WAIT);
        LOG4CXX_DEBUG(logger, "UI: save buddy");
        saveBuddy();
        post(UIEventType::CURSOR_DEFAULT);
    } else if (command == QLatin1String("cancel")) {
        LOG4CXX_DEBUG(logger, "UI: close buddy dialog");
        closeBuddy();
    } else if (command == QLatin1String("open_name_details")) {
        LOG4CXX_DEBUG(logger, "UI: open name details dialog");
        saveTextToModel();
    } else if (command == QLatin1String("delete")) {
        LOG4CXX_DEBUG(logger, "UI: delete buddy");
        // Only answer 0 deletes; any other answer leaves the contact as it is.
        if (CustomOptionPane::showConfirmDialog(this, ContactText::text("buddy.confirm.delete"),
                                                ContactText::text("buddy.confirm.delete_title")) == 0)
            deleteBuddy();
    } else if (command == QLatin1String("address")) {
        LOG4CXX_DEBUG(logger, "UI: choose address details dialog");
    } else if (command == QLatin1String("set_business_address")) {
        LOG4CXX_DEBUG(logger, "UI: open business address details dialog");
        switchAddress(AddressType::BUSINESS, "buddy.address.business");
    } else if (command == QLatin1String("set_home_address")) {
        LOG4CXX_DEBUG(logger, "UI: open home address details dialog");
        switchAddress(AddressType::HOME, "buddy.address.home");
    } else if (command == QLatin1String("set_other_address")) {
        LOG4CXX_DEBUG(logger, "UI: open other address details dialog");
        switchAddress(AddressType::OTHER, "buddy.address.other");
    } else if (command == QLatin1String("map")) {
        LOG4CXX_DEBUG(logger, "UI: show location on map");
        showMap();
    } else if (command == QLatin1String("tag_add")) {
        const QString name = contactView_->getTagInField();
        // Empty input and the field's own type-tag text are not added as tags.
        if (!name.isEmpty() && name != contactView_->getTypeTagString()) {
            addTag(name);
            contactView_->clearTagField();
            contactView_->setTagFocus();
        }
    } else if (command == QLatin1String("tag_delete")) {
        LOG4CXX_DEBUG(logger, "UI: remove tags");
        saveTextToModel();
    } else if (command == QLatin1String("DELETE_TAG")) {
        saveTextToModel();
        // Only the first tag equal to the chip's tag is removed, and it is removed from the
        // model's list in place. Save is enabled even if the source is not a tag chip.
        if (auto* chip = dynamic_cast<RvTagLabel::TagPanel*>(event.source)) {
            QList<Tag>& tags = model_->getTagList();
            for (int i = 0; i < tags.size(); ++i) {
                if (tags[i].equals(chip->getTag())) {
                    tags.removeAt(i);
                    break;
                }
            }
        }
        saveBtn_->setEnabled(true);
    } else if (command == QLatin1String("open_image_browser")) {
        LOG4CXX_DEBUG(logger, "UI: open file chooser dialog");
        chooseImage();
    } else if (command == QLatin1String("set_mailing_address")) {
        saveTextToModel();
        // Observers are told after the texts are saved, so they read the address as typed.
        model_->notifyObservers();
    } else if (command == QLatin1String("remove_picture")) {
        model_->setImage(QByteArray());
        model_->notifyObservers();
        // The picture bytes are cleared, and the button shows the default contact image instead.
        contactView_->setPictureBtnImageIcon(IconFactory(IconFactory::DEFAULT_CONTACT_IMAGE).getPixmap().toImage());
    }
}

void ContactDialog::addTag(const QString& name) {
    Tag tag(name);
    tag.setPrimaryKey(0);
    tag.setFacebookTag(false);
    tag.setCalendarTag(false);
    tag.setEnabled(true);
    // Kept so that getNewTag reports the tag added most recently.
    newTag_ = tag;
    model_->addTag(tag);
}

void ContactDialog::valueSelected(RvAutoCompleteTextField* source) {
    // Only selections in the tag field count. Unlike the tag_add command, this path leaves the
    // typed text in the field.
    if (!source || source->objectName() != QLatin1String("TAG_FIELD")) return;
    const QString name = contactView_->getTagInField();
    if (name.isEmpty() || name == contactView_->getTypeTagString()) return;
    addTag(name);
    contactView_->setTagFocus();
    saveBtn_->setEnabled(true);
    contactView_->enableMapBtn();
}

void ContactDialog::saveBuddy() {
    saveTextToModel();
    // If nothing changed, the window just closes; no validation runs and nothing is posted.
    if (!model_->hasPersonChanged()) {
        dispose();
        return;
    }

    // Validation: the primary e-mail is required, the other two must be valid when given.
    QString messages;
    const bool primaryBad = !Validator::isValid(contactView_->getPrimaryEmail(), TokenType::EMAIL);
    if (primaryBad) messages += ContactText::text("buddy.error.invalid_email") + QLatin1Char('\n');
    const QString second = contactView_->getEmail2();
    const bool secondBad = !second.isEmpty() && !Validator::isValid(second, TokenType::EMAIL);
    if (secondBad) messages += ContactText::text("buddy.error.invalid_second_email") + QLatin1Char('\n');
    const QString third = contactView_->getEmail3();
    const bool thirdBad = !third.isEmpty() && !Validator::isValid(third, TokenType::EMAIL);
    if (thirdBad) messages += ContactText::text("buddy.error.invalid_third_email") + QLatin1Char('\n');
    if (!messages.isEmpty()) {
        // Example: a valid primary address, "a@" as the second and an empty third give one
        // message, the invalid-fields title and focus on the second address.
        const char* titleKey =
            primaryBad ? "buddy.dialog.confirm.validation.title" : "buddy.dialog.confirm.validation.invalid_fields.title";
        CustomOptionPane::showMessageDialog(this, messages, ContactText::text(titleKey), CustomOptionPane::ERROR_MESSAGE);
        if (primaryBad) contactView_->setPrimaryEmailFocus();
        else if (secondBad) contactView_->setEmail2Focus();
        else contactView_->setEmail3Focus();
        return;
    }

    const QString primary = model_->getPerson()->getPrimaryEmail();
    const PersonPtr existing = BPerson::getInstance().loadByEmail(primary);
    // The lookup counts only a different contact with exactly the same primary address that is
    // neither deleted nor hidden from the list.
    if (existing && existing->getPrimaryKey() != model_->getPerson()->getPrimaryKey() &&
        existing->getPrimaryEmail() == primary && existing->getShowInBuddyList() != AppearInBuddyList::DELETED &&
        existing->getShowInBuddyList() != AppearInBuddyList::NEVER) {
        const int answer = CustomOptionPane::showYesNoCancelDialog(
            this, ContactText::text("buddy.dialog.confirm.load_existing_email_buddy"),
            ContactText::text("buddy.dialog.confirm.load_existing_email_buddy.title"));
        // Answer 0 rebinds the dialog to the stored contact: both views reload from the model, the
        // dialog becomes an editor of an existing contact and it stays open. Any other answer
        // empties the primary e-mail instead. In both cases nothing is posted.
        if (answer == 0) {
            model_->changePerson(existing);
            model_->addObserver(this);
            contactDetailsView_->setModel(model_.get());
            contactView_->setModel(model_.get());
            isNewBuddy_ = false;
            deleteBtn_->setVisible(true);
            layout()->invalidate();
        } else {
            contactView_->clearPrimaryEmailFld();
        }
        return;
    }

    // The contact manager stores getSelectedBuddy() on SAVE_BUDDY, so the window must still be
    // alive when this is posted; dispose comes last.
    post(UIEventType::SAVE_BUDDY);
    post(UIEventType::REFRESH_CALENDAR_VIEW);
    dispose();
}

void ContactDialog::closeBuddy() {
    saveTextToModel();
    if (!model_->hasPersonChanged()) {
        dispose();
        return;
    }
    const int answer = CustomOptionPane::showYesNoCancelDialog(this, ContactText::text("buddy.dialog.confirm.save_changes"),
                                                               ContactText::text("buddy.dialog.confirm.save_changes.title"));
    // Answer 0 saves, which can leave the window open after a failed validation. Answer 1 discards
    // the edits and closes. Any other answer keeps the dialog open.
    if (answer == 0) {
        saveBuddy();
    } else if (answer == 1) {
        model_->resetToOriginalPerson();
        dispose();
    }
}

void ContactDialog::deleteBuddy() {
    // The record carries only the key, the e-mails and the DELETED mark. It replaces the model's
    // person, so getSelectedBuddy returns it when SAVE_BUDDY is handled.
    auto record = std::make_shared<RvPerson>();
    record->setPrimaryKey(model_->getPerson()->getPrimaryKey());
    record->setEmails(model_->getEmails());
    record->setAddedFromBrelvo(false);
    record->setShowInBuddyList(AppearInBuddyList::DELETED);
    model_->setPerson(record);
    post(UIEventType::SAVE_BUDDY);
    dispose();
}

QString ContactDialog::createURLString(const QString& text) {
    for (const QLatin1String start : {QLatin1String("http://"), QLatin1String("www")}) {
        const int at = static_cast<int>(text.indexOf(start));
        if (at >= 0) return text.mid(at, endOfWord(text, at) - at);
    }
    if (text.contains(QLatin1Char('@'))) {
        QString replaced = text;
        return replaced.replace(QLatin1Char('@'), QLatin1Char(','));
    }
    return text;
}

QString ContactDialog::mapSearchUrl(const QString& addressText) {
    QString oneLine = addressText;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Percent-encoding leaves only letters, digits and "-._~" as they are. "1 Main St\nTown"
    // becomes "1+Main+St+Town" once the encoded blanks are turned into "+", and a typed "&" stays
    // encoded as "%26".
    QString words = QString::fromLatin1(QUrl::toPercentEncoding(createURLString(oneLine)));
    words.replace(QLatin1String("%20"), QLatin1String("+"));
    return Endpoints::get(QStringLiteral("map.search")) + QStringLiteral("/?q=loc%3A+") + words;
}

void ContactDialog::showMap() {
    const QString address = contactView_->getCurrentAddress();
    // Blank or whitespace-only addresses open nothing.
    if (address.trimmed().isEmpty()) {
        LOG4CXX_DEBUG(logger, "UI: address empty");
        return;
    }
    UrlOpener::open(mapSearchUrl(address));
}

void ContactDialog::switchAddress(AddressType type, const char* labelKey) {
    // The texts are saved first, so edits to the address shown so far reach the model. The fields
    // are cleared only when another kind is chosen. The new kind is set before observers are told,
    // and its address is loaded last.
    saveTextToModel();
    if (contactView_->getEditingAddressType() != type) contactView_->clearAddress();
    contactView_->changeAddressBtnText(ContactText::text(labelKey), type);
    contactView_->setEditingAddressType(type);
    model_->notifyObservers(QVariant::fromValue(static_cast<QObject*>(contactView_)));
    contactView_->loadAddress(type);
}

QImage ContactDialog::scalePicture(const QImage& image) {
    const int w = image.width(), h = image.height();
    // Pictures up to 300 on both sides are returned unchanged; smaller ones are never enlarged.
    if (w <= MAX_PICTURE_SIDE && h <= MAX_PICTURE_SIDE) return image;
    const int larger = std::max(w, h), smaller = std::min(w, h);
    // The shorter side is scaled and rounded half up. For 600 x 400, 300 * 400 / 600 = 200, giving
    // 300 x 200; for 400 x 1000, 120.5 rounds to 121? No: floor(120 + 0.5) is 120, giving 120 x
    // 300.
    const int other = static_cast<int>(std::floor(double(MAX_PICTURE_SIDE) * smaller / larger + 0.5));
    const QSize size = w >= h ? QSize(MAX_PICTURE_SIDE, other) : QSize(other, MAX_PICTURE_SIDE);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ContactDialog::chooseImage() {
    saveTextToModel();
    QString path;
    if (imageChooser_) {
        path = imageChooser_(this);
    } else {
        // The wait cursor covers only the building of the chooser and is restored before it is
        // shown.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FileChooserDialog chooser(this);
        chooser.setAsImageDialog(true);
        QApplication::restoreOverrideCursor();
        if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) path = chooser.selectedFiles().first();
    }
    // Declining the chooser returns before any cursor event is posted.
    if (path.isEmpty()) return;

    post(UIEventType::CURSOR_WAIT);
    const QImage picture(path);
    if (picture.isNull()) {
        LOG4CXX_WARN(logger, "The chosen picture could not be read: " << path.toStdString());
        post(UIEventType::CURSOR_DEFAULT);
        return;
    }
    avatar_ = scalePicture(picture);
    // The picture is applied on a later turn of the event loop. Because the dialog is the context
    // object, the step is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        contactView_->setPictureBtnImageIcon(avatar_);
        model_->setImage(encodeJpeg(avatar_));
        model_->notifyObservers();
        post(UIEventType::CURSOR_DEFAULT);
    });
}

} // namespace brelvo
