#pragma once

#include "core/model/calendar/CalendarFeature.h"

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The kind of a sync source (which connector serves it). Stored by ordinal.
enum class CalendarType : int { LOCAL, GOOGLE, OUTLOOK, ICAL, HUB, THIRTY_BOXES, APPLE_ICAL, MULTISYNC };

// The constant's name; also the text form used in log lines.
QString getName(CalendarType type);
// The fixed display name: "Brelvo", "Google", "Outlook", "iCal", "Hub", "30 Boxes",
// "Apple iCal", "Multiple Sources".
QString getLongTypeString(CalendarType type);
// The event features this kind of source cannot hold.
QList<CalendarFeature> getUnsupportedFeatures(CalendarType type);
QList<CalendarType> calendarTypeValues();
std::optional<CalendarType> calendarTypeFromOrdinal(int ordinal);
std::optional<CalendarType> calendarTypeFromName(const QString& name);

} // namespace brelvo
