/*
 * Converts attendee roles to and from names and ordinals using one name table indexed by ordinal,
 * which must follow the enum order. Out-of-range values give a null name, and bad ordinals or
 * unknown names give an empty optional.
 */
#include "core/model/person/AttendeeRole.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 4> names = {
    "REQ_PARTICIPANT",
    "OPT_PARTICIPANT",
    "NON_PARTICIPANT",
    "CHAIR"};
}

QString getName(AttendeeRole value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<AttendeeRole> attendeeRoleFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<AttendeeRole>(ordinal);
}

std::optional<AttendeeRole> attendeeRoleFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<AttendeeRole>(i);
    }
    return std::nullopt;
}

const QList<AttendeeRole>& attendeeRoleValues() {
    // Filled once, on the first call, and shared by every later caller.
    static const QList<AttendeeRole> all = [] {
        QList<AttendeeRole> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<AttendeeRole>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
