#pragma once

#include "core/model/person/AddressType.h"
#include "core/model/person/PhoneNumber.h"
#include "ui/core/dialogs/contact/ObservableModel.h"
#include "ui/core/utilities/component/RvAutoCompleteTextField.h"
#include "ui/core/utilities/component/RvListObject.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QAction;
class QMenu;
class QPushButton;

namespace brelvo {

class ActionListener;
class ContactAddressDetailsPanel;
class ContactModel;
class RvAutoCompletionComboBox;
class RvDialog;
class RvTagLabel;
class RvTextField;

// The "General" tab of the contact dialog: name, nickname, picture, three e-mail
// addresses, web site, four phone numbers, one postal address at a time and the tags.
// It raises commands for the dialog and writes its inputs into the model when asked.
class ContactView : public QWidget, public ModelObserver {
    Q_OBJECT
public:
    static constexpr int HGAP_LEFT_FIELD = 100;
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 8;
    static constexpr int HEIGHT_NAME_PANEL = 133;
    static constexpr int HEIGHT_INTERNET_PANEL = 133;
    static constexpr int HEIGHT_ADDRESS_PANEL = 135;
    static constexpr int PICTURE_SIZE = 123;

    ContactView(ContactModel* model, RvDialog* owner, QWidget* parent = nullptr);

    // `listener` hears the view's buttons, the picture menu, the address panel and the
    // removals from the tag strip.
    void addListeners(ActionListener* listener);
    // `listener` hears a tag picked from the tag field's suggestions.
    void addValueSelectionListener(RvAutoCompleteTextField::ZrnAutoCompleteSelectionListener* listener);
    void saveTextToModel();
    // Rebinds the view (the earlier model keeps telling it too) and reloads every input.
    void setModel(ContactModel* model);
    AddressType getEditingAddressType() const { return editingAddressType_; }
    void setEditingAddressType(AddressType type) { editingAddressType_ = type; }
    // Shows the contact's last address of that kind, or an empty one.
    void loadAddress(AddressType type);
    void changeAddressBtnText(const QString& text, AddressType type);
    void clearAddress();
    QString getCurrentAddress() const;
    bool isMailAddressChecked() const;
    void enableMapBtn();
    QString getPrimaryEmail() const;
    QString getEmail2() const;
    QString getEmail3() const;
    QString getNickName() const;
    // One number per phone field that is not exactly empty: mobile, home, business, fax.
    QList<PhoneNumber> getPhoneNumbers() const;
    void setPrimaryEmailFocus();
    void setEmail2Focus();
    void setEmail3Focus();
    void setNickNameFocus();
    void clearPrimaryEmailFld();
    void setPrimaryEmailEditable(bool editable);
    void setFieldsEnabled(bool enabled);
    QString getTagInField() const;
    RvListObject getSelectedTag() const;
    QString getTypeTagString() const { return typeTagString_; }
    // The placeholder back in the tag field, selected, and the add button disabled.
    void clearTagField();
    void setTagFocus();
    // Shows the picture scaled to the 123 x 123 button; nothing for a null image.
    void setPictureBtnImageIcon(const QImage& image);
    void showPicturePopup(int x, int y);
    QList<QWidget*> getComponentList() const { return components_; }
    // Releases the tag field's completion pop-up.
    void dispose();
    using QWidget::update;
    // Reloads the tag strip, whatever the argument.
    void update(ObservableModel* model, const QVariant& argument) override;

    ContactAddressDetailsPanel* addressPanel() const { return addressDetailsView_; }
    RvTextField* firstNameField() const { return firstNameFld_; }
    RvTextField* middleNameField() const { return middleNameFld_; }
    RvTextField* lastNameField() const { return lastNameFld_; }
    RvTextField* nicknameField() const { return nicknameFld_; }
    RvAutoCompletionComboBox* titleCombo() const { return titleCmb_; }
    RvAutoCompletionComboBox* suffixCombo() const { return suffixCmb_; }
    RvTextField* emailField(int index) const;
    RvTextField* websiteField() const { return websiteFld_; }
    // 1 mobile, 2 home, 3 work, 4 fax.
    RvTextField* phoneField(int index) const;
    RvAutoCompleteTextField* tagField() const { return tagTxtFld_; }
    QPushButton* tagAddButton() const { return tagAddBtn_; }
    RvTagLabel* tagStrip() const { return tagLabelPnl_; }
    QPushButton* pictureButton() const { return pictureBtn_; }
    QMenu* picturePopupMenu() const { return picturePopupMenu_; }
    QSize shownPictureSize() const { return shownPicture_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    void loadContact();
    void drawGui();
    void showDefaultPicture();

    ContactModel* model_;
    RvDialog* owner_;
    AddressType editingAddressType_ = AddressType::BUSINESS;
    QString typeTagString_;
    QPixmap defaultContactIcon_;
    QPixmap shownPicture_;
    ContactAddressDetailsPanel* addressDetailsView_ = nullptr;
    RvAutoCompletionComboBox* titleCmb_ = nullptr;
    RvAutoCompletionComboBox* suffixCmb_ = nullptr;
    RvTextField* firstNameFld_ = nullptr;
    RvTextField* middleNameFld_ = nullptr;
    RvTextField* lastNameFld_ = nullptr;
    RvTextField* nicknameFld_ = nullptr;
    QPushButton* pictureBtn_ = nullptr;
    QMenu* picturePopupMenu_ = nullptr;
    QAction* menuPictureRemove_ = nullptr;
    RvTextField* emailFld_ = nullptr;
    RvTextField* email2Fld_ = nullptr;
    RvTextField* email3Fld_ = nullptr;
    RvTextField* websiteFld_ = nullptr;
    RvTextField* phone1Fld_ = nullptr;
    RvTextField* phone2Fld_ = nullptr;
    RvTextField* phone3Fld_ = nullptr;
    RvTextField* phone4Fld_ = nullptr;
    RvAutoCompleteTextField* tagTxtFld_ = nullptr;
    QPushButton* tagAddBtn_ = nullptr;
    RvTagLabel* tagLabelPnl_ = nullptr;
    QPushButton* nameBtn_ = nullptr;
    QPushButton* webBtn_ = nullptr;
    QList<QWidget*> components_;
};

} // namespace brelvo
