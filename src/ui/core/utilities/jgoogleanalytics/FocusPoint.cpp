/*
 * Names points of a usage report and builds their title and path. encodedChain walks from a point
 * up through its parents, form-encoding each name and prepending it so the top ancestor comes
 * first. The two getters then join that list with their separators.
 */
#include "ui/core/utilities/jgoogleanalytics/FocusPoint.h"

#include <QStringList>

namespace brelvo {

FocusPoint::FocusPoint(QString name, std::shared_ptr<FocusPoint> parent)
    : name_(std::move(name)), parentFocusPoint_(std::move(parent)) {}

QString FocusPoint::encode(const QString& text) {
    QString out;
    static const char hex[] = "0123456789ABCDEF";
    // Works on UTF-8 bytes, so a non-ASCII character becomes several escapes. Example: "a b/é"
    // becomes "a+b%2F%C3%A9".
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '.' || b == '-' || b == '*' || b == '_') {
            out += QLatin1Char(static_cast<char>(b));
        } else if (b == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

namespace {
QStringList encodedChain(const FocusPoint& point) {
    QStringList names;
    // A chain is short; a cycle made by a careless caller must not hang the report.
    const FocusPoint* p = &point;
    std::shared_ptr<FocusPoint> hold;
    // At most 64 names are taken. `hold` keeps each parent alive while `p` points into it.
    for (int depth = 0; p && depth < 64; ++depth) {
        names.prepend(FocusPoint::encode(p->getName()));
        hold = p->getParentFocusPoint();
        p = hold.get();
    }
    return names;
}
} // namespace

QString FocusPoint::getContentTitle() const { return encodedChain(*this).join(QLatin1String(TITLE_SEPARATOR)); }

QString FocusPoint::getContentURI() const {
    QString uri;
    // Example: the chain App, 1.0, Open gives the path "/App/1.0/Open" and the title
    // "App-1.0-Open".
    for (const QString& name : encodedChain(*this)) uri += QLatin1String(URI_SEPARATOR) + name;
    return uri;
}

} // namespace brelvo
