/*
 * Answers every query from a fresh list of stops. candidates keeps the container's descendants
 * that accept allows, then sorts them by their top-left corner in container coordinates, row
 * first. The getters index that list and wrap at both ends, so changes in layout, visibility or
 * enabled state count from the next Tab on.
 */
#include "ui/core/utilities/OrderedFocusTraversalPolicy.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace brelvo {

bool OrderedFocusTraversalPolicy::accept(const QWidget* c) const {
    // isVisible and isEnabled are false when an ancestor is hidden or disabled, so widgets on a
    // hidden page drop out.
    if (!c || !c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus)) return false;
    if (qobject_cast<const QLineEdit*>(c) || qobject_cast<const QTextEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c)
        || qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractSpinBox*>(c))
        return true;
    // Lists and check boxes exclude each other: accepting lists leaves check boxes out, and not
    // accepting them lets check boxes in.
    if (acceptJLists_) return qobject_cast<const QListView*>(c) != nullptr;
    return qobject_cast<const QCheckBox*>(c) != nullptr;
}

QList<QWidget*> OrderedFocusTraversalPolicy::candidates(QWidget* container) const {
    QList<QWidget*> all;
    if (!container) return all;
    for (QWidget* w : container->findChildren<QWidget*>()) {
        // The line edit inside an editable combo box or a spin box is not a stop of its own.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        if (accept(w)) all.append(w);
    }
    // stable_sort keeps findChildren order for widgets at the same point. For example, (10,40)
    // sorts before (200,40) and after (300,20).
    std::stable_sort(all.begin(), all.end(), [container](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(container, QPoint(0, 0));
        const QPoint pb = b->mapTo(container, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return all;
}

QWidget* OrderedFocusTraversalPolicy::getComponentAfter(QWidget* container, QWidget* component) const {
    const QList<QWidget*> all = candidates(container);
    if (all.isEmpty()) return nullptr;
    const auto index = all.indexOf(component);
    // A focus outside the list goes to the first stop. From the last stop, index + 1 wraps to 0.
    return index < 0 ? all.first() : all[(index + 1) % all.size()];
}

QWidget* OrderedFocusTraversalPolicy::getComponentBefore(QWidget* container, QWidget* component) const {
    const QList<QWidget*> all = candidates(container);
    if (all.isEmpty()) return nullptr;
    const auto index = all.indexOf(component);
    // Adding the size before the modulo keeps index 0 from going negative: with 5 stops, (0 - 1 +
    // 5) % 5 = 4.
    return index < 0 ? all.last() : all[(index - 1 + all.size()) % all.size()];
}

QWidget* OrderedFocusTraversalPolicy::getFirstComponent(QWidget* container) const {
    const QList<QWidget*> all = candidates(container);
    return all.isEmpty() ? nullptr : all.first();
}

QWidget* OrderedFocusTraversalPolicy::getLastComponent(QWidget* container) const {
    const QList<QWidget*> all = candidates(container);
    return all.isEmpty() ? nullptr : all.last();
}

} // namespace brelvo
