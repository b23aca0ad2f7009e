/*
 * Implements PhoneNumber's order and hash. compareTo orders first by kind ordinal, then by number,
 * and hashCode uses the same two fields, so numbers that compare equal hash alike. The primary key
 * takes part in neither.
 */
#include "core/model/person/PhoneNumber.h"

#include "core/util/StringUtils.h"

namespace brelvo {

PhoneNumber::PhoneNumber(PhoneNumberType type, const QString& number) : phoneNumberType_(type), phoneNumber_(number) {}

PhoneNumber::PhoneNumber(PhoneNumberType type, const QString& /*label*/, const QString& number)
    : PhoneNumber(type, number) {}

int PhoneNumber::compareTo(const PhoneNumber& other) const {
    // The ordinals run from 0 to 18, so the difference cannot overflow. For example, HOME (2)
    // against BUSINESS (1) gives 1.
    const int byType = static_cast<int>(phoneNumberType_) - static_cast<int>(other.phoneNumberType_);
    if (byType != 0) return byType;
    if (!phoneNumber_.isNull()) {
        // An absent other number sorts after this one, keeping the order antisymmetric.
        if (other.phoneNumber_.isNull()) return -1;
        return StringUtils::compareTo(phoneNumber_, other.phoneNumber_);
    }
    // Both numbers null gives 0. A null number on this side against a present one gives 1.
    return other.phoneNumber_.isNull() ? 0 : 1;
}

std::int32_t PhoneNumber::hashCode() const {
    std::uint32_t h = 17;
    h = 37 * h + static_cast<std::uint32_t>(phoneNumberType_);
    // A null number adds 0. The kind adds its ordinal.
    h = 37 * h + static_cast<std::uint32_t>(phoneNumber_.isNull() ? 0 : StringUtils::javaHashCode(phoneNumber_));
    return static_cast<std::int32_t>(h);
}

} // namespace brelvo
