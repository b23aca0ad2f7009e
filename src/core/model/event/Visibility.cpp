/*
 * Maps Visibility constants to their names and back, by ordinal or by exact name, using one table
 * whose index is the ordinal. Out-of-range input gives a null string or an empty optional instead
 * of failing.
 */
#include "core/model/event/Visibility.h"

#include <array>

namespace brelvo {
namespace {
// Kept in the enum's declaration order, because index i is cast to the i-th constant.
constexpr std::array<const char*, 4> names = {
    "CONFIDENTIAL",
    "DEFAULT",
    "PRIVATE",
    "PUBLIC"};
}

QString getName(Visibility value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<Visibility> visibilityFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<Visibility>(ordinal);
}

std::optional<Visibility> visibilityFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<Visibility>(i);
    }
    return std::nullopt;
}

const QList<Visibility>& visibilityValues() {
    static const QList<Visibility> all = [] {
        QList<Visibility> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<Visibility>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
