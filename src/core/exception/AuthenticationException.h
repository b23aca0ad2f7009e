#pragma once

#include <QString>
#include <stdexcept>

namespace brelvo {

// A web service refused the login and password it was given.
class AuthenticationException : public std::runtime_error {
public:
    explicit AuthenticationException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace brelvo
