#pragma once

#include <QList>
#include <memory>

namespace brelvo {

class Event;

// Finds copies of one another among the events of one connector, keeps one event of
// each group and marks the others deleted (stored in one batch), so the next pass sends
// their deletion to the sources. Used by the pass and by the connector clean-up.
class DuplicateResolver {
public:
    using EventList = QList<std::shared_ptr<Event>>;

    static bool isAutomaticRemovalEnabled();
    static bool isMatchOnOriginEnabled();
    static bool isMatchOnLocationEnabled();
    static bool isMatchOnAttendeeEnabled();

    // Whether b is a copy of a under the given options.
    static bool match(const Event& a, const Event& b, bool origin, bool location, bool attendees);

    // Groups the events and judges each group without storing anything: the survivor of
    // each group (single events included) in group order, and the losers, marked modified
    // and deleted. Events already marked deleted take no part; each event joins at most one
    // group, the first whose first event it matches.
    // Removes the duplicates among the events with the three options read from the settings.
    static EventList removeDuplicates(const EventList& events);
    // Marks the losers of each group deleted and stores them in one batch through the event
    // service; returns the survivor of each group, in group order.
    static EventList removeDuplicates(const EventList& events, bool origin, bool location, bool attendees);

    struct Outcome {
        EventList kept;
        EventList removed;
    };
    static Outcome resolve(const EventList& events, bool origin, bool location, bool attendees);
};

} // namespace brelvo
