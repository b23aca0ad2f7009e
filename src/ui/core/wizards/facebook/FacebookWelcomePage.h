#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

namespace brelvo {

// The Facebook wizard's welcome: with a session key stored, leaving it forwards asks
// once whether the key may be replaced.
class FacebookWelcomePage : public RvWizardPanel {
    Q_OBJECT
public:
    explicit FacebookWelcomePage(QWidget* wizardWindow, QWidget* parent = nullptr);
    using RvWizardPanel::getValues;
    WizardValues getValues() override { return {}; }
    bool isPageValid() override;
    void setValues(const WizardValues&) override {}

private:
    QWidget* wizardWindow_;
    bool asked_ = false;
    bool flip_ = true;
};

} // namespace brelvo
