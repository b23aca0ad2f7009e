#pragma once

#include "core/model/calendar/SyncSource.h"
#include "UI/wizards/calendar/ConnectorWizard.h"

#include <memory>

namespace brelvo {

class AppleICalPage;
class CalendarConfirmationPage;
class FinishPage;
class ICalPage;
class MultiSourceSelectPage;
class OutlookPage;
class StartNamePage;
class StartPage;
class ThirtyBoxesPage;

// The new-connector wizard: the kind and name of the connector, the set-up page of each
// side, a summary and the final choice. Finish stores the connector with its two sources
// and then, as chosen, asks the shell for a first pass over it or for the add-a-source
// wizard. One instance serves the whole process and is reset for every use.
class CalendarWizard : public ConnectorWizard {
    Q_OBJECT
public:
    // The one wizard, built hidden on the first call.
    static CalendarWizard* getInstance();
    // Tests: close and forget the wizard.
    static void resetForTesting();

    // Starts a new use: fresh values with the platform's default kind, first page shown.
    void loadWizard();

    // The source of one side from the values the set-up pages wrote for that type and
    // index (1 and 2 read suffixed keys, any other index bare keys); none for an unknown
    // type or a side whose page wrote nothing.
    static std::shared_ptr<SyncSource> createMultiSyncCalendarSource(const QString& type, const WizardValues& values, int index);

    // A Hub connector kind with a Hub account: opens the Hub permissions page of the first
    // shared Hub source of the first calendar the user chose on the Outlook or Apple iCal
    // side. Opens at most one page; answers whether it opened one.
    static bool openHubPermissions(const WizardValues& values);

    // "SAVE_AND_SYNC" stores the connector at once.
    void pageEventOccurred(const RvWizardPageEvent& event) override;

    StartPage* startPage() const { return startPage_; }
    StartNamePage* startNamePage() const { return startNamePage_; }
    MultiSourceSelectPage* sourceSelectionPage(int side) const;
    ICalPage* iCalPage(int side) const;
    // The Apple iCal page of a side (0: the fixed kinds).
    AppleICalPage* appleICalPage(int side) const;
    // The Outlook and 30Boxes pages of a side (0: the fixed kinds).
    OutlookPage* outlookPage(int side) const;
    ThirtyBoxesPage* thirtyBoxesPage(int side) const;
    CalendarConfirmationPage* confirmationPage(bool multisync) const;
    FinishPage* finishPage(bool multisync) const;

protected:
    void wizardComplete() override;

private:
    CalendarWizard();
    void createNavProperties();
    void saveCalendars();
    void store(const std::shared_ptr<BrCalendar>& calendar, const QString& trackingPoint);

    StartPage* startPage_ = nullptr;
    StartNamePage* startNamePage_ = nullptr;
    CalendarConfirmationPage* syncConfirmationPage_ = nullptr;
    FinishPage* finishPage_ = nullptr;
    CalendarConfirmationPage* multiSyncCalendarConfirmationPage_ = nullptr;
    FinishPage* multiSyncCalendarFinishPage_ = nullptr;
    // Pages of the outside services, each set once it exists; rules into a missing page
    // are not registered.
    RvWizardPanel* outlookPage_ = nullptr;
    AppleICalPage* appleICalPage_ = nullptr;
    RvWizardPanel* googleAccountPage_ = nullptr;
    RvWizardPanel* googlePage_ = nullptr;
    RvWizardPanel* createGoogleCalPage_ = nullptr;
    RvWizardPanel* thirtyBoxesPage_ = nullptr;
    RvWizardPanel* brelvoAccountPage_ = nullptr;
    RvWizardPanel* hubCalPage_ = nullptr;
    RvWizardPanel* createHubCalPage_ = nullptr;
    // The pages of one side of a "multisync" connector.
    struct Side {
        MultiSourceSelectPage* select = nullptr;
        ICalPage* ical = nullptr;
        RvWizardPanel* googleAccount = nullptr;
        RvWizardPanel* google = nullptr;
        RvWizardPanel* createGoogle = nullptr;
        RvWizardPanel* outlook = nullptr;
        AppleICalPage* appleICal = nullptr;
        RvWizardPanel* thirtyBoxes = nullptr;
        RvWizardPanel* brelvoAccount = nullptr;
        RvWizardPanel* hub = nullptr;
        RvWizardPanel* createHub = nullptr;
    };
    Side sides_[2];
};

} // namespace brelvo
