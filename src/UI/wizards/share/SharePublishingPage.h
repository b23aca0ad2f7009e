#pragma once

#include "core/model/Account.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QIcon>
#include <QPointer>
#include <optional>

class QThread;

namespace brelvo {

class RvLabel;

// The share wizard's page that publishes the connector on the Hub as soon as it is
// entered and moves on by itself once the Hub has accepted it. A failure stays on the
// page with its notice; the next Next tries again. Its other form (forCalendarWizard)
// takes the connector and its name from the new-connector wizard's keys.
class SharePublishingPage : public RvWizardPanel {
    Q_OBJECT
public:
    static constexpr int HGAP = 10;
    static constexpr int VGAP = 10;

    explicit SharePublishingPage(bool forCalendarWizard, QWidget* parent = nullptr);

    WizardValues getValues() override { return {}; }
    // n > 0 starts an upload unless one runs or one has succeeded.
    WizardValues getValues(int n) override;
    bool isPageValid() override { return uploadSuccess_; }
    void setValues(const WizardValues& values) override;

    void disableCancel() { setCanCancel(false); }
    void uploadCalendar();

    RvLabel* notifyLabel() const { return notifyLbl_; }
    bool isUploading() const { return !uploadThread_.isNull(); }
    // Tests: waits for the running upload and delivers its outcome.
    bool waitForUploadForTesting(int timeoutMs = 10000);

private:
    void uploadFinished(const std::optional<QString>& failure);

    bool uploadSuccess_ = false;
    bool uploadStarted_ = false;
    bool forCalendarWizard_;
    QIcon loadingIcon_;
    QIcon loadingFinishedIcon_;
    RvLabel* headerLbl_ = nullptr;
    RvLabel* explainLbl_ = nullptr;
    RvLabel* notifyLbl_ = nullptr;
    QPointer<QThread> uploadThread_;
    std::shared_ptr<BrCalendar> cal_;
    QString calName_ = QStringLiteral("");
    std::shared_ptr<Account> userAccount_;
};

} // namespace brelvo
