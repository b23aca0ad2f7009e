/*
 * Converts ReminderType constants to and from their names and ordinals through one table indexed
 * by ordinal, so the names must appear in the enum's declaration order. Out-of-range ordinals and
 * unknown names give an empty QString or nullopt, and the list of all values is built once.
 */
#include "core/model/event/ReminderType.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 3> names = {
    "POP_UP",
    "EMAIL",
    "SMS"};
}

QString getName(ReminderType value) {
    const int i = static_cast<int>(value);
    // A value cast from an out-of-range int gives an empty QString instead of indexing past the
    // table.
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<ReminderType> reminderTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<ReminderType>(ordinal);
}

std::optional<ReminderType> reminderTypeFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<ReminderType>(i);
    }
    return std::nullopt;
}

const QList<ReminderType>& reminderTypeValues() {
    static const QList<ReminderType> all = [] {
        QList<ReminderType> list;
        for (int i = 0; i < int(names.size()); ++i) list << static_cast<ReminderType>(i);
        return list;
    }();
    return all;
}

} // namespace brelvo
