/*
 * Splits a pattern into tokens in one pass. A run of one ASCII letter becomes a letter token with
 * its length, and quoted text or any other character becomes literal text. An unquoted non-letter
 * joins the preceding literal token, while quoted text always starts a new token.
 */
#include "core/util/DatePattern.h"

namespace brelvo {
namespace {

bool isPatternLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

} // namespace

DatePattern::DatePattern(const QString& pattern) {
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // 'text' is literal; '' is one quote.
            QString literal;
            qsizetype j = i + 1;
            // '' right after the opening quote is one literal quote, so "h''" gives the letter h
            // once, then the literal '.
            if (j < pattern.size() && pattern.at(j) == u'\'') {
                literal = QStringLiteral("'");
                j += 1;
            } else {
                bool closed = false;
                while (j < pattern.size()) {
                    if (pattern.at(j) == u'\'') {
                        // Inside quoted text, '' also stands for one quote: 'o''clock' gives
                        // o'clock.
                        if (j + 1 < pattern.size() && pattern.at(j + 1) == u'\'') {
                            literal += u'\'';
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    literal += pattern.at(j++);
                }
                // An unclosed quote takes the rest of the pattern as literal text and sets the
                // flag.
                if (!closed) openQuote_ = true;
                ++j; // closing quote
            }
            tokens_.push_back(Token{QChar(), 0, literal});
            i = j;
            continue;
        }
        if (isPatternLetter(c)) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j) == c) ++j;
            tokens_.push_back(Token{c, static_cast<int>(j - i), QString()});
            i = j;
            continue;
        }
        if (!tokens_.isEmpty() && tokens_.back().letter.isNull()) tokens_.back().literal += c;
        else tokens_.push_back(Token{QChar(), 0, QString(c)});
        ++i;
    }
}

// Literal tokens are ignored, so a pattern without letters passes for any set.
bool DatePattern::usesOnly(QStringView letters) const {
    for (const Token& t : tokens_)
        if (!t.letter.isNull() && !letters.contains(t.letter)) return false;
    return true;
}

} // namespace brelvo
