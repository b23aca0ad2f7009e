#pragma once

#include <QString>

namespace brelvo {

// One settings row of the "Configuration" table: the key and its text value.
class ConfigurationEntry {
public:
    ConfigurationEntry() = default;
    ConfigurationEntry(const QString& name, const QString& value) : name_(name), value_(value) {}

    QString getName() const { return name_; }
    QString getValue() const { return value_; }
    void setName(const QString& name) { name_ = name; }
    void setValue(const QString& value) { value_ = value; }

private:
    QString name_;
    QString value_;
};

} // namespace brelvo
