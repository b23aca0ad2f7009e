/*
 * Tests StringUtils: angle-bracket escaping and its reverse, a 31-based hash over UTF-16 units
 * that wraps at 32 bits, case-insensitive comparison, Hub address prefixes taken from Endpoints,
 * address and padding helpers, medium date text, and the split of search text into terms by
 * FilterType. Tests that change Endpoints, the default zone and locale, or the message overrides
 * put them back at the end, so each test starts from defaults. Stop words come either from a given
 * list or from the remove-term messages of BConfiguration.
 */
#include "core/util/StringUtils.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace brelvo {
namespace {

// Only < and > change, so "R&D" stays, and escaping twice gives the same text. The reverse also
// turns an "&lt;" already in the input into "<", so "x &lt; y" comes back different. A null text
// stays null rather than becoming empty.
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
    // Worked value: 104, then 104*31+101 = 3325, 3325*31+108 = 103183, 103183*31+108 = 3198781,
    // 3198781*31+111 = 99162322.
    EXPECT_EQ(StringUtils::javaHashCode(QStringLiteral("hello")), 99162322);
    // Wraps around 32 bits.
    EXPECT_EQ(StringUtils::javaHashCode(QStringLiteral("Brelvo Vuzivad calendar")), [] {
        // Multiplies in unsigned arithmetic, where overflow wraps by rule, then casts back to a
        // signed 32-bit value.
        std::int32_t h = 0;
        for (QChar c : QStringLiteral("Brelvo Vuzivad calendar"))
            h = static_cast<std::int32_t>(31u * static_cast<std::uint32_t>(h) + c.unicode());
        return h;
    }());
    // This text hashes to the lowest 32-bit value. It is spelt as a long long literal cast down
    // because 2147483648 alone does not fit in int.
    EXPECT_EQ(StringUtils::javaHashCode(QStringLiteral("polygenelubricants")), std::int32_t(-2147483648LL));
    // A character outside the basic plane hashes as its two surrogate units.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // 55348 * 31 + 56606 = 1772394.
    EXPECT_EQ(StringUtils::javaHashCode(clef), 0xD834 * 31 + 0xDD1E);
    // Upper-case letters fold first, so "HeLLo" hashes like "hello".
    EXPECT_EQ(StringUtils::caseFoldedHashCode(QStringLiteral("HeLLo")), 99162322);
}

// Every ordered pair of the list, including accented letters, the empty text and a surrogate pair,
// must give opposite signs both ways round. A pair compares equal exactly when the folded hashes
// and the lengths agree.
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

#include "core/util/DateUtils.h"
#include "core/util/Endpoints.h"

#include <QLocale>
#include <QTimeZone>

namespace brelvo {
namespace {

// Points hub.host and hub.webcal at a local address for each test; TearDown drops the overrides.
class HubAddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        Endpoints::setForTesting(QStringLiteral("hub.host"), QStringLiteral("http://127.0.0.1:8080"));
        Endpoints::setForTesting(QStringLiteral("hub.webcal"), QStringLiteral("webcal://127.0.0.1:8080"));
    }
    void TearDown() override { Endpoints::resetForTesting(); }
};

