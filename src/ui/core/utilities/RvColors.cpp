/*
 * Maps each RvColors constant to a name and an RGBA colour by position. ROWS is indexed by the
 * enum's ordinal, so its entries must keep the enum's order and count. colours builds the QColor
 * table once, on first use, and color hands out references into it. name, values and valueOf read
 * ROWS directly.
 */
#include "ui/core/utilities/RvColors.h"

#include <algorithm>
#include <array>

namespace brelvo {
namespace {

// One row per constant: its name, then red, green, blue and alpha, each from 0 to 255.
struct Row {
    const char* name;
    int r, g, b, a;
};

// The row at index i belongs to the enumerator with ordinal i. A new constant needs a row here in
// the same place, and every 42 in this file must be raised.
constexpr std::array<Row, 42> ROWS = {{
    {"NONE", 0, 0, 0, 255},
    {"DOCKINGPANEL_BACKGROUND", 230, 230, 230, 255},
    {"PANEL_BACKGROUND", 255, 255, 255, 255},
    {"LINK_COLOR", 0, 0, 255, 255},
    {"SELECTED_LIST", 147, 191, 201, 255},
    {"CURRENT_DAY_BACKGROUND", 255, 255, 225, 180},
    {"CURRENT_DAY_BACKGROUND_OPAQUE", 255, 255, 225, 255},
    {"MONTH_VIEW_HEADER", 107, 183, 201, 255},
    {"MONTH_VIEW_DAY_IN_VIEW", 255, 255, 255, 180},
    {"MONTH_VIEW_DAY_NOT_IN_VIEW", 232, 238, 255, 180},
    {"MONTH_VIEW_IN_VIEW_APPOINTMENT_BACKGROUND", 255, 255, 255, 255},
    {"MONTH_VIEW_NOT_IN_VIEW_APPOINTMENT_BACKGROUND", 188, 220, 227, 180},
    {"MONTH_VIEW_DAY_OF_WEEK", 250, 250, 250, 255},
    {"CALENDAR_READONLY", 100, 100, 100, 255},
    {"DATE_PICKER_SUNDAY_FOREGROUND", 164, 0, 0, 255},
    {"DATE_PICKER_TODAY_FOREGROUND", 255, 0, 0, 255},
    {"DATE_PICKER_WEEKDAY_FOREGROUND", 30, 30, 30, 255},
    {"DATE_PICKER_SELECTED_BORDER", 255, 178, 0, 255},
    {"DATE_PICKER_TODAY_BORDER", 255, 0, 0, 255},
    {"DATE_PICKER_TODAY_BACKGROUND", 255, 0, 0, 255},
    {"DATE_PICKER_SELECTED_DAY", 255, 198, 0, 255},
    {"DP_HIGHLIGHT_HEADER", 102, 102, 102, 255},
    {"DP_HIGHLIGHT_MONTH_TITLE", 7, 7, 7, 255},
    {"DP_HIGHLIGHT_ROW_DARK", 231, 231, 231, 255},
    {"DP_HIGHLIGHT_ROW_LIGHT", 249, 249, 249, 255},
    {"DP_HIGHLIGHT_DAY_IN_RANGE", 0, 0, 0, 255},
    {"DP_HIGHLIGHT_DAY_OUT_RANGE", 138, 138, 138, 255},
    {"DP_NORMAL_HEADER", 163, 163, 163, 255},
    {"DP_NORMAL_MONTH_TITLE", 94, 94, 94, 255},
    {"DP_NORMAL_ROW_DARK", 239, 239, 239, 255},
    {"DP_NORMAL_ROW_LIGHT", 251, 251, 251, 255},
    {"DP_NORMAL_DAY_IN_RANGE", 89, 89, 89, 255},
    {"DP_NORMAL_DAY_OUT_RANGE", 179, 179, 179, 255},
    {"DP_SELECTED_DAY", 251, 229, 149, 155},
    {"DP_SELECTED_DAY_BORDER", 190, 190, 190, 255},
    {"TREE_SELECTION", 0, 0, 127, 255},
    {"POPUP_BORDER", 128, 170, 203, 255},
    {"POPUP_TITLE_PANEL", 128, 170, 203, 255},
    {"ALERT_TITLE_PANEL", 230, 230, 230, 255},
    {"TIMESLOT_FOCUS", 232, 238, 255, 180},
    {"INVITATION_PANEL", 242, 242, 242, 255},
    {"PREFERENCES_DECORATION_PANEL", 173, 197, 213, 255},
}};

const std::array<QColor, 42>& colours() {
    // A function-local static is initialised once, even with concurrent first calls, and lives
    // until program end, so the references color returns stay valid.
    static const std::array<QColor, 42> table = [] {
        std::array<QColor, 42> t;
        for (size_t i = 0; i < ROWS.size(); ++i) t[i] = QColor(ROWS[i].r, ROWS[i].g, ROWS[i].b, ROWS[i].a);
        return t;
    }();
    return table;
}

} // namespace

// value_ must be one of the 42 enumerators, since the index is not checked.
const QColor& RvColors::color() const { return colours()[static_cast<size_t>(value_)]; }
QString RvColors::name() const { return QString::fromLatin1(ROWS[static_cast<size_t>(value_)].name); }

QColor RvColors::darken(const QColor& c, int amount) {
    // The result has alpha 255 whatever alpha c had. For example, (20, 100, 250) darkened by 30
    // gives (0, 70, 220).
    return QColor(std::max(c.red() - amount, 0), std::max(c.green() - amount, 0), std::max(c.blue() - amount, 0));
}

QColor RvColors::lighten(const QColor& c, int amount) {
    // For example, (240, 100, 10) lightened by 30 gives (255, 130, 40).
    return QColor(std::min(c.red() + amount, 255), std::min(c.green() + amount, 255), std::min(c.blue() + amount, 255));
}

QList<RvColors> RvColors::values() {
    QList<RvColors> all;
    // The constants come in ordinal order.
    for (size_t i = 0; i < ROWS.size(); ++i) all.append(RvColors(static_cast<Value>(i)));
    return all;
}

std::optional<RvColors> RvColors::valueOf(const QString& name) {
    // The match is exact and case-sensitive: "LINK_COLOR" finds LINK_COLOR, while "link_color"
    // gives nullopt.
    for (size_t i = 0; i < ROWS.size(); ++i)
        if (name == QLatin1String(ROWS[i].name)) return RvColors(static_cast<Value>(i));
    return std::nullopt;
}

} // namespace brelvo
