#pragma once

#include "core/source/ical/transform/ICalExportFactory.h"

namespace brelvo {

// Writes events as the VEVENTs the Apple iCal bridge takes: the iCalendar mapping in the
// system's zone, with the event's local id, the all-day mark, no organiser and no alarms
// (Apple iCal keeps its own), and attendees without an address written by name.
class AppleICalExportFactory : public ICalExportFactory {
public:
    explicit AppleICalExportFactory(std::shared_ptr<AbstractSyncSource> source);

    IcalComponentPtr createEvent(Event& event) override;
    IcalComponentPtr createFreeBusyEvent(Event& event) override;

    // The calendar address an attendee without e-mail address is written with.
    static constexpr const char* NO_MAIL_ADDRESS = "invalid:nomail";

protected:
    void addAttendees(Event& event, icalcomponent* vevent) override;
    void addReminder(Event& event, icalcomponent* vevent) override;

private:
    void useSystemZone(Event& event) const;
    void addLocalId(Event& event, icalcomponent* vevent) const;
};

} // namespace brelvo
