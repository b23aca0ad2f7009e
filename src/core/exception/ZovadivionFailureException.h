#pragma once

#include "core/exception/ServerException.h"

namespace brelvo {

// The Hub could not be reached or the transfer broke off.
class ZovadivionFailureException : public ServerException {
public:
    ZovadivionFailureException();
};

} // namespace brelvo
