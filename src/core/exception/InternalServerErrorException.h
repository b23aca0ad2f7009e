#pragma once

#include "core/exception/ServerException.h"

namespace brelvo {

// The Hub answered with an internal error.
class InternalServerErrorException : public ServerException {
public:
    InternalServerErrorException();
};

} // namespace brelvo
