/*
 * Names of entity kinds and a checked conversion from an ordinal. The range test relies on the
 * enumerators running consecutively from FILTER to CALENDAR.
 */
#include "core/model/RvObjectType.h"

namespace brelvo {

QString getName(RvObjectType type) {
    switch (type) {
    case RvObjectType::FILTER: return QStringLiteral("FILTER");
    case RvObjectType::PERSON: return QStringLiteral("PERSON");
    case RvObjectType::EVENT: return QStringLiteral("EVENT");
    case RvObjectType::TASK: return QStringLiteral("TASK");
    case RvObjectType::TAG: return QStringLiteral("TAG");
    case RvObjectType::SYNCSOURCE: return QStringLiteral("SYNCSOURCE");
    case RvObjectType::CALENDAR: return QStringLiteral("CALENDAR");
    }
    // Reached only for a value outside the enumerators; it gives a null text.
    return QString();
}

std::optional<RvObjectType> rvObjectTypeFromOrdinal(int ordinal) {
    // Ordinals 0 to 6 are cast directly; -1 or 7, for example, give no kind.
    if (ordinal < static_cast<int>(RvObjectType::FILTER) || ordinal > static_cast<int>(RvObjectType::CALENDAR))
        return std::nullopt;
    return static_cast<RvObjectType>(ordinal);
}

} // namespace brelvo
