/*
 * Converts Frequency constants to their names and back, and lists all of them, using a name table
 * whose index is the ordinal, so the table must follow the enum's order. Failed lookups give
 * std::nullopt, and an out-of-range value gives a null name.
 */
#include "core/model/event/Frequency.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 7> names = {
    "SECONDLY",
    "MINUTELY",
    "HOURLY",
    "DAILY",
    "WEEKLY",
    "MONTHLY",
    "YEARLY"};
}

QString getName(Frequency value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

// Ordinals map directly: 3 gives DAILY, while 7 or -1 gives std::nullopt.
std::optional<Frequency> frequencyFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<Frequency>(ordinal);
}

std::optional<Frequency> frequencyFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<Frequency>(i);
    }
    return std::nullopt;
}

const QList<Frequency>& frequencyValues() {
    static const QList<Frequency> all = [] {
        QList<Frequency> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<Frequency>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
