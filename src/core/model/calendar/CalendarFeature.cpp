/*
 * Names the event-feature constants and converts between ordinals and values, using the size of
 * the name table as the bound for ordinals.
 */
#include "core/model/calendar/CalendarFeature.h"

namespace brelvo {
namespace {
// The names must stay in enum order, because getName indexes this array by ordinal.
const char* const NAMES[] = {"PUBLISHED_DATE", "CREATED_BY", "LAST_MODIFIED_BY", "PRE_ACTION",
                             "POST_ACTION",    "SEQUENCE",   "TAGS",             "LOCATION",
                             "AUTHORS",        "ATTENDEES",  "REMINDERS",        "XPROPERTIES"};
constexpr int COUNT = static_cast<int>(std::size(NAMES));
} // namespace

// There is no range check here: the value must be one of the declared constants.
QString getName(CalendarFeature feature) { return QString::fromLatin1(NAMES[static_cast<int>(feature)]); }

QList<CalendarFeature> calendarFeatureValues() {
    QList<CalendarFeature> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<CalendarFeature>(i));
    return out;
}

std::optional<CalendarFeature> calendarFeatureFromOrdinal(int ordinal) {
    // An ordinal outside 0 to COUNT-1 gives no value rather than an out-of-range constant.
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<CalendarFeature>(ordinal);
}

} // namespace brelvo
