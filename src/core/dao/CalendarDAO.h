#pragma once

#include "core/model/calendar/BrCalendar.h"

#include <QList>
#include <memory>

namespace brelvo {

// Reads and writes connectors: a calendar with its tags and its sync sources (saved and
// deleted with it). `remove` is the delete operation (a reserved word in C++).
class CalendarDAO {
public:
    virtual ~CalendarDAO() = default;
    // The calendars not marked deleted.
    virtual QList<std::shared_ptr<BrCalendar>> load() = 0;
    // The calendar with that key, or null.
    virtual std::shared_ptr<BrCalendar> load(qint64 key) = 0;
    // Points every source at the calendar and saves it with its sources; a stored source
    // it no longer lists is deleted. Keys of new rows are written back.
    virtual void save(const std::shared_ptr<BrCalendar>& calendar) = 0;
    // Deletes the stored calendar with that key and its sources. Refused by the store while
    // events or event links still refer to them (purge the events first).
    virtual void remove(const std::shared_ptr<BrCalendar>& calendar) = 0;
};

} // namespace brelvo
