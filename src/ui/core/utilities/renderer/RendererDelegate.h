#pragma once

#include <QStyledItemDelegate>

namespace brelvo {

class ListCellRenderer;

// Paints the cells of a list or combo box with a cell renderer. The entry of a cell is
// its user data, or its display text when it has none.
class RendererDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The delegate does not own the renderer.
    explicit RendererDelegate(ListCellRenderer* renderer, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    ListCellRenderer* renderer() const { return renderer_; }
    static QVariant entryOf(const QModelIndex& index);

protected:
    // Prepares the renderer for the cell and returns its component.
    QWidget* prepare(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    static void drawComponent(QPainter* painter, QWidget* component, const QRect& rect);

private:
    ListCellRenderer* renderer_;
};

} // namespace brelvo
