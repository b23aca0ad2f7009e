#pragma once

#include <log4cxx/logger.h>

namespace brelvo {

class ApplicationContext;

// Base of the business services: the shared service log and the store's bean
// container, taken when the service is built.
class BObject {
public:
    virtual ~BObject() = default;

protected:
    BObject();

    log4cxx::LoggerPtr log;
    // Not owned; nullptr when no store context was set before the service was built.
    ApplicationContext* appContext = nullptr;
};

} // namespace brelvo
