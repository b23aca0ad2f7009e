#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

#include <functional>

class QLabel;

namespace brelvo {

class LinkLabel;

// The first page of the first-run wizard: a welcome, the note that set-up needs the
// internet, and a link to the proxy settings.
class WelcomePage : public RvWizardPanel {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget* parentDialog, QWidget* parent = nullptr);

    using RvWizardPanel::getValues;
    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return true; }
    void setValues(const WizardValues& values) override;
    // "PROXY_SETTINGS" opens the proxy settings over the wizard.
    void actionPerformed(const QString& command);

    // What opens the proxy settings dialog over its owner; installed by the dialog's side.
    static void setProxyDialogOpener(std::function<void(QWidget* owner)> opener);
    LinkLabel* proxyLink() const { return proxyLnk_; }
    QLabel* header() const { return headerLbl_; }

private:
    QWidget* parentDialog_;
    QLabel* headerLbl_ = nullptr;
    QLabel* infoLbl_ = nullptr;
    QLabel* internetWarningLbl_ = nullptr;
    QLabel* beginLbl_ = nullptr;
    LinkLabel* proxyLnk_ = nullptr;
};

} // namespace brelvo
