#pragma once

#include "core/util/PaletteColors.h"
#include "core/util/RgbColor.h"

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The palette the program gives its own calendars, listed in PaletteColors.h beside Google's
// so that a Google calendar's colour maps by name.
#define BV_PALETTE_ENUMERATOR(name, ours, google) name,
enum class CalendarColor : int { BV_PALETTE_COLORS(BV_PALETTE_ENUMERATOR) };
#undef BV_PALETTE_ENUMERATOR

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
