#include "core/util/StringUtils.h"

#include <QChar>
#include <algorithm>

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

std::int32_t StringUtils::javaHashCode(const QString& text) {
    std::uint32_t h = 0;
    for (QChar c : text) h = 31u * h + c.unicode();
    return static_cast<std::int32_t>(h);
}

char16_t StringUtils::foldCase(char16_t unit) {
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
        if (c1 == c2) continue;
        const char16_t f1 = foldCase(c1);
        const char16_t f2 = foldCase(c2);
        if (f1 != f2) return int(f1) - int(f2);
    }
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
