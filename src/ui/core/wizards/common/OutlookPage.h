#pragma once

#include "core/util/RvOutlookDataFile.h"
#include "ui/core/listener/ActionListener.h"
#include "ui/core/utilities/component/OutlookCalendarTable.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QColor>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QThread;
class QVBoxLayout;

namespace brelvo {

class AddOutlookCalendarDialog;
class LinkLabel;
class RvDialog;
class RvLabel;
class RvMessageLabel;

// The Outlook calendar folder one side of a connector synchronises with: the data files
// and their calendar folders are loaded on a thread of their own and offered in a table,
// folders another connector (or the other side of this one) already uses cannot be
// ticked, and a new folder can be created in Outlook (and is then ticked). Writes the
// ticked folder as "outlook.calendar_list" (or "outlook.calendar.folder" for a two-way
// connector) with the Outlook profile.
class OutlookPage : public RvWizardPanel, public OutlookCalendarTable::Owner, public ActionListener {
    Q_OBJECT
public:
    using CheckMode = OutlookCalendarTable::CheckMode;
    using ColorMap = std::map<std::shared_ptr<BrCalendar>, QColor>;

    // Keys of the status messages.
    enum Message { ERROR = 0, LOADING = 1, CLEAR = 2, ERROR_NO_OUTLOOK = 3 };

    OutlookPage(RvDialog* wizardDialog, int index = 0, QWidget* parent = nullptr);
    ~OutlookPage() override;

    WizardValues getValues() override;
    // n <= 0 also abandons a load that still runs.
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;

    // "SELECT_ALL_CALENDARS", "CLEAR_SELECTION", "NEW_OUTLOOK_CALENDAR"; and from the
    // new-folder dialog "SAVE_CHANGES" and "CLOSE_DIALOG".
    void actionPerformed(const QString& command);
    void actionPerformed(const ActionEvent& event) override { actionPerformed(event.actionCommand); }

    // What the folder table asks of its page.
    CheckMode checkMode() const override { return chkMode_; }
    void setCheckMode(CheckMode mode) override { chkMode_ = mode; }
    // "valid" fires "PAGE_VALID", "invalid" fires "PAGE_INVALID".
    void fireEvent(const QString& state) override;

    // Kept for the wizards that hand it; the page does not use it.
    void setFrameOwner(QWidget* owner) { frameOwner_ = owner; }

    // The profile as shown: the user's text as the Outlook connection reports it.
    const QString& profile() const { return profile_; }

    // Tests: waits for the running load and delivers its result.
    bool waitForLoadForTesting(int timeoutMs = 10000);
    OutlookCalendarTable* calendarTable() const { return outlookCalendarTable_; }
    QLabel* profileLabel() const { return profileNameLbl_; }
    RvLabel* statusLabel() const { return errorLbl_; }
    QPushButton* addCalendarButton() const { return addCalBtn_; }
    AddOutlookCalendarDialog* addCalendarDialog() const;

private:
    struct Loaded;
    void init();
    void drawGui();
    void getOutlookInfo();
    void applyLoad(const Loaded& loaded);
    void loadingCompleteEnable();
    void clearCalendarPanel();
    void openNewCalendarDialog();
    void saveNewCalendar();
    void closeNewCalendarDialog();
    bool loading() const { return !thread_.isNull(); }
    WizardCalendarList checkedCalendars();

    OutlookCalendarTable::DataFiles outlookFolders_;
    bool hasOutlookFolders_ = false;
    QPointer<OutlookCalendarTable> outlookCalendarTable_;
    WizardCalendarList previouslySelectedCalendars_;
    std::shared_ptr<SyncSource> previouslySelectedSource_;
    ColorMap calendarColorHashMap_;
    QString outlookCalendarType_;
    bool inSyncCalendar_ = false;
    bool validCalendar_ = false;
    CheckMode chkMode_ = CheckMode::MULTIPLE;
    QString newCalendarName_;
    QString newCalendarDataFile_;
    QString profile_;
    QPointer<QThread> thread_;
    // Each load carries the number it was started with; only the latest one is shown.
    int loadGeneration_ = 0;
    QPointer<AddOutlookCalendarDialog> addCalDlg_;
    RvDialog* wizardDialog_ = nullptr;
    QPointer<QWidget> frameOwner_;

    QLabel* titleLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    QLabel* profileLbl_ = nullptr;
    QLabel* profileNameLbl_ = nullptr;
    QPushButton* selectAllBtn_ = nullptr;
    QPushButton* clearAllBtn_ = nullptr;
    QPushButton* addCalBtn_ = nullptr;
    QGroupBox* outlookCalendarsPnl_ = nullptr;
    QVBoxLayout* calendarsLayout_ = nullptr;
    QLabel* outlookHelpLbl_ = nullptr;
    LinkLabel* outlookHelpLnk_ = nullptr;
    LinkLabel* outlookHelpVistaLnk_ = nullptr;
    RvLabel* errorLbl_ = nullptr;
    std::unique_ptr<RvMessageLabel> zrnMsgLabel_;
};

} // namespace brelvo
