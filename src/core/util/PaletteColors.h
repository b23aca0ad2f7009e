#pragma once

namespace brelvo {

// The two calendar palettes, ours (CalendarColor) and Google's (GoogleColor), side by side:
// each colour name with our RGB and Google's. The Google connector carries a calendar's
// colour from Google's palette into ours by this shared name. Google's values stand as
// Google defines them, even where they do not match their names.
#define BV_PALETTE_COLORS(X)            \
    X(DEFAULT, 0xB80000, 0xA32929)      \
    X(RED, 0xE0004B, 0xB1365F)          \
    X(DARK_INDIGO, 0x900066, 0x7A367A)  \
    X(VIOLET, 0x720AB5, 0x5229A3)       \
    X(DARK_VIOLET, 0x3D00A3, 0x29527A)  \
    X(LIGHT_BLUE, 0x007AD1, 0x2952A3)   \
    X(INDIGO, 0x0AABB5, 0x1B887A)       \
    X(LIGHT_GREEN, 0x009055, 0x28754E)  \
    X(DARK_GREEN, 0x009003, 0x0D7813)   \
    X(GREEN, 0x87B50A, 0x528800)        \
    X(YELLOW, 0xB5AF0A, 0x88880E)       \
    X(DARK_YELLOW, 0xFFAE00, 0xAB8B00)  \
    X(LIGHT_ORANGE, 0xFF8A00, 0xBE6D00) \
    X(DARK_ORANGE, 0xFF6000, 0xB1440E)  \
    X(LIGHT_RED, 0xA64D4D, 0x865A5A)    \
    X(LIGHT_VIOLET, 0x704370, 0x705770) \
    X(DARK_BLUE, 0x325070, 0x4E5D6C)    \
    X(BLUE, 0x4466A9, 0x5A6986)         \
    X(LIGHT_INDIGO, 0x317B72, 0x4A716C) \
    X(ORANGE, 0x75752B, 0x6E6E41)       \
    X(LIGHT_YELLOW, 0xB5830A, 0x8D6F47)

#define BV_PALETTE_NAME(name, ours, google) #name,
inline constexpr const char* PALETTE_NAMES[] = {BV_PALETTE_COLORS(BV_PALETTE_NAME)};
#undef BV_PALETTE_NAME

} // namespace brelvo
