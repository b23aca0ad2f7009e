#pragma once

#include <QString>
#include <stdexcept>

namespace brelvo {

// The Google calendar service answered, but with a failure (an error status or an
// answer it could not read), as opposed to not being reachable at all.
class GoogleServiceException : public std::runtime_error {
public:
    explicit GoogleServiceException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace brelvo
