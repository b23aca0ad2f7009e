/*
 * Keeps each key's text, optional picture and optional colour in three parallel hashes, which
 * addMessage fills and setMessage copies onto the label. The label is held through a QPointer, so
 * once that label is destroyed, setMessage does nothing instead of touching a freed widget.
 */
#include "ui/core/utilities/component/RvMessageLabel.h"

#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/ContentPanel.h"

namespace brelvo {

RvMessageLabel::RvMessageLabel(RvLabel* label) : label_(label) {}

void RvMessageLabel::addMessage(int key, const QString& text, const std::optional<QIcon>& icon,
                                const std::optional<QColor>& colour) {
    messageMap_.insert(key, text);
    iconMap_.insert(key, icon);
    colorMap_.insert(key, colour);
}

void RvMessageLabel::setMessage(int key) {
    if (!label_) return;
    // An unknown key gives empty optionals here, so only the text line below changes the label.
    const std::optional<QIcon> icon = iconMap_.value(key);
    const std::optional<QColor> colour = colorMap_.value(key);
    label_->setText(messageMap_.value(key));
    if (icon) label_->setIcon(*icon);
    if (colour) ContentPanel::setTextColour(label_, *colour);
}

} // namespace brelvo
