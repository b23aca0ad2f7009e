/*
 * Converts EventStatus constants to their names and back, and lists all of them, using one name
 * table whose index is the ordinal. The table order must therefore match the enum's declaration
 * order. Lookups that match nothing give std::nullopt, and getName gives a null QString for a
 * value outside the table.
 */
#include "core/model/event/EventStatus.h"

#include <array>

namespace brelvo {
namespace {
// Entry i is the name of the constant with ordinal i; a new constant needs its name appended here.
constexpr std::array<const char*, 14> names = {
    "ACCEPTED",
    "DECLINED",
    "TENTATIVE",
    "DELEGATED",
    "NEEDS_ACTION",
    "COMPLETED",
    "IN_PROCESS",
    "CANCELED",
    "CONFIRMED",
    "DELETED",
    "NOT_STARTED",
    "BLOCKED",
    "DEFERRED",
    "NOTIFIED"};
}

QString getName(EventStatus value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<EventStatus> eventStatusFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<EventStatus>(ordinal);
}

// A linear, case-sensitive scan: "ACCEPTED" matches, "accepted" gives std::nullopt.
std::optional<EventStatus> eventStatusFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<EventStatus>(i);
    }
    return std::nullopt;
}

// Built once, on the first call, and returned by reference after that.
const QList<EventStatus>& eventStatusValues() {
    static const QList<EventStatus> all = [] {
        QList<EventStatus> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<EventStatus>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
