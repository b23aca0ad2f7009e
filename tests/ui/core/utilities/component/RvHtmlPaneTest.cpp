/*
 * Tests for RvHtmlPane, a plain-text editor that shows addresses as links by adding underlined,
 * coloured formats to the block layout, so the stored text carries no styling. findLinks reports
 * each link as its start, length and address. The pane turns an address into a link only once a
 * blank follows it, and linkAt and a click on the viewport look links up by text position.
 */
#include "support/RecordingUrlOpener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvHtmlPane.h"

#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using Link = RvHtmlPane::Link;

TEST(RvHtmlPaneTest, AnAddressBecomesALinkOnceABlankFollowsIt) {
    struct Case {
        QString text;
        QList<Link> links;
    };
    const Case cases[] = {
        {QStringLiteral("see http://example.com"), {}},
        {QStringLiteral("see http://example.com "), {{4, 18, QStringLiteral("http://example.com")}}},
        {QStringLiteral("www.brelvo.com\nnext"), {{0, 14, QStringLiteral("www.brelvo.com")}}},
        {QStringLiteral("https://a.b/c?d=1\tx"), {{0, 17, QStringLiteral("https://a.b/c?d=1")}}},
        {QStringLiteral("no address here. "), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(RvHtmlPane::findLinks(c.text), c.links);
    }
}

TEST(RvHtmlPaneTest, LinkLookIsDrawnAndUndoStepsThroughTextOnly) {
    RvHtmlPane pane;
    EXPECT_EQ(pane.font(), RvFont(RvFont::Point11).font());
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    pane.setText(QStringLiteral("go http://x.org"));
    pane.moveCursor(QTextCursor::End);
    EXPECT_TRUE(pane.links().isEmpty());
    QTest::keyClick(&pane, Qt::Key_Space);
    ASSERT_EQ(pane.links().size(), 1);
    const auto formats = pane.document()->firstBlock().layout()->formats();
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats.first().start, 3);
    EXPECT_EQ(formats.first().length, 12);
    EXPECT_TRUE(formats.first().format.fontUnderline());
    EXPECT_EQ(formats.first().format.foreground().color(), RvHtmlPane::linkColor());
    // The stored text carries no styling, and Ctrl+Z takes back the blank.
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("go http://x.org "));
    // One undo takes back only the blank, and the link goes with it.
    QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("go http://x.org"));
    EXPECT_TRUE(pane.links().isEmpty());
    pane.setText(QStringLiteral("  padded  "));
    // getText trims the blanks around the text.
    EXPECT_EQ(pane.getText(), QStringLiteral("padded"));
}

TEST(RvHtmlPaneTest, AClickOnALinkOpensItsAddress) {
    test::ScopedRecordingUrlOpener browser;
    RvHtmlPane pane;
    pane.resize(300, 100);
    pane.setText(QStringLiteral("http://example.com/page is the page"));
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QTextCursor inside(pane.document());
    inside.setPosition(5);
    const QPoint onLink = pane.cursorRect(inside).center();
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(browser.opened(), QStringList{QStringLiteral("http://example.com/page")});
    // Position 30 lies in " is the page", after the link's 23 characters, so it holds no link and
    // the click opens nothing.
    inside.setPosition(30);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.cursorRect(inside).center());
    EXPECT_EQ(browser.opened().size(), 1);
    EXPECT_EQ(pane.linkAt(30), std::nullopt);
}

} // namespace
} // namespace brelvo
