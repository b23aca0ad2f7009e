#pragma once

#include "core/model/person/Address.h"

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace brelvo {

class ActionListener;
class AddressModel;
class RvTextArea;
class RvTextField;

// The postal-address editor of the contact view: one address at a time, edited in a
// working copy; the contact view decides when the copy replaces the contact's address.
// Its buttons raise "set_business_address", "set_home_address", "set_other_address",
// "set_mailing_address" and "map" for the contact dialog.
class ContactAddressDetailsPanel : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int HGAP = 2;
    static constexpr int VGAP = 8;

    explicit ContactAddressDetailsPanel(const Address& address, QWidget* parent = nullptr);
    ~ContactAddressDetailsPanel() override;

    // Both show `address` through a new working copy; unsaved edits of the old one are dropped.
    void load(const Address& address);
    void setAddress(const Address& address) { load(address); }
    // Writes the five fields and the mailing box into the working copy.
    void saveTextToModel();
    Address& getAddress();
    bool hasAddressChanged() const;
    // Street (line breaks as blanks), city, state, postal code and country, joined by blanks
    // as typed: four blanks when everything is empty.
    QString getAddressAsText() const;
    // Empties the five fields; the working copy and the mailing box stay.
    void clearAddress();
    bool isMailingAddressChkSelected() const;
    void setMailingAddressChkSelected(bool selected);
    void setMapButtonEnable(bool enabled);
    // The kind button and the map button stay usable.
    void setFieldsEnabled(bool enabled);
    QToolButton* getAddressSplitBtn() const { return addressSplitBtn_; }
    // Street, city, state, postal code, country.
    QList<QWidget*> getComponentList() const { return components_; }
    void addActionListeners(ActionListener* listener);
    void removeActionListeners(ActionListener* listener);
    // Tab order: kind button, mailing box, street, city, state, postal code, country.
    void setManualFocusTraversalOrder();

    RvTextArea* streetArea() const { return streetTxt_; }
    RvTextField* cityField() const { return cityFld_; }
    RvTextField* provinceField() const { return provinceFld_; }
    RvTextField* postCodeField() const { return postCodeFld_; }
    RvTextField* countryField() const { return countryFld_; }
    QCheckBox* mailingAddressCheck() const { return mailingAddressChk_; }
    QPushButton* mapButton() const { return mapBtn_; }
    QAction* menuAddress(AddressType type) const;

private:
    void init();
    void drawGui();

    std::unique_ptr<AddressModel> model_;
    QToolButton* addressSplitBtn_ = nullptr;
    QAction* menuAddressBusiness_ = nullptr;
    QAction* menuAddressHome_ = nullptr;
    QAction* menuAddressOther_ = nullptr;
    QCheckBox* mailingAddressChk_ = nullptr;
    QLabel* streetLbl_ = nullptr;
    RvTextArea* streetTxt_ = nullptr;
    QPushButton* mapBtn_ = nullptr;
    QLabel* cityLbl_ = nullptr;
    RvTextField* cityFld_ = nullptr;
    QLabel* provinceLbl_ = nullptr;
    RvTextField* provinceFld_ = nullptr;
    QLabel* postCodeLbl_ = nullptr;
    RvTextField* postCodeFld_ = nullptr;
    QLabel* countryLbl_ = nullptr;
    RvTextField* countryFld_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QList<QWidget*> components_;
    QHash<ActionListener*, QList<QMetaObject::Connection>> listeners_;
};

} // namespace brelvo
