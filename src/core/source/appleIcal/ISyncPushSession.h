#pragma once

#include "core/model/event/BrTimeZone.h"

#include <QList>
#include <QStringList>

namespace brelvo {

// A writing session of the Apple iCal bridge. Changes are queued and take effect together
// at commitChanges; a failed commit changes nothing. Every operation raises ISyncException.
class ISyncPushSession {
public:
    virtual ~ISyncPushSession() = default;

    // New calendars, each a VCALENDAR carrying at least "X-TITLE".
    virtual void createCalendars(const QList<IcalComponentPtr>& calendars) = 0;
    // Calendars named by "X-RECORD-ID": the X- properties given replace the stored ones,
    // the others stay.
    virtual void updateCalendars(const QList<IcalComponentPtr>& calendars) = 0;
    // New events, each placed in the calendar its "X-CALENDAR-ID" names. After the commit
    // each given VEVENT carries the "X-RECORD-ID" the bridge gave it.
    virtual void createEvents(const QList<IcalComponentPtr>& events) = 0;
    // Events named by "X-RECORD-ID", each replaced whole by the given VEVENT.
    virtual void updateEvents(const QList<IcalComponentPtr>& events) = 0;
    // Events by record id; deleting a recurring event deletes its changed occurrences.
    virtual void deleteEvents(const QStringList& recordIds) = 0;
    virtual void commitChanges() = 0;
};

} // namespace brelvo
