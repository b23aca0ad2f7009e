/*
 * Paints the factory's frames with 1-pixel fills and wraps each one in a CompoundBorder whose
 * padding sets the room it reserves. ShadowBorder draws highlight bands along the top and left,
 * then shadow bands along the bottom and right. RoundBorder draws nested rounded rectangles one
 * pixel apart. InfoBorder draws a left edge with short top and bottom arms.
 */
#include "ui/core/utilities/CustomBorderFactory.h"

#include <QPainter>

namespace brelvo {
namespace {

// One-pixel lines with both ends included: the frames are drawn pixel by pixel.
void vertical(QPainter& painter, int x, int y1, int y2, const QColor& colour) {
    // An inverted range draws nothing; y1 equal to y2 draws one pixel.
    if (y2 >= y1) painter.fillRect(x, y1, 1, y2 - y1 + 1, colour);
}

void horizontal(QPainter& painter, int y, int x1, int x2, const QColor& colour) {
    if (x2 >= x1) painter.fillRect(x1, y, x2 - x1 + 1, 1, colour);
}

// The same inset on all four sides.
QMargins even(int n) { return {n, n, n, n}; }

} // namespace

void CustomBorderFactory::ShadowBorder::paintBorder(QPainter& painter, const QRect& box) const {
    const int x = box.x(), y = box.y(), w = box.width(), h = box.height();
    // Highlight is painted first, so the shadow bands painted next overwrite it where they
    // overlap, giving a diagonal split at the top-right and bottom-left corners.
    for (int i = 0; i < thickness; ++i) {
        vertical(painter, x + i, y, y + h - 1, highlightColor);
        horizontal(painter, y + i, x, x + w - 1, highlightColor);
    }
    for (int i = 0; i < thickness; ++i) {
        // Band i starts and ends i pixels in, which produces the diagonal meeting line.
        vertical(painter, x + w - 1 - i, y + i, y + h - 1 - i, shadowColor);
        horizontal(painter, y + h - 1 - i, x + i, x + w - 1 - i, shadowColor);
    }
}

void CustomBorderFactory::RoundBorder::paintBorder(QPainter& painter, const QRect& box) const {
    // The corner diameter is at least 5: thickness 2 gives 5, thickness 8 gives 8.
    const int arc = thickness > 5 ? thickness : 5;
    painter.save();
    // With antialiasing off, each ring stays on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    auto ring = [&](int i, const QColor& colour) {
        painter.setPen(QPen(colour, 1));
        // The radius shrinks by half a pixel per ring inward and never goes below 0: with arc 5,
        // ring 0 has radius 2.5 and ring 1 has radius 2.
        const double radius = std::max(0, arc - i) / 2.0;
        // Width and height are reduced by 1 so the 1-pixel outline stays inside box; ring i is
        // inset i pixels on every side.
        painter.drawRoundedRect(QRect(box.x() + i, box.y() + i, box.width() - 2 * i - 1, box.height() - 2 * i - 1), radius,
                                radius);
    };
    // With thickness 2 and margin 0, ring 0 is the outside colour and ring 1 the inside colour.
    // With margin 3, the inside ring moves to index 4 and leaves a gap. With thickness 1, only one
    // inside-coloured ring is drawn.
    for (int i = 0; i < thickness / 2; ++i) ring(i, outsideColor);
    for (int i = inBorderMargin + thickness / 2; i < thickness + inBorderMargin; ++i) ring(i, insideColor);
    painter.restore();
}

void CustomBorderFactory::InfoBorder::paintBorder(QPainter& painter, const QRect& box) const {
    const int x = box.x(), y = box.y(), h = box.height();
    vertical(painter, x, y, y + h - 1, color);
    // The arms are 31 pixels long from the left edge, whatever the box width.
    horizontal(painter, y, x, x + 30, color);
    horizontal(painter, y + h - 1, x, x + 30, color);
}

std::shared_ptr<CustomBorderFactory::CompoundBorder> CustomBorderFactory::createShadowBorder(QColor highlight, QColor shadow,
                                                                                          int thickness) {
    // Padding is thickness - 1, so with ShadowBorder's 1-pixel insets the reserved room equals the
    // thickness, e.g. 3 = 1 + 2.
    return std::make_shared<CompoundBorder>(std::make_shared<ShadowBorder>(highlight, shadow, thickness), even(thickness - 1));
}

std::shared_ptr<CustomBorderFactory::CompoundBorder> CustomBorderFactory::createRoundBorder(QColor colour) {
    return std::make_shared<CompoundBorder>(std::make_shared<RoundBorder>(colour, colour, 1), even(2));
}

std::shared_ptr<CustomBorderFactory::CompoundBorder> CustomBorderFactory::createRoundBorder(QColor colour, int thickness) {
    // RoundBorder's own insets are 0, so thickness 3 reserves 4 pixels per side.
    return std::make_shared<CompoundBorder>(std::make_shared<RoundBorder>(colour, colour, thickness), even(thickness + 1));
}

std::shared_ptr<CustomBorderFactory::CompoundBorder> CustomBorderFactory::createRoundBorder(QColor outside, QColor inside) {
    return std::make_shared<CompoundBorder>(std::make_shared<RoundBorder>(outside, inside, 2), even(3));
}

std::shared_ptr<CustomBorderFactory::CompoundBorder> CustomBorderFactory::createRoundBorder(QColor outside, QColor inside,
                                                                                         int margin) {
    // With a positive margin, padding margin + 2 covers the inside ring at index margin + 1;
    // otherwise padding is 3.
    return std::make_shared<CompoundBorder>(std::make_shared<RoundBorder>(outside, inside, 2, margin),
                                            even(margin > 0 ? margin + 2 : 3));
}

std::shared_ptr<CustomBorderFactory::CompoundBorder> CustomBorderFactory::createInfoBorder(QColor colour) {
    // There is no right inset because the mark has no right edge.
    return std::make_shared<CompoundBorder>(std::make_shared<InfoBorder>(colour), QMargins(3, 3, 0, 3));
}

} // namespace brelvo
