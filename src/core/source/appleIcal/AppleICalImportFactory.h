#pragma once

#include "core/source/ical/transform/ICalImportFactory.h"

namespace brelvo {

// Reads the VEVENTs of the Apple iCal bridge: the iCalendar mapping with Apple's ids as
// item ids, the platform's zone on every event, display alarms as the only reminders and
// attendees without an address kept by name.
class AppleICalImportFactory : public ICalImportFactory {
public:
    explicit AppleICalImportFactory(std::shared_ptr<AbstractSyncSource> source);

    std::shared_ptr<Event> createEvent(icalcomponent* vevent) override;

    // The summary Apple iCal gives an event without a title (as the event's name holds it).
    static constexpr const char* UNKNOWN_SUMMARY = "&lt;unknown&gt;";

protected:
    void addAttendees(icalcomponent* vevent, Event& event) override;
    void addReminder(icalcomponent* vevent, Event& event) override;
};

} // namespace brelvo
