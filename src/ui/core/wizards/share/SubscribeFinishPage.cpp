/*
 * Subscribes the connector to an existing Hub calendar. readValues takes the chosen source from
 * "subscribe.source", and the worker only hands it back or fails without one, so no Hub call is
 * made. completeSource renames the source after the connector and makes it import before it joins.
 */
#include "ui/core/wizards/share/SubscribeFinishPage.h"

#include "core/model/calendar/SyncSource.h"

namespace brelvo {

SubscribeFinishPage::SubscribeFinishPage(QWidget* parent)
    : HubFinishPage({"wizard.subscribe.finish.header", "wizard.subscribe.finish.explain", "<cal_name>", "wizard.subscribe.finish.subscribing",
                     "wizard.subscribe.finish.subscribe_error"},
                    parent) {
    setIsSubscribePage(true);
}

// As a Hub plugin the connector's own sources take EXPORT_OVERRIDE, and the subscribed source
// imports.
SyncType SubscribeFinishPage::ownSourcesSyncType() const { return IS_HUB_PLUGIN() ? SyncType::EXPORT_OVERRIDE : SyncType::SYNC; }

void SubscribeFinishPage::readValues(const WizardValues& values) {
    subscribeSource_ = values.value(QStringLiteral("subscribe.source")).value<std::shared_ptr<SyncSource>>();
}

HubFinishPage::Work SubscribeFinishPage::prepareWork() {
    const auto source = subscribeSource_;
    return [source] {
        // A missing source surfaces through the base class's catch as the page's failure text.
        if (!source) throw std::runtime_error("the wizard named no Hub calendar to subscribe to");
        return source;
    };
}

void SubscribeFinishPage::completeSource(SyncSource& source) {
    // The subscribed source takes the connector's name, not the Hub calendar's own name.
    source.setName(calendar_->getName());
    source.setSyncType(IS_HUB_PLUGIN() ? SyncType::IMPORT : SyncType::SYNC);
}

} // namespace brelvo
