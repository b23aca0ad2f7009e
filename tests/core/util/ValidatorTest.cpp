/*
 * Tests Validator and the TokenType helpers. A text check must match the whole text against the
 * pattern of its kind, and a null text fails all of them; every kind but URL has a compiled regex.
 * Number checks accept ranges that depend on the kind and the clock, the date check wants a strict
 * order, and the string-list check refuses null entries.
 */
#include "core/util/Validator.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {
// One text check: the kind, a UTF-8 text and the expected answer.
struct TextCase {
    TokenType kind;
    const char* text;
    bool valid;
};

// Outcomes worth noting: a seven-letter ending fails EMAIL, and 13 digits fail PHONE_NUMBER.
// POSTAL_CODE takes 5 or 5+4 digits and letter-digit codes in either case, with or without a
// blank, but not codes starting with D or W. HOURS runs 1 to 12 and YEAR 1970 to 2049. ALIAS and
// PROXY_HOST accept the empty text, and URL takes http, https or file in any case but not webcal.
const TextCase TEXT_CASES[] = {
    // EMAIL
    {TokenType::EMAIL, "john.q.public@example.co", true},
    {TokenType::EMAIL, "o'neil+tag@mail.example.com", true},
    {TokenType::EMAIL, "user@localhost", false}, // no "." at all: the pre-check refuses
    {TokenType::EMAIL, "john..public@example.com", false},
    {TokenType::EMAIL, "john@-example.com", false},
    {TokenType::EMAIL, "john@example.abcdefg", false},
    {TokenType::EMAIL, "john@example.com\n", false},
    {TokenType::EMAIL, "http://example.com/", false},
    // PHONE_NUMBER
    {TokenType::PHONE_NUMBER, "(555) 123-4567 ext. 89", true},
    {TokenType::PHONE_NUMBER, "555.123.4567", true},
    {TokenType::PHONE_NUMBER, "123-4567", true},
    {TokenType::PHONE_NUMBER, "1234567890123", false},
    {TokenType::PHONE_NUMBER, "555-123-456", false},
    // POSTAL_CODE
    {TokenType::POSTAL_CODE, "12345", true},
    {TokenType::POSTAL_CODE, "12345-6789", true},
    {TokenType::POSTAL_CODE, "K1A 0B1", true},
    {TokenType::POSTAL_CODE, "k1a0b1", true},
    {TokenType::POSTAL_CODE, "D1A 0B1", false},
    {TokenType::POSTAL_CODE, "W1A0B1", false},
    {TokenType::POSTAL_CODE, "1234", false},
    // MINUTES
    {TokenType::MINUTES, "0", true},
    {TokenType::MINUTES, "07", true},
    {TokenType::MINUTES, "59", true},
    {TokenType::MINUTES, "60", false},
    {TokenType::MINUTES, "", false},
    // HOURS
    {TokenType::HOURS, "1", true},
    {TokenType::HOURS, "09", true},
    {TokenType::HOURS, "12", true},
    {TokenType::HOURS, "0", false},
    {TokenType::HOURS, "13", false},
    // YEAR
    {TokenType::YEAR, "1969", false},
    {TokenType::YEAR, "1970", true},
    {TokenType::YEAR, "2049", true},
    {TokenType::YEAR, "2050", false},
    // ALIAS
    {TokenType::ALIAS, "john_doe 2", true},
    {TokenType::ALIAS, "", true}, // the first branch repeats zero times
    {TokenType::ALIAS, "+john.doe@example.org", true},
    {TokenType::ALIAS, "-john", false},
    {TokenType::ALIAS, "john-", false},
    // NAME
    {TokenType::NAME, "Mary-Jane O'Neil", true},
    {TokenType::NAME, "Smith, J.", false},
    {TokenType::NAME, "Smith, John", true},
    {TokenType::NAME, "R2D2", false},
    {TokenType::NAME, "", false},
    // PROXY_HOST
    {TokenType::PROXY_HOST, "", true},
    {TokenType::PROXY_HOST, "proxy-1.corp_net.example", true},
    {TokenType::PROXY_HOST, "h:80", false},
    // URL
    {TokenType::URL, "http://example.com/cal.ics", true},
    {TokenType::URL, "HTTPS://example.com", true},
    {TokenType::URL, "file:///tmp/cal.ics", true},
    {TokenType::URL, "example.com/cal.ics", false},
    {TokenType::URL, "webcal://example.com/cal.ics", false},
    {TokenType::URL, "", false},
};
} // namespace

