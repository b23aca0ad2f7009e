#pragma once

#include "core/source/boxes/ThirtyBoxesService.h"
#include "core/synchronize/AbstractLoadTask.h"

namespace brelvo {

// Load task of a 30Boxes source: reads the events changed (and deleted) in 30Boxes since
// the source's last synchronisation, keeps those inside the synchronisation window and
// turns each into a create, update or delete of the stored copy. A failure costs only
// this source: it is reported on the message log and in the source's state, and the task
// returns no changes (the source's date stays, so the next pass reads them again).
class ThirtyBoxesLoadTask : public AbstractLoadTask {
public:
    explicit ThirtyBoxesLoadTask(std::shared_ptr<SyncSource> source);

    QList<SyncEvent> call() override;

    // Registers the 30Boxes load and save tasks with TaskFactory.
    static void install();

private:
    ThirtyBoxesService boxService;
};

} // namespace brelvo
