/*
 * Holds the single FacebookWizardAccess the wizard uses, built from the defaults on first use.
 * Each default looks up FacebookService or the installation properties at call time. Tests swap
 * the value and restore it under the same mutex.
 */
#include "ui/core/wizards/facebook/FacebookWizardAccess.h"

#include "core/service/FacebookService.h"
#include "core/util/InstallationProperties.h"

#include <mutex>

namespace brelvo {
namespace {
std::mutex accessMutex;

FacebookWizardAccess service() {
    return {[](const QString& code) { return FacebookService::getInstance().initializeClient(code); },
            [] { return FacebookService::getInstance().hasStatusUpdatePermission(); },
            [] { return InstallationProperties::get(QStringLiteral("facebook.api_key")); }};
}

FacebookWizardAccess& current() {
    // Initialised once on the first call; setForTesting and resetForTesting assign over it.
    static FacebookWizardAccess access = service();
    return access;
}
} // namespace

const FacebookWizardAccess& FacebookWizardAccess::get() {
    std::lock_guard lock(accessMutex);
    return current();
}

void FacebookWizardAccess::setForTesting(FacebookWizardAccess access) {
    std::lock_guard lock(accessMutex);
    current() = std::move(access);
}

void FacebookWizardAccess::resetForTesting() {
    std::lock_guard lock(accessMutex);
    current() = service();
}

} // namespace brelvo
