#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

namespace brelvo {

// The Facebook wizard's last page: Finish only, no Back, no Cancel.
class FacebookFinishPage : public RvWizardPanel {
    Q_OBJECT
public:
    explicit FacebookFinishPage(QWidget* parent = nullptr);
    using RvWizardPanel::getValues;
    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return true; }
    void setValues(const WizardValues&) override {}
};

} // namespace brelvo
