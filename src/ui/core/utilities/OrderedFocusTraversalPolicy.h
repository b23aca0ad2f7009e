#pragma once

#include "ui/core/utilities/FocusTraversalPolicy.h"

#include <QList>

namespace brelvo {

// The layout's reading order (top to bottom, then left to right) limited to data-entry
// widgets: text inputs, combo boxes and spin boxes, plus lists, or check boxes when
// lists are not accepted.
class OrderedFocusTraversalPolicy : public FocusTraversalPolicy {
    Q_OBJECT
public:
    explicit OrderedFocusTraversalPolicy(bool acceptJLists = true) : acceptJLists_(acceptJLists) {}

    // Visible, focusable by Tab and enabled (its ancestors too), and a data-entry widget.
    bool accept(const QWidget* component) const;
    // The accepted widgets inside `container`, in reading order.
    QList<QWidget*> candidates(QWidget* container) const;

    QWidget* getComponentAfter(QWidget* container, QWidget* component) const override;
    QWidget* getComponentBefore(QWidget* container, QWidget* component) const override;
    QWidget* getFirstComponent(QWidget* container) const override;
    QWidget* getLastComponent(QWidget* container) const override;
    QWidget* getDefaultComponent(QWidget* container) const override { return getFirstComponent(container); }

private:
    bool acceptJLists_;
};

} // namespace brelvo
