#pragma once

namespace brelvo {

// The X-BRELVO-* names through which the fields an iCalendar VEVENT cannot say (item ids,
// origin id, pre- and post-actions, typed reminders, extra properties) travel in every
// iCalendar text this program writes and reads. Never instantiated.
class ICalProperties {
public:
    ICalProperties() = delete;

    static constexpr const char* EVENT_SOURCE = "X-BRELVO-EVENT-SOURCE";
    static constexpr const char* ORIGINAL_SOURCE = "X-BRELVO-ORIGINAL-SOURCE";
    static constexpr const char* ORIGIN_ID = "X-BRELVO-ORIGIN-ID";
    static constexpr const char* PARAM_POST_TIME = "X-BRELVO-POST-TIME";
    static constexpr const char* PARAM_PRE_TIME = "X-BRELVO-PRE-TIME";
    static constexpr const char* PARAM_REMINDER_ABSOLUTE_TRIGGER = "X-BRELVO-REMINDER-ABSOLUTE";
    static constexpr const char* PARAM_REMINDER_RELATIVE_TRIGGER = "X-BRELVO-REMINDER-RELATIVE";
    static constexpr const char* PARAM_XPROPERTY_VALUE = "X-BRELVO-XPROPERTY-VALUE";
    static constexpr const char* POST_ACTION = "X-BRELVO-POST-ACTION";
    static constexpr const char* PRE_ACTION = "X-BRELVO-PRE-ACTION";
    static constexpr const char* PROPERTY_ATTENDEE_NAMES = "X-BRELVO-NOEMAIL-ATTENDEES";
    static constexpr const char* REMINDER = "X-BRELVO-REMINDER";
    static constexpr const char* XPROPERTY = "X-BRELVO-XPROPERTY";

    // Other non-standard names the iCalendar code reads or writes.
    static constexpr const char* TZ_LOCATION = "X-LIC-LOCATION";
    static constexpr const char* NO_CONTENT = "X-NO-CONTENT";
};

} // namespace brelvo
