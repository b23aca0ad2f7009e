#pragma once

#include "core/exception/ClientException.h"

namespace brelvo {

// The Hub rejected the request's data.
class BadInputException : public ClientException {
public:
    BadInputException();
};

} // namespace brelvo