// isHubUrl is an exact prefix test, so a leading blank or an upper-case scheme fails, while the
// full-URL builder trims its input first. The reverse trims, then strips the http or webcal hub
// prefix. An https address does not match the http host set here and stays whole, as does a bare
// path.
TEST_F(HubAddressTest, HubAddressesAreSplitAndJoinedAtTheHubPrefix) {
    EXPECT_TRUE(StringUtils::isHubUrl(QStringLiteral("http://127.0.0.1:8080/cal/1")));
    EXPECT_FALSE(StringUtils::isHubUrl(QStringLiteral(" http://127.0.0.1:8080/cal/1")));
    EXPECT_FALSE(StringUtils::isHubUrl(QStringLiteral("HTTP://127.0.0.1:8080/cal/1")));
    EXPECT_EQ(StringUtils::getFullUrlFromHubUri(QStringLiteral("  /cal/1\n")),
              QStringLiteral("http://127.0.0.1:8080/cal/1"));
    struct Case {
        const char* address;
        const char* uri;
    } cases[] = {
        {" http://127.0.0.1:8080/cal/1 ", "/cal/1"},
        {"webcal://127.0.0.1:8080/cal/2", "/cal/2"},
        {"https://127.0.0.1:8080/cal/3", "https://127.0.0.1:8080/cal/3"},
        {"/cal/4", "/cal/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(StringUtils::getHubUriFromFullUrl(QString::fromUtf8(c.address)), QString::fromUtf8(c.uri));
    }
}

TEST(StringUtilsTest, HubPrefixesHaveDefaults) {
    // The Hub client signs in with Basic authentication: its default is https.
    EXPECT_TRUE(StringUtils::hubHost().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(StringUtils::hubWebcalHost().startsWith(QStringLiteral("webcal://")));
    EXPECT_EQ(StringUtils::hubHost().mid(8), StringUtils::hubWebcalHost().mid(9));
}

// A Google ics address turns "/ical/" into "/feeds/" and drops ".ics"; other addresses pass
// unchanged. The suffix removal trims first and then cuts at the last "$e=", so one of two
// suffixes survives and a blank before the suffix stays.
TEST(StringUtilsTest, AddressConversions) {
    EXPECT_EQ(StringUtils::convertGoogleIcsToXml(
                  QStringLiteral("http://www.google.com/calendar/ical/me%40example.com/public/basic.ics")),
              QStringLiteral("http://www.google.com/calendar/feeds/me%40example.com/public/basic"));
    EXPECT_EQ(StringUtils::convertGoogleIcsToXml(QStringLiteral("http://example.com/cal.ics")),
              QStringLiteral("http://example.com/cal.ics"));
    EXPECT_EQ(StringUtils::removeEncryptedExtension(QStringLiteral("  /cal/1$e=abc$e=def \t")),
              QStringLiteral("/cal/1$e=abc"));
    EXPECT_EQ(StringUtils::removeEncryptedExtension(QStringLiteral(" /cal/1 ")), QStringLiteral("/cal/1"));
    EXPECT_EQ(StringUtils::removeEncryptedExtension(QStringLiteral(" /cal/1 $e=x")), QStringLiteral("/cal/1 "));
}

// The whole text must fit the form, so a trailing newline or blank fails, as does the empty text.
TEST(StringUtilsTest, EmailFormCheck) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"me@example.com", true},
        {"a@b.c", true},
        {"a@bxc", true},  // the dot of the form matches any character
        {"a@b.", false},
        {"@b.c", false},
        {"me@exa mple.com", true},  // the "." may stand for the blank
        {"me @example.com", false},
        {"me@example com x", false},
        {"me@example.com\n", false},
        {"me@example.com ", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtils::validEmailAddress(QString::fromUtf8(c.text)), c.valid);
    }
}

// Keeps the rightmost characters when the text is too long and pads in front when it is short. A
// null text pads like an empty one, giving "xx".
TEST(StringUtilsTest, ToLengthCutsFromTheLeftOrPadsInFront) {
    EXPECT_EQ(StringUtils::toLength(QStringLiteral("12345"), 3, u'0'), QStringLiteral("345"));
    EXPECT_EQ(StringUtils::toLength(QStringLiteral("7"), 3, u'0'), QStringLiteral("007"));
    EXPECT_EQ(StringUtils::toLength(QStringLiteral("abc"), 3, u' '), QStringLiteral("abc"));
    EXPECT_EQ(StringUtils::toLength(QString(), 2, u'x'), QStringLiteral("xx"));
}

TEST(StringUtilsTest, MediumDateInTheDefaultZoneAndLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // At UTC-5, 03:00 UTC on 8 May is 22:00 on 7 May, so the date moves back a day.
    DateUtils::setDefaultZoneForTesting(QTimeZone(-5 * 3600));
    const QString text = StringUtils::dateToMediumDateString(
        QDateTime(QDate(2024, 5, 8), QTime(3, 0), QTimeZone::utc()));
    // Both settings go back before the check, so a failing expectation still leaves other tests
    // with the defaults.
    DateUtils::resetForTesting();
    QLocale::setDefault(previous);
    EXPECT_EQ(text, QStringLiteral("May 7, 2024"));
}

} // namespace
} // namespace brelvo

