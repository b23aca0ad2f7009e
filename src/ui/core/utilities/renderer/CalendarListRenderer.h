#pragma once

#include "ui/core/utilities/renderer/CalendarKindIcons.h"
#include "ui/core/utilities/renderer/DefaultListCellRenderer.h"

namespace brelvo {

// Draws a calendar with the picture of its source kinds, a tag of a check-box list
// (the tag "All Calendars" greyed out) or a filter kind with its picture and text.
class CalendarListRenderer : public DefaultListCellRenderer {
    Q_OBJECT
public:
    explicit CalendarListRenderer(QWidget* parent = nullptr);

    QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                          bool isSelected, bool cellHasFocus) override;

private:
    CalendarKindIcons kindIcons_;
    RendererIcon groupIcon_;
    RendererIcon filterTimeIcon_, filterTextIcon_, filterPersonIcon_, filterTagIcon_;
};

} // namespace brelvo
