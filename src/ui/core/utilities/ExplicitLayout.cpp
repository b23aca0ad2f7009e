/*
 * Implements a layout that owns QWidgetItem wrappers paired with placement constraints. addWidget
 * adopts the widget and stores its item. setGeometry runs each item's place function against its
 * measured widget's rect, or the layout's rectangle, and shifts the result to the layout's origin.
 * Items without a place function are left where they are.
 */
#include "ui/core/utilities/ExplicitLayout.h"

#include <QWidget>
#include <QWidgetItem>

namespace brelvo {

ExplicitConstraints ExplicitConstraints::fill() {
    return {[](const QRect& area) { return QRect(QPoint(0, 0), area.size()); }, nullptr};
}

ExplicitLayout::~ExplicitLayout() {
    // The layout owns its items; takeAt removes an item without deleting it and hands ownership to
    // the caller.
    for (const Entry& e : items_) delete e.item;
}

void ExplicitLayout::addWidget(QWidget* widget, ExplicitConstraints constraints) {
    addChildWidget(widget);
    items_.push_back({new QWidgetItem(widget), std::move(constraints)});
    // Makes the next layout pass include the new widget.
    invalidate();
}

const ExplicitConstraints* ExplicitLayout::constraintsOf(const QWidget* widget) const {
    for (const Entry& e : items_)
        if (e.item->widget() == widget) return &e.constraints;
    return nullptr;
}

// Items added without constraints stay where they are.
void ExplicitLayout::addItem(QLayoutItem* item) { items_.push_back({item, {}}); }

QLayoutItem* ExplicitLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)].item : nullptr;
}

QLayoutItem* ExplicitLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(index)].item;
    items_.erase(items_.begin() + index);
    return item;
}

QSize ExplicitLayout::sizeHint() const {
    QRect all;
    const QRect area = parentWidget() ? parentWidget()->rect() : QRect();
    for (const Entry& e : items_)
        if (e.constraints.place) all |= e.constraints.place(e.constraints.measured ? e.constraints.measured->rect() : area);
    // The size reaches from the origin to the farthest edges: (10,10,50,20) united with
    // (0,40,30,10) has right 59 and bottom 49, giving 60 x 50.
    return all.isValid() ? QSize(all.right() + 1, all.bottom() + 1) : QSize(0, 0);
}

void ExplicitLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    for (const Entry& e : items_) {
        if (!e.constraints.place) continue;
        const QRect area = e.constraints.measured ? e.constraints.measured->rect() : rect;
        // Places are computed from an area starting at 0,0, so the layout rectangle's offset is
        // added back.
        e.item->setGeometry(e.constraints.place(area).translated(rect.topLeft()));
    }
}

} // namespace brelvo
