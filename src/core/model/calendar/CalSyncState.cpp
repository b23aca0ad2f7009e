/*
 * Maps sync states to their names and message-bundle keys through one table in enum order, and
 * looks the display text up in the bundle.
 */
#include "core/model/calendar/CalSyncState.h"

#include "core/business/BConfiguration.h"
#include "core/util/EnumTable.h"

namespace brelvo {
namespace {
// One row per constant, in declaration order, and each state has its own key.
const NamedMessage INFO[] = {
    {"ACTIVE", "calendar.sync_state.active"},
    {"ERROR", "calendar.sync_state.error"},
    {"CAL_NOT_FOUND", "calendar.sync_state.not_found"},
    {"NO_PERMISSION", "calendar.sync_state.no_permission"},
};
const EnumTable<CalSyncState, NamedMessage> TABLE(INFO);
} // namespace

QString getName(CalSyncState state) { return TABLE.name(state); }

QString getKey(CalSyncState state) { return TABLE.key(state); }

// The text is looked up again on every call; nothing is cached here.
QString getLongTypeString(CalSyncState state) { return BConfiguration::getLocaleString(getKey(state)); }

QList<CalSyncState> calSyncStateValues() { return TABLE.values(); }

std::optional<CalSyncState> calSyncStateFromOrdinal(int ordinal) { return TABLE.fromOrdinal(ordinal); }

} // namespace brelvo
