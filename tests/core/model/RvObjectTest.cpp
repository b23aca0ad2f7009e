#include "core/exception/ConformanceException.h"
#include "core/model/RvObject.h"
#include "core/model/Tag.h"

#include <gtest/gtest.h>

#include <QList>
#include <QSet>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace brelvo {
namespace {

// The smallest concrete entity: the base order, kind chosen by the test.
class Entity : public RvObject {
public:
    Entity() = default;
    explicit Entity(RvObjectType type, const QString& name = QString()) : RvObject(type) {
        if (!name.isNull()) setName(name);
    }
    // Stored rows may carry no name at all.
    void setNameForTest() { setNameUnescaped(QString()); }
};

TEST(RvObjectTest, SetNameEscapesAngleBracketsOnlyAndIsIdempotent) {
    struct Case {
        QString in;
        QString stored;
    } cases[] = {
        {QString(), QStringLiteral("")},
        {QStringLiteral("Team <b>meeting</b>"), QStringLiteral("Team &lt;b&gt;meeting&lt;/b&gt;")},
        {QStringLiteral("Tom & Jerry"), QStringLiteral("Tom & Jerry")},
        {QStringLiteral("a &lt; b"), QStringLiteral("a &lt; b")},
        {QStringLiteral("><"), QStringLiteral("&gt;&lt;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        Entity e(RvObjectType::CALENDAR);
        e.setName(c.in);
        EXPECT_EQ(e.getName(), c.stored);
        EXPECT_FALSE(e.getName().isNull());
        e.setName(e.getName());
        EXPECT_EQ(e.getName(), c.stored);
    }
}

TEST(RvObjectTest, NewEntityHasEmptyNameAndKeyZero) {
    Entity e(RvObjectType::EVENT);
    EXPECT_EQ(e.getName(), QString());
    EXPECT_FALSE(e.getName().isNull());
    EXPECT_EQ(e.getPrimaryKey(), 0);
    EXPECT_EQ(e.getType(), RvObjectType::EVENT);
    EXPECT_EQ(e.toString(), QStringLiteral("EVENT: "));
}

TEST(RvObjectTest, SameKindNamesDifferingInCaseAreEqualWhateverTheKeys) {
    Entity a(RvObjectType::CALENDAR, QStringLiteral("Work"));
    Entity b(RvObjectType::CALENDAR, QStringLiteral("wORK"));
    a.setPrimaryKey(1);
    b.setPrimaryKey(2);
    EXPECT_EQ(a.compareTo(b), 0);
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST(RvObjectTest, KindsSortBeforeNames) {
    Entity calendar(RvObjectType::CALENDAR, QStringLiteral("A"));
    Entity filter(RvObjectType::FILTER, QStringLiteral("Z"));
    Entity tag(RvObjectType::TAG, QStringLiteral("M"));
    std::vector<const RvObject*> list{&calendar, &filter, &tag};
    std::sort(list.begin(), list.end(), RvObjectLess());
    EXPECT_EQ(list[0], &filter);
    EXPECT_EQ(list[1], &tag);
    EXPECT_EQ(list[2], &calendar);
    EXPECT_EQ(filter.compareTo(calendar), -6);
    EXPECT_EQ(calendar.compareTo(filter), 6);
}

TEST(RvObjectTest, NamedSortBeforeUnnamedAndTwoUnnamedAreEqual) {
    Entity named(RvObjectType::TAG, QStringLiteral("x"));
    Entity unnamed(RvObjectType::TAG);
    unnamed.setNameForTest();
    Entity alsoUnnamed(RvObjectType::TAG);
    alsoUnnamed.setNameForTest();
    EXPECT_EQ(named.compareTo(unnamed), -1);
    EXPECT_EQ(unnamed.compareTo(named), 1);
    EXPECT_EQ(unnamed.compareTo(alsoUnnamed), 0);
    Tag namelessTag;
    namelessTag.setName(QString());
    EXPECT_EQ(named.compareTo(namelessTag), -1);
}

TEST(RvObjectTest, CaseInsensitiveOrderFollowsFoldedUnits) {
    struct Case {
        QString a, b;
        int expected;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("ABC"), 0},
        {QStringLiteral("abc"), QStringLiteral("abd"), -1},
        {QStringLiteral("ab"), QStringLiteral("ABCD"), -2},
        {QStringLiteral("Z"), QStringLiteral("a"), 'z' - 'a'},
        {QStringLiteral("_"), QStringLiteral("a"), '_' - 'a'},  // '_' sorts before letters, as in the stored order
        {QString::fromUtf8("Ärger"), QString::fromUtf8("ärger"), 0},
        {QString::fromUtf8("ß"), QStringLiteral("ss"), 0xDF - 's'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.a + QStringLiteral(" vs ") + c.b).toStdString());
        Entity a(RvObjectType::PERSON, c.a);
        Entity b(RvObjectType::PERSON, c.b);
        EXPECT_EQ(a.compareTo(b), c.expected);
        EXPECT_EQ(b.compareTo(a), -c.expected);
    }
}

TEST(RvObjectTest, SortingIsATotalOrderOverMixedCaseNames) {
    QStringList names = {QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("_x"),
                         QStringLiteral("A"), QString(), QStringLiteral("[")};
    std::vector<std::unique_ptr<Entity>> entities;
    for (const QString& n : names) {
        auto e = std::make_unique<Entity>(RvObjectType::CALENDAR);
        if (n.isNull()) e->setNameForTest();
        else e->setName(n);
        entities.push_back(std::move(e));
    }
    std::stable_sort(entities.begin(), entities.end(), RvObjectLess());
    for (size_t i = 1; i < entities.size(); ++i) EXPECT_LE(entities[i - 1]->compareTo(*entities[i]), 0);
}

TEST(RvObjectTest, HashFollowsKindAndFoldedName) {
    Entity e(RvObjectType::TAG, QStringLiteral("Ab"));
    // 37 * (629 + 4) + hash("ab")
    EXPECT_EQ(e.hashCode(), 37 * 633 + ('a' * 31 + 'b'));
}

TEST(RvObjectTest, ConformanceCheckNeedsAType) {
    Entity untyped;
    try {
        untyped.conformanceCheck();
        FAIL() << "expected a failure";
    } catch (const ConformanceException& e) {
        EXPECT_STREQ(e.what(), "Missing required field.");
    }
    EXPECT_NO_THROW(Entity(RvObjectType::EVENT).conformanceCheck());
    EXPECT_NO_THROW(Tag(QStringLiteral("t")).conformanceCheck());
    EXPECT_THROW(untyped.compareTo(Entity(RvObjectType::EVENT)), std::logic_error);
    EXPECT_THROW(untyped.hashCode(), std::logic_error);
}

TEST(TagTest, KeepsTermExactlyAndNullStaysNull) {
    Tag t(QStringLiteral("<b>"));
    EXPECT_EQ(t.getName(), QStringLiteral("<b>"));
    EXPECT_EQ(t.toString(), QStringLiteral("<b>"));
    t.setName(QString());
    EXPECT_TRUE(t.getName().isNull());
    EXPECT_TRUE(t.isEnabled());
    EXPECT_FALSE(t.isFacebookTag());
    EXPECT_FALSE(t.isCalendarTag());
    EXPECT_EQ(t.getType(), RvObjectType::TAG);
}

TEST(TagTest, DifferentFlagsAreNeverEqualInEitherDirection) {
    Tag a(QStringLiteral("home"));
    Tag b(QStringLiteral("home"));
    b.setFacebookTag(true);
    EXPECT_EQ(a.compareTo(b), -1);
    EXPECT_EQ(b.compareTo(a), -1);
    EXPECT_FALSE(a.equals(b));
    b.setFacebookTag(false);
    b.setCalendarTag(true);
    EXPECT_EQ(a.compareTo(b), -1);
    EXPECT_EQ(b.compareTo(a), -1);
}

TEST(TagTest, CaseMattersForEqualsButNotForTheEntityOrder) {
    Tag a(QStringLiteral("Home"));
    Tag b(QStringLiteral("home"));
    EXPECT_EQ(a.compareTo(b), 'H' - 'h');
    EXPECT_FALSE(a.equals(b));
    EXPECT_FALSE(a == b);
    const RvObject& ra = a;
    const RvObject& rb = b;
    EXPECT_EQ(ra.compareTo(rb), 0);
    EXPECT_FALSE(ra.equals(rb));  // equality is the tag's own

    Tag same(QStringLiteral("Home"));
    same.setPrimaryKey(9);
    same.setEnabled(false);
    EXPECT_TRUE(a.equals(same));
    EXPECT_EQ(a.hashCode(), same.hashCode());
    EXPECT_EQ(a.hashCode(), 629 + (((('H' * 31 + 'o') * 31 + 'm') * 31) + 'e'));
}

TEST(TagTest, TagIsNeverEqualToAnotherKind) {
    Tag tag(QStringLiteral("x"));
    Entity other(RvObjectType::TAG, QStringLiteral("x"));
    EXPECT_FALSE(tag.equals(other));
}

TEST(TagTest, SortedTagsUseTheEntityOrderAndKeepTheirFields) {
    QList<Tag> tags;
    Tag b(QStringLiteral("b"));
    b.setPrimaryKey(2);
    b.setEnabled(false);
    Tag a(QStringLiteral("A"));
    a.setPrimaryKey(1);
    tags << b << a;
    std::sort(tags.begin(), tags.end(), RvObjectLess());
    EXPECT_EQ(tags[0].getName(), QStringLiteral("A"));
    EXPECT_EQ(tags[0].getPrimaryKey(), 1);
    EXPECT_EQ(tags[1].getPrimaryKey(), 2);
    EXPECT_FALSE(tags[1].isEnabled());
}

TEST(TagTest, CopyAsNewIsAnUnsavedEnabledTagWithTheSameTermAndFlags) {
    Tag stored(QStringLiteral("work"));
    stored.setPrimaryKey(17);
    stored.setEnabled(false);
    stored.setFacebookTag(true);
    stored.setCalendarTag(true);
    Tag copy = Tag::copyAsNew(stored);
    EXPECT_EQ(copy.getName(), QStringLiteral("work"));
    EXPECT_EQ(copy.getPrimaryKey(), 0);
    EXPECT_TRUE(copy.isEnabled());
    EXPECT_TRUE(copy.isFacebookTag());
    EXPECT_TRUE(copy.isCalendarTag());
    EXPECT_TRUE(copy.equals(stored));
}

TEST(TagTest, ComparingWithANamelessTagFails) {
    Tag a(QStringLiteral("x"));
    Tag nameless;
    nameless.setName(QString());
    EXPECT_THROW(a.compareTo(nameless), std::logic_error);
}

TEST(RvObjectTypeTest, OrdinalsAndNames) {
    const char* names[] = {"FILTER", "PERSON", "EVENT", "TASK", "TAG", "SYNCSOURCE", "CALENDAR"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        auto t = rvObjectTypeFromOrdinal(i);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(ordinal(*t), i);
        EXPECT_EQ(getName(*t), QString::fromLatin1(names[i]));
    }
    EXPECT_FALSE(rvObjectTypeFromOrdinal(-1).has_value());
    EXPECT_FALSE(rvObjectTypeFromOrdinal(7).has_value());
}

} // namespace
} // namespace brelvo
