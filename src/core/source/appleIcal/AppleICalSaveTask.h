#pragma once

#include "core/synchronize/AbstractSaveTask.h"

namespace brelvo {

// Save task of an Apple iCal source: creates, updates or deletes the pass's local changes in
// the source's Apple iCal calendar through AppleICalService. Tasks are never sent; deleted
// and cancelled events are not created or updated. A failure is reported on the message log
// and in the source's state and then raised, so the pass neither counts a deletion as done
// nor moves the source's last-synchronised date.
class AppleICalSaveTask : public AbstractSaveTask {
public:
    AppleICalSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action);

protected:
    void create(const EventList& events) override;
    void update(const EventList& events) override;
    void remove(const EventList& events) override;

private:
    void fail(const std::exception& e, const QString& line);
};

} // namespace brelvo
