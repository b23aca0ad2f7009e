/*
 * Checks RvTagLabel, a strip that lays out tag panels newest first until the width runs out and
 * then counts the remaining tags in a "(+n)" label. The layout is filled when addRemoveListener is
 * called. Tests measure a single panel with widthOf and size strips from it. They check which
 * panels are shown and where, the count label, how tag lists are copied in, each panel's font and
 * size, and the order of work when a tag is removed by clicking its name or its delete mark.
 */
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvTagLabel.h"
#include "ui/core/utilities/renderer/StyledLabel.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Captures the strip's tag list at each removal notice, so that a test can tell whether the tag
// was already gone when the owner heard.
struct RecordingRemovals : ActionListener {
    RvTagLabel* strip = nullptr;
    QList<QList<Tag>> seen; // the strip's tags when each removal was told
    void actionPerformed(const ActionEvent& e) override {
        EXPECT_EQ(e.actionCommand, QStringLiteral("DELETE_TAG"));
        seen.append(strip->getTagList());
    }
};

QStringList names(const QList<RvTagLabel::TagPanel*>& panels) {
    QStringList out;
    for (auto* p : panels) out << p->getTag().getName();
    return out;
}

// Measures one panel's preferred width inside a throwaway 400-pixel strip; the facebook flag
// changes that width.
int widthOf(const QString& name, bool facebook) {
    Tag tag(name);
    tag.setFacebookTag(facebook);
    RvTagLabel strip({}, QSize(400, 30));
    return RvTagLabel::TagPanel(strip, tag, nullptr).sizeHint().width();
}

TEST(RvTagLabelTest, NewestTagsShowFirstAndTheRestAreCounted) {
    const int w = widthOf(QStringLiteral("bbbb"), false);
    // Room for two tags of that width (plus the gap) but not three.
    RvTagLabel strip({Tag(QStringLiteral("aaaa")), Tag(QStringLiteral("bbbb")), Tag(QStringLiteral("cccc"))},
                     QSize(2 * (w + 2) + 30 + 1, 30));
    // Passing a null listener still triggers the layout.
    strip.addRemoveListener(nullptr); // fills
    // Newest first: "cccc" was added last, so it comes before "bbbb"; "aaaa" does not fit.
    EXPECT_EQ(names(strip.shownPanels()), (QStringList{QStringLiteral("cccc"), QStringLiteral("bbbb")}));
    EXPECT_EQ(strip.shownPanels().first()->pos(), QPoint(0, 5));
    // Panels are placed left to right with a 2-pixel gap and sit 5 pixels down from the strip's
    // top.
    EXPECT_EQ(strip.shownPanels().last()->pos(), QPoint(strip.shownPanels().first()->sizeHint().width() + 2, 5));
    ASSERT_NE(strip.countLabel(), nullptr);
    EXPECT_EQ(strip.countLabel()->text(), QStringLiteral("(+1)"));
    // The count label ends exactly at the strip's preferred width.
    EXPECT_EQ(strip.countLabel()->geometry().right() + 1, strip.sizeHint().width());
    EXPECT_EQ(strip.hiddenTags().size(), 1);
}

TEST(RvTagLabelTest, EmptyAndOverWideStrips) {
    RvTagLabel empty({}, QSize(200, 30));
    empty.addRemoveListener(nullptr);
    EXPECT_TRUE(empty.shownPanels().isEmpty());
    // An empty strip creates no count label at all, not just an empty one.
    EXPECT_EQ(empty.countLabel(), nullptr);

    // The newest tag is wider than the strip: it and every tag before it stay hidden.
    RvTagLabel narrow({Tag(QStringLiteral("a")), Tag(QStringLiteral("a much longer tag than fits"))}, QSize(60, 30));
    narrow.addRemoveListener(nullptr);
    EXPECT_TRUE(narrow.shownPanels().isEmpty());
    EXPECT_EQ(narrow.countLabel()->text(), QStringLiteral("(+2)"));
}

