/*
 * Paints borders from CustomBorderFactory into a white image, then checks chosen pixels and the
 * reported insets. The shadow frame, the round frames with various thicknesses and margins, and
 * the info bracket are each judged by pixel colour. The padding test compares every factory form's
 * insets with a fixed table.
 */
#include "ui/core/utilities/CustomBorderFactory.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

const QColor LIGHT(220, 220, 220);
const QColor DARK(136, 136, 136);
const QColor BLANK(Qt::white);

// The image is filled with BLANK before painting, so a white pixel in any check means the border
// left it untouched.
QImage paint(const CustomBorderFactory::Border& border, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(BLANK);
    QPainter painter(&image);
    border.paintBorder(painter, QRect(QPoint(0, 0), size));
    return image;
}

TEST(CustomBorderFactoryTest, ShadowFrameIsLightTopLeftAndDarkBottomRightWithShorterInnerRings) {
    // (0, 48) is light while (0, 49) is dark, and (98, 0) is light while (99, 0) is dark. So the
    // outer dark ring covers the whole bottom row and right column, corners included, while the
    // outer light ring stops one pixel short at each end.
    const auto border = CustomBorderFactory::createShadowBorder(LIGHT, DARK, 2);
    const QImage image = paint(*border, QSize(100, 50));
    struct Case {
        QPoint pixel;
        QColor want;
    } cases[] = {
        {{0, 25}, LIGHT},  {{1, 25}, LIGHT},  {{50, 0}, LIGHT},  {{50, 1}, LIGHT},  {{0, 0}, LIGHT},
        {{99, 25}, DARK},  {{98, 25}, DARK},  {{50, 49}, DARK},  {{50, 48}, DARK},
        {{99, 0}, DARK},   // the outer dark ring runs the full height
        {{98, 0}, LIGHT},  // the inner dark ring starts one pixel lower
        {{98, 1}, DARK},   {{1, 48}, DARK}, {{0, 48}, LIGHT}, {{0, 49}, DARK},
        {{2, 2}, BLANK},   {{97, 47}, BLANK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel.x() << "," << c.pixel.y());
        EXPECT_EQ(image.pixelColor(c.pixel), c.want);
    }
    EXPECT_EQ(border->getBorderInsets(), QMargins(2, 2, 2, 2)); // content starts 2 pixels in
    EXPECT_FALSE(border->isBorderOpaque());
}

// Two margins can be compared from the table: margin 3 gives insets two pixels wider than margin 0
// (5 versus 3), and the two-colour form with no margin argument matches margin 0.
TEST(CustomBorderFactoryTest, PaddingOfEachFactoryForm) {
    const QColor c(Qt::blue);
    const QColor d(Qt::red);
    struct Case {
        const char* form;
        std::shared_ptr<CustomBorderFactory::CompoundBorder> border;
        QMargins insets;
    } cases[] = {
        {"shadow 3", CustomBorderFactory::createShadowBorder(c, d, 3), {3, 3, 3, 3}},
        {"round", CustomBorderFactory::createRoundBorder(c), {2, 2, 2, 2}},
        {"round thickness 4", CustomBorderFactory::createRoundBorder(c, 4), {5, 5, 5, 5}},
        {"round two colours", CustomBorderFactory::createRoundBorder(c, d), {3, 3, 3, 3}},
        {"round margin 3", CustomBorderFactory::createRoundBorder(c, d, 3), {5, 5, 5, 5}},
        {"round margin 0", CustomBorderFactory::createRoundBorder(c, d, 0), {3, 3, 3, 3}},
        {"info", CustomBorderFactory::createInfoBorder(c), {4, 4, 1, 4}}, // no padding on the right
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.form);
        EXPECT_EQ(k.border->getBorderInsets(), k.insets);
    }
}

// At thickness 1 the inside colour lands on the outermost ring and row 1 stays blank. No ring is
// left for the outside colour.
TEST(CustomBorderFactoryTest, RoundFrameOfThicknessOneHasOnlyItsInsideRingAtTheEdge) {
    const QColor outside(Qt::red);
    const QColor inside(Qt::blue);
    const CustomBorderFactory::RoundBorder border(outside, inside, 1);
    const QImage image = paint(border, QSize(60, 40));
    EXPECT_EQ(image.pixelColor(30, 0), inside);
    EXPECT_EQ(image.pixelColor(0, 20), inside);
    EXPECT_EQ(image.pixelColor(59, 20), inside);
    EXPECT_EQ(image.pixelColor(30, 39), inside);
    EXPECT_EQ(image.pixelColor(30, 1), BLANK);
    // Scanning every pixel proves the outside colour is never painted at thickness 1, not merely
    // missing from the sampled edge pixels.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_NE(image.pixelColor(x, y), outside) << x << "," << y;
    // Thickness 4: rings 0 and 1 outside, 2 and 3 inside.
    const QImage thick = paint(CustomBorderFactory::RoundBorder(outside, inside, 4), QSize(60, 40));
    EXPECT_EQ(thick.pixelColor(30, 0), outside);
    EXPECT_EQ(thick.pixelColor(30, 1), outside);
    EXPECT_EQ(thick.pixelColor(30, 2), inside);
    EXPECT_EQ(thick.pixelColor(30, 3), inside);
    EXPECT_EQ(thick.pixelColor(30, 4), BLANK);
    // A margin leaves rings unpainted between the two groups.
    const QImage gap = paint(CustomBorderFactory::RoundBorder(outside, inside, 2, 2), QSize(60, 40));
    EXPECT_EQ(gap.pixelColor(30, 0), outside);
    EXPECT_EQ(gap.pixelColor(30, 1), BLANK);
    EXPECT_EQ(gap.pixelColor(30, 2), BLANK);
    // With thickness 2 and margin 2, ring 0 takes the outside colour, rings 1 and 2 stay blank,
    // and ring 3 takes the inside colour.
    EXPECT_EQ(gap.pixelColor(30, 3), inside);
}

// The bracket is a full-height line in column 0, with arms along rows 0 and 19 that reach column
// 30 inclusive. The middle (15, 10) and the far right (99, 10) stay blank.
TEST(CustomBorderFactoryTest, InfoMarkIsAnOpeningBracketThirtyPixelsWide) {
    const QColor colour(Qt::darkGreen);
    const QImage image = paint(*CustomBorderFactory::createInfoBorder(colour), QSize(100, 20));
    for (int y = 0; y < 20; ++y) EXPECT_EQ(image.pixelColor(0, y), colour) << y;
    EXPECT_EQ(image.pixelColor(30, 0), colour);
    EXPECT_EQ(image.pixelColor(31, 0), BLANK);
    EXPECT_EQ(image.pixelColor(30, 19), colour);
    EXPECT_EQ(image.pixelColor(99, 10), BLANK);
    EXPECT_EQ(image.pixelColor(15, 10), BLANK);
}

} // namespace
} // namespace brelvo
