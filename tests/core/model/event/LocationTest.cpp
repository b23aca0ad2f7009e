/*
 * Tests Location: its text is HTML-escaped on set without escaping twice, ordering trims
 * whitespace while equality compares the text as it is, and copyOf keeps the key and text but not
 * the last-used time.
 */
#include "core/model/event/Location.h"

#include <gtest/gtest.h>

using namespace brelvo;

TEST(LocationTest, TextIsEscapedOnceAndStaysStable) {
    Location l(QStringLiteral("<b>Room</b> & hall"));
    EXPECT_EQ(l.getLocation(), QStringLiteral("&lt;b&gt;Room&lt;/b&gt; & hall"));
    // Setting the already-escaped text again changes nothing. "&lt;" is not escaped into
    // "&amp;lt;", and a bare & stays as it is.
    l.setLocation(l.getLocation());
    EXPECT_EQ(l.getLocation(), QStringLiteral("&lt;b&gt;Room&lt;/b&gt; & hall"));
    l.setLocation(QString());
    EXPECT_TRUE(l.getLocation().isNull());
}

TEST(LocationTest, OrderTrimsButEqualityDoesNot) {
    Location a(QStringLiteral("Berlin")), b(QStringLiteral("  Berlin ")), none;
    EXPECT_EQ(a.compareTo(&b), 0);
    EXPECT_FALSE(a.equals(b));
    // A location with no text, or a null pointer, orders after one that has text.
    EXPECT_LT(a.compareTo(&none), 0) << "a location with a text orders before one without";
    EXPECT_EQ(none.compareTo(&none), 0);
    EXPECT_LT(a.compareTo(nullptr), 0);
}

TEST(LocationTest, CopyTakesKeyAndTextNotLastUse) {
    Location a(QStringLiteral("Hall"));
    a.setPrimaryKey(3);
    a.setLastUsed(QDateTime::currentDateTimeUtc());
    Location copy = Location::copyOf(a);
    EXPECT_EQ(copy.getPrimaryKey(), 3);
    EXPECT_EQ(copy.getLocation(), QStringLiteral("Hall"));
    EXPECT_FALSE(copy.getLastUsed().isValid());
}