TEST(RvTagLabelTest, AddingAndReplacingTags) {
    RvTagLabel strip({}, QSize(400, 30));
    strip.addTag(QString());
    strip.addTag(QStringLiteral(""));
    // Null and empty names are both ignored, and nothing counts as last added.
    EXPECT_TRUE(strip.getTagList().isEmpty());
    EXPECT_FALSE(strip.getLastAddedTag().has_value());
    strip.addTag(QStringLiteral("work"));
    EXPECT_EQ(strip.getLastAddedTag()->getName(), QStringLiteral("work"));
    EXPECT_EQ(names(strip.shownPanels()), QStringList{QStringLiteral("work")});

    QList<Tag> given{Tag(QStringLiteral("fb"))};
    given[0].setFacebookTag(true);
    given[0].setPrimaryKey(12);
    given[0].setEnabled(false);
    // setTagList keeps its own copies, so renaming given[0] afterwards leaves the strip's tag as
    // "fb".
    strip.setTagList(given);
    given[0].setName(QStringLiteral("changed later"));
    ASSERT_EQ(strip.getTagList().size(), 1);
    EXPECT_EQ(strip.getTagList()[0].getName(), QStringLiteral("fb"));
    EXPECT_TRUE(strip.getTagList()[0].isFacebookTag());
    // The copies keep the name and facebook flag, but the primary key comes back as 0 and the
    // enabled flag as true.
    EXPECT_EQ(strip.getTagList()[0].getPrimaryKey(), 0);
    EXPECT_TRUE(strip.getTagList()[0].isEnabled());
}

TEST(RvTagLabelTest, FacebookTagIs24PixelsWiderAndTagsAreUnderlinedInThePointFont) {
    // A facebook tag's panel is exactly 24 pixels wider than a plain one with the same name.
    EXPECT_EQ(widthOf(QStringLiteral("Party"), true), widthOf(QStringLiteral("Party"), false) + 24);
    RvTagLabel strip({}, QSize(400, 30));
    RvTagLabel::TagPanel panel(strip, Tag(QStringLiteral("Party")), nullptr);
    EXPECT_EQ(panel.tagLabel()->font(), RvFont(RvFont::Point11).font());
    EXPECT_EQ(panel.tagLabel()->getStyleRanges().first().additionalStyle, StyleRange::STYLE_UNDERLINED);
    // Panel height is the Point11 font's line height plus 2 pixels.
    EXPECT_EQ(panel.sizeHint().height(), QFontMetrics(RvFont(RvFont::Point11).font()).height() + 2);
}

TEST(RvTagLabelTest, ClickingANameOrTheMarkRemovesTheTagBeforeTheOwnerHears) {
    RvTagLabel strip({Tag(QStringLiteral("one")), Tag(QStringLiteral("two")), Tag(QStringLiteral("three"))}, QSize(400, 30));
    RecordingRemovals owner;
    owner.strip = &strip;
    strip.addRemoveListener(&owner);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));

    // The name: panels are newest first, so "three" is leftmost.
    RvTagLabel::TagPanel* three = strip.shownPanels().first();
    // Clicks near the bottom-left of the panel, on the name text, which removes the tag.
    QTest::mouseClick(three, Qt::LeftButton, {}, QPoint(3, three->height() - 3));
    ASSERT_EQ(owner.seen.size(), 1);
    // The owner saw two tags, so "three" was removed before the owner was told.
    EXPECT_EQ(owner.seen[0].size(), 2);
    EXPECT_EQ(names(strip.shownPanels()), (QStringList{QStringLiteral("two"), QStringLiteral("one")}));

    // The mark shows under the pointer and takes the click too.
    RvTagLabel::TagPanel* two = strip.shownPanels().first();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(two->deleteLabel(), &enter);
    EXPECT_TRUE(two->deleteLabel()->isVisibleTo(two));
    // Entering the delete mark itself shows it and marks it as hovered.
    EXPECT_TRUE(two->isDeleteHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(two->deleteLabel(), &leave);
    EXPECT_FALSE(two->deleteLabel()->isVisibleTo(two));
    QCoreApplication::sendEvent(two, &enter);
    EXPECT_TRUE(two->deleteLabel()->isVisibleTo(two));
    // Entering the panel shows the mark but does not count as hovering over it.
    EXPECT_FALSE(two->isDeleteHovered());
    QTest::mouseClick(two->deleteLabel(), Qt::LeftButton);
    EXPECT_EQ(owner.seen.size(), 2);
    EXPECT_EQ(strip.getTagList().size(), 1);
    EXPECT_EQ(strip.getTagList()[0].getName(), QStringLiteral("one"));
}

} // namespace
} // namespace brelvo
