/*
 * Each setter writes one value into the working copy model_, never into originalAddress_, and then
 * calls setChanged. This way hasPersonChanged compares the edits against the address the model was
 * built with.
 */
#include "ui/core/dialogs/contact/AddressModel.h"

namespace brelvo {

// Both members start from the same address; edits go only to model_.
AddressModel::AddressModel(const Address& address) : originalAddress_(address), model_(address) {}

void AddressModel::setStreet(const QString& text) {
    model_.setStreet(text);
    setChanged();
}

void AddressModel::setCity(const QString& text) {
    model_.setCity(text);
    setChanged();
}

void AddressModel::setStateProvince(const QString& text) {
    model_.setStateProvince(text);
    setChanged();
}

void AddressModel::setZipPostal(const QString& text) {
    model_.setZipPostal(text);
    setChanged();
}

void AddressModel::setCountryRegion(const QString& text) {
    model_.setCountryRegion(text);
    setChanged();
}

void AddressModel::setMailingAddress(bool mailing) {
    model_.setMailingAddress(mailing);
    setChanged();
}

void AddressModel::setAddressType(AddressType type) {
    model_.setAddressType(type);
    setChanged();
}

void AddressModel::setAddressTypeName(const QString& name) {
    model_.setAddressTypeName(name);
    setChanged();
}

} // namespace brelvo
