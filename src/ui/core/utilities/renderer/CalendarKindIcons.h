#pragma once

#include "core/model/calendar/BrCalendar.h"
#include "ui/core/utilities/renderer/RendererLabel.h"

#include <initializer_list>

namespace brelvo {

// The pictures of a calendar's source kinds that the calendar lists draw beside its name,
// loaded once per renderer: one kind, several (sync) or none (local).
class CalendarKindIcons {
public:
    CalendarKindIcons();

    const RendererIcon& sync() const { return sync_; }
    const RendererIcon& local() const { return local_; }
    // The picture of the first kind in `order` that the calendar has a source of, counted
    // or not; the local picture when it has none of them.
    const RendererIcon& firstKindOf(const BrCalendar& calendar, std::initializer_list<CalendarType> order) const;

private:
    const RendererIcon* kind(CalendarType type) const;

    RendererIcon sync_, local_, ical_, outlook_, appleICal_, google_, hub_;
};

} // namespace brelvo
