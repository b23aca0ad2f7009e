/*
 * Maps the Outlook access choices to their names and message-bundle keys through one table, and
 * looks the display text up in the bundle.
 */
#include "core/model/calendar/OutlookAccessType.h"

#include "core/business/BConfiguration.h"
#include "core/util/EnumTable.h"

namespace brelvo {
namespace {
// READ_ONLY shares its key with AccessLevel's NONE and READ, and READ_WRITE_OWNER shares its key
// with CONTRIBUTOR and above, so each of those groups shows the same text.
const NamedMessage INFO[] = {
    {"READ_ONLY", "calendar.access.read_only"},
    {"READ_WRITE", "calendar.access.read_write"},
    {"READ_WRITE_OWNER", "calendar.access.read_write_owner"},
    {"READ_ONLY_ONCE", "calendar.access.read_only_once"},
    {"READ_WRITE_ONCE", "calendar.access.read_write_once"},
};
const EnumTable<OutlookAccessType, NamedMessage> TABLE(INFO);
} // namespace

QString getName(OutlookAccessType type) { return TABLE.name(type); }

QString getKey(OutlookAccessType type) { return TABLE.key(type); }

QString getLongTypeString(OutlookAccessType type) { return BConfiguration::getLocaleString(getKey(type)); }

QList<OutlookAccessType> outlookAccessTypeValues() { return TABLE.values(); }

} // namespace brelvo
