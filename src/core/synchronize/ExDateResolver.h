#pragma once

#include <QList>
#include <memory>

namespace brelvo {

class Event;

// Turns the exception dates of a recurring event into cancelled occurrence exceptions, so
// the store holds skipped occurrences in one form whatever the source sent. Used by the
// pass for events loaded from sources that express skipped occurrences as dates.
class ExDateResolver {
public:
    // New, unsaved cancelled exceptions for the exception dates that have no exception
    // event yet (compared to the millisecond); empty when there is nothing to add. Reads
    // the existing exceptions through the pass's event store.
    static QList<std::shared_ptr<Event>> resolveExDates(const std::shared_ptr<Event>& master);
};

} // namespace brelvo
