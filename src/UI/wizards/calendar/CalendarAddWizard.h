#pragma once

#include "UI/wizards/calendar/ConnectorWizard.h"

#include <memory>

namespace brelvo {

class Account;
class AppleICalPage;
class CalendarConfirmationPage;
class FinishPage;
class ICalPage;
class MultiSourceSelectPage;
class OutlookPage;
class ThirtyBoxesPage;

// The wizard that adds one more sync source to an existing connector: the kind, its
// set-up page, the connector with the new source for review, and the final choice.
// Finish appends the source to the very connector it was opened on and stores it. One
// instance serves the whole process and is reset for every use.
class CalendarAddWizard : public ConnectorWizard {
    Q_OBJECT
public:
    static CalendarAddWizard* getInstance();
    // Tests: close and forget the wizard.
    static void resetForTesting();

    // Starts a new use on `calendar` and shows the wizard.
    void loadWizard(const std::shared_ptr<BrCalendar>& calendar);
    // The Google account used last (the first loaded wins a tie), or none.
    static std::shared_ptr<Account> getLastUsedAccount();

    // "SAVE_AND_SYNC" stores the connector at once, once per use.
    void pageEventOccurred(const RvWizardPageEvent& event) override;

    MultiSourceSelectPage* startPage() const { return startPage_; }
    ICalPage* iCalPage() const { return iCalPage_; }
    AppleICalPage* appleICalPage() const { return appleICalPage_; }
    OutlookPage* outlookPage() const;
    ThirtyBoxesPage* thirtyBoxesPage() const;
    CalendarConfirmationPage* confirmationPage() const { return confirmationPage_; }
    FinishPage* finishPage() const { return finishPage_; }

protected:
    void wizardComplete() override;

private:
    CalendarAddWizard();
    void saveCalendars();

    MultiSourceSelectPage* startPage_ = nullptr;
    ICalPage* iCalPage_ = nullptr;
    CalendarConfirmationPage* confirmationPage_ = nullptr;
    FinishPage* finishPage_ = nullptr;
    // Pages of the outside services, each set once it exists; rules into a missing page
    // are not registered.
    RvWizardPanel* googleAccountPage_ = nullptr;
    RvWizardPanel* googlePage_ = nullptr;
    RvWizardPanel* createGoogleCalPage_ = nullptr;
    RvWizardPanel* outlookPage_ = nullptr;
    RvWizardPanel* brelvoAccountPage_ = nullptr;
    RvWizardPanel* hubPage_ = nullptr;
    RvWizardPanel* createHubCalPage_ = nullptr;
    RvWizardPanel* thirtyBoxesPage_ = nullptr;
    AppleICalPage* appleICalPage_ = nullptr;

    std::shared_ptr<BrCalendar> calendar_;
    bool saveSyncRun_ = false;
};

} // namespace brelvo
