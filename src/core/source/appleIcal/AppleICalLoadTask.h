#pragma once

#include "core/synchronize/AbstractLoadTask.h"

namespace brelvo {

class Event;

// Load task of an Apple iCal source. The bridge marks no changes, so the task compares what
// Apple iCal holds in the window with the stored events of the source: new items are
// created, changed ones updated when the stored copy was not edited since the last pass,
// and stored events Apple iCal no longer has are deleted under the same condition. A
// failure is reported on the message log and in the source's state; no changes are returned.
class AppleICalLoadTask : public AbstractLoadTask {
public:
    explicit AppleICalLoadTask(std::shared_ptr<SyncSource> source);

    QList<SyncEvent> call() override;

    // Whether Apple iCal's copy differs from the stored one in what Apple iCal keeps: name,
    // description, location, attendees, recurrence, time span and the attendees known by
    // name only. Blanks around texts and an empty text against none do not count.
    static bool hasAppleIcalContentChange(Event& stored, Event& loaded);

    // Registers the load and save tasks of APPLE_ICAL sources and the pass's cache flush
    // with TaskFactory (done at start-up).
    static void install();
};

} // namespace brelvo
