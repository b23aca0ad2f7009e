#include "UI/theme/BlackLookAndFeel.h"

#include "ui/core/utilities/RvColors.h"

#include <QWidget>

namespace brelvo {
namespace {

QPalette darkPalette(const QColor& window, const QColor& button) {
    QPalette p;
    const QColor light(0xec, 0xec, 0xec);
    const QColor disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, light);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xf4, 0xf4, 0xf4));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, light);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, button.lighter(150));
    p.setColor(QPalette::Midlight, button.lighter(120));
    p.setColor(QPalette::Mid, button.darker(120));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, RvColors(RvColors::SELECTED_LIST).color());
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Link, RvColors(RvColors::LINK_COLOR).color());
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return p;
}

} // namespace

QPalette BlackLookAndFeel::palette() const { return darkPalette(windowColor(), QColor(0x3a, 0x3d, 0x42)); }

void BlackLookAndFeel::makeContentPanel(QWidget* panel) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, RvColors(RvColors::PANEL_BACKGROUND).color());
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
    // The style sheet gives the panel's labels and boxes their dark text by this property.
    panel->setProperty("rvPanel", true);
}

QPalette BlueLookAndFeel::palette() const { return darkPalette(QColor(0x24, 0x3b, 0x5a), QColor(0x2f, 0x4e, 0x75)); }

} // namespace brelvo
