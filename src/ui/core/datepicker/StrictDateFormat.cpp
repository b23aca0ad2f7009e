/*
 * Writes a date by walking the pattern tokens from DatePattern, and reads text by letting
 * LenientDateFormat parse it, then writing the result again and accepting it only when that output
 * equals the text, ignoring case. Validity is decided once in the constructor; an invalid format
 * writes empty strings and parses nothing.
 */
#include "ui/core/datepicker/StrictDateFormat.h"

namespace brelvo {

namespace {

// Pads with zeros to at least `width` digits without cutting longer values: padded(7, 2) gives
// "07", padded(2009, 2) gives "2009".
QString padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

} // namespace

StrictDateFormat::StrictDateFormat(const QString& pattern, const QLocale& locale)
    : pattern_(pattern), locale_(locale), reader_(pattern, locale, QDateTime(QDate(1930, 1, 1), QTime(0, 0))) {
    const DatePattern parts(pattern);
    tokens_ = parts.tokens();
    // Valid only for a non-empty pattern with every quote closed and no letters besides y, M, d
    // and E.
    valid_ = !pattern.isEmpty() && !parts.hasOpenQuote() && parts.usesOnly(u"yMdE");
}

QString StrictDateFormat::format(const QDateTime& value) const {
    if (!valid_ || !value.isValid()) return QString();
    const QDate date = value.date();
    QString out;
    for (const Token& t : tokens_) {
        if (t.letter.isNull()) {
            out += t.literal;
            continue;
        }
        switch (t.letter.unicode()) {
        // "yy" keeps the last two digits (2009 gives "09"); any other count pads the full year, so
        // "y" gives "2009".
        case u'y': out += t.count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), t.count); break;
        case u'M':
            // Four or more M give the long month name, three the short name, one or two the
            // zero-padded number.
            if (t.count >= 4) out += locale_.monthName(date.month(), QLocale::LongFormat);
            else if (t.count == 3) out += locale_.monthName(date.month(), QLocale::ShortFormat);
            else out += padded(date.month(), t.count);
            break;
        case u'd': out += padded(date.day(), t.count); break;
        case u'E':
            // One to three E give the short day name, four or more the long one.
            out += locale_.dayName(date.dayOfWeek(), t.count >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
            break;
        default: break;
        }
    }
    return out;
}

std::optional<QDate> StrictDateFormat::parse(const QString& text) const {
    if (!valid_) return std::nullopt;
    const std::optional<QDate> date = reader_.parse(text);
    if (!date) return std::nullopt;
    // Only what this format writes reads back: "Jan 32, 2009" does not become 1 February.
    if (format(QDateTime(*date, QTime(0, 0))).compare(text, Qt::CaseInsensitive) != 0) return std::nullopt;
    return date;
}

} // namespace brelvo
