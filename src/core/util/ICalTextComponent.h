#pragma once

#include "core/util/ICalTextProperty.h"

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// An iCalendar component (VCALENDAR, VEVENT, VTIMEZONE ...) as a tree of content lines.
// It keeps every line it read, in order, and writes the plain form: one property per line,
// CR LF, never folded. Values are interpreted by their users (through libical).
class ICalTextComponent {
public:
    ICalTextComponent() = default;
    explicit ICalTextComponent(QString name) : name_(std::move(name)) {}

    // Reads text that is already unfolded (see ICalText::prepare). The text must hold one
    // outer component; blank lines are skipped. None with `error` set when the structure
    // is broken (a line without ':', BEGIN and END that do not match, a missing END).
    static std::optional<ICalTextComponent> parse(const QString& unfoldedText, QString* error = nullptr);

    const QString& name() const { return name_; }
    bool hasName(const QString& name) const { return name_.compare(name, Qt::CaseInsensitive) == 0; }

    QList<ICalTextProperty>& properties() { return properties_; }
    const QList<ICalTextProperty>& properties() const { return properties_; }
    QList<ICalTextComponent>& components() { return components_; }
    const QList<ICalTextComponent>& components() const { return components_; }

    // The first property of that name, or nullptr.
    ICalTextProperty* property(const QString& name);
    const ICalTextProperty* property(const QString& name) const;
    // Index of the first property of that name at or after `from`, or -1.
    qsizetype indexOfProperty(const QString& name, qsizetype from = 0) const;
    void removeProperties(const QString& name);

    // Index of the first child component of that name, or -1.
    qsizetype indexOfComponent(const QString& name) const;

    // BEGIN line, properties, child components, END line; each line ends with CR LF.
    QString toString() const;

private:
    void write(QString& out) const;

    QString name_;
    QList<ICalTextProperty> properties_;
    QList<ICalTextComponent> components_;
};

} // namespace brelvo
