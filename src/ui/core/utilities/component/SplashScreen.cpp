/*
 * Keeps a single start-up window behind a guarded pointer. getInstance creates it lazily, and
 * showSplash shows it and paints it before the event loop runs. hideSplash, or a click, hides it
 * and schedules its deletion, after which the next getInstance builds a fresh one. setMessage and
 * isShowing do nothing when no splash exists.
 */
#include "ui/core/utilities/component/SplashScreen.h"

#include "core/business/BConfiguration.h"
#include "core/util/SystemProperties.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/component/CustomProgressBar.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace brelvo {

namespace {
// A QPointer becomes null on its own when the widget is destroyed, as resetForTesting does, so the
// checks below never see a dangling pointer.
QPointer<SplashScreen> instance;

// Matches the product string exactly; any other value, including an empty one, gets the third
// picture.
IconFactory splashPicture(const QString& product) {
    if (product == QStringLiteral("Brelvo")) return IconFactory::CALENDAR_SPLASH;
    if (product == QStringLiteral("Brelvo Hub Plugin")) return IconFactory::HUB_SPLASH;
    return IconFactory::ZOVADIV_SPLASH;
}
} // namespace

SplashScreen::SplashScreen() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashScreen"));
    BConfiguration::getProductVersion(); // fixes the variant from "brelvo.product"
    const QString product = SystemProperties::get(QStringLiteral("brelvo.product"), QString());
    bitmapLabel_ = new QLabel(this);
    const QPixmap picture = splashPicture(product).getPixmap();
    bitmapLabel_->setPixmap(picture);
    bitmapLabel_->setGeometry(0, 0, picture.width(), picture.height());
    progressBar_ = new CustomProgressBar(this);
    progressBar_->setGeometry(0, picture.height(), picture.width(), BAR_HEIGHT);
    // The window is the picture plus the 40-pixel bar below it.
    setFixedSize(picture.width(), picture.height() + BAR_HEIGHT);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->size();
        // Centring uses the picture size only, not the bar. Example: a 1920×1080 screen and a
        // 600×400 picture place the window at (660, 340).
        move((s.width() - picture.width()) / 2, (s.height() - picture.height()) / 2);
    }
}

SplashScreen* SplashScreen::getInstance() {
    if (!instance) instance = new SplashScreen();
    return instance;
}

void SplashScreen::showSplash() {
    SplashScreen* splash = getInstance();
    splash->show();
    splash->raise();
    // The start-up runs before the event loop: paint now so the splash is seen.
    QCoreApplication::processEvents();
}

void SplashScreen::hideSplash() {
    if (!instance) return;
    instance->hide();
    // deleteLater rather than delete, because hideSplash also runs from this widget's own
    // mousePressEvent.
    instance->deleteLater();
    instance = nullptr;
}

void SplashScreen::setMessage(const QString& text) {
    if (instance && instance->progressBar_) instance->progressBar_->setMessage(text);
}

bool SplashScreen::isShowing() { return instance && instance->isVisible(); }

// After this the guarded pointer is null, so the next getInstance builds a new splash.
void SplashScreen::resetForTesting() { delete instance.data(); }

void SplashScreen::mousePressEvent(QMouseEvent*) { hideSplash(); }

} // namespace brelvo
