/*
 * Tests the SplashScreen singleton's static show and hide calls, its layout, and the
 * CustomProgressBar ball count. The splash test calls showSplash before getInstance, and expects
 * the progress strip directly under a 440 by 163 area.
 */
#include "ui/core/utilities/component/CustomProgressBar.h"
#include "ui/core/utilities/component/SplashScreen.h"

#include <gtest/gtest.h>

namespace brelvo {
namespace {

TEST(SplashScreenTest, PictureWithTheStripUnderItUntilHidden) {
    SplashScreen::showSplash();
    ASSERT_TRUE(SplashScreen::isShowing());
    SplashScreen* splash = SplashScreen::getInstance();
    // The window is 163 plus BAR_HEIGHT tall, and the bar starts at y 163, so the two do not
    // overlap.
    EXPECT_EQ(splash->size(), QSize(440, 163 + SplashScreen::BAR_HEIGHT));
    EXPECT_EQ(splash->progressBar()->geometry(), QRect(0, 163, 440, SplashScreen::BAR_HEIGHT));
    SplashScreen::setMessage(QStringLiteral("Loading"));
    EXPECT_EQ(splash->progressBar()->message(), QStringLiteral("Loading"));
    SplashScreen::hideSplash();
    EXPECT_FALSE(SplashScreen::isShowing());
    SplashScreen::hideSplash(); // a second hide is harmless
}

TEST(SplashScreenTest, StripGrowsOneBallPerTickAndStartsAgainAfterTheLast) {
    CustomProgressBar bar;
    // After MAX_COUNT ticks the strip is full. One more tick wraps the count to 1, and setMessage
    // resets it to 0.
    for (int i = 0; i < CustomProgressBar::MAX_COUNT; ++i) bar.actionPerformed();
    EXPECT_EQ(bar.ballCount(), CustomProgressBar::MAX_COUNT);
    bar.actionPerformed();
    EXPECT_EQ(bar.ballCount(), 1);
    bar.setMessage(QStringLiteral("again"));
    EXPECT_EQ(bar.ballCount(), 0);
}

} // namespace
} // namespace brelvo
