#pragma once

#include <QColor>
#include <QVariant>
#include <optional>

class QAbstractItemView;
class QWidget;

namespace brelvo {

// Draws one cell of a list, combo box or check-box list: it is handed the entry and the
// cell's state, sets its own text, picture, font and colours, and returns the one
// component that draws every cell in turn. What a rule leaves alone stays as the
// previous cell left it.
class ListCellRenderer {
public:
    virtual ~ListCellRenderer() = default;
    virtual QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                                  bool isSelected, bool cellHasFocus) = 0;
    // In a check-box list: the colour to fill the row's box with, as the last cell drawn
    // asked; none leaves the box as the style draws it.
    virtual std::optional<QColor> checkBoxBackground() const { return std::nullopt; }
};

} // namespace brelvo
