#pragma once

namespace brelvo {

// The kind of an Outlook item, and the default item kind of a folder.
enum class ItemType : int { APPOINTMENT, CONTACT, TASK, NOTE, JOURNAL, MAIL, DISTRIBUTION_LIST };

} // namespace brelvo
