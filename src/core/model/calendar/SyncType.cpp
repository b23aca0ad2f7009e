#include "core/model/calendar/SyncType.h"

namespace brelvo {
namespace {
const char* const NAMES[] = {"IMPORT", "SYNC", "EXPORT", "EXPORT_OVERRIDE"};
constexpr int COUNT = static_cast<int>(std::size(NAMES));
} // namespace

QString getName(SyncType type) { return QString::fromLatin1(NAMES[static_cast<int>(type)]); }

QList<SyncType> syncTypeValues() { return {SyncType::IMPORT, SyncType::SYNC, SyncType::EXPORT, SyncType::EXPORT_OVERRIDE}; }

std::optional<SyncType> syncTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<SyncType>(ordinal);
}

} // namespace brelvo
