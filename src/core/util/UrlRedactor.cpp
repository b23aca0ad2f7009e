/*
 * Masks an address for logging: cuts any "$e=" tail by text, then rewrites the parts of a parsable
 * URL through QUrl, or falls back to cutting at the first "?", "#" or "@".
 */
#include "core/util/UrlRedactor.h"

#include <QRegularExpression>
#include <QUrl>

namespace brelvo {

QString UrlRedactor::redact(const QString& address) {
    QString text = address;
    const int tail = text.indexOf(QStringLiteral("$e="));
    // Example: "x?$e=abc" becomes "x?$e=***" before any parsing.
    if (tail >= 0) text = text.left(tail + 3) + QStringLiteral("***");

    QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        // Not a URL we can take apart: keep only what precedes a query or userinfo marker.
        const int cut = text.indexOf(QRegularExpression(QStringLiteral("[?#@]")));
        return cut >= 0 ? text.left(cut) + QStringLiteral("***") : text;
    }
    url.setUserInfo(QString());
    if (url.hasQuery()) url.setQuery(QStringLiteral("***"));
    if (url.hasFragment()) url.setFragment(QStringLiteral("***"));
    QString path = url.path(QUrl::FullyEncoded);
    static const QRegularExpression privateToken(QStringLiteral("(private-)[^/]+"));
    path.replace(privateToken, QStringLiteral("\\1***"));
    url.setPath(path, QUrl::TolerantMode);
    // Turns an escaped form of the marker back into a literal "***".
    return url.toString(QUrl::FullyEncoded).replace(QStringLiteral("%2A%2A%2A"), QStringLiteral("***"));
}

} // namespace brelvo
