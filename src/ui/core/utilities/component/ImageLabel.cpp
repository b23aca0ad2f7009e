/*
 * Picks one of three splash pixmaps by the "brelvo.product" process property, shows it and sizes
 * the label to it. The pixmaps are loaded together on the first call to images() and shared by all
 * labels.
 */
#include "ui/core/utilities/component/ImageLabel.h"

#include "core/util/SystemProperties.h"
#include "ui/controller/IconFactory.h"

namespace brelvo {

namespace {

// Loaded once, when the first label is made.
struct SplashImages {
    QPixmap calendarSplash = IconFactory(IconFactory::CALENDAR_SPLASH).getPixmap();
    QPixmap zovadivSplash = IconFactory(IconFactory::ZOVADIV_SPLASH).getPixmap();
    QPixmap hubSplash = IconFactory(IconFactory::HUB_SPLASH).getPixmap();
};

const SplashImages& images() {
    static const SplashImages loaded;
    return loaded;
}

} // namespace

ImageLabel::ImageLabel(ProductVersion, QWidget* parent) : QLabel(parent) {
    const QString product = SystemProperties::get(QStringLiteral("brelvo.product"), QString());
    // Matches are exact; an unset property reads as an empty string and leaves the pixmap null.
    if (product == QLatin1String("Brelvo")) image_ = images().calendarSplash;
    else if (product == QLatin1String("Brelvo Vuzivad")) image_ = images().zovadivSplash;
    else if (product == QLatin1String("Brelvo Hub Plugin")) image_ = images().hubSplash;
    setPixmap(image_);
    resize(getIconWidth(), getIconHeight());
}

} // namespace brelvo
