/*
 * Draws FreeBusyType entries with a localised text and a picture. The colours are set for every
 * entry, whatever its kind. Other entries, and BUSY_UNAVAILABLE, keep the previous cell's text and
 * picture.
 */
#include "ui/core/utilities/renderer/OutlookShowTimeRenderer.h"

#include "core/business/BConfiguration.h"
#include "ui/core/utilities/renderer/ListEntries.h"

#include <QAbstractItemView>

namespace brelvo {

OutlookShowTimeRenderer::OutlookShowTimeRenderer(QWidget* parent)
    : RendererLabel(parent), busyIcon_(RendererIcon::load(IconFactory::OUTLOOK_BUSY)),
      freeIcon_(RendererIcon::load(IconFactory::OUTLOOK_FREE)), oooIcon_(RendererIcon::load(IconFactory::OUTLOOK_OOO)),
      tentativeIcon_(RendererIcon::load(IconFactory::OUTLOOK_TENTATIVE)) {
    // Opaque, so the background colour fills the cell.
    setOpaque(true);
}

QWidget* OutlookShowTimeRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int,
                                                               bool isSelected, bool cellHasFocus) {
    if (const auto kind = entryAs<FreeBusyType>(value)) {
        // The key is looked up in the locale strings, and the matching picture is shown.
        const auto show = [this](const char* key, const RendererIcon& icon) {
            setText(BConfiguration::getLocaleString(QString::fromLatin1(key)));
            showIcon(icon);
        };
        switch (*kind) {
        case FreeBusyType::BUSY: show("appointment.advanced.outlook.appearance.busy", busyIcon_); break;
        case FreeBusyType::FREE: show("appointment.advanced.outlook.appearance.free", freeIcon_); break;
        case FreeBusyType::OUT_OF_OFFICE: show("appointment.advanced.outlook.appearance.ooo", oooIcon_); break;
        case FreeBusyType::BUSY_TENTATIVE: show("appointment.advanced.outlook.appearance.tentative", tentativeIcon_); break;
        case FreeBusyType::BUSY_UNAVAILABLE: break; // keeps the previous cell's text and picture
        }
    }
    // Selection or focus gives the highlight colours; otherwise the normal colours apply. A
    // missing view falls back to the label's palette.
    const QPalette colours = list ? list->palette() : palette();
    if (isSelected || cellHasFocus) {
        setBackground(colours.color(QPalette::Highlight));
        setForeground(colours.color(QPalette::HighlightedText));
    } else {
        setBackground(colours.color(QPalette::Base));
        setForeground(colours.color(QPalette::Text));
    }
    return this;
}

} // namespace brelvo
