/*
 * Checks the icon catalogue against its image files: every constant loads a non-empty picture of
 * the size written in its file name, and paths and ordinals follow the catalogue. Two constants
 * sharing one file still get separate pixmaps, and a missing file is logged and gives a null
 * pixmap.
 */
#include "ui/controller/IconFactory.h"

#include "support/LogCapture.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Reads the size suffix before the extension: "about_bg_290x360.png" gives 290×360,
// "cal_google_16.png" gives 16×16, and a name without a suffix gives an invalid QSize, which no
// loaded picture matches.
QSize sizeInName(const QString& path) {
    static const QRegularExpression pattern(QStringLiteral("_(\\d+)(?:x(\\d+))?\\.[a-z]+$"));
    const auto m = pattern.match(path);
    if (!m.hasMatch()) return QSize();
    const int w = m.captured(1).toInt();
    return QSize(w, m.captured(2).isEmpty() ? w : m.captured(2).toInt());
}

// A pixel counts as visible above alpha 40 of 255, so a nearly transparent picture fails; the scan
// stops at the first visible pixel.
bool hasVisiblePixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 40) return true;
    return false;
}

TEST(IconFactoryTest, EveryConstantLoadsAPictureOfItsCatalogueSize) {
    // This count and the ordinals checked below pin the catalogue's size, so adding or removing a
    // constant must update them.
    ASSERT_EQ(IconFactory::values().size(), 266);
    for (const IconFactory icon : IconFactory::values()) {
        SCOPED_TRACE(icon.name().toStdString() + " " + icon.path().toStdString());
        const QPixmap pixmap = icon.getPixmap();
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), sizeInName(icon.path()));
        EXPECT_FALSE(icon.getIcon().isNull());
        EXPECT_TRUE(icon.getIconURL().isValid());
        // The blank spacer of the renderers is the one picture meant to show nothing.
        if (icon != IconFactory::BLANK_ICON) EXPECT_TRUE(hasVisiblePixel(pixmap.toImage()));
    }
}

TEST(IconFactoryTest, CataloguePathsFollowTheirFoldersAndOrder) {
    EXPECT_EQ(IconFactory(IconFactory::NEW_ACCOUNT).ordinal(), 0);
    EXPECT_EQ(IconFactory(IconFactory::TREE_EXPAND).ordinal(), 265);
    EXPECT_EQ(IconFactory(IconFactory::CALENDAR_GOOGLE_16).path(), QStringLiteral("calendar/cal_google_16.png"));
    EXPECT_EQ(IconFactory(IconFactory::ABOUT_DIALOG_BACKGROUND).path(), QStringLiteral("backgrounds/about_bg_290x360.png"));
    EXPECT_EQ(IconFactory(IconFactory::LOADING_ICON).path(), QStringLiteral("etc/loading_16.gif"));
    EXPECT_NE(IconFactory(IconFactory::ARROW_RIGHT_NOSHADOW).path(), IconFactory(IconFactory::ARROW_RIGHT).path());
    EXPECT_NE(IconFactory(IconFactory::ARROW_LEFT_NOSHADOW).path(), IconFactory(IconFactory::ARROW_LEFT).path());
    EXPECT_EQ(IconFactory::valueOf(QStringLiteral("OUTLOOK_TENTATIVE")), IconFactory(IconFactory::OUTLOOK_TENTATIVE));
    EXPECT_FALSE(IconFactory::valueOf(QStringLiteral("outlook_tentative")).has_value());
}

TEST(IconFactoryTest, TwoConstantsOfOneFileGiveSeparateImages) {
    const IconFactory add(IconFactory::TOOLBAR_ADD_ACCOUNT), fresh(IconFactory::TOOLBAR_NEW_ACCOUNT);
    EXPECT_EQ(add.path(), QStringLiteral("toolbar/new_account_32.png"));
    EXPECT_EQ(add.path(), fresh.path());
    const QPixmap a = add.getPixmap(), b = fresh.getPixmap();
    // Different cache keys show that each constant gets a pixmap of its own, while equal images
    // show that both come from the same file.
    EXPECT_NE(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(a.toImage(), b.toImage());
}

TEST(IconFactoryTest, MissingImageIsReportedAndGivesNothing) {
    test::LogCapture log;
    const QPixmap pixmap = IconFactory::loadImage(QStringLiteral("etc/no_such_picture_16.png"));
    EXPECT_TRUE(pixmap.isNull());
    // The logged path shows that loadImage prefixes the catalogue path with "/brelvo/ui/images/".
    EXPECT_TRUE(log.contains(QStringLiteral("Image resource at: /brelvo/ui/images/etc/no_such_picture_16.png not found.")));
}

} // namespace
} // namespace brelvo
