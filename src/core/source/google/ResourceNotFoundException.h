#pragma once

#include "core/source/google/ServiceException.h"

namespace brelvo {

// The calendar or entry does not exist (HTTP 404).
class ResourceNotFoundException : public ServiceException {
public:
    ResourceNotFoundException(const QString& message, QByteArray responseBody = {}) : ServiceException(404, message, std::move(responseBody)) {}
};

} // namespace brelvo
