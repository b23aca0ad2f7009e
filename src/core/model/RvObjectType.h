#pragma once

#include <QString>
#include <optional>

namespace brelvo {

// Kinds of stored entities. The ordinal is the order in which kinds sort; it is not
// stored (each entity class sets its own kind).
enum class RvObjectType : int { FILTER, PERSON, EVENT, TASK, TAG, SYNCSOURCE, CALENDAR };

// The constant's name: "FILTER", "PERSON", ...
QString getName(RvObjectType type);
inline int ordinal(RvObjectType type) { return static_cast<int>(type); }
std::optional<RvObjectType> rvObjectTypeFromOrdinal(int ordinal);

} // namespace brelvo
