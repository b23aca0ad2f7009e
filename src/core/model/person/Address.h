#pragma once

#include "core/model/person/AddressType.h"

#include <QString>
#include <cstdint>

namespace brelvo {

// One postal address of a contact (table "address"), owned by the contact. Street,
// city, state and zip code are kept with "<" and ">" escaped; the country and the label
// as given.
class Address {
public:
    // Kind BUSINESS, label "BUSINESS", empty texts, not the mailing address.
    Address() = default;
    // That kind; the label keeps its default "BUSINESS".
    explicit Address(AddressType type);
    Address(AddressType type, const QString& label);
    Address(const Address& other) = default;
    Address& operator=(const Address& other) = default;

    qint32 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint32 key) { primaryKey_ = key; }
    AddressType getAddressType() const { return addressType_; }
    void setAddressType(AddressType type) { addressType_ = type; }
    const QString& getAddressTypeName() const { return addressTypeName_; }
    void setAddressTypeName(const QString& name) { addressTypeName_ = name; }
    const QString& getStreet() const { return street_; }
    void setStreet(const QString& street);
    const QString& getCity() const { return city_; }
    void setCity(const QString& city);
    const QString& getStateProvince() const { return stateProvince_; }
    void setStateProvince(const QString& state);
    const QString& getZipPostal() const { return zipPostal_; }
    void setZipPostal(const QString& zip);
    const QString& getCountryRegion() const { return countryRegion_; }
    void setCountryRegion(const QString& country) { countryRegion_ = country; }
    bool isMailingAddress() const { return mailingAddress_; }
    void setMailingAddress(bool mailing) { mailingAddress_ = mailing; }

    // For the views: street, city, country, state and zip code ignoring case (each
    // skipped when either side is missing), then 1 when the mailing flags differ.
    // Not an order; the kind and label do not count.
    int compareTo(const Address& other) const;
    // Every field but the key, exactly.
    bool equals(const Address& other) const;
    bool operator==(const Address& other) const { return equals(other); }
    // Consistent with equals.
    std::int32_t hashCode() const;

    // Street; city, state and zip code on one line; country. With html the lines are
    // joined by "<br>" behind an "<html>" prefix, otherwise by "\n".
    QString getFormattedAddress(bool html = false) const;
    // Street, city, state, zip code and country joined by blanks, trimmed.
    QString toString() const;

private:
    qint32 primaryKey_ = 0;
    AddressType addressType_ = AddressType::BUSINESS;
    QString addressTypeName_ = QLatin1String("BUSINESS");
    QString street_ = QLatin1String("");
    QString city_ = QLatin1String("");
    QString stateProvince_ = QLatin1String("");
    QString zipPostal_ = QLatin1String("");
    QString countryRegion_ = QLatin1String("");
    bool mailingAddress_ = false;
};

} // namespace brelvo
