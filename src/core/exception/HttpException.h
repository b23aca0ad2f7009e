#pragma once

#include <QString>
#include <stdexcept>

namespace brelvo {

// A failed HTTP exchange: the connection, the transfer or a limit of the HTTP client
// (not an answer with an error status, which is a normal response). The address in
// the message is redacted.
class HttpException : public std::runtime_error {
public:
    enum class Kind : int {
        CONNECT,          // name resolution, refused or timed-out connection, proxy failure
        TIMEOUT,          // the transfer stalled below the low-speed limit or ran too long
        TOO_LARGE,        // the body exceeded the size limit
        REDIRECT_REFUSED, // a redirect to another scheme, too many redirects, or an unsafe one
        TLS,              // certificate or handshake failure
        BAD_URL,          // not an http or https address
        TRANSFER,         // any other transport failure
    };

    HttpException(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace brelvo
