#pragma once

#include <QtGlobal>

namespace brelvo {

// A colour as 32-bit ARGB, so the model and store carry colours without the GUI
// library; widgets turn it into their own colour type.
class RgbColor {
public:
    constexpr RgbColor(int red, int green, int blue, int alpha = 255)
        : argb_((quint32(alpha & 0xFF) << 24) | (quint32(red & 0xFF) << 16) | (quint32(green & 0xFF) << 8) |
                quint32(blue & 0xFF)) {}
    static constexpr RgbColor fromArgb(quint32 argb) {
        return RgbColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
    }

    constexpr quint32 argb() const { return argb_; }
    constexpr int red() const { return int((argb_ >> 16) & 0xFF); }
    constexpr int green() const { return int((argb_ >> 8) & 0xFF); }
    constexpr int blue() const { return int(argb_ & 0xFF); }
    constexpr int alpha() const { return int(argb_ >> 24); }

    constexpr bool operator==(const RgbColor& other) const = default;

private:
    quint32 argb_;
};

} // namespace brelvo
