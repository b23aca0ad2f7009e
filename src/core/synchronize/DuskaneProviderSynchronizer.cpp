/*
 * Runs the program's hourly background job on the AbstractSynchronizer thread. Each round asks the
 * upgrade check service whether a newer version exists and records the answer in the
 * configuration. It then announces the answer on the event bus and finally sends the usage
 * statistics. getInstance registers this class's factory once and then fetches the shared instance
 * by NAME.
 */
#include "core/synchronize/DuskaneProviderSynchronizer.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("DuskaneProviderSynchronizer");
}

DuskaneProviderSynchronizer::DuskaneProviderSynchronizer() : AbstractSynchronizer(QString::fromLatin1(NAME), FREQUENCY) {}

// terminate is called first so that the thread stops before the member services are destroyed.
// This keeps a round from using them mid-destruction.
DuskaneProviderSynchronizer::~DuskaneProviderSynchronizer() { terminate(); }

std::shared_ptr<DuskaneProviderSynchronizer> DuskaneProviderSynchronizer::getInstance() {
    // The static local registers the factory exactly once, on first call, even when several
    // threads call getInstance. The lookup below always finds a factory.
    static const bool registered = [] {
        AbstractSynchronizer::registerFactory(QString::fromLatin1(NAME), [] {
            return std::shared_ptr<AbstractSynchronizer>(new DuskaneProviderSynchronizer());
        });
        return true;
    }();
    (void)registered;
    // The factory registered under NAME builds this class, so the downcast matches the stored
    // instance.
    return std::static_pointer_cast<DuskaneProviderSynchronizer>(AbstractSynchronizer::getInstance(QString::fromLatin1(NAME)));
}

void DuskaneProviderSynchronizer::synchronize() {
    LOG4CXX_DEBUG(logger, "Check for program upgrade");
    const bool available = upgradeCheckService_.isUpgradeAvailable();
    BConfiguration::getInstance().setUpdateAvailable(available);
    // The bus event carries this synchronizer as its payload and is fired on the synchronizer
    // thread, after the configuration already holds the new flag.
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), available ? UIEventType::UPGRADE_AVAILABLE : UIEventType::NO_UPGRADE_AVAILABLE);
    duskaneProviderService_.sendStats();
}

} // namespace brelvo
