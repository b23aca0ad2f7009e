/*
 * Converts filter columns to and from their names and ordinals. The table index is the ordinal, so
 * an ordinal read back from storage maps straight to a constant. Bad ordinals, unknown names and
 * out-of-range values give an empty optional or a null string.
 */
#include "core/model/filter/Column.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 8> names = {
    "START",
    "END",
    "PUBLISHED",
    "LAST_MODIFIED",
    "SUMMARY",
    "DESCRIPTION",
    "LOCATION",
    "ALL"};
}

QString getName(Column value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<Column> columnFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<Column>(ordinal);
}

std::optional<Column> columnFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        // The match is exact and case-sensitive, so "start" finds nothing.
        if (name == QLatin1String(names[i])) return static_cast<Column>(i);
    }
    return std::nullopt;
}

const QList<Column>& columnValues() {
    static const QList<Column> all = [] {
        QList<Column> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<Column>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
