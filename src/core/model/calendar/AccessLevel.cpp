#include "core/model/calendar/AccessLevel.h"

#include "core/business/BConfiguration.h"

namespace brelvo {
namespace {
struct Info {
    const char* name;
    const char* key;
};
const Info INFO[] = {
    {"NONE", "calendar.access.read_only"},
    {"READ", "calendar.access.read_only"},
    {"FREEBUSY", "calendar.access.free_busy"},
    {"CONTRIBUTOR", "calendar.access.read_write_owner"},
    {"EDITOR", "calendar.access.read_write_owner"},
    {"OWNER", "calendar.access.read_write_owner"},
    {"ROOT", "calendar.access.read_write_owner"},
};
constexpr int COUNT = static_cast<int>(std::size(INFO));
} // namespace

QString getName(AccessLevel level) { return QString::fromLatin1(INFO[static_cast<int>(level)].name); }

QString getKey(AccessLevel level) { return QString::fromLatin1(INFO[static_cast<int>(level)].key); }

QString getLongTypeString(AccessLevel level) { return BConfiguration::getLocaleString(getKey(level)); }

QList<AccessLevel> accessLevelValues() {
    QList<AccessLevel> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<AccessLevel>(i));
    return out;
}

std::optional<AccessLevel> accessLevelFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<AccessLevel>(ordinal);
}

} // namespace brelvo
