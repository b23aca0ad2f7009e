#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Whether a contact shows in contact lists: ALWAYS (listed and ranked first), AUTO
// (listed), NEVER, DELETED (removed by the user, kept for its events). Stored by ordinal.
enum class AppearInBuddyList : int { ALWAYS, AUTO, NEVER, DELETED };

QString getName(AppearInBuddyList value);
QList<AppearInBuddyList> appearInBuddyListValues();
std::optional<AppearInBuddyList> appearInBuddyListFromOrdinal(int ordinal);
// The constant of that name ("valueOf"), or none.
std::optional<AppearInBuddyList> appearInBuddyListFromName(const QString& name);

} // namespace brelvo
