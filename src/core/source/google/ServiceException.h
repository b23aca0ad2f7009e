#pragma once

#include "core/exception/GoogleServiceException.h"

#include <QByteArray>
#include <QString>

namespace brelvo {

// The Google calendar service answered a request with an error status, or with an answer
// that cannot be read. Keeps the status and the answer's body (the quota text is in it).
class ServiceException : public GoogleServiceException {
public:
    ServiceException(int status, const QString& message, QByteArray responseBody = {})
        : GoogleServiceException(message), status_(status), responseBody_(std::move(responseBody)) {}

    int getHttpStatus() const { return status_; }
    const QByteArray& getResponseBody() const { return responseBody_; }

private:
    int status_;
    QByteArray responseBody_;
};

} // namespace brelvo
