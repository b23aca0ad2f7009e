#pragma once

namespace brelvo {

// A run of a styled label's text drawn with a font style and extra decorations.
struct StyleRange {
    // Font styles as the toolkit numbers them.
    static constexpr int PLAIN = 0;
    static constexpr int BOLD = 1;
    static constexpr int ITALIC = 2;
    // Extra decorations.
    static constexpr int STYLE_STRIKE_THROUGH = 1;
    static constexpr int STYLE_UNDERLINED = 8;

    int start = 0;
    int length = 0;
    int fontStyle = PLAIN;
    int additionalStyle = 0;

    bool operator==(const StyleRange& other) const = default;
};

} // namespace brelvo
