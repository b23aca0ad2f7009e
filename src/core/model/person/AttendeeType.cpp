/*
 * Converts AttendeeType values to and from their names and ordinals through one name table indexed
 * by ordinal, so the table order must match the enum. An ordinal out of range or an unknown name
 * gives an empty optional, and getName gives a null QString for a value outside the table.
 */
#include "core/model/person/AttendeeType.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 5> names = {
    "INDIVIDUAL",
    "GROUP",
    "ROOM",
    "RESOURCE",
    "UNKNOWN"};
}

QString getName(AttendeeType value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<AttendeeType> attendeeTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<AttendeeType>(ordinal);
}

std::optional<AttendeeType> attendeeTypeFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        // The match is exact and case-sensitive: "ROOM" gives ordinal 2, while "room" gives none.
        if (name == QLatin1String(names[i])) return static_cast<AttendeeType>(i);
    }
    return std::nullopt;
}

const QList<AttendeeType>& attendeeTypeValues() {
    // The list is built once, on the first call, as a function-local static, and every later call
    // returns a reference to that same list.
    static const QList<AttendeeType> all = [] {
        QList<AttendeeType> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<AttendeeType>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
