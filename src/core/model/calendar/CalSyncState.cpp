#include "core/model/calendar/CalSyncState.h"

#include "core/business/BConfiguration.h"

namespace brelvo {
namespace {
struct Info {
    const char* name;
    const char* key;
};
const Info INFO[] = {
    {"ACTIVE", "calendar.sync_state.active"},
    {"ERROR", "calendar.sync_state.error"},
    {"CAL_NOT_FOUND", "calendar.sync_state.not_found"},
    {"NO_PERMISSION", "calendar.sync_state.no_permission"},
};
constexpr int COUNT = static_cast<int>(std::size(INFO));
} // namespace

QString getName(CalSyncState state) { return QString::fromLatin1(INFO[static_cast<int>(state)].name); }

QString getKey(CalSyncState state) { return QString::fromLatin1(INFO[static_cast<int>(state)].key); }

QString getLongTypeString(CalSyncState state) { return BConfiguration::getLocaleString(getKey(state)); }

QList<CalSyncState> calSyncStateValues() {
    return {CalSyncState::ACTIVE, CalSyncState::ERROR, CalSyncState::CAL_NOT_FOUND, CalSyncState::NO_PERMISSION};
}

std::optional<CalSyncState> calSyncStateFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<CalSyncState>(ordinal);
}

} // namespace brelvo
