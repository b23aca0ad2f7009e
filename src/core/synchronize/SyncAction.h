#pragma once

#include <QString>

namespace brelvo {

// The kind of one change between a source and the store; held in memory only.
enum class SyncAction : int { NONE, CREATE, UPDATE, DELETE };

QString getName(SyncAction action);

} // namespace brelvo
