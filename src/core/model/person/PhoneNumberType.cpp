/*
 * Converts PhoneNumberType values to and from names and ordinals through one name table indexed by
 * ordinal. A new kind must go at the same position in both the enum and this table.
 */
#include "core/model/person/PhoneNumberType.h"

namespace brelvo {
namespace {
const char* const NAMES[] = {"OTHER", "BUSINESS", "HOME", "MOBILE", "ASSISTANT", "BUSINESS2", "BUSINESSFAX", "CALLBACK", "CAR", "COMPANY", "HOME2", "HOMEFAX", "ISDN", "OTHERFAX", "PAGER", "PRIMARY", "RADIO", "TELEX", "TTYTDD"};
// The table has 19 entries, so ordinals 0 to 18 are accepted.
constexpr int COUNT = static_cast<int>(std::size(NAMES));
} // namespace

QString getName(PhoneNumberType value) { return QString::fromLatin1(NAMES[static_cast<int>(value)]); }

// Builds a new list on each call.
QList<PhoneNumberType> phoneNumberTypeValues() {
    QList<PhoneNumberType> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<PhoneNumberType>(i));
    return out;
}

std::optional<PhoneNumberType> phoneNumberTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<PhoneNumberType>(ordinal);
}

std::optional<PhoneNumberType> phoneNumberTypeFromName(const QString& name) {
    for (int i = 0; i < COUNT; ++i) {
        // The match is exact and case-sensitive: "MOBILE" gives ordinal 3, while "Mobile" gives
        // none.
        if (name == QLatin1String(NAMES[i])) return static_cast<PhoneNumberType>(i);
    }
    return std::nullopt;
}

} // namespace brelvo
