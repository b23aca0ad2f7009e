/*
 * Gives the printable name of a sync action.
 */
#include "core/synchronize/SyncAction.h"

namespace brelvo {

QString getName(SyncAction action) {
    switch (action) {
    case SyncAction::NONE: return QStringLiteral("NONE");
    case SyncAction::CREATE: return QStringLiteral("CREATE");
    case SyncAction::UPDATE: return QStringLiteral("UPDATE");
    case SyncAction::DELETE: return QStringLiteral("DELETE");
    }
    // Reached only for a value outside the four enumerators, which yields an empty string.
    return QString();
}

} // namespace brelvo
