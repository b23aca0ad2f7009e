#include "ui/core/UIController.h"

#include "core/dao/util/AppContextManager.h"

#include <log4cxx/logger.h>

namespace brelvo {

namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UIController");
}

void UIController::shutdown() {
    LOG4CXX_DEBUG(logger, "Shutdown application...");
    stopServices();
    // Closing the bean container closes the store; every writer has stopped by now.
    AppContextManager::shutdown();
}

} // namespace brelvo