TEST(ValidatorTest, TextChecksMatchTheWholeText) {
    for (const auto& c : TEXT_CASES) {
        SCOPED_TRACE(getName(c.kind).toStdString() + " '" + c.text + "'");
        EXPECT_EQ(Validator::isValid(QString::fromUtf8(c.text), c.kind), c.valid);
    }
}

// Null differs from empty here: ALIAS and PROXY_HOST accept "" yet every kind refuses QString().
TEST(ValidatorTest, AbsentTextIsNeverValid) {
    for (TokenType kind : tokenTypeValues()) {
        SCOPED_TRACE(getName(kind).toStdString());
        EXPECT_FALSE(Validator::isValid(QString(), kind));
    }
}

// URL alone has no regex. Every other pattern must compile, and a failure prints the regex error.
TEST(ValidatorTest, EveryExpressionCompiles) {
    for (TokenType kind : tokenTypeValues()) {
        SCOPED_TRACE(getName(kind).toStdString());
        if (kind == TokenType::URL) {
            EXPECT_EQ(getRegex(kind), nullptr);
        } else {
            ASSERT_NE(getRegex(kind), nullptr);
            EXPECT_TRUE(getRegex(kind)->isValid()) << getRegex(kind)->errorString().toStdString();
        }
    }
}

// URL sits last at 9, after PROXY_HOST at 8. Name lookup is case-sensitive and gives nothing on a
// miss, and the MINUTES pattern is anchored with ^ and $.
TEST(ValidatorTest, EnumOrderAndNames) {
    EXPECT_EQ(static_cast<int>(TokenType::EMAIL), 0);
    EXPECT_EQ(static_cast<int>(TokenType::PROXY_HOST), 8);
    EXPECT_EQ(static_cast<int>(TokenType::URL), 9);
    EXPECT_EQ(tokenTypeFromName(QStringLiteral("POSTAL_CODE")), TokenType::POSTAL_CODE);
    EXPECT_FALSE(tokenTypeFromName(QStringLiteral("postal_code")));
    EXPECT_EQ(getPattern(TokenType::MINUTES), QStringLiteral("^([0-5]?[0-9])$"));
}

// The two-argument form accepts MINUTES from 0 to 59 and refuses HOURS, even 5. With the clock
// flag off, HOURS runs 0 to 12; with it on, up to 24. MINUTES given the flag fails even at 5.
TEST(ValidatorTest, NumericChecksAnswerOnlyForTheirOwnKind) {
    struct Case {
        int value;
        TokenType kind;
        std::optional<bool> clock24; // none: the two-argument form
        bool valid;
    };
    const Case cases[] = {
        {0, TokenType::MINUTES, std::nullopt, true},     {59, TokenType::MINUTES, std::nullopt, true},
        {60, TokenType::MINUTES, std::nullopt, false},   {-1, TokenType::MINUTES, std::nullopt, false},
        {5, TokenType::HOURS, std::nullopt, false},      {0, TokenType::HOURS, false, true},
        {12, TokenType::HOURS, false, true},             {13, TokenType::HOURS, false, false},
        {13, TokenType::HOURS, true, true},              {24, TokenType::HOURS, true, true},
        {25, TokenType::HOURS, true, false},             {5, TokenType::MINUTES, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + getName(c.kind).toStdString());
        // A set clock24 picks the three-argument overload.
        const bool result = c.clock24 ? Validator::isValid(c.value, c.kind, *c.clock24) : Validator::isValid(c.value, c.kind);
        EXPECT_EQ(result, c.valid);
    }
}

// The date pair is valid only when the first comes strictly before the second, and 1 ms apart is
// enough. The string check passes an empty list and empty strings, but fails on any null one.
TEST(ValidatorTest, DateOrderAndNullTest) {
    const QDateTime a = QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC);
    const QDateTime b = a.addMSecs(1);
    EXPECT_TRUE(Validator::isValid(a, b));
    EXPECT_FALSE(Validator::isValid(a, a));
    EXPECT_FALSE(Validator::isValid(b, a));
    EXPECT_TRUE(Validator::isValidStrings({}));
    EXPECT_TRUE(Validator::isValidStrings({QString(""), QStringLiteral("x")}));
    EXPECT_FALSE(Validator::isValidStrings({QStringLiteral("x"), QString()}));
}
