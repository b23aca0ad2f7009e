/*
 * Paints command bars and docking-frame title bars with two-stop linear gradients. The singleton's
 * title colours are set again from LookAndFeel::installedID on every getInstance call, so each
 * caller sees the look installed at that moment.
 */
#include "UI/theme/CustomPainter.h"

#include "UI/theme/BlackLookAndFeel.h"
#include "UI/theme/LookAndFeel.h"
#include "ui/core/utilities/RvColors.h"

#include <QLinearGradient>
#include <QPainter>

namespace brelvo {
namespace {

// A horizontal bar runs its gradient from the top edge to the bottom edge, and a vertical bar from
// the left edge to the right edge.
QLinearGradient gradient(const QRect& r, Qt::Orientation orientation, const QColor& from, const QColor& to) {
    QLinearGradient g(r.topLeft(), orientation == Qt::Horizontal ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

} // namespace

CustomPainter& CustomPainter::getInstance() {
    static CustomPainter instance;
    const QString id = LookAndFeel::installedID();
    if (id == QLatin1String(SilverLookAndFeel::ID)) instance.dockableTitleBg_ = QColor(150, 150, 150);
    else if (id == QLatin1String(BlackLookAndFeel::ID)) instance.dockableTitleBg_ = QColor(100, 100, 100);
    else instance.dockableTitleBg_ = QColor(0, 133, 235);
    instance.dockableTitleFg_ = QColor(255, 255, 255);
    return instance;
}

void CustomPainter::paintCommandBarBackground(QPainter& painter, const QRect& r, Qt::Orientation orientation) const {
    painter.fillRect(r, gradient(r, orientation, QColor(255, 255, 255), QColor(210, 210, 210)));
    if (orientation == Qt::Vertical) {
        painter.setPen(QColor(100, 100, 100));
        // The separator is inset 2 pixels at the top and 3 at the bottom: for a bar at y 0 with
        // height 20 it spans y 2 to 17.
        painter.drawLine(r.x() + r.width() - 1, r.y() + 2, r.x() + r.width() - 1, r.y() + r.height() - 3);
    }
}

void CustomPainter::paintDockableFrameTitlePane(QPainter& painter, const QRect& r, Qt::Orientation orientation) const {
    painter.fillRect(r, gradient(r, orientation, dockableTitleBg_, getDockableTitleBackgroundLt()));
}

// With the default title colour (0, 133, 235), this gives (30, 163, 255).
QColor CustomPainter::getDockableTitleBackgroundLt() const { return RvColors::lighten(dockableTitleBg_, 30); }
QColor CustomPainter::getBackgroundDk() const { return RvColors(RvColors::DOCKINGPANEL_BACKGROUND).color(); }
QColor CustomPainter::getBackgroundLt() const { return RvColors(RvColors::DOCKINGPANEL_BACKGROUND).color(); }

} // namespace brelvo
