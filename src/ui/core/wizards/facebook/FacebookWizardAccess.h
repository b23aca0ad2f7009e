#pragma once

#include <QString>
#include <functional>

namespace brelvo {

// What the Facebook wizard asks of the social-network service: turning a one-time code
// into a session, the status-update permission and the application key for the
// service's pages. The default reaches FacebookService; tests install their own.
struct FacebookWizardAccess {
    std::function<bool(const QString& code)> initializeClient;
    std::function<bool()> hasStatusUpdatePermission;
    std::function<QString()> apiKey;

    static const FacebookWizardAccess& get();
    static void setForTesting(FacebookWizardAccess access);
    static void resetForTesting();
};

} // namespace brelvo
