#pragma once

#include "UI/wizards/share/HubShareUploadPage.h"

#include <QIcon>

namespace brelvo {

class RvLabel;

// The share wizard's page that publishes the connector on the Hub as soon as it is
// entered and moves on by itself once the Hub has accepted it. A failure stays on the
// page with its notice; the next Next tries again. Its other form (forCalendarWizard)
// takes the connector and its name from the new-connector wizard's keys.
class SharePublishingPage : public HubShareUploadPage {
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

    void uploadCalendar();

    // Tests: waits for the running upload and delivers its outcome.
    bool waitForUploadForTesting(int timeoutMs = 10000);

private:
    bool uploadStarted_ = false;
    bool forCalendarWizard_;
    QIcon loadingIcon_;
    QIcon loadingFinishedIcon_;
    RvLabel* headerLbl_ = nullptr;
    RvLabel* explainLbl_ = nullptr;
    QString calName_ = QStringLiteral("");
};

} // namespace brelvo
