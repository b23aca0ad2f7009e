#include "ui/core/datepicker/StrictDateFormat.h"

namespace brelvo {

namespace {

bool isPatternLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

QString padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

} // namespace

StrictDateFormat::StrictDateFormat(const QString& pattern, const QLocale& locale)
    : pattern_(pattern), locale_(locale), reader_(pattern, locale, QDateTime(QDate(1930, 1, 1), QTime(0, 0))) {
    valid_ = !pattern.isEmpty();
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            qsizetype j = i + 1;
            QString literal;
            if (j < pattern.size() && pattern.at(j) == u'\'') {
                literal = QStringLiteral("'");
                ++j;
            } else {
                bool closed = false;
                while (j < pattern.size()) {
                    if (pattern.at(j) == u'\'') {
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
                if (!closed) valid_ = false;
                ++j;
            }
            tokens_.push_back(Token{QChar(), 0, literal});
            i = j;
            continue;
        }
        if (isPatternLetter(c)) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j) == c) ++j;
            if (!QStringLiteral("yMdE").contains(c)) valid_ = false;
            tokens_.push_back(Token{c, static_cast<int>(j - i), QString()});
            i = j;
            continue;
        }
        tokens_.push_back(Token{QChar(), 0, QString(c)});
        ++i;
    }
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
        case u'y': out += t.count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), t.count); break;
        case u'M':
            if (t.count >= 4) out += locale_.monthName(date.month(), QLocale::LongFormat);
            else if (t.count == 3) out += locale_.monthName(date.month(), QLocale::ShortFormat);
            else out += padded(date.month(), t.count);
            break;
        case u'd': out += padded(date.day(), t.count); break;
        case u'E':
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
