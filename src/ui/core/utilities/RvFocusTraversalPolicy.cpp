/*
 * Runs a focus cycle over the widget list given at construction. The container argument is
 * ignored, and every answer comes from order_.
 */
#include "ui/core/utilities/RvFocusTraversalPolicy.h"

#include <QWidget>
#include <stdexcept>

namespace brelvo {

RvFocusTraversalPolicy::RvFocusTraversalPolicy(const QList<QWidget*>& components) {
    // Rejecting an empty list lets first, last and the modulo steps rely on at least one entry.
    if (components.isEmpty()) throw std::invalid_argument("A focus order needs at least one component");
    // Entries are guarded pointers. A destroyed widget reads as null, which the base filter treats
    // as having no target.
    for (QWidget* c : components) order_.append(c);
}

QWidget* RvFocusTraversalPolicy::getComponentAfter(QWidget*, QWidget* component) const {
    const auto index = order_.indexOf(component);
    if (index < 0) return order_.first();
    return order_[(index + 1) % order_.size()];
}

QWidget* RvFocusTraversalPolicy::getComponentBefore(QWidget*, QWidget* component) const {
    const auto index = order_.indexOf(component);
    if (index < 0) return order_.last();
    // With three entries, the one before index 0 is (0 - 1 + 3) % 3 = 2.
    return order_[(index - 1 + order_.size()) % order_.size()];
}

QWidget* RvFocusTraversalPolicy::getFirstComponent(QWidget*) const { return order_.first(); }
QWidget* RvFocusTraversalPolicy::getLastComponent(QWidget*) const { return order_.last(); }
QWidget* RvFocusTraversalPolicy::getDefaultComponent(QWidget*) const { return order_.first(); }

} // namespace brelvo
