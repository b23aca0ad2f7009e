/*
 * Holds stateless text helpers: escaping of angle brackets, rewriting of Hub and feed addresses,
 * splitting search texts into terms for the filters, and Java-compatible hashing and comparison
 * over UTF-16 units. The search helpers build on one another. personSearchTerms collapses blanks
 * and hands the result to tagSearchTerms, and textSearchTerms relies on splitDroppingTrailingEmpty
 * and trim. The Hub helpers read their prefixes from Endpoints at each call.
 */
#include "core/util/StringUtils.h"

#include "core/business/BConfiguration.h"
#include "core/model/filter/FilterType.h"
#include "core/util/DateUtils.h"
#include "core/util/Endpoints.h"
#include "core/util/LenientDateFormat.h"

#include <QChar>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace brelvo {

QString StringUtils::removeHTMLFromString(const QString& text) {
    if (text.isNull()) return QString();
    QString result = text;
    result.replace(QLatin1String("<"), QLatin1String("&lt;"));
    result.replace(QLatin1String(">"), QLatin1String("&gt;"));
    return result;
}

QString StringUtils::addHTMLToString(const QString& text) {
    if (text.isNull()) return QString();
    QString result = text;
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return result;
}

QString StringUtils::trim(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

QString StringUtils::convertGoogleIcsToXml(const QString& address) {
    QString result = address;
    result.replace(QLatin1String("/ical/"), QLatin1String("/feeds/"));
    result.replace(QLatin1String("/basic.ics"), QLatin1String("/basic"));
    return result;
}

QString StringUtils::removeEncryptedExtension(const QString& address) {
    const QString trimmed = trim(address);
    // The last marker wins: "x$e=1$e=2" gives "x$e=1".
    const qsizetype marker = trimmed.lastIndexOf(QLatin1String("$e="));
    return marker < 0 ? trimmed : trimmed.left(marker);
}

QString StringUtils::hubHost() { return Endpoints::get(QStringLiteral("hub.host")); }

QString StringUtils::hubWebcalHost() { return Endpoints::get(QStringLiteral("hub.webcal")); }

bool StringUtils::isHubUrl(const QString& address) { return address.startsWith(hubHost(), Qt::CaseSensitive); }

QString StringUtils::getFullUrlFromHubUri(const QString& uri) { return hubHost() + trim(uri); }

QString StringUtils::getHubUriFromFullUrl(const QString& address) {
    const QString trimmed = trim(address);
    const QString host = hubHost();
    if (trimmed.startsWith(host)) return trimmed.mid(host.size());
    const QString webcal = hubWebcalHost();
    if (trimmed.startsWith(webcal)) return trimmed.mid(webcal.size());
    return trimmed;
}

bool StringUtils::validEmailAddress(const QString& text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\S+@\\S+.\\S+")));
    return pattern.match(text).hasMatch();
}

QString StringUtils::dateToMediumDateString(const QDateTime& date) {
    // An invalid date throws instead of yielding an empty text.
    if (!date.isValid()) throw std::invalid_argument("No date given");
    const QLocale locale;
    return locale.toString(DateUtils::createCalendar(date).date(), LenientDateFormat::mediumDatePattern(locale));
}

QString StringUtils::toLength(const QString& text, int n, QChar pad) {
    // E.g. toLength("7", 3, '0') gives "007" and toLength("12345", 3, '0') gives "345".
    if (text.size() > n) return text.right(n);
    return QString(n - text.size(), pad) + text;
}

QStringList StringUtils::splitDroppingTrailingEmpty(const QString& text, QChar separator) {
    // The early return keeps an empty text as one empty piece. With the separator present, ",,"
    // splits into three empties and all are dropped, and "a,,b,," gives a, empty, b.
    if (!text.contains(separator)) return {text};
    QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    while (!pieces.isEmpty() && pieces.back().isEmpty()) pieces.removeLast();
    return pieces;
}

QStringList StringUtils::stringToSearchTerm(FilterType kind, const QString& text) {
    switch (kind) {
    case FilterType::TIME: return {};
    case FilterType::TAG: return tagSearchTerms(text);
    case FilterType::ZRN_PERSON: return personSearchTerms(text);
    case FilterType::TEXT: {
        // Only the even-numbered keys are stop words.
        QStringList stopWords;
        for (int i = 0; i < 10; i += 2)
            stopWords << BConfiguration::getLocaleString(QStringLiteral("search.remove_term.%1").arg(i));
        return textSearchTerms(text, stopWords);
    }
    }
    // Reached only for a value outside the named kinds.
    return {};
}

QStringList StringUtils::tagSearchTerms(const QString& text) {
    // Trimmed before the trailing empties go, so "work, " and a person search's
    // appended blank add no empty term (an empty term would match everything).
    QStringList terms;
    // E.g. " ,a, ,b, " gives empty, a, empty, b: the leading and inner empties stay.
    for (const QString& piece : text.split(u',', Qt::KeepEmptyParts)) terms << trim(piece);
    while (!terms.isEmpty() && terms.back().isEmpty()) terms.removeLast();
    return terms;
}

QStringList StringUtils::personSearchTerms(const QString& text) {
    QString joined;
    // E.g. "  Ann   Lee " joins to "Ann Lee " and gives one term, while "Ann, Bo" still gives Ann
    // and Bo, since the commas survive the joining.
    for (const QString& piece : splitDroppingTrailingEmpty(text, u' ')) {
        const QString word = trim(piece);
        if (!word.isEmpty()) joined += word + u' ';
    }
    return tagSearchTerms(joined);
}

QStringList StringUtils::textSearchTerms(const QString& searchText, const QStringList& stopWords) {
    QString text = searchText;
    // Each stop word becomes two blanks only when a blank follows it, so one at the very end of
    // the text stays.
    for (const QString& stopWord : stopWords) text.replace(trim(stopWord) + u' ', QStringLiteral("  "));

    QStringList terms;
    QString rest;
    qsizetype pos = 0;
    qsizetype start = text.indexOf(u'"');
    // Each pair of quotes yields a phrase, and the text before its opening quote goes to rest. An
    // opening quote without a partner ends the loop and stays in the tail.
    while (start >= 0 && start < text.size()) {
        const qsizetype end = text.indexOf(u'"', start + 1);
        if (end < 0) break;
        rest += text.mid(pos, start - pos);
        terms << text.mid(start + 1, end - start - 1);
        pos = end + 1;
        if (pos >= text.size()) break;
        start = text.indexOf(u'"', pos);
    }
    QString remaining = rest + text.mid(pos);
    // E.g. with stop word the, the text the "big day" is gives the terms big day and is. A lone
    // quote left here becomes blanks and so splits words.
    remaining.replace(u'"', QStringLiteral("  "));
    for (const QString& piece : splitDroppingTrailingEmpty(remaining, u' ')) {
        if (!piece.isEmpty()) terms << trim(piece);
    }
    return terms;
}

std::int32_t StringUtils::javaHashCode(const QString& text) {
    std::uint32_t h = 0;
    // Unsigned arithmetic makes the wrap-around defined; e.g. "ab" gives 31 * 97 + 98 = 3105.
    for (QChar c : text) h = 31u * h + c.unicode();
    return static_cast<std::int32_t>(h);
}

char16_t StringUtils::foldCase(char16_t unit) {
    // Upper then lower, so units whose upper cases agree fold to the same unit; e.g. 'a' and 'A'
    // both give 'a'.
    return QChar::toLower(QChar::toUpper(unit));
}

std::int32_t StringUtils::caseFoldedHashCode(const QString& text) {
    std::uint32_t h = 0;
    for (QChar c : text) h = 31u * h + foldCase(c.unicode());
    return static_cast<std::int32_t>(h);
}

int StringUtils::compareToIgnoreCase(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c1 = a.at(i).unicode();
        const char16_t c2 = b.at(i).unicode();
        // Equal units skip the fold; e.g. "ab" against "AC" folds b and C to 98 and 99 and returns
        // -1.
        if (c1 == c2) continue;
        const char16_t f1 = foldCase(c1);
        const char16_t f2 = foldCase(c2);
        if (f1 != f2) return int(f1) - int(f2);
    }
    // Equal prefixes order by length, e.g. "ab" comes before "abc" with -1.
    return static_cast<int>(a.size() - b.size());
}

int StringUtils::compareTo(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c1 = a.at(i).unicode();
        const char16_t c2 = b.at(i).unicode();
        if (c1 != c2) return int(c1) - int(c2);
    }
    return static_cast<int>(a.size() - b.size());
}

} // namespace brelvo
