#pragma once

#include "ui/core/wizards/share/HubFinishPage.h"

namespace brelvo {

// Binds the Hub calendar the user subscribes to ("subscribe.source") into the wizard's
// connector; nothing is asked of the Hub.
class SubscribeFinishPage : public HubFinishPage {
    Q_OBJECT
public:
    explicit SubscribeFinishPage(QWidget* parent = nullptr);

    // Starts the subscription on a thread of its own and returns at once.
    void subscribeCalendar() { startFinishWork(); }

protected:
    SyncType ownSourcesSyncType() const override;
    void readValues(const WizardValues& values) override;
    Work prepareWork() override;
    void completeSource(SyncSource& source) override;

private:
    std::shared_ptr<SyncSource> subscribeSource_;
};

} // namespace brelvo
