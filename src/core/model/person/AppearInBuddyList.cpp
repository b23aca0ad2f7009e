/*
 * Converts contact-list visibility constants to and from names and ordinals through one table
 * indexed by ordinal, so the table order must match the enum. Unknown names and out-of-range
 * ordinals give an empty optional.
 */
#include "core/model/person/AppearInBuddyList.h"

namespace brelvo {
namespace {
const char* const NAMES[] = {"ALWAYS", "AUTO", "NEVER", "DELETED"};
constexpr int COUNT = static_cast<int>(std::size(NAMES));
} // namespace

// The value must be a declared constant, because the table is indexed without a check.
QString getName(AppearInBuddyList value) { return QString::fromLatin1(NAMES[static_cast<int>(value)]); }

QList<AppearInBuddyList> appearInBuddyListValues() {
    QList<AppearInBuddyList> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<AppearInBuddyList>(i));
    return out;
}

std::optional<AppearInBuddyList> appearInBuddyListFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<AppearInBuddyList>(ordinal);
}

std::optional<AppearInBuddyList> appearInBuddyListFromName(const QString& name) {
    for (int i = 0; i < COUNT; ++i) {
        if (name == QLatin1String(NAMES[i])) return static_cast<AppearInBuddyList>(i);
    }
    return std::nullopt;
}

} // namespace brelvo
