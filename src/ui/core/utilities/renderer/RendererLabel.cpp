/*
 * Helpers for the label a renderer draws with. showIcon records the catalogue name of the picture
 * so that shownIcon can report it. Colours are stored as palette roles, and the focus border is
 * painted over the label's own painting.
 */
#include "ui/core/utilities/renderer/RendererLabel.h"

#include <QPainter>

namespace brelvo {

RendererLabel::RendererLabel(QWidget* parent) : RvLabel(parent) {}

void RendererLabel::showIcon(const RendererIcon& icon) {
    shownIcon_ = icon.id;
    setIcon(icon.icon);
}

void RendererLabel::clearIcon() {
    shownIcon_.reset();
    setIcon(QIcon());
}

void RendererLabel::setForeground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    // Both WindowText and Text are set, so the colour applies whichever role the label's painting
    // reads.
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

QColor RendererLabel::foreground() const { return palette().color(QPalette::WindowText); }

void RendererLabel::setBackground(const QColor& colour) {
    QPalette p = palette();
    // The Window role fills the cell only when the label is opaque, that is, when it auto-fills
    // its background.
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

QColor RendererLabel::background() const { return palette().color(QPalette::Window); }

void RendererLabel::setFocusBorder(bool shown) {
    focusBorder_ = shown;
    update();
}

void RendererLabel::paintEvent(QPaintEvent* event) {
    RvLabel::paintEvent(event);
    if (!focusBorder_) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    // The rectangle shrinks by one pixel on the right and bottom so the dotted line stays inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace brelvo
