/*
 * Tests the About window. It checks that its version line adds the build suffix only when a build
 * is given, and that its title and fixed size are right. It also checks that its two links hand
 * their URLs to a recording opener in click order, and that OK hides the window.
 */
#include "ui/core/dialogs/AboutSplashScreen.h"

#include "support/StoreFixture.h"
#include "support/RecordingUrlOpener.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class AboutSplashScreenTest : public ::testing::Test {
protected:
    test::StoreFixture store;
    // Records the URLs that the links ask to open.
    test::ScopedRecordingUrlOpener opener;
};

TEST_F(AboutSplashScreenTest, VersionLineCarriesTheBuildWhenThereIsOne) {
    struct Case {
        std::optional<QString> build;
        QString line;
    } cases[] = {{std::nullopt, "Version 2.1.3"}, {QStringLiteral("42"), "Version 2.1.3-b42"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        AboutSplashScreen about(c.build);
        EXPECT_EQ(about.versionLabel()->text(), c.line);
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About Brelvo Vuzivad"));
        // Fixed size: it cannot be resized.
        EXPECT_EQ(about.size(), QSize(290, 360));
        EXPECT_EQ(about.minimumSize(), about.maximumSize());
    }
}

TEST_F(AboutSplashScreenTest, LinksOpenTheirPagesAndOkCloses) {
    AboutSplashScreen about;
    about.show();
    QTest::mouseClick(about.termsLink(), Qt::LeftButton);
    QTest::mouseClick(about.websiteLink(), Qt::LeftButton);
    // The recorded URLs must match the terms and home-page addresses, in the order the links were
    // clicked.
    EXPECT_EQ(opener.opened(), QStringList({URLFactory(URLFactory::LEGAL_TOS).getURL(), URLFactory(URLFactory::APP_HOME).getURL()}));
    EXPECT_TRUE(about.isVisible());
    QTest::mouseClick(about.okButton(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

} // namespace
} // namespace brelvo
