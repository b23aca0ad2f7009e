#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

class QLabel;

namespace brelvo {

class RvTextField;

// The connector's name, written trimmed under "calendar.name"; Next stays off while it
// is blank.
class StartNamePage : public RvWizardPanel {
    Q_OBJECT
public:
    explicit StartNamePage(QWidget* parent = nullptr);

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;
    void validateName();

    RvTextField* nameField() const { return nameFld_; }

private:
    QLabel* headerLbl_ = nullptr;
    QLabel* infoLbl_ = nullptr;
    QLabel* nameLbl_ = nullptr;
    RvTextField* nameFld_ = nullptr;
};

} // namespace brelvo
