#pragma once

#include "core/model/Account.h"
#include "ui/core/wizards/common/CreateCalendarPage.h"

#include <memory>

namespace brelvo {

// Names and describes a new private Hub calendar; Next creates it on the Hub for the
// account of the Hub account page, on a thread of its own, and the wizard moves on by
// itself once the Hub has answered. Writes a new connector carrying the Hub calendar as
// its one source under "hub.calendar_list".
class CreateHubCalPage : public CreateCalendarPage {
    Q_OBJECT
public:
    explicit CreateHubCalPage(int index, QWidget* parent = nullptr);

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;

private:
    void startCreation();

    std::shared_ptr<Account> userAccount_;
    std::shared_ptr<BrCalendar> newHubCal_;
    bool isSuccessful_ = false;
};

} // namespace brelvo
