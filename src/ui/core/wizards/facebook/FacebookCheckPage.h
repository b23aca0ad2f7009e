#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>

class QLabel;
class QThread;
class QVBoxLayout;

namespace brelvo {

// A Facebook wizard page whose Next runs a check against Facebook on a thread of its own
// and moves the wizard on by itself once the check succeeds; a failed check shows its
// notice and lets the user try again. Widgets are changed on the GUI thread only.
class FacebookCheckPage : public RvWizardPanel {
    Q_OBJECT
public:
    ~FacebookCheckPage() override;
    using RvWizardPanel::getValues;
    // Starts the check unless it succeeded already; the page adds no values.
    WizardValues getValues() override;
    // Tests: waits for the running check and delivers its result.
    bool waitForCheckForTesting(int timeoutMs = 10000);
    QLabel* notice() const { return notifyLbl_; }
    bool isChecking() const { return !thread_.isNull(); }

protected:
    FacebookCheckPage(const char* headerKey, const char* infoKey, QWidget* parent);
    // The privacy notes, the notice line and the text that asks for Next.
    void finishLayout(const char* continueKey);
    void showNotice(const QString& text, bool error, bool busy);
    // On the GUI thread before the check: false ends it there (the page shows why).
    virtual bool prepare() { return true; }
    // On the page's own thread: true when the wizard may go on.
    virtual bool check() = 0;
    virtual const char* busyKey() const = 0;
    virtual const char* errorKey() const = 0;
    void resetNotice();

    QVBoxLayout* body_ = nullptr;
    bool succeeded_ = false;

private:
    QLabel* nextLbl_ = nullptr;
    QLabel* notifyLbl_ = nullptr;
    QPointer<QThread> thread_;
};

} // namespace brelvo
