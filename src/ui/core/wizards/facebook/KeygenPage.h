#pragma once

#include "ui/core/wizards/facebook/FacebookCheckPage.h"

namespace brelvo {

class RvTextField;

// The one-time code that Facebook generates for the program: Next clears the stored
// session and exchanges the code for a new session key.
class KeygenPage : public FacebookCheckPage {
    Q_OBJECT
public:
    explicit KeygenPage(QWidget* parent = nullptr);
    bool isPageValid() override { return succeeded_; }
    void setValues(const WizardValues& values) override;
    // "GENERATE_CODE" opens Facebook's code generator.
    void actionPerformed(const QString& command);
    RvTextField* codeField() const { return keyFld_; }

protected:
    bool prepare() override;
    bool check() override;
    const char* busyKey() const override { return "wizard.facebook.keygen.initializing"; }
    const char* errorKey() const override { return "wizard.facebook.keygen.error"; }

private:
    RvTextField* keyFld_ = nullptr;
    QString code_;
};

} // namespace brelvo
