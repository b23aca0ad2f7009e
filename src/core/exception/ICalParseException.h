#pragma once

#include <QString>
#include <stdexcept>

namespace brelvo {

// Raised when iCalendar text cannot be read.
class ICalParseException : public std::runtime_error {
public:
    explicit ICalParseException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace brelvo
