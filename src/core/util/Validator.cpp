/*
 * Token checks in three styles: text kinds by a per-kind regular expression (URL by strict Qt
 * parsing instead), integer kinds by fixed ranges, and time pairs by order.
 */
#include "core/util/Validator.h"

#include <QUrl>

namespace brelvo {
namespace {
// The schemes the URL check knows, as the original URL parser did.
bool isKnownScheme(const QString& scheme) {
    static const QStringList known = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                      QStringLiteral("file"), QStringLiteral("jar"),   QStringLiteral("mailto"),
                                      QStringLiteral("netdoc")};
    return known.contains(scheme.toLower());
}

bool isValidUrl(const QString& text) {
    const int colon = text.indexOf(QLatin1Char(':'));
    // No colon, or a colon in front, means no scheme: "example.org" and ":x" fail before parsing.
    if (colon <= 0) return false;
    const QUrl url(text, QUrl::StrictMode);
    // Relative addresses and unlisted schemes fail even when QUrl accepts the text.
    return url.isValid() && !url.isRelative() && isKnownScheme(url.scheme());
}
} // namespace

bool Validator::isValid(const QString& text, TokenType kind) {
    if (text.isNull()) return false;
    if (kind == TokenType::URL) return isValidUrl(text);
    // A quick pre-test: "a@b" fails here for lacking a dot, before any expression runs.
    if (kind == TokenType::EMAIL && (!text.contains(QLatin1Char('@')) || !text.contains(QLatin1Char('.')))) {
        return false;
    }
    const QRegularExpression* regex = getRegex(kind);
    // A kind with no expression gets no regex and is never valid.
    return regex && regex->match(text).hasMatch();
}

bool Validator::isValid(int value, TokenType kind) { return kind == TokenType::MINUTES && value >= 0 && value <= 59; }

bool Validator::isValid(int value, TokenType kind, bool twentyFourHours) {
    if (kind != TokenType::HOURS) return false;
    // Example: 13 fails on a 12-hour clock and passes on a 24-hour one; any kind but HOURS fails.
    return (value >= 0 && value <= 12) || (twentyFourHours && value >= 13 && value <= 24);
}

bool Validator::isValid(const QDateTime& start, const QDateTime& end) { return end > start; }

bool Validator::isValidStrings(const QList<QString>& texts) {
    for (const auto& t : texts) {
        if (t.isNull()) return false;
    }
    return true;
}

} // namespace brelvo
