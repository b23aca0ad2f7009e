/*
 * Converts operation kinds to their constant names and back, the reverse lookup matching getName
 * of each kind exactly, case included.
 */
#include "core/source/hub/transform/IcsOperationType.h"

namespace brelvo {

QString getName(IcsOperationType type) {
    switch (type) {
    case IcsOperationType::UPDATE_EVENT: return QStringLiteral("UPDATE_EVENT");
    case IcsOperationType::INSERT_EVENT: return QStringLiteral("INSERT_EVENT");
    case IcsOperationType::DELETE_EVENT: return QStringLiteral("DELETE_EVENT");
    }
    // Reached only for a value outside the three kinds: a null QString.
    return {};
}

std::optional<IcsOperationType> icsOperationTypeFromName(const QString& name) {
    for (IcsOperationType type : {IcsOperationType::UPDATE_EVENT, IcsOperationType::INSERT_EVENT, IcsOperationType::DELETE_EVENT}) {
        if (getName(type) == name) return type;
    }
    return std::nullopt;
}

} // namespace brelvo
