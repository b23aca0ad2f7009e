#pragma once

#include <QString>
#include <QVariant>

namespace brelvo {

// One condition of a navigation rule: the wizard's value under `key` must equal `value`.
class Attribute {
public:
    Attribute(QString key, QVariant value) : key_(std::move(key)), value_(std::move(value)) {}
    Attribute(QString key, const char* value) : key_(std::move(key)), value_(QString::fromUtf8(value)) {}

    const QString& getKey() const { return key_; }
    const QVariant& getValue() const { return value_; }

private:
    QString key_;
    QVariant value_;
};

} // namespace brelvo
