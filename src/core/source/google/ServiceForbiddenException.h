#pragma once

#include "core/source/google/ServiceException.h"

namespace brelvo {

// The service refused the request (no permission or quota) (HTTP 403).
class ServiceForbiddenException : public ServiceException {
public:
    ServiceForbiddenException(const QString& message, QByteArray responseBody = {}) : ServiceException(403, message, std::move(responseBody)) {}
};

} // namespace brelvo
