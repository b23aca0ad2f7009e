#pragma once

#include "core/synchronize/AbstractLoadTask.h"

#include <QDateTime>
#include <QString>

namespace brelvo {

struct OutlookRestriction;

// Load task of one Outlook calendar folder: reads the appointments inside the
// synchronisation window through the shared connection, maps them to events and compares
// them with what the store holds for the source, giving new, changed and vanished items.
// It never writes to Outlook. A failure is reported on the message log and in the
// source's state, and the task then reports no changes.
class OutlookLoadTask : public AbstractLoadTask {
public:
    explicit OutlookLoadTask(std::shared_ptr<SyncSource> source);

    QList<SyncEvent> call() override;

    // Registers the Outlook tasks with TaskFactory (which keeps them off Windows).
    static void install();

    // The item query for the window; either bound may be missing.
    static OutlookRestriction createDateFilter(const QDateTime& start, const QDateTime& end);
};

} // namespace brelvo
