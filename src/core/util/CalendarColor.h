#pragma once

#include "core/util/RgbColor.h"

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The palette the program gives its own calendars. It lists the same 21 names in the
// same order as GoogleColor, so a Google calendar's colour maps by name.
enum class CalendarColor : int {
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

QString getName(CalendarColor color);
// The opaque colour of the constant.
RgbColor color(CalendarColor color);
// The name with "_" as " ", lower-cased ("dark yellow").
QString label(CalendarColor color);
QList<CalendarColor> calendarColorValues();
std::optional<CalendarColor> calendarColorFromName(const QString& name);
// The colour of one of the 21 constants, chosen uniformly (one generator per process).
RgbColor getRandomColor();

} // namespace brelvo
