#pragma once

#include "core/exception/ClientException.h"

namespace brelvo {

// The Hub refused the user access to the resource.
class NoPermissionException : public ClientException {
public:
    NoPermissionException();
};

} // namespace brelvo
