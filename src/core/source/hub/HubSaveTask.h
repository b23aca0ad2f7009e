#pragma once

#include <functional>

#include "core/model/calendar/CalSyncState.h"
#include "core/synchronize/AbstractSaveTask.h"

#include <memory>

namespace brelvo {

class HubService;

// Save task of one Hub source: writes the pass's local creations, changes and deletions
// to the Hub calendar through the event operations of HubService and keeps the Hub's
// item address and last-modified time on the written events. Typed Hub failures are
// reported on the message log and in the source's state; a failed deletion then still
// leaves the task as an error, and the events the Hub refused one by one are handed back
// as refused, so the engine keeps those marked for the next pass.
class HubSaveTask : public AbstractSaveTask {
public:
    HubSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action);
    // Tests hand in a client of their own.
    HubSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action, std::shared_ptr<HubService> client);

protected:
    void create(const EventList& events) override;
    void remove(const EventList& events) override;
    void update(const EventList& events) override;

private:
    bool reportingFailures(const std::function<void()>& action, bool everyFailure = false);
    EventList answered(const EventList& results, const EventList& sent, const char* operation) const;
    void report(const char* suffix, CalSyncState state, const char* error);
    // Events with a Hub address for this source; the others were never on the Hub.
    EventList onHub(const EventList& events) const;

    std::shared_ptr<HubService> hubClient;
};

} // namespace brelvo
