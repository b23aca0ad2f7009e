#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace brelvo {

class CustomProgressBar;

// The borderless start-up window: the product's splash picture with the progress strip
// under it. One per process; a click on it hides it.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int BAR_HEIGHT = 40;

    static SplashScreen* getInstance();
    // Shows the splash (creating it on first use) and paints it at once.
    static void showSplash();
    static void hideSplash();
    static void setMessage(const QString& text);
    static bool isShowing();
    // Tests: destroy the splash.
    static void resetForTesting();

    CustomProgressBar* progressBar() const { return progressBar_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    SplashScreen();
    QLabel* bitmapLabel_ = nullptr;
    CustomProgressBar* progressBar_ = nullptr;
};

} // namespace brelvo
