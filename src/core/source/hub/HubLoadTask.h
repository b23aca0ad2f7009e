#pragma once

#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/CalSyncState.h"
#include "core/synchronize/AbstractLoadTask.h"

#include <memory>

namespace brelvo {

class HubService;

// Load task of one Hub source. Each pass it first compares the source's access level
// with the one the Hub reports and, when the calendar became free/busy or stopped being
// so, rewrites the events already stored for it; then it fetches the events changed on
// the Hub since the source was last synchronised and turns those inside the window into
// creations, updates and deletions. A Hub failure is reported on the message log and in
// the source's state, and the task returns no changes (the stored events stay as they are).
class HubLoadTask : public AbstractLoadTask {
public:
    explicit HubLoadTask(std::shared_ptr<SyncSource> source);
    // Tests hand in a client of their own.
    HubLoadTask(std::shared_ptr<SyncSource> source, std::shared_ptr<HubService> client);

    QList<SyncEvent> call() override;

    // Registers the Hub's load and save tasks and its reachability test with TaskFactory.
    static void install();

private:
    QList<SyncEvent> load();
    void rewriteForAccessLevel(AccessLevel before, AccessLevel after);
    void fail(const char* suffix, CalSyncState state, const char* error);

    std::shared_ptr<HubService> hubClient;
};

} // namespace brelvo
