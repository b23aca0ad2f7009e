#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

namespace brelvo {

class LinkLabel;
class RvLabel;

// The share wizard's first page: names the connector to share and links to the Hub's
// home page.
class ShareStartPage : public RvWizardPanel {
    Q_OBJECT
public:
    explicit ShareStartPage(QWidget* parent = nullptr);

    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return true; }
    void setValues(const WizardValues& values) override;

    RvLabel* calendarNameLabel() const { return calNameLbl_; }
    RvLabel* shareLabel() const { return shareLbl_; }
    LinkLabel* learnMoreLabel() const { return learnMoreLbl_; }

private:
    RvLabel* headerLbl_ = nullptr;
    RvLabel* explainLbl_ = nullptr;
    RvLabel* shareLbl_ = nullptr;
    RvLabel* calNameLbl_ = nullptr;
    RvLabel* nextLbl_ = nullptr;
    LinkLabel* learnMoreLbl_ = nullptr;
    std::shared_ptr<BrCalendar> cal_;
};

} // namespace brelvo
