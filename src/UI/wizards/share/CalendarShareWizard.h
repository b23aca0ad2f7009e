#pragma once

#include "ui/core/wizards/RvWizardController.h"

namespace brelvo {

class BrelvoAccountPage;
class ShareFinishPage;
class SharePublishingPage;
class ShareStartPage;

// Publishes an existing connector on the Hub: start page, Hub account, publishing (the
// upload runs on its own thread and moves on by itself), finish. Finish opens the Hub
// permissions page for the new Hub source and asks for a synchronisation pass. Shown by
// its constructor; each opening builds a new wizard.
class CalendarShareWizard : public RvWizardController, public RvWizardPageListener {
    Q_OBJECT
public:
    static constexpr int WIDTH = 450;
    static constexpr int HEIGHT = 400;

    explicit CalendarShareWizard(std::shared_ptr<BrCalendar> calendar);
    ~CalendarShareWizard() override;

    // Puts the share wizard into the shell's wizard launcher (each opening makes a new
    // wizard that deletes itself when closed).
    static void install();

    void pageEventOccurred(const RvWizardPageEvent&) override {}

    const std::shared_ptr<BrCalendar>& getCalendar() const { return calendar_; }
    ShareStartPage* startPage() const { return startPage_; }
    BrelvoAccountPage* accountPage() const { return accountPage_; }
    SharePublishingPage* publishingPage() const { return publishingPage_; }
    ShareFinishPage* finishPage() const { return finishPage_; }

protected:
    void wizardComplete() override;
    std::any busSource() override { return std::any(this); }

private:
    void init();
    void createNavProperties();

    std::shared_ptr<BrCalendar> calendar_;
    ShareStartPage* startPage_ = nullptr;
    BrelvoAccountPage* accountPage_ = nullptr;
    SharePublishingPage* publishingPage_ = nullptr;
    ShareFinishPage* finishPage_ = nullptr;
};

} // namespace brelvo
