#include "core/util/StringUtils.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace brelvo {
namespace {

TEST(StringUtilsTest, EscapingReplacesOnlyAngleBracketsAndRoundTrips) {
    struct Case {
        QString plain, escaped, back;
    } cases[] = {
        {QStringLiteral("a<b>c"), QStringLiteral("a&lt;b&gt;c"), QStringLiteral("a<b>c")},
        {QStringLiteral("R&D"), QStringLiteral("R&D"), QStringLiteral("R&D")},
        {QStringLiteral("<<>>"), QStringLiteral("&lt;&lt;&gt;&gt;"), QStringLiteral("<<>>")},
        // A text that already held an escape comes back with the bracket itself.
        {QStringLiteral("x &lt; y"), QStringLiteral("x &lt; y"), QStringLiteral("x < y")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        const QString escaped = StringUtils::removeHTMLFromString(c.plain);
        EXPECT_EQ(escaped, c.escaped);
        EXPECT_EQ(StringUtils::removeHTMLFromString(escaped), c.escaped);
        EXPECT_EQ(StringUtils::addHTMLToString(escaped), c.back);
    }
    EXPECT_TRUE(StringUtils::removeHTMLFromString(QString()).isNull());
    EXPECT_TRUE(StringUtils::addHTMLToString(QString()).isNull());
}

TEST(StringUtilsTest, HashMatchesThePolynomialOverUtf16Units) {
    EXPECT_EQ(StringUtils::javaHashCode(QString()), 0);
    EXPECT_EQ(StringUtils::javaHashCode(QStringLiteral("hello")), 99162322);
    // Wraps around 32 bits.
    EXPECT_EQ(StringUtils::javaHashCode(QStringLiteral("Brelvo Vuzivad calendar")), [] {
        std::int32_t h = 0;
        for (QChar c : QStringLiteral("Brelvo Vuzivad calendar"))
            h = static_cast<std::int32_t>(31u * static_cast<std::uint32_t>(h) + c.unicode());
        return h;
    }());
    EXPECT_EQ(StringUtils::javaHashCode(QStringLiteral("polygenelubricants")), std::int32_t(-2147483648LL));
    // A character outside the basic plane hashes as its two surrogate units.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    EXPECT_EQ(StringUtils::javaHashCode(clef), 0xD834 * 31 + 0xDD1E);
    EXPECT_EQ(StringUtils::caseFoldedHashCode(QStringLiteral("HeLLo")), 99162322);
}

TEST(StringUtilsTest, CompareToIgnoreCaseIsAntisymmetricAndConsistentWithTheFold) {
    const QStringList texts = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("_"), QStringLiteral("["),
                               QStringLiteral("ab"), QString::fromUtf8("é"), QString::fromUtf8("É"),
                               QStringLiteral(""), QString::fromUtf8("\xF0\x9D\x84\x9E")};
    for (const QString& a : texts)
        for (const QString& b : texts) {
            SCOPED_TRACE((a + QStringLiteral("|") + b).toStdString());
            const int ab = StringUtils::compareToIgnoreCase(a, b);
            EXPECT_EQ(ab, -StringUtils::compareToIgnoreCase(b, a));
            EXPECT_EQ(ab == 0, StringUtils::caseFoldedHashCode(a) == StringUtils::caseFoldedHashCode(b) &&
                                   a.size() == b.size());
        }
    // Letters compare by their lower case, so "_" sorts before "A" here though not exactly.
    EXPECT_EQ(StringUtils::compareToIgnoreCase(QStringLiteral("_"), QStringLiteral("A")), '_' - 'a');
    EXPECT_GT(StringUtils::compareTo(QStringLiteral("_"), QStringLiteral("A")), 0);
}

} // namespace
} // namespace brelvo
