#pragma once

#include "ui/core/wizards/share/HubFinishPage.h"

namespace brelvo {

// Publishes the wizard's connector on the Hub as a new calendar owned by the Hub account
// of the values ("brelvo.account"); the new, shared Hub source joins the connector.
class PublishFinishPage : public HubFinishPage {
    Q_OBJECT
public:
    explicit PublishFinishPage(QWidget* parent = nullptr);

    // Starts the publishing on a thread of its own and returns at once.
    void uploadCalendar() { startFinishWork(); }

protected:
    SyncType ownSourcesSyncType() const override;
    Work prepareWork() override;
    void completeSource(SyncSource& source) override;
};

} // namespace brelvo
