/*
 * Maps notification kinds to their names and back, using the one list of kinds the header declares
 * as a macro.
 */
#include "core/brelvoEvent/UIEventType.h"

#include <array>

namespace brelvo {
namespace {

// Each listed kind expands to its own name as a string literal, so the array follows the
// declaration order and index equals ordinal.
#define BV_UI_EVENT_TYPE_NAME(name) #name,
constexpr std::array<const char*, UI_EVENT_TYPE_COUNT> names = {BV_UI_EVENT_TYPES(BV_UI_EVENT_TYPE_NAME)};
#undef BV_UI_EVENT_TYPE_NAME

#define BV_UI_EVENT_TYPE_ONE(name) +1
// Expands to 0 +1 +1 … for each listed kind, so compilation fails if the declared count and the
// list disagree.
static_assert(0 BV_UI_EVENT_TYPES(BV_UI_EVENT_TYPE_ONE) == UI_EVENT_TYPE_COUNT, "UIEventType count changed");
#undef BV_UI_EVENT_TYPE_ONE

} // namespace

QString getName(UIEventType type) {
    const int ordinal = static_cast<int>(type);
    // An ordinal outside the table yields a null QString rather than reading past the array.
    if (ordinal < 0 || ordinal >= UI_EVENT_TYPE_COUNT) return QString();
    return QString::fromLatin1(names[static_cast<size_t>(ordinal)]);
}

std::optional<UIEventType> uiEventTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= UI_EVENT_TYPE_COUNT) return std::nullopt;
    return static_cast<UIEventType>(ordinal);
}

std::optional<UIEventType> uiEventTypeFromName(const QString& name) {
    // Linear, exact and case-sensitive: only the spelling produced by getName is found.
    for (int i = 0; i < UI_EVENT_TYPE_COUNT; ++i) {
        if (name == QLatin1String(names[static_cast<size_t>(i)])) return static_cast<UIEventType>(i);
    }
    return std::nullopt;
}

} // namespace brelvo
