#pragma once

#include "core/model/event/BrTimeZone.h"

#include <QList>

namespace brelvo {

// A session of the Apple iCal bridge that reads everything once per pass.
class ISyncPullSession {
public:
    virtual ~ISyncPullSession() = default;

    // Every calendar with its events, in the form of ISyncSession::listAllCalendars. Each
    // event VEVENT carries "X-RECORD-ID", "X-CALENDAR-ID" and, for a changed occurrence of
    // a recurring event, "X-MAIN-EVENT" (its master's record id). Raises ISyncException.
    virtual QList<IcalComponentPtr> listAllCalendarsAndEvents() = 0;
    // Marks what was read as seen by this client.
    virtual void acceptPendingUpdates() = 0;
};

} // namespace brelvo
