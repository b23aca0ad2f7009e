#include "core/business/BConfiguration.h"

#include "core/dao/ConfigurationDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/SystemProperties.h"

#include <stdexcept>

namespace brelvo {
namespace {
std::unique_ptr<BConfiguration> instance;
}

BConfiguration& BConfiguration::getInstance() {
    if (!instance) instance.reset(new BConfiguration());
    return *instance;
}

void BConfiguration::resetForTesting() { instance.reset(); }

bool BConfiguration::DEBUGMODE_ENABLED() {
    return SystemProperties::get(QStringLiteral("brelvo.debugmode")) == QStringLiteral("true");
}

BConfiguration::BConfiguration() {
    ApplicationContext* context = AppContextManager::getContext();
    if (!context) throw std::logic_error("The store context is not set");
    configurationDAO_ = context->getBean<ConfigurationDAO>("configurationDAOTarget");
}

std::optional<QString> BConfiguration::get(const QString& key) const { return configurationDAO_->load(key); }

void BConfiguration::set(const QString& key, const QString& value) { configurationDAO_->save(key, value); }

} // namespace brelvo
