/*
 * Names the sync directions and lists them or looks them up by ordinal through one shared table.
 */
#include "core/model/calendar/SyncType.h"

#include "core/util/EnumTable.h"

namespace brelvo {
namespace {
// Listed in the enum's declaration order.
const char* const NAMES[] = {"IMPORT", "SYNC", "EXPORT", "EXPORT_OVERRIDE"};
const EnumTable<SyncType, const char*> TABLE(NAMES);
} // namespace

QString getName(SyncType type) { return TABLE.name(type); }

QList<SyncType> syncTypeValues() { return TABLE.values(); }

std::optional<SyncType> syncTypeFromOrdinal(int ordinal) { return TABLE.fromOrdinal(ordinal); }

} // namespace brelvo
