#pragma once

#include "core/source/google/ServiceException.h"

namespace brelvo {

// Nothing changed since the given version (HTTP 304).
class NotModifiedException : public ServiceException {
public:
    NotModifiedException(const QString& message, QByteArray responseBody = {}) : ServiceException(304, message, std::move(responseBody)) {}
};

} // namespace brelvo
