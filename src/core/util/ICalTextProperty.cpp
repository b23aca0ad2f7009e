/*
 * Splits one content line into a name, a list of parameters and a value, and rebuilds it by plain
 * concatenation. Parameter values keep their quotes as read, so toString writes back what parse
 * read. parameter() strips one pair of outer quotes, and setParameter adds quotes when the value
 * holds ':', ';' or ','.
 */
#include "core/util/ICalTextProperty.h"

namespace brelvo {

std::optional<ICalTextProperty> ICalTextProperty::parse(const QString& line) {
    ICalTextProperty property;
    const qsizetype length = line.size();
    qsizetype i = 0;
    while (i < length && line[i] != u';' && line[i] != u':') ++i;
    property.name_ = line.left(i).trimmed();
    if (property.name_.isEmpty() || i >= length) return std::nullopt;
    // Each ';' starts a parameter; one without '=' is kept with an empty value.
    while (i < length && line[i] == u';') {
        ++i;
        const qsizetype nameStart = i;
        while (i < length && line[i] != u'=' && line[i] != u';' && line[i] != u':') ++i;
        const QString paramName = line.mid(nameStart, i - nameStart);
        QString paramValue;
        if (i < length && line[i] == u'=') {
            ++i;
            bool quoted = false;
            // Inside double quotes, ';' and ':' belong to the value, so CN="Doe; J" stays one
            // parameter and keeps its quotes.
            while (i < length) {
                const QChar c = line[i];
                if (c == u'"') quoted = !quoted;
                else if (!quoted && (c == u';' || c == u':')) break;
                paramValue.append(c);
                ++i;
            }
        }
        property.parameters_.append({paramName, paramValue});
    }
    if (i >= length || line[i] != u':') return std::nullopt;
    property.value_ = line.mid(i + 1);
    return property;
}

std::optional<QString> ICalTextProperty::parameter(const QString& name) const {
    for (const auto& p : parameters_) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            QString value = p.second;
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

void ICalTextProperty::setParameter(const QString& name, const QString& value, bool first) {
    QString written = value;
    if (written.contains(u':') || written.contains(u';') || written.contains(u',')) written = u'"' + written + u'"';
    for (auto& p : parameters_) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = written;
            return;
        }
    }
    if (first) parameters_.prepend({name, written});
    else parameters_.append({name, written});
}

void ICalTextProperty::removeParameter(const QString& name) {
    parameters_.removeIf([&](const QPair<QString, QString>& p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QString ICalTextProperty::toString() const {
    QString line = name_;
    for (const auto& p : parameters_) {
        line += u';';
        line += p.first;
        line += u'=';
        line += p.second;
    }
    line += u':';
    line += value_;
    return line;
}

} // namespace brelvo
