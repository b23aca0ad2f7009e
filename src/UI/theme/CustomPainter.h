#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace brelvo {

// Paints the command bars and the title bars of the docking frames, in colours that
// follow the installed look (darker title bars under the program's dark look).
class CustomPainter {
public:
    // The shared painter, its title colours set from the look installed now.
    static CustomPainter& getInstance();

    // Fills the bar with white to (210, 210, 210), top to bottom (horizontal) or left to
    // right (vertical); a vertical bar also gets a (100, 100, 100) line on its right edge.
    void paintCommandBarBackground(QPainter& painter, const QRect& bounds, Qt::Orientation orientation) const;
    void paintDockableFrameTitlePane(QPainter& painter, const QRect& bounds, Qt::Orientation orientation) const;

    QColor dockableTitleBg() const { return dockableTitleBg_; }
    QColor dockableTitleFg() const { return dockableTitleFg_; }
    // The title background with 30 added to red, green and blue (capped at 255).
    QColor getDockableTitleBackgroundLt() const;
    QColor getBackgroundDk() const;
    QColor getBackgroundLt() const;
    QColor getTabAreaBackgroundDk() const { return Qt::white; }
    QColor getTabAreaBackgroundLt() const { return Qt::white; }
    QColor getDockableFrameTitleBarActiveForeground() const { return Qt::white; }
    QColor getDockableFrameTitleBarInactiveForeground() const { return Qt::white; }

private:
    CustomPainter() = default;
    QColor dockableTitleBg_{0, 133, 235};
    QColor dockableTitleFg_{255, 255, 255};
};

} // namespace brelvo
