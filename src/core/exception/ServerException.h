#pragma once

#include "core/exception/BrelvoHubException.h"

namespace brelvo {

// Failures on the Hub's side of a call.
class ServerException : public BrelvoHubException {
protected:
    ServerException();
};

} // namespace brelvo
