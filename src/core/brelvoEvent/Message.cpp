/*
 * Converts message product targets to their names and back from ordinals.
 */
#include "core/brelvoEvent/Message.h"

namespace brelvo {

QString getName(Message::ProductTarget target) {
    switch (target) {
    case Message::ProductTarget::ALL: return QStringLiteral("ALL");
    case Message::ProductTarget::CALENDAR: return QStringLiteral("CALENDAR");
    case Message::ProductTarget::ZOVADIV: return QStringLiteral("ZOVADIV");
    case Message::ProductTarget::HUB_PLUGIN: return QStringLiteral("HUB_PLUGIN");
    }
    // Reached only for a value outside the four declared targets, which then has an empty name.
    return QString();
}

std::optional<Message::ProductTarget> productTargetFromOrdinal(int ordinal) {
    // The highest valid ordinal is that of HUB_PLUGIN, 3, so 0 to 3 map to targets and 4 or -1
    // give nullopt.
    if (ordinal < 0 || ordinal > static_cast<int>(Message::ProductTarget::HUB_PLUGIN)) return std::nullopt;
    return static_cast<Message::ProductTarget>(ordinal);
}

} // namespace brelvo
