#pragma once

#include "core/model/calendar/BrCalendar.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace brelvo {

// What the event pages need of a calendar view: the calendars new events may go to,
// the default one among them, and the descriptions offered for time before and after
// an event. The program registers none; a calendar view that shows those pages does.
class UITimeSpaceMgr {
public:
    using CalendarPtr = std::shared_ptr<BrCalendar>;

    virtual ~UITimeSpaceMgr() = default;

    virtual QList<CalendarPtr> getEditableCalendars() = 0;
    // None when no calendar is the default.
    virtual CalendarPtr getDefaultCalendar() = 0;
    virtual void setDefaultCalendar(const CalendarPtr& calendar) = 0;
    virtual QStringList getPreTimeDescriptions() = 0;
    virtual QStringList getPostTimeDescriptions() = 0;
};

} // namespace brelvo
