/*
 * Converts EventType constants to their names and back, and lists all of them, using a name table
 * indexed by ordinal, so the table must follow the enum's order. Failed lookups give std::nullopt,
 * and an out-of-range value gives a null name.
 */
#include "core/model/event/EventType.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 4> names = {
    "EVENT",
    "FREEBUSY",
    "TODO",
    "JOURNAL"};
}

QString getName(EventType value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<EventType> eventTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<EventType>(ordinal);
}

std::optional<EventType> eventTypeFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<EventType>(i);
    }
    return std::nullopt;
}

const QList<EventType>& eventTypeValues() {
    static const QList<EventType> all = [] {
        QList<EventType> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<EventType>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
