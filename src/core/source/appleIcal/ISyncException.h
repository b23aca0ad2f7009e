#pragma once

#include <QString>
#include <stdexcept>

namespace brelvo {

// The error the Apple iCal session bridge raises when it cannot list, pull, push or commit.
class ISyncException : public std::runtime_error {
public:
    explicit ISyncException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace brelvo
