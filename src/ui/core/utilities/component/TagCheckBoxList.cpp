/*
 * Check-box list of tags drawn with the calendar renderer; a row's box is enabled unless its entry
 * is a selectable item that reports itself disabled.
 */
#include "ui/core/utilities/component/TagCheckBoxList.h"

#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/renderer/CalendarListRenderer.h"
#include "ui/core/utilities/renderer/ListEntries.h"

namespace brelvo {

TagCheckBoxList::TagCheckBoxList(QWidget* parent) : CheckBoxList(parent) {
    setCellRenderer(std::make_unique<CalendarListRenderer>());
}

bool TagCheckBoxList::isCheckBoxEnabled(int index) const {
    if (index < 0 || index >= count()) return false;
    const auto item = entryAs<SelectablePtr>(entryAt(index));
    // An index outside the list gives false; an entry that is not a SelectablePtr, or is a null
    // one, counts as enabled.
    return !item || !*item || (*item)->isEnabled();
}

} // namespace brelvo
