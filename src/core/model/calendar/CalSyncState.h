#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The state of a sync source after the last pass. Stored by ordinal.
enum class CalSyncState : int { ACTIVE, ERROR, CAL_NOT_FOUND, NO_PERMISSION };

QString getName(CalSyncState state);
// The message-bundle key of the display text.
QString getKey(CalSyncState state);
// The display text (also the text form), looked up in the message bundle at every call.
QString getLongTypeString(CalSyncState state);
QList<CalSyncState> calSyncStateValues();
std::optional<CalSyncState> calSyncStateFromOrdinal(int ordinal);

} // namespace brelvo
