#pragma once

#include "ui/core/wizards/RvWizardController.h"

namespace brelvo {

class AddAppPage;
class FacebookFinishPage;
class FacebookStartPage;
class FacebookWelcomePage;
class KeygenPage;
class PermissionsPage;

// Connects the user's Facebook account: welcome, sign in, add the application, paste
// the one-time code, grant the status permission, finish. Finish stores the session key,
// records the Facebook account, posts FACEBOOK_WIZARD_COMPLETE and starts the status
// publishing. Built and shown by its constructor.
class FacebookWizard : public RvWizardController, public RvWizardPageListener {
    Q_OBJECT
public:
    static constexpr int WIDTH = 450;
    static constexpr int HEIGHT = 400;

    // Centred on the opener's window when given, else on the main window.
    explicit FacebookWizard(QWidget* parent = nullptr);
    ~FacebookWizard() override;

    void pageEventOccurred(const RvWizardPageEvent&) override {}

    FacebookWelcomePage* welcomePage() const { return welcomePage_; }
    FacebookStartPage* startPage() const { return startPage_; }
    AddAppPage* addAppPage() const { return addAppPage_; }
    KeygenPage* keygenPage() const { return keygenPage_; }
    PermissionsPage* permissionsPage() const { return permissionsPage_; }
    FacebookFinishPage* finishPage() const { return finishPage_; }

    // What finishing does with the service (tests replace it): store nothing of its own
    // beyond the calls named in wizardComplete.
    struct Service {
        std::function<QString()> infiniteKey;
        std::function<QString(bool fullName)> userName;
        std::function<bool()> hasAppAdded;
        std::function<void()> synchronizeStatus;
    };
    static void setServiceForTesting(std::optional<Service> service);

protected:
    void userWindowClosing() override;
    void wizardComplete() override;
    std::any busSource() override { return std::any(this); }

private:
    FacebookWelcomePage* welcomePage_ = nullptr;
    FacebookStartPage* startPage_ = nullptr;
    AddAppPage* addAppPage_ = nullptr;
    KeygenPage* keygenPage_ = nullptr;
    PermissionsPage* permissionsPage_ = nullptr;
    FacebookFinishPage* finishPage_ = nullptr;
};

} // namespace brelvo
