#pragma once

#include "core/model/person/PhoneNumberType.h"

#include <QString>
#include <cstdint>

namespace brelvo {

// One phone number of a contact (table "Phone_Number"), owned by the contact.
class PhoneNumber {
public:
    // Kind BUSINESS, no number.
    PhoneNumber() = default;
    PhoneNumber(PhoneNumberType type, const QString& number);
    // The label is not kept.
    PhoneNumber(PhoneNumberType type, const QString& label, const QString& number);
    PhoneNumber(const PhoneNumber& other) = default;
    PhoneNumber& operator=(const PhoneNumber& other) = default;

    qint32 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint32 key) { primaryKey_ = key; }
    PhoneNumberType getPhoneNumberType() const { return phoneNumberType_; }
    void setPhoneNumberType(PhoneNumberType type) { phoneNumberType_ = type; }
    // Null when there is no number.
    const QString& getPhoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(const QString& number) { phoneNumber_ = number; }

    // Kinds by ordinal, then the numbers exactly; a missing number sorts after a present
    // one. A total order.
    int compareTo(const PhoneNumber& other) const;
    bool equals(const PhoneNumber& other) const { return compareTo(other) == 0; }
    bool operator==(const PhoneNumber& other) const { return equals(other); }
    bool operator<(const PhoneNumber& other) const { return compareTo(other) < 0; }
    // Consistent with equals.
    std::int32_t hashCode() const;

private:
    qint32 primaryKey_ = 0;
    PhoneNumberType phoneNumberType_ = PhoneNumberType::BUSINESS;
    QString phoneNumber_;
};

} // namespace brelvo
