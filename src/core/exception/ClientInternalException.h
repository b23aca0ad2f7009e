#pragma once

#include "core/exception/ClientException.h"

namespace brelvo {

// A failure inside the Hub client itself.
class ClientInternalException : public ClientException {
public:
    ClientInternalException();
};

} // namespace brelvo
