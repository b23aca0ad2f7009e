/*
 * Connects Qt views to a ListCellRenderer. For each paint or size request, prepare takes the
 * cell's entry, row, selection and focus state and hands them to the renderer. drawComponent then
 * renders the returned widget into the cell's rectangle. One component serves every cell, so paint
 * and sizeHint each call prepare before reading it.
 */
#include "ui/core/utilities/renderer/RendererDelegate.h"

#include "ui/core/utilities/renderer/ListCellRenderer.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QWidget>

namespace brelvo {

RendererDelegate::RendererDelegate(ListCellRenderer* renderer, QObject* parent)
    : QStyledItemDelegate(parent), renderer_(renderer) {}

QVariant RendererDelegate::entryOf(const QModelIndex& index) {
    const QVariant user = index.data(Qt::UserRole);
    // User data comes first. A combo item with text "Work" and a calendar as user data yields the
    // calendar.
    return user.isValid() ? user : index.data(Qt::DisplayRole);
}

QWidget* RendererDelegate::prepare(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // When the option's widget is missing or not a view, the renderer receives a null list and
    // uses its own palette.
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    return renderer_->getListCellRendererComponent(view, entryOf(index), index.row(),
                                                   option.state & QStyle::State_Selected,
                                                   option.state & QStyle::State_HasFocus);
}

void RendererDelegate::drawComponent(QPainter* painter, QWidget* component, const QRect& rect) {
    if (!component || rect.isEmpty()) return;
    // The component is sized to the cell at the origin, and the painter is moved to the cell's
    // corner instead.
    component->setGeometry(QRect(QPoint(0, 0), rect.size()));
    // Save and restore keep the translation from leaking into other cells' painting.
    painter->save();
    painter->translate(rect.topLeft());
    // DrawWindowBackground lets opaque labels fill their background colour.
    component->render(painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter->restore();
}

void RendererDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!renderer_) {
        // Without a renderer, Qt's default drawing is used.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    drawComponent(painter, prepare(option, index), option.rect);
}

QSize RendererDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!renderer_) return QStyledItemDelegate::sizeHint(option, index);
    QWidget* component = prepare(option, index);
    // The size comes from the component as prepared for this cell. A null component gives an empty
    // size.
    return component ? component->sizeHint() : QSize();
}

} // namespace brelvo
