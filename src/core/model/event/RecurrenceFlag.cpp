/*
 * Converts RecurrenceFlag constants to and from their names and ordinals through one table indexed
 * by ordinal, so the table must list names in the enum's declaration order. Out-of-range ordinals
 * and unknown names give an empty QString or nullopt. The list of all values is built once, on the
 * first call.
 */
#include "core/model/event/RecurrenceFlag.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 4> names = {
    "NOT_RECURRING",
    "ONCE",
    "FORWARD",
    "ALL"};
}

QString getName(RecurrenceFlag value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<RecurrenceFlag> recurrenceFlagFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<RecurrenceFlag>(ordinal);
}

std::optional<RecurrenceFlag> recurrenceFlagFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        // Matching is exact and case-sensitive, so "once" gives nullopt while "ONCE" gives ONCE.
        if (name == QLatin1String(names[i])) return static_cast<RecurrenceFlag>(i);
    }
    return std::nullopt;
}

const QList<RecurrenceFlag>& recurrenceFlagValues() {
    static const QList<RecurrenceFlag> all = [] {
        QList<RecurrenceFlag> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<RecurrenceFlag>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
