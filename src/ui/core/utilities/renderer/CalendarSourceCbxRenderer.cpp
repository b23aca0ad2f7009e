/*
 * Draws calendars of a combo box without the base list drawing. The picture comes from
 * countedSources: none gives the standalone picture, exactly one gives that source's kind, and
 * more give the sync picture. Text is the name, the background is grey when the cell is selected
 * or focused, and the foreground is the calendar's colour. calendarOf is virtual, so a subclass
 * can map other entries to a calendar.
 */
#include "ui/core/utilities/renderer/CalendarSourceCbxRenderer.h"

#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/renderer/ListEntries.h"

#include <QAbstractItemView>

namespace brelvo {

CalendarSourceCbxRenderer::CalendarSourceCbxRenderer(QWidget* parent)
    : RendererLabel(parent), syncIcon_(RendererIcon::load(IconFactory::CALENDAR_SYNCCAL_16)),
      standaloneIcon_(RendererIcon::load(IconFactory::CALENDAR_LOCAL_16)),
      icalIcon_(RendererIcon::load(IconFactory::CALENDAR_ICAL_16)),
      outlookIcon_(RendererIcon::load(IconFactory::CALENDAR_OUTLOOK_16)),
      appleICalIcon_(RendererIcon::load(IconFactory::CALENDAR_APPLEICAL_16)),
      googleIcon_(RendererIcon::load(IconFactory::CALENDAR_GOOGLE_16)),
      hubIcon_(RendererIcon::load(IconFactory::CALENDAR_HUB_16)),
      thirtyBoxesIcon_(RendererIcon::load(IconFactory::CALENDAR_THIRTYBOXES_16)) {
    // Opaque, so the background colour set per cell fills the whole cell.
    setOpaque(true);
    setFont(RvFont(RvFont::DefaultSmaller).font());
}

std::shared_ptr<BrCalendar> CalendarSourceCbxRenderer::calendarOf(const QVariant& value) const {
    return entryAs<std::shared_ptr<BrCalendar>>(value).value_or(nullptr);
}

QWidget* CalendarSourceCbxRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value,
                                                                 int /*index*/, bool isSelected, bool cellHasFocus) {
    const std::shared_ptr<BrCalendar> calendar = calendarOf(value);
    // A non-calendar entry returns at once and keeps the previous cell's text, picture and
    // colours.
    if (!calendar) return this;
    const auto counted = countedSources(*calendar);
    if (counted.isEmpty()) {
        showIcon(standaloneIcon_);
    } else if (counted.size() == 1) {
        // A source without a calendar type counts as LOCAL and falls to the standalone picture.
        // One counted source of type THIRTY_BOXES shows that picture, which the shared kind icons
        // have no entry for.
        switch (counted.first()->getCalendarType().value_or(CalendarType::LOCAL)) {
        case CalendarType::GOOGLE: showIcon(googleIcon_); break;
        case CalendarType::OUTLOOK: showIcon(outlookIcon_); break;
        case CalendarType::APPLE_ICAL: showIcon(appleICalIcon_); break;
        case CalendarType::ICAL: showIcon(icalIcon_); break;
        case CalendarType::HUB: showIcon(hubIcon_); break;
        case CalendarType::THIRTY_BOXES: showIcon(thirtyBoxesIcon_); break;
        default: showIcon(standaloneIcon_); break;
        }
    } else {
        showIcon(syncIcon_);
    }
    setText(calendar->getName());
    // Without a view, the label's own palette gives the normal colours.
    const QPalette colours = list ? list->palette() : palette();
    // Selection and focus both use a fixed grey (192, 192, 192) instead of the palette highlight.
    setBackground(isSelected || cellHasFocus ? QColor(192, 192, 192) : colours.color(QPalette::Base));
    // fromRgba keeps the alpha of the stored colour. A calendar without a colour uses the palette
    // text colour.
    setForeground(calendar->getColor() ? QColor::fromRgba(calendar->getColor()->argb()) : colours.color(QPalette::Text));
    return this;
}

} // namespace brelvo
