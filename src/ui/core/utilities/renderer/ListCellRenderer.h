#pragma once

#include <QVariant>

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
};

} // namespace brelvo
