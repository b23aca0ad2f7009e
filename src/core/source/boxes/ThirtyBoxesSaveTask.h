#pragma once

#include "core/source/boxes/ThirtyBoxesService.h"
#include "core/synchronize/AbstractSaveTask.h"

namespace brelvo {

// Save task of a 30Boxes source: adds, changes or deletes the pass's local changes in
// 30Boxes, one request per event. Invitations are never changed there. Every event that
// 30Boxes did not take is logged; once the whole list was tried the task fails, so the
// source is marked in error and the next pass tries those events again. Item ids of the
// events that were added are kept either way.
class ThirtyBoxesSaveTask : public AbstractSaveTask {
public:
    ThirtyBoxesSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action);

protected:
    void create(const EventList& events) override;
    void remove(const EventList& events) override;
    void update(const EventList& events) override;

private:
    // Throws when `failed` events of `tried` were not written.
    void failIfAny(int failed, int tried, const char* verb);

    ThirtyBoxesService thirtyBoxesClient;
};

} // namespace brelvo
