#pragma once

#include "ui/core/utilities/ExplicitLayout.h"

#include <QPointer>

class QWidget;

namespace brelvo {

// Builds explicit-layout constraints that pin a widget of a fixed size to one corner of
// a container, offset by dx and dy towards its inside. The offsets are those of the
// widget's own corner of the same name: a top-right constraint puts the widget's
// right edge dx from the container's right edge.
class ConstraintsFactory {
public:
    explicit ConstraintsFactory(QWidget* container) : con_(container) {}
    void setContainer(QWidget* container) { con_ = container; }
    QWidget* getContainer() const { return con_; }

    ExplicitConstraints createTLConstraints(QWidget* component, int dx, int dy, int width, int height) const;
    ExplicitConstraints createTRConstraints(QWidget* component, int dx, int dy, int width, int height) const;
    ExplicitConstraints createBLConstraints(QWidget* component, int dx, int dy, int width, int height) const;
    ExplicitConstraints createBLConstraints(QWidget* component, QWidget* measured, int dx, int dy, int width, int height) const;
    ExplicitConstraints createBRConstraints(QWidget* component, int dx, int dy, int width, int height) const;
    ExplicitConstraints createBRConstraints(QWidget* component, QWidget* measured, int dx, int dy, int width, int height) const;

private:
    QPointer<QWidget> con_;
};

} // namespace brelvo