namespace brelvo {
namespace {

const QStringList kStopWords = {QStringLiteral("to"), QStringLiteral("an"), QStringLiteral("the"),
                                QStringLiteral("of"), QStringLiteral("in")};

// Quoted phrases come out first, then the loose words. An unpaired quote separates like a blank,
// an empty pair gives an empty term, runs of blanks give none, and "Theatre" stays whole.
TEST(SearchTermsTest, TextSearch) {
    struct Case {
        const char* text;
        QStringList terms;
    } cases[] = {
        {"lunch \"board meeting\" friday", {"board meeting", "lunch", "friday"}},
        {"the budget", {"budget"}},
        {"into town", {"town"}},  // "to " inside "into", then the "in " it leaves
        {"a\"b c", {"a", "b", "c"}},  // an unpaired quote separates
        {"\"\" x", {"", "x"}},
        {"\"the plan\"", {"  plan"}},  // stop words go inside phrases too
        {"\"one\" \"two\"", {"one", "two"}},
        {"Theatre", {"Theatre"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtils::textSearchTerms(QString::fromUtf8(c.text), kStopWords), c.terms);
    }
}

// Tags split at commas and are trimmed; empty entries between others stay, trailing ones go, and a
// blank-only text gives none. People's names also collapse inner runs of blanks to one and drop
// the trailing empty entry.
TEST(SearchTermsTest, TagAndPersonSearch) {
    EXPECT_EQ(StringUtils::tagSearchTerms(QStringLiteral("home, ,work,,")),
              (QStringList{"home", "", "work"}));
    EXPECT_EQ(StringUtils::tagSearchTerms(QStringLiteral("a,,b")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(StringUtils::tagSearchTerms(QStringLiteral(" solo ")), (QStringList{"solo"}));
    EXPECT_EQ(StringUtils::personSearchTerms(QStringLiteral("John   Smith,  Ann ")),
              (QStringList{"John Smith", "Ann"}));
    EXPECT_EQ(StringUtils::tagSearchTerms(QStringLiteral("work, , ")), (QStringList{"work"}));
    EXPECT_TRUE(StringUtils::tagSearchTerms(QStringLiteral(" ")).isEmpty());
    EXPECT_TRUE(StringUtils::personSearchTerms(QStringLiteral("   ")).isEmpty());
    EXPECT_EQ(StringUtils::personSearchTerms(QStringLiteral("Ann, ")), (QStringList{"Ann"}));
}

} // namespace
} // namespace brelvo

#include "core/business/BConfiguration.h"
#include "core/model/filter/FilterType.h"

namespace brelvo {
namespace {

// Clears the message override after each test.
class SearchTermKindsTest : public ::testing::Test {
protected:
    void TearDown() override { BConfiguration::setMessagesForTesting(std::nullopt); }
};

// Only keys .0 and .2 are read, so "with" and "at" leave the text while "for" from key .1 stays
// among the terms.
TEST_F(SearchTermKindsTest, TextSearchReadsOnlyTheEvenStopWordKeys) {
    BConfiguration::setMessagesForTesting(QMap<QString, QString>{
        {"search.remove_term.0", " with "},
        {"search.remove_term.1", "for"},
        {"search.remove_term.2", "at"},
    });
    EXPECT_EQ(StringUtils::stringToSearchTerm(FilterType::TEXT, QStringLiteral("lunch with Ann for at noon")),
              (QStringList{"lunch", "Ann", "for", "noon"}));
}

// The shipped bundle removes "the", the "to" and "in" inside "into", and "of" inside a phrase,
// where it leaves three blanks between the other words.
TEST_F(SearchTermKindsTest, ShippedStopWords) {
    ASSERT_TRUE(BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES)));
    EXPECT_EQ(StringUtils::stringToSearchTerm(FilterType::TEXT, QStringLiteral("into town")), (QStringList{"town"}));
    EXPECT_EQ(StringUtils::stringToSearchTerm(FilterType::TEXT, QStringLiteral("the \"end of days\" party")),
              (QStringList{"end   days", "party"}));
}

TEST_F(SearchTermKindsTest, EachKindSplitsItsOwnWay) {
    // An empty message map leaves no stop words. TIME gives no terms, and TAG keeps the double
    // blank in "Ann  Lee" while ZRN_PERSON collapses it; the trailing comma adds nothing.
    BConfiguration::setMessagesForTesting(QMap<QString, QString>{});
    const QString text = QStringLiteral("Ann  Lee, work,");
    EXPECT_TRUE(StringUtils::stringToSearchTerm(FilterType::TIME, text).isEmpty());
    EXPECT_EQ(StringUtils::stringToSearchTerm(FilterType::TAG, text), (QStringList{"Ann  Lee", "work"}));
    EXPECT_EQ(StringUtils::stringToSearchTerm(FilterType::ZRN_PERSON, text), (QStringList{"Ann Lee", "work"}));
}

} // namespace
} // namespace brelvo
