/*
 * Converts FreeBusyType constants to their names and back, and lists all of them, through a name
 * table whose index is the ordinal; the table order must match the enum. Lookups that fail give
 * std::nullopt.
 */
#include "core/model/event/FreeBusyType.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 5> names = {
    "FREE",
    "BUSY",
    "BUSY_UNAVAILABLE",
    "BUSY_TENTATIVE",
    "OUT_OF_OFFICE"};
}

// A value cast from an ordinal outside 0..4 gives a null QString instead of reading past the
// table.
QString getName(FreeBusyType value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<FreeBusyType> freeBusyTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<FreeBusyType>(ordinal);
}

// Case-sensitive: "BUSY" is found, "Busy" gives std::nullopt.
std::optional<FreeBusyType> freeBusyTypeFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<FreeBusyType>(i);
    }
    return std::nullopt;
}

const QList<FreeBusyType>& freeBusyTypeValues() {
    static const QList<FreeBusyType> all = [] {
        QList<FreeBusyType> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<FreeBusyType>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
