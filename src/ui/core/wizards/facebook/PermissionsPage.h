#pragma once

#include "ui/core/wizards/facebook/FacebookCheckPage.h"

namespace brelvo {

// The status-update permission: its button opens Facebook's permission page, and Next
// asks Facebook whether the permission was granted.
class PermissionsPage : public FacebookCheckPage {
    Q_OBJECT
public:
    explicit PermissionsPage(QWidget* parent = nullptr);
    bool isPageValid() override { return succeeded_ && buttonClicked_; }
    void setValues(const WizardValues& values) override;
    // "SET_PERMISSIONS" opens the permission page and makes Next usable.
    void actionPerformed(const QString& command);

protected:
    bool check() override;
    const char* busyKey() const override { return "wizard.facebook.permissions.checking"; }
    const char* errorKey() const override { return "wizard.facebook.permissions.error"; }

private:
    bool buttonClicked_ = false;
};

} // namespace brelvo
