#include "core/util/CalendarColor.h"

#include <QMutex>
#include <QMutexLocker>
#include <random>

namespace brelvo {
namespace {
struct Info {
    const char* name;
    RgbColor rgb;
};
constexpr Info INFO[] = {
    {"DEFAULT", {184, 0, 0}},        {"RED", {224, 0, 75}},          {"DARK_INDIGO", {144, 0, 102}},
    {"VIOLET", {114, 10, 181}},      {"DARK_VIOLET", {61, 0, 163}},  {"LIGHT_BLUE", {0, 122, 209}},
    {"INDIGO", {10, 171, 181}},      {"LIGHT_GREEN", {0, 144, 85}},  {"DARK_GREEN", {0, 144, 3}},
    {"GREEN", {135, 181, 10}},       {"YELLOW", {181, 175, 10}},     {"DARK_YELLOW", {255, 174, 0}},
    {"LIGHT_ORANGE", {255, 138, 0}}, {"DARK_ORANGE", {255, 96, 0}},  {"LIGHT_RED", {166, 77, 77}},
    {"LIGHT_VIOLET", {112, 67, 112}}, {"DARK_BLUE", {50, 80, 112}},  {"BLUE", {68, 102, 169}},
    {"LIGHT_INDIGO", {49, 123, 114}}, {"ORANGE", {117, 117, 43}},    {"LIGHT_YELLOW", {181, 131, 10}},
};
constexpr int COUNT = static_cast<int>(std::size(INFO));
static_assert(COUNT == 21);
} // namespace

QString getName(CalendarColor c) { return QString::fromLatin1(INFO[static_cast<int>(c)].name); }

RgbColor color(CalendarColor c) { return INFO[static_cast<int>(c)].rgb; }

QString label(CalendarColor c) { return getName(c).replace(QLatin1Char('_'), QLatin1Char(' ')).toLower(); }

QList<CalendarColor> calendarColorValues() {
    QList<CalendarColor> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<CalendarColor>(i));
    return out;
}

std::optional<CalendarColor> calendarColorFromName(const QString& name) {
    for (int i = 0; i < COUNT; ++i) {
        if (name == QLatin1String(INFO[i].name)) return static_cast<CalendarColor>(i);
    }
    return std::nullopt;
}

RgbColor getRandomColor() {
    static QMutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    QMutexLocker lock(&mutex);
    std::uniform_int_distribution<int> pick(0, COUNT - 1);
    return INFO[pick(generator)].rgb;
}

} // namespace brelvo
