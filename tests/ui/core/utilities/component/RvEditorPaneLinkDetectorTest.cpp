/*
 * Tests for RvEditorPaneLinkDetector, a text editor that turns web and mail addresses into anchors
 * while text is typed, set or edited. It opens a link on a left click and enforces a character
 * limit on paste. The fixture shows and focuses one pane, and anchors lists every anchored
 * fragment as "text -> href", so link ranges can be compared exactly. A recording opener catches
 * opened addresses, and ScopedOptionPaneAnswerer answers the limit warning so no modal box blocks
 * the test.
 */
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/OptionPaneAnswerer.h"
#include "ui/core/utilities/component/RvEditorPaneLinkDetector.h"
#include "ui/core/utilities/RvFont.h"
#include "support/RecordingUrlOpener.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class RvEditorPaneLinkDetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        pane.resize(300, 120);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        QApplication::setActiveWindow(&pane);
        pane.setFocus();
    }

    // The link targets of the document in order, one per linked run.
    QStringList anchors() const {
        QStringList out;
        for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor()) out << it.fragment().text() + QStringLiteral(" -> ") + it.fragment().charFormat().anchorHref();
        return out;
    }

    RvEditorPaneLinkDetector pane{RvFont(RvFont::Point11).font()};
    test::ScopedRecordingUrlOpener browser;
};

TEST_F(RvEditorPaneLinkDetectorTest, FindsWebAndMailAddressesAndIgnoresPlainText) {
    struct Case {
        QString text;
        QStringList links;
    };
    // A trailing '.' or ',' is never part of a link. Only http, https and mailto addresses with a
    // dotted host are linked, so bare domains, bare mail addresses, dotless hosts and ftp stay
    // plain.
    const Case cases[] = {
        {"see http://example.com/path?a=1&b=2 today", {"http://example.com/path?a=1&b=2"}},
        {"secure https://www.example.org/x.html.", {"https://www.example.org/x.html"}},
        {"write to mailto:ann.lee@example.com, please", {"mailto:ann.lee@example.com"}},
        {"two: http://a.example.com and http://b.example.com/", {"http://a.example.com", "http://b.example.com"}},
        {"plain words, a.b, www-less example.com and ann@example.com", {}},
        {"http://localhost has no dot", {}},
        {"ftp://files.example.com is not linked", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(RvEditorPaneLinkDetector::findLinks(c.text), c.links);
    }
    // insertUrl wraps each address in an a tag with a single-quoted href and leaves the text
    // around it unchanged.
    EXPECT_EQ(RvEditorPaneLinkDetector::insertUrl(QStringLiteral("go http://x.example.com now")),
              QStringLiteral("go <a href='http://x.example.com'>http://x.example.com</a> now"));
}

TEST_F(RvEditorPaneLinkDetectorTest, TypingAnAddressMakesALinkThatEndsBeforeTheBlank) {
    // The anchor ends before the '.', while the plain text keeps the dot and the words after it.
    QTest::keyClicks(&pane, QStringLiteral("visit http://example.com/a. then"));
    EXPECT_EQ(anchors(), QStringList{"http://example.com/a -> http://example.com/a"});
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("visit http://example.com/a. then"));
    // Undo takes back the typing, link and all.
    for (int i = 0; i < 40 && !pane.toPlainText().isEmpty(); ++i) QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(anchors().isEmpty());
    // Deleting into the address shortens the link; deleting its dot unlinks it.
    pane.setPlainText(QStringLiteral("http://example.com"));
    EXPECT_EQ(anchors(), QStringList{"http://example.com -> http://example.com"});
    QTextCursor cursor = pane.textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 4);
    cursor.removeSelectedText();
    EXPECT_TRUE(anchors().isEmpty());
}

TEST_F(RvEditorPaneLinkDetectorTest, PlainTextShowsItsLinesTabsAndLinksButNoMarkup) {
    // Markup is shown literally, the newline stays a line break, and the tab is kept after the
    // linked address. Empty input reads back as an empty string.
    pane.setBreakLinesAndUrl(QStringLiteral("first <b>line</b>\nsee http://example.com/p\tend"));
    EXPECT_EQ(anchors(), QStringList{"http://example.com/p -> http://example.com/p"});
    const QStringList lines = pane.getPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).trimmed(), QStringLiteral("first <b>line</b>"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("see http://example.com/p")));
    pane.setBreakLinesAndUrl(QString());
    EXPECT_EQ(pane.getPlainText(), QString());
}

TEST_F(RvEditorPaneLinkDetectorTest, LeftClickOnALinkOpensIt) {
    pane.setPlainText(QStringLiteral("http://example.com/page"));
    QTextCursor inside(pane.document());
    inside.setPosition(5);
    // Position 5 lies inside "http:", so the click lands on the link.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.cursorRect(inside).center());
    EXPECT_EQ(browser.opened(), QStringList{"http://example.com/page"});
    // Plain text after the link opens nothing.
    pane.moveCursor(QTextCursor::End);
    QTest::keyClicks(&pane, QStringLiteral(" and more words"));
    // Two characters before the end falls inside "words", which is plain text.
    inside.setPosition(pane.toPlainText().size() - 2);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.cursorRect(inside).center());
    EXPECT_EQ(browser.opened().size(), 1);
}

TEST_F(RvEditorPaneLinkDetectorTest, PastePastTheLimitKeepsTheOldText) {
    // The answerer presses button 0 for every box and records each request.
    ScopedOptionPaneAnswerer answers{[](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); }};
    pane.setCharLimit(10);
    pane.setPlainText(QStringLiteral("12345678"));
    pane.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    // Eight characters plus "abc" makes 11, over the limit of 10. The paste is refused with one
    // warning, and processEvents lets that warning be delivered. Eight plus "ab" makes exactly 10,
    // so that paste goes through.
    pane.actionPerformed(QStringLiteral("PASTE"));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("12345678"));
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().message, QStringLiteral("This field cannot exceed 10 characters."));
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    pane.actionPerformed(QStringLiteral("PASTE"));
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("12345678ab"));

    // Cut and copy need a selection; paste needs text on the clipboard.
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu(pane.createPopupMenu());
    // With an empty clipboard and no selection, every popup menu item must be disabled.
    for (QAction* item : menu->actions()) EXPECT_FALSE(item->isEnabled()) << item->data().toString().toStdString();
    pane.selectAll();
    // CUT moves the whole selection to the clipboard and empties the pane.
    pane.actionPerformed(QStringLiteral("CUT"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12345678ab"));
    EXPECT_TRUE(pane.toPlainText().isEmpty());
}

} // namespace
} // namespace brelvo
