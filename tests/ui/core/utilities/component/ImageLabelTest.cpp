/*
 * Checks that ImageLabel chooses its splash picture from the brelvo.product system property alone.
 * Each exact product string maps to one IconFactory picture, and the label's icon size, pixmap and
 * widget size must equal that picture's. A string in different case, or an unset property, leaves
 * the label empty at 0 by 0. The property's earlier value is saved and put back at the end.
 */
#include "core/util/SystemProperties.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/component/ImageLabel.h"

#include <gtest/gtest.h>

namespace brelvo {
namespace {

TEST(ImageLabelTest, ShowsTheSplashOfTheNamedVariantOnly) {
    struct Case {
        std::optional<QString> product;
        std::optional<IconFactory::Value> picture;
    };
    const Case cases[] = {
        {QStringLiteral("Brelvo"), IconFactory::CALENDAR_SPLASH},
        {QStringLiteral("Brelvo Vuzivad"), IconFactory::ZOVADIV_SPLASH},
        {QStringLiteral("Brelvo Hub Plugin"), IconFactory::HUB_SPLASH},
        {QStringLiteral("brelvo vuzivad"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    const std::optional<QString> before = SystemProperties::get(QStringLiteral("brelvo.product"));
    for (const Case& c : cases) {
        // Rows with no product are labeled "(unset)" in failure traces.
        SCOPED_TRACE(c.product.value_or(QStringLiteral("(unset)")).toStdString());
        if (c.product) SystemProperties::set(QStringLiteral("brelvo.product"), *c.product);
        else SystemProperties::remove(QStringLiteral("brelvo.product"));
        // The variant argument plays no part.
        ImageLabel label(ProductVersion::HUB);
        if (c.picture) {
            const QPixmap expected = IconFactory(*c.picture).getPixmap();
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(label.getIconWidth(), expected.width());
            EXPECT_EQ(label.getIconHeight(), expected.height());
            EXPECT_EQ(label.image().toImage(), expected.toImage());
            EXPECT_EQ(label.size(), expected.size());
        } else {
            EXPECT_EQ(label.getIconWidth(), 0);
            EXPECT_EQ(label.getIconHeight(), 0);
            EXPECT_EQ(label.size(), QSize(0, 0));
        }
    }
    // If there was no earlier value, the last row has already removed the property, which restores
    // that state.
    if (before) SystemProperties::set(QStringLiteral("brelvo.product"), *before);
}

} // namespace
} // namespace brelvo
