#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The named colours of the user interface, with the darken and lighten steps that
// the views use. Windows take their colours from here, never from literals.
class RvColors {
public:
    enum Value {
        NONE, DOCKINGPANEL_BACKGROUND, PANEL_BACKGROUND, LINK_COLOR, SELECTED_LIST,
        CURRENT_DAY_BACKGROUND, CURRENT_DAY_BACKGROUND_OPAQUE, MONTH_VIEW_HEADER,
        MONTH_VIEW_DAY_IN_VIEW, MONTH_VIEW_DAY_NOT_IN_VIEW, MONTH_VIEW_IN_VIEW_APPOINTMENT_BACKGROUND,
        MONTH_VIEW_NOT_IN_VIEW_APPOINTMENT_BACKGROUND, MONTH_VIEW_DAY_OF_WEEK, CALENDAR_READONLY,
        DATE_PICKER_SUNDAY_FOREGROUND, DATE_PICKER_TODAY_FOREGROUND, DATE_PICKER_WEEKDAY_FOREGROUND,
        DATE_PICKER_SELECTED_BORDER, DATE_PICKER_TODAY_BORDER, DATE_PICKER_TODAY_BACKGROUND,
        DATE_PICKER_SELECTED_DAY, DP_HIGHLIGHT_HEADER, DP_HIGHLIGHT_MONTH_TITLE, DP_HIGHLIGHT_ROW_DARK,
        DP_HIGHLIGHT_ROW_LIGHT, DP_HIGHLIGHT_DAY_IN_RANGE, DP_HIGHLIGHT_DAY_OUT_RANGE, DP_NORMAL_HEADER,
        DP_NORMAL_MONTH_TITLE, DP_NORMAL_ROW_DARK, DP_NORMAL_ROW_LIGHT, DP_NORMAL_DAY_IN_RANGE,
        DP_NORMAL_DAY_OUT_RANGE, DP_SELECTED_DAY, DP_SELECTED_DAY_BORDER, TREE_SELECTION, POPUP_BORDER,
        POPUP_TITLE_PANEL, ALERT_TITLE_PANEL, TIMESLOT_FOCUS, INVITATION_PANEL, PREFERENCES_DECORATION_PANEL
    };

    constexpr RvColors(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }
    constexpr int ordinal() const { return static_cast<int>(value_); }

    // The shared colour of this constant.
    const QColor& color() const;
    QString name() const;

    // Each of red, green and blue less `amount` (floored at 0); always opaque.
    static QColor darken(const QColor& colour, int amount = 30);
    // Each of red, green and blue plus `amount` (capped at 255); always opaque.
    static QColor lighten(const QColor& colour, int amount = 30);

    static QList<RvColors> values();
    static std::optional<RvColors> valueOf(const QString& name);

private:
    Value value_;
};

} // namespace brelvo
