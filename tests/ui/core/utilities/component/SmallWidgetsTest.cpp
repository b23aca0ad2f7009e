/*
 * Tests four small widgets: RvLabel's fonts and plain-text format, RvMessageLabel's keyed messages
 * shown on a label, RvListObject's fixed display string, and RvCustomRadioButton's caption label.
 * Each test builds its widgets locally and checks them through public getters. The radio-button
 * test also shows a real window and sends mouse clicks, so it waits for the window to be exposed
 * before clicking.
 */
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvCustomRadioButton.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvListObject.h"
#include "ui/core/utilities/component/RvMessageLabel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Shorthand that turns an IconFactory value into the QIcon that the widget constructors below
// take.
QIcon image(IconFactory::Value v) { return IconFactory(v).getIcon(); }

// The empty and text constructors both get RvFont's Default font, but the icon constructor keeps
// the font Qt gives QLabel. The "<b>Name:</b>" text is there to show that markup-like input stays
// literal.
TEST(RvLabelTest, TextFormsTakeTheDefaultFontAndPictureFormKeepsTheLooksFont) {
    RvLabel empty;
    RvLabel text(QStringLiteral("<b>Name:</b>"));
    RvLabel picture(image(IconFactory::QUESTION));
    EXPECT_EQ(empty.font(), RvFont(RvFont::Default).font());
    EXPECT_EQ(text.font(), RvFont(RvFont::Default).font());
    EXPECT_EQ(picture.font(), QApplication::font("QLabel"));
    EXPECT_TRUE(picture.hasIcon());
    // Data is never read as markup.
    EXPECT_EQ(text.textFormat(), Qt::PlainText);
    // Only the leading-edge flag is masked, so any vertical alignment bits set beside it do not
    // fail the check.
    EXPECT_TRUE(text.alignment() & Qt::AlignLeading);
}

// A message added with nullopt icon and colour clears neither. After key 1 shows the loading icon
// in blue, key 2 changes only the text, and the unknown key 99 blanks the text but keeps that icon
// and colour.
TEST(RvMessageLabelTest, MessagesWithoutPictureOrColourKeepThePreviousOnes) {
    RvLabel label;
    RvMessageLabel messages(&label);
    const QIcon busy = image(IconFactory::LOADING_ICON);
    messages.addMessage(1, QStringLiteral("Checking…"), busy, QColor(Qt::blue));
    messages.addMessage(2, QStringLiteral("Done"), std::nullopt, std::nullopt);

    messages.setMessage(1);
    EXPECT_EQ(label.text(), QStringLiteral("Checking…"));
    // QIcon has no equality operator, so icons are compared through cacheKey.
    EXPECT_EQ(label.icon().cacheKey(), busy.cacheKey());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));

    messages.setMessage(2);
    EXPECT_EQ(label.text(), QStringLiteral("Done"));
    EXPECT_EQ(label.icon().cacheKey(), busy.cacheKey());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));

    // A key never added empties the text only.
    messages.setMessage(99);
    EXPECT_EQ(label.text(), QString());
    EXPECT_EQ(label.icon().cacheKey(), busy.cacheKey());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// Re-adding key 2 replaces its text, icon and colour together. The second call's nullopt values
// replace the first call's busy icon and red, so showing key 2 leaves the idle icon and dark green
// from key 1 on the label.
TEST(RvMessageLabelTest, AddingAKeyAgainReplacesAllThreeValues) {
    RvLabel label;
    RvMessageLabel messages(&label);
    const QIcon idle = image(IconFactory::LOADING_IDLE_ICON);
    const QIcon busy = image(IconFactory::LOADING_ICON);
    messages.addMessage(1, QStringLiteral("Idle"), idle, QColor(Qt::darkGreen));
    messages.setMessage(1);
    messages.addMessage(2, QStringLiteral("First"), busy, QColor(Qt::red));
    messages.addMessage(2, QStringLiteral("Second"), std::nullopt, std::nullopt);
    messages.setMessage(2);
    EXPECT_EQ(label.text(), QStringLiteral("Second"));
    EXPECT_EQ(label.icon().cacheKey(), idle.cacheKey());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
}

// RvListObject built from a QVariant takes its string at construction. Reassigning the source
// QString, or later calling setObject with 42, leaves toString at "Annex", and only setString
// changes the text.
TEST(RvListObjectTest, TextIsTakenOnceAndListsShowIt) {
    QString value = QStringLiteral("Annex");
    // Braces are needed because with parentheses this line would declare a function named
    // fromObject.
    RvListObject fromObject{QVariant(value)};
    value = QStringLiteral("changed");
    EXPECT_EQ(fromObject.toString(), QStringLiteral("Annex"));
    EXPECT_EQ(fromObject.getObject().toString(), QStringLiteral("Annex"));
    fromObject.setObject(QVariant(42));
    EXPECT_EQ(fromObject.toString(), QStringLiteral("Annex"));
    fromObject.setString(QStringLiteral("Answer"));
    EXPECT_EQ(fromObject.getString(), QStringLiteral("Answer"));

    const RvListObject paired(QStringLiteral("Work"), QVariant(7));
    EXPECT_EQ(paired.toString(), QStringLiteral("Work"));
    EXPECT_EQ(paired.getObject().toInt(), 7);
}

// Two buttons share one QButtonGroup, which is exclusive by default, inside a shown page. The
// button's own text stays empty, and the caption lives in one child label placed at least HGAP
// from the left edge.
TEST(RvCustomRadioButtonTest, CaptionIsOneChildLabelRightOfTheMarkAndClicksPickTheButton) {
    QWidget page;
    auto* google = new RvCustomRadioButton(QStringLiteral("Google"), image(IconFactory::ICON_GOOGLE_24), &page);
    auto* hub = new RvCustomRadioButton(QStringLiteral("Hub"), image(IconFactory::ICON_HUB_24), &page);
    // Moves the second button down so the buttons don't overlap and a click on one caption cannot
    // land on the other.
    hub->move(0, 60);
    QButtonGroup group;
    group.addButton(google);
    group.addButton(hub);
    page.resize(300, 120);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    EXPECT_TRUE(google->text().isEmpty());
    EXPECT_EQ(google->captionLabel()->text(), QStringLiteral("Google"));
    EXPECT_TRUE(google->captionLabel()->hasIcon());
    EXPECT_EQ(google->captionLabel()->font(), QApplication::font("QLabel"));
    // Exactly one QLabel child means the caption is not also drawn by a second label.
    EXPECT_EQ(google->findChildren<QLabel*>().size(), 1);
    EXPECT_GE(google->captionLabel()->geometry().left(), RvCustomRadioButton::HGAP);

    // The caption label's geometry is in the button's coordinates, which mouseClick expects, so
    // clicking the caption itself must check the button.
    QTest::mouseClick(hub, Qt::LeftButton, {}, hub->captionLabel()->geometry().center());
    EXPECT_TRUE(hub->isChecked());
    QTest::mouseClick(google, Qt::LeftButton, {}, google->captionLabel()->geometry().center());
    EXPECT_TRUE(google->isChecked());
    // Because the group is exclusive, checking google unchecks hub.
    EXPECT_FALSE(hub->isChecked());
}

} // namespace
} // namespace brelvo
