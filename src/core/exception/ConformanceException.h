#pragma once

#include <QString>
#include <stdexcept>

namespace brelvo {

// Raised when an entity misses a field it must have before it is stored.
class ConformanceException : public std::runtime_error {
public:
    explicit ConformanceException(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace brelvo
