#pragma once

#include "core/model/Account.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <memory>

class QLabel;
class QThread;

namespace brelvo {

class RvLabel;
class RvMessageLabel;
class RvTextArea;
class RvTextField;

// Names and describes a new private Hub calendar; Next creates it on the Hub for the
// account of the Hub account page, on a thread of its own, and the wizard moves on by
// itself once the Hub has answered. Writes a new connector carrying the Hub calendar as
// its one source under "hub.calendar_list".
class CreateHubCalPage : public RvWizardPanel {
    Q_OBJECT
public:
    enum Message { ERROR = 0, LOADING = 1, CLEAR = 2 };

    explicit CreateHubCalPage(int index, QWidget* parent = nullptr);
    ~CreateHubCalPage() override;

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;

    // Tests: waits for the running creation and delivers its result.
    bool waitForCreationForTesting(int timeoutMs = 10000);
    RvTextField* nameField() const { return nameTxtFld_; }
    RvTextArea* descriptionField() const { return descriptionTxtArea_; }
    QLabel* statusLabel() const;

private:
    void startCreation();
    void nameEdited();
    void enableFields(bool enabled);

    std::shared_ptr<Account> userAccount_;
    std::shared_ptr<BrCalendar> newHubCal_;
    bool isSuccessful_ = false;
    QPointer<QThread> thread_;

    QLabel* titleLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    RvTextField* nameTxtFld_ = nullptr;
    RvTextArea* descriptionTxtArea_ = nullptr;
    RvLabel* errorLbl_ = nullptr;
    std::unique_ptr<RvMessageLabel> messages_;
};

} // namespace brelvo
