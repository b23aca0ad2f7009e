#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class QThread;

namespace brelvo {

class RvDialog;

// The Apple iCal calendar one side of a connector uses: the calendars are loaded on a
// thread of their own and listed by name with a check box, those a connector already
// uses cannot be ticked, and a new calendar can be created (and is then ticked). Writes
// the ticked calendars under "appleical.calendar_list".
class AppleICalPage : public RvWizardPanel {
    Q_OBJECT
public:
    AppleICalPage(RvDialog* dialog, int index, QWidget* parent = nullptr);

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;
    // "NEW_ICAL_CALENDAR", "SELECT_ALL_CALENDARS" and "CLEAR_SELECTION".
    void actionPerformed(const QString& command);
    // Creates an Apple iCal calendar of that name and reloads the list with it ticked;
    // a name already listed, or a failed creation, shows the error box instead.
    void createCalendar(const QString& name);
    void clearComponents();
    // Starts a load unless one is running.
    void getAppleICalCalendars();

    // Tests: waits for the running load and delivers its result.
    bool waitForLoadForTesting(int timeoutMs = 10000);
    QListWidget* calendarList() const { return calendarList_; }
    QPushButton* addCalendarButton() const { return addCalBtn_; }
    QLabel* statusLabel() const { return errorLbl_; }

private:
    struct Loaded;
    void applyLoad(const Loaded& loaded);
    void tickChanged();
    bool loading() const { return !fetchThread_.isNull(); }

    WizardCalendarList iCalCalendars_;
    WizardCalendarList matchedCalendars_;
    bool inSyncCalendar_ = false;
    bool validCalendar_ = false;
    QString newCalName_;
    RvDialog* wizardDialog_ = nullptr;
    QPointer<QThread> fetchThread_;
    QLabel* titleLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    QPushButton* addCalBtn_ = nullptr;
    QPushButton* selectAllBtn_ = nullptr;
    QPushButton* deselectAllBtn_ = nullptr;
    QListWidget* calendarList_ = nullptr;
    QLabel* errorLbl_ = nullptr;
    bool filling_ = false;
};

} // namespace brelvo
