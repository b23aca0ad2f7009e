#pragma once

#include "core/model/person/Address.h"
#include "ui/core/dialogs/contact/ObservableModel.h"

namespace brelvo {

// The address panel's model of one postal address: the address it was given and a
// working copy that the panel edits; the copy goes into the contact only when the
// contact view decides so.
class AddressModel : public ObservableModel {
public:
    explicit AddressModel(const Address& address);

    const QString& getStreet() const { return model_.getStreet(); }
    const QString& getCity() const { return model_.getCity(); }
    const QString& getStateProvince() const { return model_.getStateProvince(); }
    const QString& getZipPostal() const { return model_.getZipPostal(); }
    const QString& getCountryRegion() const { return model_.getCountryRegion(); }
    bool isMailingAddress() const { return model_.isMailingAddress(); }
    AddressType getAddressType() const { return model_.getAddressType(); }
    const QString& getAddressTypeName() const { return model_.getAddressTypeName(); }
    QString getFormattedAddress(bool html = false) const { return model_.getFormattedAddress(html); }
    Address& getModel() { return model_; }
    const Address& getOriginalAddress() const { return originalAddress_; }

    // Street, city, state and postal code are stored with "<" and ">" escaped; the
    // country as given.
    void setStreet(const QString& text);
    void setCity(const QString& text);
    void setStateProvince(const QString& text);
    void setZipPostal(const QString& text);
    void setCountryRegion(const QString& text);
    void setMailingAddress(bool mailing);
    void setAddressType(AddressType type);
    void setAddressTypeName(const QString& name);

    // The working copy differs from the given address (Address::compareTo: the five
    // texts and the mailing flag, not the kind).
    bool hasPersonChanged() const { return model_.compareTo(originalAddress_) != 0; }

private:
    Address originalAddress_;
    Address model_;
};

} // namespace brelvo
