#include "UI/wizards/firstRun/ConfigurationWizard.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ConfigurationWizard");
} // namespace

void ConfigurationWizard::setVisible(bool visible) {
    visible_ = visible;
    if (!visible) return;
    LOG4CXX_INFO(logger, "First-run set-up has no pages yet; completed without changes");
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::CONF_WIZARD_COMPLETE);
}

} // namespace brelvo
