/*
 * Builds the colour table from the same X-macro list as the enum, so RGB holds one entry per
 * enumerator in declaration order and an enumerator's int value is the index of its colour. Names
 * and lookups by name go through an EnumTable over PALETTE_NAMES.
 */
#include "core/util/CalendarColor.h"

#include "core/util/EnumTable.h"

#include <QMutex>
#include <QMutexLocker>
#include <random>

namespace brelvo {
namespace {
const EnumTable<CalendarColor, const char*> NAMES(PALETTE_NAMES);

// Each entry takes its own column with full alpha ORed in; the third column is not used here.
#define BV_OUR_RGB(name, ours, google) RgbColor::fromArgb(0xFF000000u | ours),
constexpr RgbColor RGB[] = {BV_PALETTE_COLORS(BV_OUR_RGB)};
#undef BV_OUR_RGB
constexpr int COUNT = static_cast<int>(std::size(RGB));
} // namespace

QString getName(CalendarColor c) { return NAMES.name(c); }

RgbColor color(CalendarColor c) { return RGB[static_cast<int>(c)]; }

QString label(CalendarColor c) { return getName(c).replace(QLatin1Char('_'), QLatin1Char(' ')).toLower(); }

QList<CalendarColor> calendarColorValues() { return NAMES.values(); }

std::optional<CalendarColor> calendarColorFromName(const QString& name) { return NAMES.fromName(name); }

RgbColor getRandomColor() {
    // All threads share one generator, so each call locks around it.
    static QMutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    QMutexLocker lock(&mutex);
    // The range is inclusive at both ends, so every colour can be picked.
    std::uniform_int_distribution<int> pick(0, COUNT - 1);
    return RGB[pick(generator)];
}

} // namespace brelvo
