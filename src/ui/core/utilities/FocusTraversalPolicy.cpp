/*
 * Turns Tab and Shift+Tab inside one container into focus moves chosen by a subclass's
 * getComponentAfter and getComponentBefore. install records the container, makes the policy its
 * child and filters events for the whole application. eventFilter then acts only on key presses
 * aimed at the focused widget in that container. It swallows the key only when the subclass names
 * a target.
 */
#include "ui/core/utilities/FocusTraversalPolicy.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brelvo {

void FocusTraversalPolicy::install(QWidget* container) {
    container_ = container;
    setParent(container);
    // Key presses reach the focused widget first, so the policy listens application-wide
    // and acts only for widgets inside its container.
    qApp->installEventFilter(this);
}

bool FocusTraversalPolicy::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !container_) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Tab and Alt+Tab are left to others. Shift+Tab usually arrives as Backtab, but a Tab
    // that carries Shift also counts as backward.
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const bool backward = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    auto* widget = qobject_cast<QWidget*>(watched);
    if ((!forward && !backward) || !widget || widget != QApplication::focusWidget()) return QObject::eventFilter(watched, event);
    if (widget != container_ && !container_->isAncestorOf(widget)) return QObject::eventFilter(watched, event);
    QWidget* next = forward ? getComponentAfter(container_, widget) : getComponentBefore(container_, widget);
    // With no target, the key goes on to Qt's normal handling.
    if (!next) return QObject::eventFilter(watched, event);
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace brelvo
