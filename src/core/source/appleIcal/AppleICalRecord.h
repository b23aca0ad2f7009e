#pragma once

#include <QString>
#include <libical/ical.h>
#include <optional>

namespace brelvo {

// Reads and writes the single-valued X- properties ("X-RECORD-ID", "X-TITLE", ...) by which
// the Apple iCal bridge describes its calendars and events. Never instantiated.
class AppleICalRecord {
public:
    AppleICalRecord() = delete;

    // The value of the first property of that name, or none.
    static std::optional<QString> get(icalcomponent* component, const char* name);
    // Replaces every property of that name by one with `value`.
    static void set(icalcomponent* component, const char* name, const QString& value);
    static void remove(icalcomponent* component, const char* name);
    // The text of a present, non-empty value, otherwise `fallback`'s.
    static QString getOr(icalcomponent* component, const char* name, const char* fallback);
};

} // namespace brelvo
