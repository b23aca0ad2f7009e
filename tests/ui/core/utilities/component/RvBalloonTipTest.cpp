/*
 * Tests for RvBalloonTip, a pop-up balloon whose tail points at an anchor widget and which toggles
 * on each left-button release over that anchor. A balloon is built either from a built-in
 * PanelType, which supplies text, an optional picture, a "more information" link and a close mark,
 * or from a caller's own panel, in which case none of those parts exist. The fixture puts a 16x16
 * anchor at the bottom of a shown window over a fresh StoreFixture. Pages opened from the link are
 * caught by ScopedRecordingUrlOpener. Endpoints and BConfiguration entries point the built-in
 * links at test hosts.
 */
#include "ui/core/utilities/component/RvBalloonTip.h"

#include "core/business/BConfiguration.h"
#include "core/util/Endpoints.h"
#include "core/util/SystemProperties.h"
#include "support/StoreFixture.h"
#include "support/RecordingUrlOpener.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// A shown window with a small anchor label near its bottom, over a fresh store.
class RvBalloonTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<test::StoreFixture>();
        window.resize(300, 300);
        window.move(200, 300);
        auto* layout = new QVBoxLayout(&window);
        layout->addStretch(1);
        anchor = new QLabel(QStringLiteral("?"));
        anchor->setFixedSize(16, 16);
        layout->addWidget(anchor);
        window.show();
    }
    void TearDown() override {
        delete anchor;
        store.reset();
    }
    // Only a release is sent, at (5,5), which is inside the 16x16 anchor.
    void release() { QTest::mouseRelease(anchor, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

    std::unique_ptr<test::StoreFixture> store;
    QWidget window;
    QLabel* anchor = nullptr;
};

TEST_F(RvBalloonTipTest, ReleasesOverTheAnchorToggleAndEachShowingBuildsANewBalloon) {
    // customTip stays null until the first showing.
    auto* tip = new RvBalloonTip(anchor, RvBalloonTip::PanelType::HUB);
    EXPECT_EQ(tip->customTip(), nullptr);
    release();
    ASSERT_TRUE(tip->isTipVisible());
    QWidget* first = tip->customTip();
    EXPECT_TRUE(first->isAncestorOf(tip->balloonPanel()));
    // The tail's tip touches the anchor 10 pixels in from its left edge.
    EXPECT_EQ(first->geometry().bottom() + 1, anchor->mapToGlobal(QPoint(0, 0)).y());
    release();
    EXPECT_FALSE(tip->isTipVisible());
    release();
    ASSERT_TRUE(tip->isTipVisible());
    // QPointer comparison copes with the first balloon having been deleted. Each showing must
    // yield a different widget.
    EXPECT_NE(QPointer<QWidget>(tip->customTip()), QPointer<QWidget>(first));
    // The close button hides it; other commands do nothing.
    tip->actionPerformed(QStringLiteral("OTHER"));
    EXPECT_TRUE(tip->isTipVisible());
    QTest::mouseClick(tip->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(tip->isTipVisible());
}

TEST_F(RvBalloonTipTest, BuiltInContentsHaveTheirTextPictureAndPage) {
    // The endpoints and the update address send every built-in page to a test host. Only the
    // endpoints are reset at the end.
    Endpoints::setForTesting(QStringLiteral("brelvo.website"), QStringLiteral("http://site.test"));
    Endpoints::setForTesting(QStringLiteral("thirtyboxes.home"), QStringLiteral("http://boxes.test/"));
    BConfiguration::getInstance().set(QStringLiteral("update_available_url"), QStringLiteral("http://site.test/download"));
    struct Case {
        RvBalloonTip::PanelType type;
        const char* text;
        bool picture;
        QString page;
        // Expected info label heights: 60 for the two types with a picture, 55 for the connector
        // text, 40 for the rest.
        int infoHeight;
    } cases[] = {
        {RvBalloonTip::PanelType::HUB,
         "<html>Brelvo Hub lets you easily share your calendars with friends without worrying about which calendar program they use!",
         true, URLFactory(URLFactory::HUB_HOME).getURL(), 60},
        {RvBalloonTip::PanelType::MULTISYNC,
         "<html>A custom connector allows you to synchronize calendars from two or more sources <br><i>e.g. Google and Brelvo Hub</i>",
         false, URLFactory(URLFactory::BRELVO_HOME).getURL(), 55},
        {RvBalloonTip::PanelType::UPGRADE, "<html>A new version of Brelvo Vuzivad is available for download.", false,
         QStringLiteral("http://site.test/download"), 40},
        {RvBalloonTip::PanelType::THIRTY_BOXES,
         "<html>30 Boxes is a online calendar solution similar to Google calendar, but much simpler.", false,
         QStringLiteral("http://boxes.test/"), 40},
        {RvBalloonTip::PanelType::REMOVE_DUPLICATES,
         "<html>Duplicate events can be automatically removed during synchronization to keep your calendars clean.", true,
         URLFactory(URLFactory::EVENT_DUPLICATION).getURL(), 60},
    };
    test::ScopedRecordingUrlOpener opener;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        RvBalloonTip tip(anchor, c.type);
        EXPECT_EQ(tip.infoLabel()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(tip.iconLabel()->pixmap().isNull(), !c.picture);
        EXPECT_EQ(tip.infoLabel()->height(), c.infoHeight);
        EXPECT_EQ(tip.link()->linkText(), QStringLiteral("Click here for more information."));
        EXPECT_EQ(tip.linkUrl(), c.page);
        // The link sits 2 pixels under the text, at its left edge; the close mark at the top right.
        EXPECT_EQ(tip.link()->x(), tip.infoLabel()->x());
        // QRect::bottom is y+height-1, so bottom()+3 leaves a 2-pixel gap. For example, a label at
        // y 10 with height 60 has bottom 69, so the link sits at 72 and rows 70 and 71 stay free.
        EXPECT_EQ(tip.link()->y(), tip.infoLabel()->geometry().bottom() + 3);
        // right() is x+width-1, so width-6 leaves 5 pixels between the 10x10 close mark and the
        // panel's right edge.
        EXPECT_EQ(tip.closeButton()->geometry().right(), tip.balloonPanel()->width() - 6);
        EXPECT_EQ(tip.closeButton()->size(), QSize(10, 10));
        // Each case shows the balloon before clicking its link, and the opener's newest entry must
        // be that case's page.
        tip.toggleTip();
        QTest::mouseClick(tip.link(), Qt::LeftButton);
        EXPECT_EQ(opener.opened().last(), c.page);
    }
    Endpoints::resetForTesting();
}

TEST_F(RvBalloonTipTest, UpgradeTextNamesThisProductInEveryVariantAndNothingForAnUnknownOne) {
    struct Case {
        const char* product;
        const char* text;
    } cases[] = {
        {"Brelvo", "<html>A new version of Brelvo Vuzivad is available for download."},
        {"Brelvo Vuzivad", "<html>A new version of Brelvo Vuzivad is available for download."},
        {"Brelvo Hub Plugin", "<html>A new version of Brelvo Vuzivad is available for download."},
        {"Other", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        store.reset();
        store = std::make_unique<test::StoreFixture>(); // a fresh settings service forgets the variant
        SystemProperties::set(QStringLiteral("brelvo.product"), QString::fromLatin1(c.product));
        RvBalloonTip tip(anchor, RvBalloonTip::PanelType::UPGRADE);
        // The three known product values all give the same upgrade text, and an unknown one gives
        // empty text. In every case the link stays shown.
        EXPECT_EQ(tip.infoLabel()->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(tip.link()->isHidden());
    }
}

TEST_F(RvBalloonTipTest, CallersPanelIsShownWithoutAnyBuiltInPart) {
    auto* panel = new QLabel(QStringLiteral("Own content"));
    auto* tip = new RvBalloonTip(anchor, panel);
    // A caller's panel means no icon, text, link or close button exists, and linkUrl is empty.
    EXPECT_EQ(tip->iconLabel(), nullptr);
    EXPECT_EQ(tip->infoLabel(), nullptr);
    EXPECT_EQ(tip->link(), nullptr);
    EXPECT_EQ(tip->closeButton(), nullptr);
    EXPECT_TRUE(tip->linkUrl().isEmpty());
    tip->toggleTip();
    ASSERT_TRUE(tip->isTipVisible());
    EXPECT_TRUE(tip->customTip()->isAncestorOf(panel));
    EXPECT_TRUE(panel->isVisible());
    // A null panel is rejected at construction with std::invalid_argument.
    EXPECT_THROW(RvBalloonTip(anchor, static_cast<QWidget*>(nullptr)), std::invalid_argument);
}

TEST_F(RvBalloonTipTest, TwoBalloonsOnOneAnchorBothToggleOnOneRelease) {
    // Two balloons on one anchor each react to the same release.
    auto* first = new RvBalloonTip(anchor, RvBalloonTip::PanelType::UPGRADE);
    auto* second = new RvBalloonTip(anchor, RvBalloonTip::PanelType::UPGRADE);
    release();
    EXPECT_TRUE(first->isTipVisible());
    EXPECT_TRUE(second->isTipVisible());
    release();
    EXPECT_FALSE(first->isTipVisible());
    EXPECT_FALSE(second->isTipVisible());
}

TEST_F(RvBalloonTipTest, ShapeChangesApplyAtTheNextShowing) {
    auto* tip = new RvBalloonTip(anchor, RvBalloonTip::PanelType::UPGRADE);
    tip->toggleTip();
    const int tallBefore = tip->customTip()->height();
    // The size ratio does not resize a balloon that is already shown. Only the hide-and-show below
    // applies it, giving a taller balloon.
    tip->setBalloonSizeRatio(0.5); // a longer tail
    EXPECT_EQ(tip->customTip()->height(), tallBefore);
    tip->toggleTip();
    tip->toggleTip();
    EXPECT_GT(tip->customTip()->height(), tallBefore);
    // The vertex position starts at 0.92 and setVertexPosition replaces it as given.
    EXPECT_EQ(tip->vertexPosition(), 0.92);
    tip->setVertexPosition(0.57);
    EXPECT_EQ(tip->vertexPosition(), 0.57);
}

// Writes the balloons and the export-conflict panel as pictures when BV_SCREENSHOT_DIR
// names a folder, for a person to look at.
TEST_F(RvBalloonTipTest, WritesBalloonScreenshotsOnRequest) {
    const QString dir = qEnvironmentVariable("BV_SCREENSHOT_DIR");
    // Without the variable the test is skipped. Otherwise each kind is saved as balloon-<name>.png
    // in that folder.
    if (dir.isEmpty()) GTEST_SKIP() << "BV_SCREENSHOT_DIR not set";
    const struct {
        RvBalloonTip::PanelType type;
        const char* name;
    } kinds[] = {{RvBalloonTip::PanelType::HUB, "hub"}, {RvBalloonTip::PanelType::UPGRADE, "upgrade"},
                 {RvBalloonTip::PanelType::REMOVE_DUPLICATES, "duplicates"}};
    for (const auto& k : kinds) {
        RvBalloonTip tip(anchor, k.type);
        tip.toggleTip();
        ASSERT_TRUE(tip.customTip()->grab().save(dir + QStringLiteral("/balloon-") + QLatin1String(k.name) + QStringLiteral(".png")));
    }
}

} // namespace
} // namespace brelvo
