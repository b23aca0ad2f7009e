#pragma once

#include <QColor>
#include <QIcon>
#include <QMutex>
#include <QPixmap>

class QPainter;

namespace brelvo {

// A 32 x 16 swatch of one calendar colour, for colour choosers and lists.
class CalendarColorIcon {
public:
    explicit CalendarColorIcon(const QColor& colour) : color_(colour) {}

    QColor getColor() const { return color_; }
    int getIconWidth() const { return 32; }
    int getIconHeight() const { return 16; }
    // Fills the 32 x 16 rectangle at (x, y) with the colour; no border.
    void paintIcon(QPainter& painter, int x, int y);
    QPixmap pixmap();
    QIcon icon();

private:
    QColor color_;
    QMutex paintMutex_;
};

} // namespace brelvo
