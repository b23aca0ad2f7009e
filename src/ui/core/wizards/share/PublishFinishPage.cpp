/*
 * Publishes the connector as a new Hub calendar. prepareWork builds an owner-level Hub source
 * named after the connector and bound to the values' account. The worker thread hands that source
 * to HubService::shareNewCalendar. completeSource then stamps the sync time and marks the returned
 * source shared before the base class adds it to the connector.
 */
#include "ui/core/wizards/share/PublishFinishPage.h"

#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/hub/HubService.h"
#include "core/util/Clock.h"

namespace brelvo {

PublishFinishPage::PublishFinishPage(QWidget* parent)
    : HubFinishPage({"wizard.share.finish.header", "wizard.share.finish.explain", "<original_name>", "wizard.share.details.notify.working",
                     "wizard.share.details.notify.share_fail"},
                    parent) {
    setIsPublishPage(true);
}

// As a Hub plugin the connector's own sources import while the new Hub source exports; otherwise
// both sides sync.
SyncType PublishFinishPage::ownSourcesSyncType() const { return IS_HUB_PLUGIN() ? SyncType::IMPORT : SyncType::SYNC; }

HubFinishPage::Work PublishFinishPage::prepareWork() {
    auto source = std::make_shared<SyncSource>(QString(QLatin1String("")));
    source->setSource(QLatin1String(""));
    source->setDescription(QLatin1String(""));
    source->setCalSyncState(CalSyncState::ACTIVE);
    source->setName(calendar_->getName());
    source->setAccount(userAccount_);
    source->setCalendarType(CalendarType::HUB);
    source->setAccessLevel(AccessLevel::OWNER);
    source->setSyncType(IS_HUB_PLUGIN() ? SyncType::EXPORT : SyncType::SYNC);
    // The lambda captures its own copies of the source and account, so the worker never reads the
    // page's members.
    const auto account = userAccount_;
    return [source, account] { return HubService(account).shareNewCalendar(source); };
}

void PublishFinishPage::completeSource(SyncSource& source) {
    source.setLastSynchronizedDate(Clock::now());
    // Being shared, this source is skipped by the sync-type loop in HubFinishPage::setValues on a
    // later visit.
    source.setShared(true);
}

} // namespace brelvo
