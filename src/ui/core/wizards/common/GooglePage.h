#pragma once

#include "core/model/Account.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QThread;

namespace brelvo {

class RvLabel;
class RvMessageLabel;
class RvTextField;

// Which Google calendar one side of a connector uses: one of the account's calendars
// (listed by a loader thread, those already in use greyed out), a calendar's address
// (checked with Google on Next), or a new calendar that the next page creates. Writes
// "google.calendar_list", "layout.google_type" and the flow keys the wizards route on.
class GooglePage : public RvWizardPanel {
    Q_OBJECT
public:
    enum Message {
        ERROR_CAL_EXIST = 0,
        LOADING_BROWSER = 1,
        CLEAR = 2,
        ERROR_CAL_NOT_FOUND = 3,
        ERROR_SERVICE = 4,
        ERROR_ALL_IMPORTED = 5,
        ERROR_ACCESS = 6
    };

    explicit GooglePage(int index, QWidget* parent = nullptr);
    ~GooglePage() override;

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;
    // "URL", "CREATE", "BROWSE", "BEGIN_BROWSING", "SELECT_ALL_CALENDARS" and "CLEAR_SELECTION".
    void actionPerformed(const QString& command);
    void clearComponents();
    void setIsValidCalendar(bool valid);
    bool isInSyncCalendar() const { return isInSyncCalendar_; }

    // Tests: waits for the running load and delivers its result.
    bool waitForLoadForTesting(int timeoutMs = 10000);
    QListWidget* calendarList() const { return calendarList_; }
    RvTextField* urlField() const { return urlFld_; }
    QRadioButton* urlButton() const { return urlRdBtn_; }
    QRadioButton* browseButton() const { return browseRdBtn_; }
    QRadioButton* createButton() const { return createGoogleCalendarRdBtn_; }
    QLabel* statusLabel() const;

private:
    struct Loaded;
    void showMessage(Message message);
    void startLoader();
    void abandonLoader();
    void applyLoad(const Loaded& loaded);
    void fillList(const QStringList& usedAddresses);
    void tickChanged();
    void emptyPanel();
    void validateURL();
    void urlEdited();
    bool addressChosen() const;
    bool loaderFinished() const { return thread_.isNull(); }
    void setFocusLater();
    QString key(const char* base) const;

    std::shared_ptr<Account> account_;
    std::optional<WizardCalendarList> googleCalendars_;
    WizardCalendarList matchedCalendars_;
    QStringList storedAddresses_;
    std::shared_ptr<BrCalendar> previouslySelectedCalendar_;
    bool validURL_ = false;
    QString checkedAddress_;
    bool addByUrl_ = false;
    bool isInSyncCalendar_ = false;
    bool isMultiSync_ = false;
    bool goToGoogleProperties_ = false;
    int loopIsPageValid_ = 0;
    bool loaderRan_ = false;
    int generation_ = 0;
    QPointer<QThread> thread_;

    QLabel* titleLbl_ = nullptr;
    QLabel* explanationLbl_ = nullptr;
    QLabel* urlLbl_ = nullptr;
    QRadioButton* urlRdBtn_ = nullptr;
    QRadioButton* browseRdBtn_ = nullptr;
    QRadioButton* createGoogleCalendarRdBtn_ = nullptr;
    RvTextField* urlFld_ = nullptr;
    QGroupBox* googleCalendarsPanel_ = nullptr;
    QListWidget* calendarList_ = nullptr;
    QPushButton* selectAllBtn_ = nullptr;
    QPushButton* clearAllBtn_ = nullptr;
    RvTextField* emailFld_ = nullptr;
    QLineEdit* passwordFld_ = nullptr;
    RvLabel* errorLbl_ = nullptr;
    std::unique_ptr<RvMessageLabel> messages_;
    bool filling_ = false;
};

} // namespace brelvo
