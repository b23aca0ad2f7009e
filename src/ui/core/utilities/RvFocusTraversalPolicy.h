#pragma once

#include "ui/core/utilities/FocusTraversalPolicy.h"

#include <QList>
#include <QPointer>

namespace brelvo {

// Moves the focus through a fixed list of widgets, in list order, wrapping at both ends.
class RvFocusTraversalPolicy : public FocusTraversalPolicy {
    Q_OBJECT
public:
    // `components` must not be empty; the policy keeps its own copy.
    explicit RvFocusTraversalPolicy(const QList<QWidget*>& components);

    // The entry after `component`, the first one for a widget not in the list.
    QWidget* getComponentAfter(QWidget* container, QWidget* component) const override;
    // The entry before `component`, the last one for a widget not in the list.
    QWidget* getComponentBefore(QWidget* container, QWidget* component) const override;
    QWidget* getFirstComponent(QWidget* container) const override;
    QWidget* getLastComponent(QWidget* container) const override;
    QWidget* getDefaultComponent(QWidget* container) const override;

private:
    QList<QPointer<QWidget>> order_;
};

} // namespace brelvo
