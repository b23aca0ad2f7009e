/*
 * Parses dates from user text against a pattern split into DatePattern tokens, and turns the
 * locale's Qt date formats into such patterns. The constructor fetches the locale's month and
 * weekday names once. parse walks the tokens from left to right over the text, storing the year, a
 * zero-based month and the day. It then builds the date by adding months and days to January 1, so
 * out-of-range fields roll over.
 */
#include "core/util/LenientDateFormat.h"

#include "core/util/DatePattern.h"

#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

namespace brelvo {
namespace {

// Caps a numeric field so its value stays within int.
constexpr int kMaxDigits = 9;

// "MMM" and longer are month names; y, d, H, m and s are always digits.
bool isNumericToken(QChar letter, int count) {
    if (letter == u'y' || letter == u'd' || letter == u'H' || letter == u'm' || letter == u's') return true;
    return letter == u'M' && count <= 2;
}

// Qt writes weekday names as "ddd"/"dddd"; everything else the date styles use
// reads the same in pattern letters.
QString qtToPattern(const QString& qt) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < qt.size();) {
        const QChar c = qt.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        // Outside quotes a run of d is rewritten: "dddd, d MMMM yyyy" becomes "EEEE, d MMMM yyyy",
        // and runs of one or two d stay as they are.
        if (!quoted && c == u'd') {
            qsizetype j = i;
            while (j < qt.size() && qt.at(j) == u'd') ++j;
            const qsizetype n = j - i;
            out += n >= 4 ? QStringLiteral("EEEE") : n == 3 ? QStringLiteral("EEE") : QString(n, u'd');
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString withoutWeekday(QString pattern) {
    // The leading form removes "EEEE, " from "EEEE, d MMMM yyyy"; the inner one removes ", EEEE"
    // or " EEE" after the date, leaving "d MMMM yyyy".
    static const QRegularExpression leading(QStringLiteral("^E+[,.]?\\s*"));
    static const QRegularExpression inner(QStringLiteral("[,.]?\\s*E+"));
    pattern.remove(leading);
    pattern.remove(inner);
    return pattern.trimmed();
}

// The longest name that `text` starts with at `pos`, ignoring case; its index or -1.
int matchName(const QString& text, qsizetype pos, const QStringList& names, qsizetype* length) {
    int best = -1;
    qsizetype bestLength = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        // A name no longer than the best so far is skipped, so the longest match wins and a tie
        // keeps the lower index.
        if (name.isEmpty() || name.size() <= bestLength) continue;
        // Near the end of the text mid yields fewer characters, so the compare fails.
        if (QStringView(text).mid(pos, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            best = i;
            bestLength = name.size();
        }
    }
    *length = bestLength;
    return best;
}

} // namespace

QString LenientDateFormat::shortDatePattern(const QLocale& locale) {
    return qtToPattern(locale.dateFormat(QLocale::ShortFormat));
}

QString LenientDateFormat::longDatePattern(const QLocale& locale) {
    return withoutWeekday(qtToPattern(locale.dateFormat(QLocale::LongFormat)));
}

QString LenientDateFormat::mediumDatePattern(const QLocale& locale) {
    QString pattern = longDatePattern(locale);
    // E.g. "d MMMM yyyy" becomes "d MMM yyyy".
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern;
}

LenientDateFormat::LenientDateFormat(const QString& pattern, const QLocale& locale, const QDateTime& centuryStart)
    : pattern_(pattern), locale_(locale), centuryStart_(centuryStart) {
    for (int m = 1; m <= 12; ++m) {
        longMonths_ << locale.monthName(m, QLocale::LongFormat);
        shortMonths_ << locale.monthName(m, QLocale::ShortFormat);
    }
    for (int d = 1; d <= 7; ++d) {
        longDays_ << locale.dayName(d, QLocale::LongFormat);
        shortDays_ << locale.dayName(d, QLocale::ShortFormat);
    }
    const DatePattern parts(pattern);
    tokens_ = parts.tokens();
    // Any other pattern letter makes every parse fail.
    valid_ = parts.usesOnly(u"yMdEHms");
}

std::optional<QDate> LenientDateFormat::parse(const QString& text) const {
    if (!valid_) return std::nullopt;
    qint64 year = 1970;
    qint64 month = 0;  // January is 0
    qint64 day = 1;
    bool ambiguousYear = false;
    qsizetype pos = 0;

    for (int t = 0; t < tokens_.size(); ++t) {
        const Token& token = tokens_.at(t);
        if (token.letter.isNull()) {
            // Literals must match exactly, case included, and no blanks are skipped before them.
            if (QStringView(text).mid(pos, token.literal.size()) != token.literal) return std::nullopt;
            pos += token.literal.size();
            continue;
        }
        while (pos < text.size() && (text.at(pos) == u' ' || text.at(pos) == u'\t')) ++pos;
        if (pos >= text.size()) return std::nullopt;

        if (isNumericToken(token.letter, token.count)) {
            // A numeric field right before another numeric field takes exactly its width.
            const bool abutting = t + 1 < tokens_.size() && !tokens_.at(t + 1).letter.isNull() &&
                                  isNumericToken(tokens_.at(t + 1).letter, tokens_.at(t + 1).count);
            const qsizetype start = pos;
            qint64 value = 0;
            while (pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9') {
                // E.g. "yyyyMMdd" on "20240315": y stops after four digits, M after two, and d,
                // being last, takes the rest.
                if (abutting && pos - start == token.count) break;
                if (pos - start == kMaxDigits) return std::nullopt;
                value = value * 10 + (text.at(pos).unicode() - u'0');
                ++pos;
            }
            if (pos == start) return std::nullopt;
            if (token.letter == u'y') {
                // Two digits map into the hundred years from the century start: with a start of
                // 1950-06-01, "49" gives 2049, "51" gives 1951, and "50" gives 1950 marked
                // ambiguous.
                if (token.count <= 2 && pos - start == 2) {
                    const int startYear = centuryStart_.date().year();
                    const int ambiguousTwoDigits = startYear % 100;
                    ambiguousYear = value == ambiguousTwoDigits;
                    value += (startYear / 100) * 100 + (value < ambiguousTwoDigits ? 100 : 0);
                }
                year = value;
            } else if (token.letter == u'M') {
                // H, m and s are read and checked as digits but not kept.
                month = value - 1;
            } else if (token.letter == u'd') {
                day = value;
            }
            continue;
        }

        qsizetype length = 0;
        if (token.letter == u'M') {
            int index = matchName(text, pos, longMonths_, &length);
            // The long names are tried first, and only if none matches are the short ones tried:
            // in English "Mar 5" fails "March" and then matches "Mar".
            if (index < 0) index = matchName(text, pos, shortMonths_, &length);
            if (index < 0) return std::nullopt;
            month = index;
        } else {  // 'E': the weekday must be a name; the day of month decides the date
            int index = matchName(text, pos, longDays_, &length);
            if (index < 0) index = matchName(text, pos, shortDays_, &length);
            // The weekday that matched is not checked against the date.
            if (index < 0) return std::nullopt;
        }
        pos += length;
    }
    // An empty pattern, or tokens that consume nothing, give no date.
    if (pos == 0) return std::nullopt;

    // Year 0 and below count back from 1 BC, which has no year 0 between.
    const int properYear = static_cast<int>(year <= 0 ? year - 1 : year);
    // Overflowing fields roll over: "32/1/2024" with "d/M/yyyy" gives month 0 and day 32, so
    // January 1 plus 31 days is February 1, 2024.
    QDate date = QDate(properYear, 1, 1).addMonths(static_cast<int>(month)).addDays(day - 1);
    if (!date.isValid()) return std::nullopt;
    // Following the example above, "50" read as 1950-03-01 falls before 1950-06-01 and moves to
    // 2050.
    if (ambiguousYear && QDateTime(date, QTime(0, 0), centuryStart_.timeZone()) < centuryStart_)
        date = date.addYears(100);
    return date;
}

} // namespace brelvo
