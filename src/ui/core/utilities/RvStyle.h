#pragma once

namespace brelvo {

// The standard gaps, in pixels, of the hand-laid dialogs.
class RvStyle {
public:
    RvStyle() = default;
    static constexpr int GAP_SUBPANEL_BORDER = 5;
    static constexpr int VGAP_BTWN_RADIOBTN = 10;
    static constexpr int HGAP_BTWN_TEXT_RADIOBTN = 10;
    static constexpr int VGAP_BELLOW_SECTION_HEADER = 13;
    static constexpr int GAP_DIALOG_BORDER = 15;
    static constexpr int HGAP_BTWN_BTN = 10;
    static constexpr int GAP_BTWN_SUBPANELS = 8;
    static constexpr int VGAP_BTWN_TEXT_FIELDS = 5;
};

} // namespace brelvo
