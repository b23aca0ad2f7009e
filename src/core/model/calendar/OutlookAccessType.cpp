#include "core/model/calendar/OutlookAccessType.h"

#include "core/business/BConfiguration.h"

namespace brelvo {
namespace {
struct Info {
    const char* name;
    const char* key;
};
const Info INFO[] = {
    {"READ_ONLY", "calendar.access.read_only"},
    {"READ_WRITE", "calendar.access.read_write"},
    {"READ_WRITE_OWNER", "calendar.access.read_write_owner"},
    {"READ_ONLY_ONCE", "calendar.access.read_only_once"},
    {"READ_WRITE_ONCE", "calendar.access.read_write_once"},
};
} // namespace

QString getName(OutlookAccessType type) { return QString::fromLatin1(INFO[static_cast<int>(type)].name); }

QString getKey(OutlookAccessType type) { return QString::fromLatin1(INFO[static_cast<int>(type)].key); }

QString getLongTypeString(OutlookAccessType type) { return BConfiguration::getLocaleString(getKey(type)); }

QList<OutlookAccessType> outlookAccessTypeValues() {
    return {OutlookAccessType::READ_ONLY, OutlookAccessType::READ_WRITE, OutlookAccessType::READ_WRITE_OWNER,
            OutlookAccessType::READ_ONLY_ONCE, OutlookAccessType::READ_WRITE_ONCE};
}

} // namespace brelvo
