/*
 * Dialogs are centred on an owner window using the dialog's size hint. Pop-ups are moved left or
 * above their anchor point so they stay inside a component and inside the box that unites every
 * screen. The instance overloads use this window and the cursor position. The owned variant first
 * maps a global point into the component's own coordinates.
 */
#include "ui/core/UIView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace brelvo {

void UIView::setWindowPosition(const QWidget* window, QWidget* dialog) {
    if (!window || !dialog) return;
    const QSize pref = dialog->sizeHint();
    dialog->move(window->x() + window->width() / 2 - pref.width() / 2, window->y() + window->height() / 2 - pref.height() / 2);
}

void UIView::setDialogPosition(QWidget* dialog) const { setWindowPosition(this, dialog); }

QPoint UIView::getPopupPosition(const QWidget* component, QPoint point, QSize size) {
    const int right = component->x() + component->width() - 10;
    const int bottom = component->y() + component->height() - 10;
    int dx = 0;
    int dy = 0;
    // The right and bottom limits sit 10 pixels inside the component. Overflowing the right edge
    // shifts the pop-up left by the overhang. Overflowing the bottom flips it above the point, 2
    // pixels clear.
    if (point.x() + size.width() >= right) dx = right - (point.x() + size.width());
    if (point.y() + size.height() >= bottom) dy = -(size.height() + 2);
    QPoint result(point.x() + dx, point.y() + dy);
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens()) all = all.united(screen->geometry());
    if (result.x() + size.width() >= all.width()) result.setX(all.width() - size.width());
    if (point.y() + size.height() + 10 >= all.height()) result.setY(point.y() - (size.height() + 2));
    return result;
}

QPoint UIView::getPopupPosition(const QWidget* popup) const { return getPopupPosition(this, QCursor::pos(), popup->size()); }

QPoint UIView::getOwnedPopupPosition(const QWidget* component, QPoint point, QSize size) {
    return getPopupPosition(component, component->mapFromGlobal(point), size);
}

} // namespace brelvo
