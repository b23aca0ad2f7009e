#pragma once

#include "ui/core/utilities/component/CheckBoxList.h"

#include <memory>

namespace brelvo {

class BrCalendar;

// The check-box list on which the set-up pages let the user tick calendars. It keeps
// the number of ticked rows as last recorded, so a page can tell whether a click
// changed the ticks or only selected a row.
class CalendarCheckBoxList : public CheckBoxList {
    Q_OBJECT
public:
    explicit CalendarCheckBoxList(QWidget* parent = nullptr);

    // For a list whose rows are calendars themselves.
    QList<std::shared_ptr<BrCalendar>> getCalendars() const;
    void setCalendars(const QList<std::shared_ptr<BrCalendar>>& calendars);
    // The calendar of the row whose cell holds the point, if any.
    std::shared_ptr<BrCalendar> getCalendarAt(int x, int y) const;

    // True, after recording the new number, when the number of ticked rows differs
    // from the one last recorded.
    bool usedCheckBoxToSelectCalendar();
    int selectionCount() const { return selectionCount_; }

    void selectAll() override;
    void deselectAll();
    // The same mode for the row selection and for the ticks.
    void setSelectionMode(QAbstractItemView::SelectionMode mode);

    void addCheckBoxListSelectedIndex(int index) override;
    void setCheckBoxListSelectedIndex(int index) override;
    void setCheckBoxListSelectedIndices(const QList<int>& indices) override;
    void addCheckBoxListSelectedValue(const QVariant& value, bool shouldScroll) override;
    void setCheckBoxListSelectedValue(const QVariant& value, bool shouldScroll) override;

    void disableDuplicates(const QList<std::shared_ptr<BrCalendar>>&) {}

    // The enabled flag of the row's selectable item; false outside the list. A row
    // that is not a selectable item can always be ticked.
    bool isCheckBoxEnabled(int index) const override;

private:
    int selectionCount_ = 0;
};

} // namespace brelvo
