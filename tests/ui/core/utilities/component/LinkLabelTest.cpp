/*
 * Tests for LinkLabel, a clickable label whose underline and colour follow the pointer, its
 * enabled state and its list of action listeners. The enter and leave helpers send hover events
 * straight to the widget, so look changes can be checked without moving a real pointer. Clicks go
 * through QTest, so the label's own mouse handling runs. The last test drives URLActionListener
 * through a recording opener that keeps the opened addresses instead of launching a browser.
 */
#include "ui/core/utilities/component/LinkLabel.h"

#include "ui/controller/IconFactory.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "support/RecordingUrlOpener.h"

#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

void enter(QWidget* w) {
    // Local, scene and global positions are all set to one point inside the label.
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// A page link (third argument true) is underlined rich text from the start. Hovering switches it
// to the setColor colour, and leaving falls back to black, not to the initial grey 102,102,102.
TEST(LinkLabelTest, PageLinkIsUnderlinedAlwaysAndRecolouredUnderThePointer) {
    LinkLabel link(QStringLiteral("Help"), IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true);
    EXPECT_EQ(link.text(), QStringLiteral("<html><u>Help</u></html>"));
    EXPECT_EQ(link.textFormat(), Qt::RichText);
    EXPECT_EQ(link.font(), RvFont(RvFont::DefaultSmaller).font());
    EXPECT_EQ(link.textColor(), QColor(102, 102, 102));
    link.setColor(QColor(0, 0, 255));
    enter(&link);
    EXPECT_EQ(link.textColor(), QColor(0, 0, 255));
    EXPECT_EQ(link.text(), QStringLiteral("<html><u>Help</u></html>"));
    leave(&link);
    EXPECT_EQ(link.textColor(), QColor(Qt::black));
}

TEST(LinkLabelTest, PlainLinkIsUnderlinedOnlyWhileHoveredAndShowsDataAsText) {
    // The markup is data, not formatting. It is shown as plain text normally, and while hovered it
    // is HTML-escaped inside the underline (< becomes &lt;, & becomes &amp;), so it never renders
    // bold.
    LinkLabel link(QStringLiteral("<b>a & b</b>"));
    EXPECT_EQ(link.text(), QStringLiteral("<b>a & b</b>"));
    EXPECT_EQ(link.textFormat(), Qt::PlainText);
    enter(&link);
    EXPECT_EQ(link.text(), QStringLiteral("<html><u>&lt;b&gt;a &amp; b&lt;/b&gt;</u></html>"));
    leave(&link);
    EXPECT_EQ(link.text(), QStringLiteral("<b>a & b</b>"));
    EXPECT_EQ(link.textFormat(), Qt::PlainText);
}

TEST(LinkLabelTest, ClickCallsListenersLastRegisteredFirstWithOneEvent) {
    LinkLabel link(QStringLiteral("Edit"));
    link.resize(80, 20);
    // A click before any listener is registered must simply do nothing.
    QTest::mouseClick(&link, Qt::LeftButton); // no listener: nothing happens
    std::vector<std::pair<int, const ActionEvent*>> calls;
    std::vector<QString> commands;
    link.addActionListener([&](const ActionEvent& e) { calls.push_back({1, &e}); commands.push_back(e.actionCommand); });
    ActionListener* second = link.addActionListener([&](const ActionEvent& e) {
        calls.push_back({2, &e});
        commands.push_back(e.actionCommand);
        EXPECT_EQ(e.source, &link);
    });
    link.setActionCommand(QStringLiteral("EDIT_ACCOUNT"));
    // A right-button click fires the listeners too.
    QTest::mouseClick(&link, Qt::RightButton);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 2);
    EXPECT_EQ(calls[1].first, 1);
    // Both listeners must receive the very same ActionEvent object, not one event each.
    EXPECT_EQ(calls[0].second, calls[1].second);
    EXPECT_EQ(commands, (std::vector<QString>{"EDIT_ACCOUNT", "EDIT_ACCOUNT"}));
    // removeActionListener takes the pointer that addActionListener returned.
    link.removeActionListener(second);
    calls.clear();
    QTest::mouseClick(&link, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 1);
}

TEST(LinkLabelTest, DisabledLinkTurnsGreyAndBackToItsColour) {
    LinkLabel link(QStringLiteral("Share"), QIcon(), true);
    // setEnabled(false) only recolours the text grey, and isEnabled still reports true.
    // Re-enabling restores the last setColor value rather than the default.
    link.setEnabled(false);
    EXPECT_EQ(link.textColor(), QColor(Qt::gray));
    EXPECT_TRUE(link.isEnabled());
    link.setColor(QColor(10, 20, 30));
    link.setEnabled(true);
    EXPECT_EQ(link.textColor(), QColor(10, 20, 30));
}

TEST(LinkLabelTest, PageOpensOnlyThroughTheValidatedOpener) {
    test::ScopedRecordingUrlOpener browser;
    LinkLabel link(QStringLiteral("FAQ"), QIcon(), true);
    link.resize(60, 20);
    URLActionListener good(QStringLiteral("https://site.test/faq.do"));
    URLActionListener bad(QStringLiteral("file:///etc/passwd"));
    URLActionListener script(QStringLiteral("javascript:alert(1)"));
    link.addActionListener(&good);
    link.addActionListener(&bad);
    link.addActionListener(&script);
    // All three listeners run on the click, but only the https address reaches the opener; the
    // file and javascript addresses must not be opened.
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(browser.opened(), QStringList{"https://site.test/faq.do"});
}

} // namespace
} // namespace brelvo
