#pragma once

#include "ui/core/utilities/renderer/DefaultListCellRenderer.h"

namespace brelvo {

// Draws a check-box list entry by its text with the box in front of it white, or, for
// a Google calendar, in the calendar's own colour.
class ColoredCheckBoxListRenderer : public DefaultListCellRenderer {
    Q_OBJECT
public:
    explicit ColoredCheckBoxListRenderer(QWidget* parent = nullptr);

    QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                          bool isSelected, bool cellHasFocus) override;
    std::optional<QColor> checkBoxBackground() const override { return checkBoxBackground_; }

private:
    QColor checkBoxBackground_;
};

} // namespace brelvo
