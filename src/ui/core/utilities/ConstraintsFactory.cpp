/*
 * Implements the corner constraints: each returns a placement lambda that captures the offsets and
 * size by value and computes the rectangle from the measured area when the layout runs. The
 * component argument is ignored. The measured widget is the factory's container unless an overload
 * names another.
 */
#include "ui/core/utilities/ConstraintsFactory.h"

#include <QWidget>

namespace brelvo {

ExplicitConstraints ConstraintsFactory::createTLConstraints(QWidget*, int dx, int dy, int width, int height) const {
    // Top-left ignores the area, so the rectangle is fixed.
    return {[=](const QRect&) { return QRect(dx, dy, width, height); }, con_};
}

ExplicitConstraints ConstraintsFactory::createTRConstraints(QWidget*, int dx, int dy, int width, int height) const {
    // In an area 200 wide, dx 10 and width 50 give x = 140, leaving the right edge 10 px inside.
    return {[=](const QRect& area) { return QRect(area.width() - dx - width, dy, width, height); }, con_};
}

ExplicitConstraints ConstraintsFactory::createBLConstraints(QWidget* component, int dx, int dy, int width, int height) const {
    // con_ is read now, so a later setContainer does not change this constraint.
    return createBLConstraints(component, con_, dx, dy, width, height);
}

ExplicitConstraints ConstraintsFactory::createBLConstraints(QWidget*, QWidget* measured, int dx, int dy, int width,
                                                            int height) const {
    return {[=](const QRect& area) { return QRect(dx, area.height() - dy - height, width, height); }, measured};
}

ExplicitConstraints ConstraintsFactory::createBRConstraints(QWidget* component, int dx, int dy, int width, int height) const {
    return createBRConstraints(component, con_, dx, dy, width, height);
}

ExplicitConstraints ConstraintsFactory::createBRConstraints(QWidget*, QWidget* measured, int dx, int dy, int width,
                                                            int height) const {
    // Both edges are measured from the far side: area 200 x 100, dx 10, dy 5 and size 50 x 20 give
    // (140, 75).
    return {[=](const QRect& area) { return QRect(area.width() - dx - width, area.height() - dy - height, width, height); },
            measured};
}

} // namespace brelvo
