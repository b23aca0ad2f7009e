#pragma once

#include <QColor>

class QWidget;

namespace brelvo {

// The white content panels that sit on the program's dark chrome. The theme's style sheet
// gives the labels, boxes and buttons of a content panel dark text (a style sheet replaces
// the colours a widget would inherit from its parent's palette, so the chrome's light text
// would otherwise stand on white).
class ContentPanel {
public:
    // The dark text of a content panel.
    static QColor textColour() { return QColor(Qt::black); }

    // Gives `panel` the content background (RvColors.PANEL_BACKGROUND) and dark text.
    static void apply(QWidget* panel);
    // A label on a content panel that shows its own colour (an error or progress line):
    // set through its own style sheet, which the panel's dark text does not override.
    static void setTextColour(QWidget* label, const QColor& colour);
};

} // namespace brelvo
