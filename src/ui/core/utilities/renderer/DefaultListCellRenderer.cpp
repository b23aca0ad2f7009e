/*
 * Gives the base drawing that list renderers call first and then override. Each call sets
 * background, foreground, picture, text and focus border afresh. Font and enabled state are set
 * only when a view is given.
 */
#include "ui/core/utilities/renderer/DefaultListCellRenderer.h"

#include "ui/core/utilities/component/RvListObject.h"

#include <QAbstractItemView>

namespace brelvo {

DefaultListCellRenderer::DefaultListCellRenderer(QWidget* parent) : RendererLabel(parent) { setOpaque(true); }

QString DefaultListCellRenderer::textOf(const QVariant& value) {
    // An RvListObject uses its own toString. Other values use QVariant::toString, which gives an
    // empty string for types it cannot convert.
    if (value.metaType() == QMetaType::fromType<RvListObject>()) return value.value<RvListObject>().toString();
    return value.toString();
}

QWidget* DefaultListCellRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value,
                                                               int /*index*/, bool isSelected, bool cellHasFocus) {
    // Without a view, the label's own palette is used.
    const QPalette colours = list ? list->palette() : palette();
    if (isSelected) {
        setBackground(colours.color(QPalette::Highlight));
        setForeground(colours.color(QPalette::HighlightedText));
    } else {
        setBackground(colours.color(QPalette::Base));
        setForeground(colours.color(QPalette::Text));
    }
    clearIcon();
    setText(textOf(value));
    // Without a view, font and enabled state stay as the previous cell left them.
    if (list) {
        setFont(list->font());
        setEnabled(list->isEnabled());
    }
    setFocusBorder(cellHasFocus);
    return this;
}

} // namespace brelvo
