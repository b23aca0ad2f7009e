#include "core/util/GoogleColor.h"

namespace brelvo {
namespace {
struct Info {
    const char* name;
    RgbColor rgb;
};
// The values stand as Google defines them, even where they do not match their names.
constexpr Info INFO[] = {
    {"DEFAULT", {163, 41, 41}},       {"RED", {177, 54, 95}},          {"DARK_INDIGO", {122, 54, 122}},
    {"VIOLET", {82, 41, 163}},        {"DARK_VIOLET", {41, 82, 122}},  {"LIGHT_BLUE", {41, 82, 163}},
    {"INDIGO", {27, 136, 122}},       {"LIGHT_GREEN", {40, 117, 78}},  {"DARK_GREEN", {13, 120, 19}},
    {"GREEN", {82, 136, 0}},          {"YELLOW", {136, 136, 14}},      {"DARK_YELLOW", {171, 139, 0}},
    {"LIGHT_ORANGE", {190, 109, 0}},  {"DARK_ORANGE", {177, 68, 14}},  {"LIGHT_RED", {134, 90, 90}},
    {"LIGHT_VIOLET", {112, 87, 112}}, {"DARK_BLUE", {78, 93, 108}},    {"BLUE", {90, 105, 134}},
    {"LIGHT_INDIGO", {74, 113, 108}}, {"ORANGE", {110, 110, 65}},      {"LIGHT_YELLOW", {141, 111, 71}},
};
constexpr int COUNT = static_cast<int>(std::size(INFO));
static_assert(COUNT == 21);
} // namespace

QString getName(GoogleColor c) { return QString::fromLatin1(INFO[static_cast<int>(c)].name); }

RgbColor color(GoogleColor c) { return INFO[static_cast<int>(c)].rgb; }

QList<GoogleColor> googleColorValues() {
    QList<GoogleColor> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<GoogleColor>(i));
    return out;
}

} // namespace brelvo
