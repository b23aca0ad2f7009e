#pragma once

#include <QString>
#include <optional>

namespace brelvo {

// The kind of change an operation document asks the Hub to apply to its events.
enum class IcsOperationType : int { UPDATE_EVENT, INSERT_EVENT, DELETE_EVENT };

QString getName(IcsOperationType type);
// The constant of that exact name, none for any other text.
std::optional<IcsOperationType> icsOperationTypeFromName(const QString& name);

} // namespace brelvo
