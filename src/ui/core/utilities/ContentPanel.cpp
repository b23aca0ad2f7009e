#include "ui/core/utilities/ContentPanel.h"

#include "ui/core/utilities/RvColors.h"

#include <QPalette>
#include <QWidget>

namespace brelvo {

void ContentPanel::apply(QWidget* panel) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, RvColors(RvColors::PANEL_BACKGROUND).color());
    p.setColor(QPalette::WindowText, textColour());
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
    // The theme's style sheet gives the panel's labels and boxes their dark text by this,
    // and paints the white (a style sheet turns the palette's fill off).
    panel->setProperty("rvPanel", true);
    panel->setAttribute(Qt::WA_StyledBackground, true);
}

void ContentPanel::setTextColour(QWidget* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    label->setPalette(p);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
}

} // namespace brelvo
