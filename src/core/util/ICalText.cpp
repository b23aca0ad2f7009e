#include "core/util/ICalText.h"

#include "core/exception/ICalParseException.h"

#include <QRegularExpression>
#include <libical/ical.h>

namespace brelvo {

QString ICalText::prepare(const QString& text) {
    // Some producers write LAST-UPDATED for LAST-MODIFIED. Only the property name is
    // renamed: the same word inside a value (a summary, a description) is the user's text.
    static const QRegularExpression lastUpdated(QStringLiteral("(^|\\n)LAST-UPDATED(?=[;:])"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(lastUpdated, QStringLiteral("\\1LAST-MODIFIED"));
    result.replace(QStringLiteral("\r\n "), QString());
    result.replace(QStringLiteral("\r\n\t"), QString());
    result.replace(QStringLiteral("\n "), QString());
    result.replace(QStringLiteral("\n\t"), QString());
    return result;
}

QByteArray ICalText::prepareUtf8(const QString& text) { return prepare(text).toUtf8(); }

icalcomponent* ICalText::build(const QString& text) {
    const QByteArray bytes = prepareUtf8(text);
    icalcomponent* component = icalparser_parse_string(bytes.constData());
    if (!component) throw ICalParseException(QStringLiteral("The text holds no iCalendar component"));
    if (icalcomponent_isa(component) != ICAL_VCALENDAR_COMPONENT) {
        icalcomponent_free(component);
        throw ICalParseException(QStringLiteral("The text holds no VCALENDAR"));
    }
    return component;
}

} // namespace brelvo
