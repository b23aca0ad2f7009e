#pragma once

#include "core/exception/BrelvoHubException.h"

namespace brelvo {

// Failures on this program's side of a Hub call.
class ClientException : public BrelvoHubException {
protected:
    ClientException();
};

} // namespace brelvo
