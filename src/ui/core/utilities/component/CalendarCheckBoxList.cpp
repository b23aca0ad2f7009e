/*
 * A check-box list whose rows hold calendars, or other entries, as variants, drawn with an icon
 * renderer. Every override that ticks rows through the base list afterwards records the new tick
 * count in selectionCount_. As a result, usedCheckBoxToSelectCalendar reports only tick changes
 * made some other way, such as a click on a check box.
 */
#include "ui/core/utilities/component/CalendarCheckBoxList.h"

#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/renderer/IconListRenderer.h"
#include "ui/core/utilities/renderer/ListEntries.h"

namespace brelvo {

CalendarCheckBoxList::CalendarCheckBoxList(QWidget* parent) : CheckBoxList(parent) {
    setCellRenderer(std::make_unique<IconListRenderer>(false, this));
}

QList<std::shared_ptr<BrCalendar>> CalendarCheckBoxList::getCalendars() const {
    QList<std::shared_ptr<BrCalendar>> out;
    // A row that holds no calendar pointer yields an empty pointer in its place.
    for (const QVariant& e : entries()) out.append(e.value<std::shared_ptr<BrCalendar>>());
    return out;
}

void CalendarCheckBoxList::setCalendars(const QList<std::shared_ptr<BrCalendar>>& calendars) {
    QList<QVariant> rows;
    for (const auto& c : calendars) rows.append(QVariant::fromValue(c));
    setEntries(rows);
}

std::shared_ptr<BrCalendar> CalendarCheckBoxList::getCalendarAt(int x, int y) const {
    const QModelIndex index = indexAt(QPoint(x, y));
    // A point outside every row gives no calendar.
    if (!index.isValid()) return nullptr;
    return entryAt(index.row()).value<std::shared_ptr<BrCalendar>>();
}

bool CalendarCheckBoxList::usedCheckBoxToSelectCalendar() {
    const int now = checkedCount();
    // Only counts are compared. If one row is unticked and another ticked between two calls, say
    // three ticked both times, no change is reported.
    if (now == selectionCount_) return false;
    selectionCount_ = now;
    return true;
}

void CalendarCheckBoxList::selectAll() {
    CheckBoxList::selectAll();
    // The base selectAll is taken to tick every row, so the recorded count is the row count.
    selectionCount_ = count();
}

void CalendarCheckBoxList::deselectAll() {
    selectNone();
    // Nothing is ticked after selectNone, so the recorded count is zero.
    selectionCount_ = 0;
}

void CalendarCheckBoxList::setSelectionMode(QAbstractItemView::SelectionMode mode) {
    CheckBoxList::setSelectionMode(mode);
    setCheckBoxSelectionMode(mode);
}

void CalendarCheckBoxList::addCheckBoxListSelectedIndex(int index) {
    CheckBoxList::addCheckBoxListSelectedIndex(index);
    selectionCount_ = checkedCount();
}

void CalendarCheckBoxList::setCheckBoxListSelectedIndex(int index) {
    CheckBoxList::setCheckBoxListSelectedIndex(index);
    selectionCount_ = checkedCount();
}

void CalendarCheckBoxList::setCheckBoxListSelectedIndices(const QList<int>& indices) {
    CheckBoxList::setCheckBoxListSelectedIndices(indices);
    selectionCount_ = checkedCount();
}

void CalendarCheckBoxList::addCheckBoxListSelectedValue(const QVariant& value, bool shouldScroll) {
    CheckBoxList::addCheckBoxListSelectedValue(value, shouldScroll);
    selectionCount_ = checkedCount();
}

void CalendarCheckBoxList::setCheckBoxListSelectedValue(const QVariant& value, bool shouldScroll) {
    CheckBoxList::setCheckBoxListSelectedValue(value, shouldScroll);
    selectionCount_ = checkedCount();
}

bool CalendarCheckBoxList::isCheckBoxEnabled(int index) const {
    if (index < 0 || index >= count()) return false;
    const auto item = entryAs<SelectablePtr>(entryAt(index));
    // A row that is not a selectable item, or that holds a null one, counts as enabled.
    return !item || !*item || (*item)->isEnabled();
}

} // namespace brelvo
