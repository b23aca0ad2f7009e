/*
 * Checks the font and colour catalogues and the calendar colour swatch. RvFont builds its fonts
 * from a base and keeps them until resetForTesting, which the fixture calls after each test.
 * rebuildForTesting lets a test set the base and the platform directly. The RvColors cases check
 * the darken and lighten arithmetic and some fixed catalogue entries, and CalendarColorIcon is
 * painted into an image to see which pixels it covers.
 */
#include "ui/core/utilities/CalendarColorIcon.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/RvFont.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class RvFontTest : public ::testing::Test {
protected:
    void TearDown() override { RvFont::resetForTesting(); }
};

TEST_F(RvFontTest, TwelvePointBaseGivesTheTableSizes) {
    QFont base;
    base.setPointSize(12);
    struct Case {
        RvFont::Value font;
        bool bold;
        int size;
    } cases[] = {
        {RvFont::H1, true, 16}, {RvFont::H2, true, 14}, {RvFont::H3, true, 12}, {RvFont::SMALL, false, 11},
        {RvFont::SDV_DATE_LABEL, false, 14}, {RvFont::DAY_OF_WEEK, false, 16}, {RvFont::Point14, false, 14},
        {RvFont::Point11, false, 11}, {RvFont::FAILTEST, false, 10}, {RvFont::AgendaDate, false, 14},
        {RvFont::Normal, false, 12}, {RvFont::BOLD, true, 11}, {RvFont::BOLD_REGULAR, true, 12},
        {RvFont::DefaultSmaller, false, 11}, {RvFont::TreeNodeFont, false, 11}, {RvFont::Default, false, 12},
        {RvFont::ViewDate, true, 18},
    };
    // The table must list every font value, so a newly added value fails here until its expected
    // size is added.
    ASSERT_EQ(RvFont::values().size(), static_cast<int>(std::size(cases)));
    for (bool mac : {false, true}) {
        RvFont::rebuildForTesting(base, mac);
        for (const Case& c : cases) {
            SCOPED_TRACE(RvFont(c.font).name().toStdString() + (mac ? " on Mac OS" : ""));
            const QFont& f = RvFont(c.font).font();
            EXPECT_EQ(f.bold(), c.bold);
            // On Mac every size is one point smaller: H1 gives 16 elsewhere and 15 on Mac.
            EXPECT_EQ(f.pointSize(), c.size - (mac ? 1 : 0));
            EXPECT_EQ(f.styleHint(), QFont::SansSerif);
            // font() returns the same QFont object each time, so callers may keep the reference.
            EXPECT_EQ(&f, &RvFont(c.font).font());
        }
    }
}

TEST_F(RvFontTest, BaseIsTakenOnceFromAPlainLabel) {
    // Clears any cached fonts so that the first font() call below builds them from the current
    // base.
    RvFont::resetForTesting();
    const QFont& first = RvFont(RvFont::Default).font();
    QFont changed = QApplication::font();
    changed.setPointSize(first.pointSize() + 7);
    QApplication::setFont(changed);
    // A later change to the application font leaves the cached sizes alone. H1 stays 4 points
    // above Default, as 16 is above 12 in the table.
    EXPECT_EQ(RvFont(RvFont::Default).font().pointSize(), first.pointSize());
    EXPECT_EQ(RvFont(RvFont::H1).font().pointSize(), first.pointSize() + 4);
    EXPECT_EQ(RvFont::valueOf(QStringLiteral("Point11")), RvFont(RvFont::Point11));
    // valueOf matches names case-sensitively and gives an empty optional for an unknown name.
    EXPECT_FALSE(RvFont::valueOf(QStringLiteral("POINT11")).has_value());
}

TEST(RvColorsTest, DarkenAndLightenClampAndDropAlpha) {
    // The default step is 30 per channel, clamped to 0 and 255: 20 - 30 gives 0, and 250 + 30
    // gives 255 on lightening.
    EXPECT_EQ(RvColors::darken(QColor(20, 100, 250)), QColor(0, 70, 220));
    EXPECT_EQ(RvColors::lighten(QColor(240, 10, 0)), QColor(255, 40, 30));
    EXPECT_EQ(RvColors::darken(QColor(20, 100, 250), 5), QColor(15, 95, 245));
    const QColor translucent = RvColors(RvColors::CURRENT_DAY_BACKGROUND).color();
    EXPECT_EQ(translucent.alpha(), 180);
    // The results are opaque even when the input has alpha 180.
    EXPECT_EQ(RvColors::darken(translucent).alpha(), 255);
    EXPECT_EQ(RvColors::lighten(translucent), QColor(255, 255, 255));
}

TEST(RvColorsTest, CatalogueHoldsTheNamedColours) {
    // 42 colours, so the last one has ordinal 41, as PREFERENCES_DECORATION_PANEL does below.
    ASSERT_EQ(RvColors::values().size(), 42);
    EXPECT_EQ(RvColors(RvColors::NONE).color(), QColor(0, 0, 0, 255));
    EXPECT_EQ(RvColors(RvColors::PANEL_BACKGROUND).color(), QColor(255, 255, 255));
    EXPECT_EQ(RvColors(RvColors::DP_SELECTED_DAY).color(), QColor(251, 229, 149, 155));
    EXPECT_EQ(RvColors(RvColors::POPUP_BORDER).color(), RvColors(RvColors::POPUP_TITLE_PANEL).color());
    EXPECT_EQ(RvColors(RvColors::PREFERENCES_DECORATION_PANEL).ordinal(), 41);
    EXPECT_EQ(RvColors::valueOf(QStringLiteral("TREE_SELECTION"))->color(), QColor(0, 0, 127));
}

TEST(CalendarColorIconTest, FillsItsSwatchOnly) {
    // The icon is 32 by 16. Painted at (4, 2), it fills x from 4 to 35 and y from 2 to 17, so x 36
    // and y 18 stay white.
    CalendarColorIcon icon(QColor(10, 200, 30));
    EXPECT_EQ(icon.getIconWidth(), 32);
    EXPECT_EQ(icon.getIconHeight(), 16);
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.paintIcon(painter, 4, 2);
    painter.end();
    EXPECT_EQ(image.pixelColor(4, 2), QColor(10, 200, 30));
    EXPECT_EQ(image.pixelColor(35, 17), QColor(10, 200, 30));
    EXPECT_EQ(image.pixelColor(36, 17), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, 18), QColor(Qt::white));
}

} // namespace
} // namespace brelvo
