#pragma once

#include "core/util/PaletteColors.h"
#include "core/util/RgbColor.h"

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The colours Google Calendar gives calendars, listed in PaletteColors.h beside ours;
// the Google connector translates them into CalendarColor by name.
#define BV_PALETTE_ENUMERATOR(name, ours, google) name,
enum class GoogleColor : int { BV_PALETTE_COLORS(BV_PALETTE_ENUMERATOR) };
#undef BV_PALETTE_ENUMERATOR

QString getName(GoogleColor color);
RgbColor color(GoogleColor color);
QList<GoogleColor> googleColorValues();

} // namespace brelvo
