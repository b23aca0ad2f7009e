#pragma once

#include "ui/core/wizards/RvWizardController.h"

namespace brelvo {

class CleanupPage;

// Removes the duplicate events of one connector: shows the connector and the criteria,
// and its Cleanup button posts CLEANUP_CALENDAR (the wizard as source), which the
// calendar manager answers with the duplicate removal. Shown by its constructor.
class CalendarCleanupWizard : public RvWizardController, public RvWizardPageListener {
    Q_OBJECT
public:
    static constexpr int WIDTH = 475;
    static constexpr int HEIGHT = 410;

    explicit CalendarCleanupWizard(std::shared_ptr<BrCalendar> calendar);

    const std::shared_ptr<BrCalendar>& getCalendar() const { return calendar_; }
    const QList<RvWizardPanel*>& getPages() const { return pages_; }
    CleanupPage* cleanupPage() const { return cleanupPage_; }
    void pageEventOccurred(const RvWizardPageEvent&) override {}

protected:
    void wizardComplete() override;
    std::any busSource() override { return std::any(this); }

private:
    std::shared_ptr<BrCalendar> calendar_;
    CleanupPage* cleanupPage_ = nullptr;
};

} // namespace brelvo
