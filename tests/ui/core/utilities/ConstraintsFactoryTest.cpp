/*
 * Checks that ConstraintsFactory's corner forms place widgets in an ExplicitLayout at fixed
 * offsets from the matching corner of their container, and that they keep doing so after the
 * container is resized. The bottom forms are also given a second widget whose size, not the layout
 * owner's, sets where the bottom and right edges lie.
 */
#include "ui/core/utilities/ConstraintsFactory.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Each corner form pins a 40 × 20 widget 10 and 5 pixels in from its corner.
TEST(ConstraintsFactoryTest, EachFormPinsTheWidgetToItsCorner) {
    QWidget container;
    auto* layout = new ExplicitLayout(&container);
    ConstraintsFactory factory(&container);
    using Make = ExplicitConstraints (ConstraintsFactory::*)(QWidget*, int, int, int, int) const;
    struct Case {
        const char* corner;
        Make make;
        QRect want;
    } cases[] = {
        {"TL", &ConstraintsFactory::createTLConstraints, {10, 5, 40, 20}},
        {"TR", &ConstraintsFactory::createTRConstraints, {300 - 10 - 40, 5, 40, 20}},
        {"BL", &ConstraintsFactory::createBLConstraints, {10, 200 - 5 - 20, 40, 20}},
        {"BR", &ConstraintsFactory::createBRConstraints, {300 - 10 - 40, 200 - 5 - 20, 40, 20}},
    };
    QList<QWidget*> widgets;
    for (const Case& c : cases) {
        auto* w = new QWidget;
        // Arguments are the widget, the horizontal and vertical insets, then width and height. On
        // the 300-wide container TR gives x = 300 − 10 − 40 = 250.
        layout->addWidget(w, (factory.*c.make)(w, 10, 5, 40, 20));
        widgets << w;
    }
    container.resize(300, 200);
    layout->activate();
    layout->setGeometry(container.rect());
    for (int i = 0; i < widgets.size(); ++i) {
        SCOPED_TRACE(cases[i].corner);
        EXPECT_EQ(widgets[i]->geometry(), cases[i].want);
    }
    // Following the container when it grows.
    container.resize(400, 300);
    // Re-applying the geometry recomputes the positions from the new size, so BR moves to x = 400
    // − 10 − 40 = 350 and y = 300 − 5 − 20 = 275.
    layout->setGeometry(container.rect());
    EXPECT_EQ(widgets[3]->geometry(), QRect(400 - 50, 300 - 25, 40, 20));
}

TEST(ConstraintsFactoryTest, BottomFormsCanMeasureAnotherContainer) {
    QWidget container;
    container.resize(300, 200);
    QWidget other;
    other.resize(120, 80);
    auto* layout = new ExplicitLayout(&container);
    ConstraintsFactory factory(&container);
    auto* left = new QWidget;
    auto* right = new QWidget;
    // The positions are measured against other (120 × 80) rather than the 300 × 200 layout owner.
    // That gives y = 80 − 0 − 10 = 70 for both, and x = 120 − 0 − 10 = 110 for the right form.
    layout->addWidget(left, factory.createBLConstraints(left, &other, 0, 0, 10, 10));
    layout->addWidget(right, factory.createBRConstraints(right, &other, 0, 0, 10, 10));
    layout->setGeometry(container.rect());
    EXPECT_EQ(left->geometry(), QRect(0, 70, 10, 10));
    EXPECT_EQ(right->geometry(), QRect(110, 70, 10, 10));
    factory.setContainer(&other);
    EXPECT_EQ(factory.getContainer(), &other);
}

} // namespace
} // namespace brelvo
