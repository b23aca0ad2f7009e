#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace brelvo {

// One iCalendar content line (name, parameters, value) held exactly as it was read, so
// properties this program does not understand are written back unchanged.
class ICalTextProperty {
public:
    ICalTextProperty() = default;
    ICalTextProperty(QString name, QString value) : name_(std::move(name)), value_(std::move(value)) {}

    // Reads one unfolded content line; none when it has no name or no ':'.
    static std::optional<ICalTextProperty> parse(const QString& line);

    const QString& name() const { return name_; }
    // Names are compared without regard to letter case, as iCalendar says.
    bool hasName(const QString& name) const { return name_.compare(name, Qt::CaseInsensitive) == 0; }
    const QString& value() const { return value_; }
    void setValue(const QString& value) { value_ = value; }

    std::optional<QString> parameter(const QString& name) const;
    // Replaces the parameter in place, or adds it last (first when `first` is set).
    void setParameter(const QString& name, const QString& value, bool first = false);
    void removeParameter(const QString& name);
    const QList<QPair<QString, QString>>& parameters() const { return parameters_; }

    // The content line without its line break, unfolded.
    QString toString() const;

private:
    QString name_;
    QList<QPair<QString, QString>> parameters_;
    QString value_;
};

} // namespace brelvo
