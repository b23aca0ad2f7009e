#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The user's rights on a sync source, in rising order; writable from CONTRIBUTOR up.
// Stored by ordinal (the store selects writable sources by ordinal).
enum class AccessLevel : int { NONE, READ, FREEBUSY, CONTRIBUTOR, EDITOR, OWNER, ROOT };

QString getName(AccessLevel level);
// The message-bundle key of the display text.
QString getKey(AccessLevel level);
// The display text (also the text form), looked up in the message bundle at every call.
QString getLongTypeString(AccessLevel level);
// True below CONTRIBUTOR.
inline bool isReadOnly(AccessLevel level) { return level < AccessLevel::CONTRIBUTOR; }
QList<AccessLevel> accessLevelValues();
std::optional<AccessLevel> accessLevelFromOrdinal(int ordinal);

} // namespace brelvo
