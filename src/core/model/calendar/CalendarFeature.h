#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Event features that a source kind may lack; the pass drops them from copies sent to
// such a source. Stored by ordinal.
enum class CalendarFeature : int {
    PUBLISHED_DATE,
    CREATED_BY,
    LAST_MODIFIED_BY,
    PRE_ACTION,
    POST_ACTION,
    SEQUENCE,
    TAGS,
    LOCATION,
    AUTHORS,
    ATTENDEES,
    REMINDERS,
    XPROPERTIES
};

QString getName(CalendarFeature feature);
QList<CalendarFeature> calendarFeatureValues();
std::optional<CalendarFeature> calendarFeatureFromOrdinal(int ordinal);

} // namespace brelvo
