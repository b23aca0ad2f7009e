#pragma once

#include "core/synchronize/AbstractSaveTask.h"

namespace brelvo {

class Outlook;

// Save task of one Outlook calendar folder: creates appointments for new events,
// rewrites the appointments of changed ones (a changed exception rewrites its whole
// series) and deletes those of removed ones, recording on each event's link the ids the
// next load matches on. Each batch reports its count on the message log; a batch in
// which an event failed leaves the source in ERROR and raises once the batch is done,
// so the engine keeps what it could not write for the next pass.
class OutlookSaveTask : public AbstractSaveTask {
public:
    OutlookSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action);

protected:
    void create(const EventList& events) override;
    void remove(const EventList& events) override;
    void update(const EventList& events) override;

private:
    void saveEventExceptions(const EventList& exceptions, const EventList& batch, const std::shared_ptr<Outlook>& outlook);
};

} // namespace brelvo
