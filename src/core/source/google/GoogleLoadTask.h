#pragma once

#include "core/synchronize/AbstractLoadTask.h"

namespace brelvo {

// Load task of a Google calendar source: reads the entries of the source's event feed
// that changed since the last pass and start inside the synchronisation window, page by
// page, and turns each into a change against the stored copy. Changed or cancelled
// instances of a recurring event become exception dates on their recurring event.
// A failure reported by Google sets the source's state, is shown on the message log and
// yields no changes; a transport failure leaves call() for the engine to report.
class GoogleLoadTask : public AbstractLoadTask {
public:
    // Entries per page, and the step of the start index.
    static constexpr int MAX_RESULT = 5000;

    explicit GoogleLoadTask(std::shared_ptr<SyncSource> source);

    QList<SyncEvent> call() override;

    // Registers the load and save tasks of GOOGLE sources with TaskFactory.
    static void install();

    // Tests: a smaller page (the feed still decides what a page holds).
    static void setPageSizeForTesting(int size);

private:
    QList<SyncEvent> load();
};

} // namespace brelvo
