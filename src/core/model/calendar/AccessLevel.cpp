/*
 * Maps access levels to their names and message-bundle keys through one table, and looks each
 * display text up in the bundle.
 */
#include "core/model/calendar/AccessLevel.h"

#include "core/business/BConfiguration.h"
#include "core/util/EnumTable.h"

namespace brelvo {
namespace {
// One row per constant, in enum order. Several levels share a key, so NONE and READ show the same
// text, and so do CONTRIBUTOR through ROOT.
const NamedMessage INFO[] = {
    {"NONE", "calendar.access.read_only"},
    {"READ", "calendar.access.read_only"},
    {"FREEBUSY", "calendar.access.free_busy"},
    {"CONTRIBUTOR", "calendar.access.read_write_owner"},
    {"EDITOR", "calendar.access.read_write_owner"},
    {"OWNER", "calendar.access.read_write_owner"},
    {"ROOT", "calendar.access.read_write_owner"},
};
const EnumTable<AccessLevel, NamedMessage> TABLE(INFO);
} // namespace

QString getName(AccessLevel level) { return TABLE.name(level); }

QString getKey(AccessLevel level) { return TABLE.key(level); }

// The text is not cached; BConfiguration is asked on every call.
QString getLongTypeString(AccessLevel level) { return BConfiguration::getLocaleString(getKey(level)); }

QList<AccessLevel> accessLevelValues() { return TABLE.values(); }

std::optional<AccessLevel> accessLevelFromOrdinal(int ordinal) { return TABLE.fromOrdinal(ordinal); }

} // namespace brelvo
