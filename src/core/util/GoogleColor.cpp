/*
 * Maps each GoogleColor to its name and to an opaque RGB value, both tables built from one palette
 * list so their order matches the enum.
 */
#include "core/util/GoogleColor.h"

#include "core/util/EnumTable.h"

namespace brelvo {
namespace {
const EnumTable<GoogleColor, const char*> NAMES(PALETTE_NAMES);

// Setting the top byte to 0xFF makes every colour fully opaque.
#define BV_GOOGLE_RGB(name, ours, google) RgbColor::fromArgb(0xFF000000u | google),
constexpr RgbColor RGB[] = {BV_PALETTE_COLORS(BV_GOOGLE_RGB)};
#undef BV_GOOGLE_RGB
} // namespace

QString getName(GoogleColor c) { return NAMES.name(c); }

RgbColor color(GoogleColor c) { return RGB[static_cast<int>(c)]; }

QList<GoogleColor> googleColorValues() { return NAMES.values(); }

} // namespace brelvo
