/*
 * Converts Transparency constants to and from their names and ordinals through one table indexed
 * by ordinal, so the names must follow the enum's declaration order. Out-of-range ordinals and
 * unknown names give an empty QString or nullopt, and the list of all values is built once, on
 * first call.
 */
#include "core/model/event/Transparency.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 2> names = {
    "OPAQUE",
    "TRANSPARENT"};
}

QString getName(Transparency value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<Transparency> transparencyFromOrdinal(int ordinal) {
    // Keeps a stored ordinal outside 0..1 from becoming an undeclared enum value.
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<Transparency>(ordinal);
}

std::optional<Transparency> transparencyFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<Transparency>(i);
    }
    return std::nullopt;
}

const QList<Transparency>& transparencyValues() {
    static const QList<Transparency> all = [] {
        QList<Transparency> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<Transparency>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
