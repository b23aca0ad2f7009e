#pragma once

#include "core/model/Account.h"
#include "ui/core/wizards/common/CreateCalendarPage.h"

#include <memory>
#include <optional>

namespace brelvo {

// Creates a new calendar in the user's Google account: the user names it (with an
// optional description and place), Next creates it on a thread of its own, finds it in
// the account's calendar list and moves the wizard on by itself. Writes the new calendar
// as a one-element "google.calendar_list".
class CreateGoogleCalendarPage : public CreateCalendarPage {
    Q_OBJECT
public:
    static constexpr const char* APPLICATION_NAME = "NewGoogleBrelvo";
    static constexpr const char* OWNCALENDARS_FEED_URL_SUFFIX = "/owncalendars/full";

    explicit CreateGoogleCalendarPage(int index, QWidget* parent = nullptr);

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;
    // Starts a creation unless one is running.
    void createNewGoogleCalendar();

    RvTextField* locationField() const { return locationTxtFld_; }

private:
    struct Outcome;
    void creationDone(const Outcome& outcome);
    QString key(const char* base) const;

    std::shared_ptr<Account> account_;
    bool hasNewCalendar_ = false;
    std::optional<WizardCalendarList> calendarList_;
    bool errorCreateGoogleCalendar_ = false;
    bool isSucessful_ = false;
    bool isInSyncCalendar_ = false;
    RvTextField* locationTxtFld_ = nullptr;
};

} // namespace brelvo
