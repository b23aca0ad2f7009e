#pragma once

#include "core/exception/ServerException.h"

namespace brelvo {

// The Hub reported corrupted data in its own store.
class DatabaseDataCorruptedException : public ServerException {
public:
    DatabaseDataCorruptedException();
};

} // namespace brelvo
