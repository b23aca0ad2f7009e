/*
 * Makes the arrow keys move focus, and with it a group's selection, among the panel's direct child
 * buttons. The panel installs itself as event filter on each child once the child is fully built,
 * and marks it with a dynamic property so filters and toggle connections are not doubled. Arrow
 * presses go to moveSelection, which picks the neighbour from focusOrder. refreshTabStops
 * recomputes which buttons Tab may reach after every child change, on show and on every toggle.
 */
#include "ui/core/utilities/component/JXButtonPanel.h"

#include "ui/core/utilities/ContentPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QChildEvent>
#include <QKeyEvent>
#include <algorithm>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("JXButtonPanel");

QButtonGroup* groupOf(QWidget* w) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    return button ? button->group() : nullptr;
}

// A widget counts for arrow navigation only if it is a visible, enabled, non-window child that
// takes focus.
bool focusable(const QWidget* w) {
    return w && !w->isWindow() && w->isVisibleTo(w->parentWidget()) && w->isEnabled() &&
           w->focusPolicy() != Qt::NoFocus;
}

} // namespace

JXButtonPanel::JXButtonPanel(QWidget* parent) : QWidget(parent) {
    ContentPanel::apply(this);
    setGroupSelectionFollowFocus(true);
}

void JXButtonPanel::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // A child is only fully built once it is polished; then it can be told apart.
    if ((event->added() || event->polished()) && event->child()->isWidgetType()) watch(static_cast<QWidget*>(event->child()));
    refreshTabStops();
}

void JXButtonPanel::watch(QWidget* w) {
    if (w->property("rvButtonPanelWatched").toBool()) return;
    auto* button = qobject_cast<QAbstractButton*>(w);
    // A child announced while still under construction reports the plain QWidget meta-object; it
    // is watched later, when its polished event arrives.
    if (!button && w->metaObject() == &QWidget::staticMetaObject) return; // not built yet
    w->setProperty("rvButtonPanelWatched", true);
    w->installEventFilter(this);
    if (button) connect(button, &QAbstractButton::toggled, this, [this] { refreshTabStops(); });
}

void JXButtonPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    for (QObject* child : children())
        if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
    refreshTabStops();
}

void JXButtonPanel::refreshTabStops() {
    for (QObject* child : children()) {
        auto* button = qobject_cast<QAbstractButton*>(child);
        // Buttons set to NoFocus stay out of the tab chain. Example: three radio buttons of one
        // group with the second checked get ClickFocus, StrongFocus, ClickFocus, so Tab stops only
        // at the second. With none checked, all three get StrongFocus.
        if (!button || button->focusPolicy() == Qt::NoFocus) continue;
        button->setFocusPolicy(accept(button) ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool JXButtonPanel::accept(QWidget* w) const {
    QButtonGroup* group = groupOf(w);
    if (group && group->checkedButton()) return static_cast<QAbstractButton*>(w)->isChecked();
    return true;
}

QList<QWidget*> JXButtonPanel::focusOrder() const {
    QList<QWidget*> order;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (focusable(w)) order.append(w);
    }
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Stable, so children at the same position keep their child order; right-to-left layouts order
    // each row by falling x.
    std::stable_sort(order.begin(), order.end(), [rightToLeft](QWidget* a, QWidget* b) {
        if (a->y() != b->y()) return a->y() < b->y();
        return rightToLeft ? a->x() > b->x() : a->x() < b->x();
    });
    return order;
}

QWidget* JXButtonPanel::getComponentAfter(QWidget* c) const {
    const QList<QWidget*> order = focusOrder();
    const qsizetype i = order.indexOf(c);
    // If c is not in the order it has no successor, so a cyclic panel returns the first widget and
    // a non-cyclic one returns null.
    QWidget* after = i >= 0 && i + 1 < order.size() ? order[i + 1] : nullptr;
    if (isCyclic_) return after ? after : (order.isEmpty() ? nullptr : order.first());
    // Non-cyclic: at the last widget, focus stays where it is.
    if (!order.isEmpty() && order.last() == c) return c;
    return after;
}

QWidget* JXButtonPanel::getComponentBefore(QWidget* c) const {
    const QList<QWidget*> order = focusOrder();
    const qsizetype i = order.indexOf(c);
    QWidget* before = i > 0 ? order[i - 1] : nullptr;
    if (isCyclic_) return before ? before : (order.isEmpty() ? nullptr : order.last());
    if (!order.isEmpty() && order.first() == c) return c;
    return before;
}

void JXButtonPanel::moveSelection(const QString& command) {
    QWidget* owner = QApplication::focusWidget();
    if (!owner || !isAncestorOf(owner)) return;
    QWidget* found = nullptr;
    if (command == QLatin1String(FORWARD)) found = getComponentAfter(owner);
    else if (command == QLatin1String(BACKWARD)) found = getComponentBefore(owner);
    else {
        LOG4CXX_ERROR(logger, "Unexpected action command: " << command.toStdString());
        return;
    }
    auto* from = qobject_cast<QAbstractButton*>(owner);
    if (from) from->setDown(false);
    auto* to = qobject_cast<QAbstractButton*>(found);
    // Focus moves only between two buttons of the same group, or two buttons with no group; a move
    // onto a non-button does nothing.
    if (!from || !to || from->group() != to->group()) return;
    QButtonGroup* group = from->group();
    // The target is checked only when the group already has a checked button, so an untouched
    // group stays unselected.
    if (isGroupSelectionFollowFocus_ && group && group->checkedButton() && !to->isChecked()) to->setChecked(true);
    to->setFocus(Qt::OtherFocusReason);
}

bool JXButtonPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrow presses with any other modifier pass on. Handled ones are consumed even when
        // moveSelection moved nothing.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Right:
            case Qt::Key_Down: moveSelection(QLatin1String(FORWARD)); return true;
            case Qt::Key_Left:
            case Qt::Key_Up: moveSelection(QLatin1String(BACKWARD)); return true;
            default: break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brelvo
