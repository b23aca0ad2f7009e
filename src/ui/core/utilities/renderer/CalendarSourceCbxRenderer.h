#pragma once

#include "ui/core/utilities/renderer/ListCellRenderer.h"
#include "ui/core/utilities/renderer/RendererLabel.h"

namespace brelvo {

class BrCalendar;

// Draws a calendar of a combo box: the picture of its one outside source (or the sync
// picture for several), its name as stored and its colour.
class CalendarSourceCbxRenderer : public RendererLabel, public ListCellRenderer {
    Q_OBJECT
public:
    explicit CalendarSourceCbxRenderer(QWidget* parent = nullptr);

    QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                          bool isSelected, bool cellHasFocus) override;

protected:
    // The calendar an entry stands for; none for anything else.
    virtual std::shared_ptr<BrCalendar> calendarOf(const QVariant& value) const;

private:
    RendererIcon syncIcon_, standaloneIcon_, icalIcon_, outlookIcon_, appleICalIcon_, googleIcon_, hubIcon_,
        thirtyBoxesIcon_;
};

} // namespace brelvo
