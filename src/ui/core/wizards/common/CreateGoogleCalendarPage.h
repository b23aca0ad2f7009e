#pragma once

#include "core/model/Account.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <memory>
#include <optional>

class QLabel;
class QThread;

namespace brelvo {

class RvLabel;
class RvMessageLabel;
class RvTextArea;
class RvTextField;

// Creates a new calendar in the user's Google account: the user names it (with an
// optional description and place), Next creates it on a thread of its own, finds it in
// the account's calendar list and moves the wizard on by itself. Writes the new calendar
// as a one-element "google.calendar_list".
class CreateGoogleCalendarPage : public RvWizardPanel {
    Q_OBJECT
public:
    enum Message { ERROR = 0, LOADING = 1, CLEAR = 2 };
    static constexpr const char* APPLICATION_NAME = "NewGoogleBrelvo";
    static constexpr const char* OWNCALENDARS_FEED_URL_SUFFIX = "/owncalendars/full";

    explicit CreateGoogleCalendarPage(int index, QWidget* parent = nullptr);
    ~CreateGoogleCalendarPage() override;

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;
    // Starts a creation unless one is running.
    void createNewGoogleCalendar();
    void enablePage(bool enabled);

    // Tests: waits for the running creation and delivers its result.
    bool waitForCreationForTesting(int timeoutMs = 10000);
    RvTextField* nameField() const { return nameTxtFld_; }
    RvTextArea* descriptionField() const { return descriptionTxtArea_; }
    RvTextField* locationField() const { return locationTxtFld_; }
    QLabel* statusLabel() const;

private:
    struct Outcome;
    void nameEdited();
    void creationDone(const Outcome& outcome);
    QString key(const char* base) const;

    std::shared_ptr<Account> account_;
    bool hasNewCalendar_ = false;
    std::optional<WizardCalendarList> calendarList_;
    bool errorCreateGoogleCalendar_ = false;
    bool isSucessful_ = false;
    bool isInSyncCalendar_ = false;
    QPointer<QThread> thread_;

    QLabel* titleLbl_ = nullptr;
    QLabel* noteLbl_ = nullptr;
    RvTextField* nameTxtFld_ = nullptr;
    RvTextArea* descriptionTxtArea_ = nullptr;
    RvTextField* locationTxtFld_ = nullptr;
    RvLabel* errorLbl_ = nullptr;
    std::unique_ptr<RvMessageLabel> messages_;
};

} // namespace brelvo
