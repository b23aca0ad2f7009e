#pragma once

#include "core/model/Account.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QThread;

namespace brelvo {

class RvLabel;

// Follows the Hub account page when the user browses the account's private Hub
// calendars: either create a new Hub calendar (the next page does it) or pick one of the
// account's writable Hub calendars, which a worker loads from the Hub. Calendars another
// connector or the other side already uses are listed but cannot be picked. Writes
// "nav.hub_flow" and "hub.calendar_list".
class HubCalPage : public RvWizardPanel {
    Q_OBJECT
public:
    static constexpr int BORDER_GAP = 15;
    static constexpr int HGAP = 8;
    static constexpr int VGAP = 10;

    explicit HubCalPage(int index, QWidget* parent = nullptr);
    ~HubCalPage() override;

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;
    // "CREATE", "BROWSE", "SELECT_ALL_CALENDARS" and "CLEAR_SELECTION".
    void actionPerformed(const QString& command);
    void addPreviouslySelectedSource(const QString& address);
    void removePreviouslySelectedSource(const QString& address);
    void clearComponents();
    void setIsValidCalendar(bool valid);

    // Tests: waits for the running load and delivers its result.
    bool waitForLoadForTesting(int timeoutMs = 10000);
    QListWidget* calendarList() const { return calendarList_; }
    QRadioButton* createButton() const { return createRdBtn_; }
    QRadioButton* browseButton() const { return browseRdBtn_; }
    QLabel* statusLabel() const;

private:
    struct Loaded;
    void getHubCalendars();
    void stopLoader();
    void applyLoad(const Loaded& loaded);
    void showList();
    void tickChanged();
    void showStatus(const QString& message, bool error, bool busy);
    bool loaderFinished() const { return hubThread_.isNull(); }

    bool multiSync_ = false;
    std::optional<WizardCalendarList> hubCalendars_;
    WizardCalendarList matchedCalendars_;
    QStringList storedAddresses_;
    QStringList previouslySelectedSources_;
    std::shared_ptr<Account> userAccount_;
    QPointer<QThread> hubThread_;
    int generation_ = 0;
    int loopIsPageValid_ = 0;

    QLabel* titleLbl_ = nullptr;
    QLabel* infoLbl_ = nullptr;
    QRadioButton* createRdBtn_ = nullptr;
    QRadioButton* browseRdBtn_ = nullptr;
    QPushButton* selectAllBtn_ = nullptr;
    QPushButton* clearAllBtn_ = nullptr;
    QListWidget* calendarList_ = nullptr;
    RvLabel* errorLbl_ = nullptr;
    bool filling_ = false;
};

} // namespace brelvo
