/*
 * Sets the sync window to 30 days back and 60 ahead and the interval to 60, installs event and
 * calendar stores, and runs passes that return once the manager is idle again; the destructor
 * resets the manager before clearing the event store.
 */
#include "support/SyncPasses.h"

#include "core/business/BConfiguration.h"
#include "core/synchronize/BCalendarSyncStore.h"
#include "core/synchronize/BEventSyncStore.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"

#include <gtest/gtest.h>

namespace brelvo::test {

SyncPasses::SyncPasses() {
    BConfiguration& config = BConfiguration::getInstance();
    config.set(QStringLiteral("sync_start_offset"), QStringLiteral("-30"));
    config.set(QStringLiteral("sync_end_offset"), QStringLiteral("60"));
    config.set(QStringLiteral("sync_time"), QStringLiteral("60"));
    EventSynchronizer::setEventStore(std::make_shared<BEventSyncStore>());
    SynchronizationMgr::setCalendarStore(std::make_shared<BCalendarSyncStore>());
}

SyncPasses::~SyncPasses() {
    SynchronizationMgr::resetForTesting();
    EventSynchronizer::setEventStore(nullptr);
}

void SyncPasses::run() {
    auto& mgr = SynchronizationMgr::getInstance();
    mgr.schedule(true);
    // A failed ASSERT only returns from run; the calling test goes on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(mgr.waitUntilIdleForTesting(20000));
}

} // namespace brelvo::test
