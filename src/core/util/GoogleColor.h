#pragma once

#include "core/util/RgbColor.h"

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The colours Google Calendar gives calendars; the same 21 names in the same order
// as CalendarColor, into which the Google connector translates them by name.
enum class GoogleColor : int {
    DEFAULT,
    RED,
    DARK_INDIGO,
    VIOLET,
    DARK_VIOLET,
    LIGHT_BLUE,
    INDIGO,
    LIGHT_GREEN,
    DARK_GREEN,
    GREEN,
    YELLOW,
    DARK_YELLOW,
    LIGHT_ORANGE,
    DARK_ORANGE,
    LIGHT_RED,
    LIGHT_VIOLET,
    DARK_BLUE,
    BLUE,
    LIGHT_INDIGO,
    ORANGE,
    LIGHT_YELLOW
};

QString getName(GoogleColor color);
RgbColor color(GoogleColor color);
QList<GoogleColor> googleColorValues();

} // namespace brelvo
