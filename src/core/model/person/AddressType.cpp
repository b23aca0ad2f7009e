/*
 * Converts address kinds to and from names and ordinals through a name table indexed by ordinal.
 * The values list is rebuilt on each call.
 */
#include "core/model/person/AddressType.h"

namespace brelvo {
namespace {
const char* const NAMES[] = {"OTHER", "BUSINESS", "HOME"};
constexpr int COUNT = static_cast<int>(std::size(NAMES));
} // namespace

// The value must be a declared constant, because the table is indexed without a range check.
QString getName(AddressType value) { return QString::fromLatin1(NAMES[static_cast<int>(value)]); }

QList<AddressType> addressTypeValues() {
    QList<AddressType> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<AddressType>(i));
    return out;
}

std::optional<AddressType> addressTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<AddressType>(ordinal);
}

std::optional<AddressType> addressTypeFromName(const QString& name) {
    for (int i = 0; i < COUNT; ++i) {
        // Exact, case-sensitive match.
        if (name == QLatin1String(NAMES[i])) return static_cast<AddressType>(i);
    }
    return std::nullopt;
}

} // namespace brelvo
