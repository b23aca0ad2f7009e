#pragma once

#include "core/model/ProductVersion.h"
#include "ui/core/wizards/RvWizardController.h"

#include <functional>

namespace brelvo {

class BrelvoAccountPage;
class FirstRunFinishPage;
class WelcomePage;

// The first-run wizard: welcome, the Brelvo account, finish. Finish marks the
// installation as set up, records the account's login and posts CONF_WIZARD_COMPLETE,
// on which the shell shows its window and starts the schedule. Cancelling asks and then
// ends the program, leaving the installation to be set up at the next start.
class ConfigurationWizard : public RvWizardController {
    Q_OBJECT
public:
    enum class OutlookSupport : int { DISABLED, READONLY, READWRITE };
    static constexpr int WIDTH = 514;
    static constexpr int HEIGHT = 390;

    ConfigurationWizard();
    explicit ConfigurationWizard(ProductVersion productVersion);
    ~ConfigurationWizard() override;

    // Writes "alarm_last_synchronized", "installed" and, with an account, "registered_user".
    void setBrelvoDefaults();
    bool isVisible() const;
    // Closes the wizard's window.
    void close() { disposeWindow(); }

    // What ends the program after a confirmed cancel (the default leaves the event loop
    // with that status).
    static void setExitHandler(std::function<void(int status)> handler);

    WelcomePage* welcomePage() const { return welcomePage_; }
    BrelvoAccountPage* accountPage() const { return accountPage_; }
    FirstRunFinishPage* finishPage() const { return finishPage_; }
    OutlookSupport outlookSupport() const { return outlookSupport_; }

protected:
    void wizardComplete() override;
    void userWindowClosing() override;

private:
    WelcomePage* welcomePage_ = nullptr;
    BrelvoAccountPage* accountPage_ = nullptr;
    FirstRunFinishPage* finishPage_ = nullptr;
    RvWizardStep::List stepList_;
    ProductVersion productVersion_;
    OutlookSupport outlookSupport_ = OutlookSupport::DISABLED;
};

QString getName(ConfigurationWizard::OutlookSupport support);

} // namespace brelvo
