#pragma once

#include "core/model/calendar/SyncType.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QThread;

namespace brelvo {

class Account;
class RvLabel;
class SyncSource;

// What the two pages that end a Hub share flow have in common: they take the connector
// from the wizard's values, show what will happen, and when Finish (which reads
// "Publish" or "Subscribe") is pressed add a Hub source to the connector on a thread of
// their own; the wizard completes once the page reports it can finish. A failure shows
// on the status line and leaves the button to be pressed again.
class HubFinishPage : public RvWizardPanel {
    Q_OBJECT
public:
    static constexpr int VGAP = 10;

    // After a success only "calendar" (the connector with its new source); before, the
    // work is started and nothing is returned.
    WizardValues getValues() override;
    // n <= 0: nothing, so Back removes no keys.
    WizardValues getValues(int n) override;
    bool isPageValid() override { return true; }
    void setValues(const WizardValues& values) override;
    // Starts the page's work unless it is running already.
    void startFinishWork() override;

    // The connector the page works on (none when the values named none).
    const std::shared_ptr<BrCalendar>& calendar() const { return calendar_; }
    bool isSucceeded() const { return success_; }
    // Tests: waits for the running work and delivers its result.
    bool waitForWorkForTesting(int timeoutMs = 10000);
    QLabel* headerLabel() const { return headerLbl_; }
    QLabel* explainLabel() const { return explainLbl_; }
    RvLabel* notifyLabel() const { return notifyLbl_; }

protected:
    struct Texts {
        const char* header;
        const char* explain;
        const char* placeholder;
        const char* working;
        const char* failed;
    };
    // What the worker thread runs: gives the source to add to the connector, or throws.
    using Work = std::function<std::shared_ptr<SyncSource>()>;

    HubFinishPage(const Texts& texts, QWidget* parent);

    // The sync type the connector's own (unshared) sources take.
    virtual SyncType ownSourcesSyncType() const = 0;
    // Reads the page's own values (after the connector is known).
    virtual void readValues(const WizardValues& values) { Q_UNUSED(values); }
    // The work of one press, prepared on the GUI thread.
    virtual Work prepareWork() = 0;
    // Completes the new source on the GUI thread before it joins the connector.
    virtual void completeSource(SyncSource& source) { Q_UNUSED(source); }

    std::shared_ptr<BrCalendar> calendar_;
    std::shared_ptr<Account> userAccount_;

private:
    void init();
    void drawGui();
    void showStatus(const QString& message, bool busy);
    void applyResult(const std::shared_ptr<SyncSource>& source, const QString& failure);

    Texts texts_;
    bool success_ = false;
    QPointer<QThread> worker_;
    // Each piece of work carries the number it was started with; only the latest counts.
    int generation_ = 0;
    QLabel* headerLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    RvLabel* notifyLbl_ = nullptr;
};

} // namespace brelvo
