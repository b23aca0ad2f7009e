#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

class QLabel;

namespace brelvo {

// The last page of the first-run wizard: set-up is done; Finish continues.
class FirstRunFinishPage : public RvWizardPanel {
    Q_OBJECT
public:
    explicit FirstRunFinishPage(QWidget* parent = nullptr);

    using RvWizardPanel::getValues;
    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return true; }
    void setValues(const WizardValues& values) override;

private:
    QLabel* headerLbl_ = nullptr;
    QLabel* infoLbl_ = nullptr;
    QLabel* finishLbl_ = nullptr;
};

} // namespace brelvo
