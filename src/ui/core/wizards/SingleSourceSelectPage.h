#pragma once

#include "ui/core/wizards/MultiSourceSelectPage.h"

namespace brelvo {

// The older single-choice kind page: the same six kinds as the source-kind page, with
// the same platform, offline and arrow-key rules, written as "nav.calendar_type". For
// "singlesource" it takes Hub when the wizard carries an imported Hub address, and then
// moves on by itself. No wizard of the program shows it.
class SingleSourceSelectPage : public MultiSourceSelectPage {
    Q_OBJECT
public:
    explicit SingleSourceSelectPage(QWidget* parent = nullptr);

    WizardValues getValues() override;
    // Back removes "nav.calendar_type"; Next asks nothing.
    WizardValues getValues(int n) override;
    void setValues(const WizardValues& values) override;
    bool isPageValid() override;
};

} // namespace brelvo
