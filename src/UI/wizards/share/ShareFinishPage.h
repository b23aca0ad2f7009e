#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

namespace brelvo {

class RvLabel;

// The share wizard's last page: tells the user the connector is published and that
// Finish opens the Hub page where they choose who may see it.
class ShareFinishPage : public RvWizardPanel {
    Q_OBJECT
public:
    static constexpr int VGAP = 10;

    explicit ShareFinishPage(QWidget* parent = nullptr);

    // Always "user.open_permissions" and "user.sync_now", both true.
    WizardValues getValues() override;
    bool isPageValid() override { return true; }
    void setValues(const WizardValues& values) override;

    RvLabel* explainLabel() const { return explainLbl_; }

private:
    RvLabel* headerLbl_ = nullptr;
    RvLabel* explainLbl_ = nullptr;
    RvLabel* finishExplainLbl_ = nullptr;
};

} // namespace brelvo
