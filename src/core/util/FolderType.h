#pragma once

namespace brelvo {

// The kind of items an Outlook folder holds by default.
enum class FolderType : int { CALENDAR, CONTACTS, TASKS, NOTES, JOURNAL, INBOX, DELETED_ITEMS, OTHER };

} // namespace brelvo
