/*
 * Draws three kinds of entry with one renderer: a calendar, a selectable wrapping a Tag, and a
 * FilterType. Each call starts from the base drawing, which sets colours, font and text and clears
 * the picture. The branches are then tried in that order, and the first kind that matches adds its
 * own text and picture.
 */
#include "ui/core/utilities/renderer/CalendarListRenderer.h"

#include "core/business/BConfiguration.h"
#include "core/util/StringUtils.h"
#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/renderer/ListEntries.h"

namespace brelvo {

CalendarListRenderer::CalendarListRenderer(QWidget* parent)
    : DefaultListCellRenderer(parent),
      groupIcon_(RendererIcon::load(IconFactory::MENU_NEW_GROUP)),
      filterTimeIcon_(RendererIcon::load(IconFactory::CALBROWSER_FILTER_TIME)),
      filterTextIcon_(RendererIcon::load(IconFactory::CALBROWSER_FILTER_TEXT)),
      filterPersonIcon_(RendererIcon::load(IconFactory::CALBROWSER_FILTER_CONTACT)),
      filterTagIcon_(RendererIcon::load(IconFactory::CALBROWSER_FILTER_TAG)) {}

QWidget* CalendarListRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                                            bool isSelected, bool cellHasFocus) {
    // The base call resets colours, font, enabled state and picture for this cell. An invalid
    // entry keeps only that base drawing.
    DefaultListCellRenderer::getListCellRendererComponent(list, value, index, isSelected, cellHasFocus);
    if (!value.isValid()) return this;

    if (const auto calendar = entryAs<std::shared_ptr<BrCalendar>>(value); calendar && *calendar) {
        const BrCalendar& cal = **calendar;
        // This counts every sync source, including local and shared ones, unlike countedSources.
        // One Google source and one other source give n = 2, and firstKindOf picks the Google
        // picture. Three sources give the sync picture.
        const qsizetype n = cal.getSyncSources().size();
        if (n == 0) {
            showIcon(kindIcons_.local());
        } else if (n <= 2) {
            showIcon(kindIcons_.firstKindOf(cal, {CalendarType::GOOGLE, CalendarType::ICAL, CalendarType::OUTLOOK,
                                                  CalendarType::APPLE_ICAL, CalendarType::HUB}));
        } else {
            showIcon(kindIcons_.sync());
        }
        setText(cal.getName());
        return this;
    }

    if (const auto item = entryAs<SelectablePtr>(value); item && *item) {
        const Tag tag = (*item)->getObject().value<Tag>();
        setText(tag.getName());
        showIcon(groupIcon_);
        // A selected tag row is drawn bold, black on white and without a focus border, in place of
        // the base highlight colours.
        if (isSelected) {
            QFont f = font();
            f.setBold(true);
            setFont(f);
            setBackground(Qt::white);
            setForeground(Qt::black);
            setFocusBorder(false);
        }
        // The name is trimmed first, so a padded " All Calendars " is also greyed out. The base
        // call restores the enabled state from the list on the next cell.
        if (StringUtils::trim(tag.getName()) == QLatin1String("All Calendars")) setEnabled(false);
        return this;
    }

    if (const auto filter = entryAs<FilterType>(value)) {
        setText(BConfiguration::getLocaleString(getFilterKey(*filter)));
        // A filter kind without a case here keeps the picture the base call cleared.
        switch (*filter) {
        case FilterType::TIME: showIcon(filterTimeIcon_); break;
        case FilterType::TEXT: showIcon(filterTextIcon_); break;
        case FilterType::ZRN_PERSON: showIcon(filterPersonIcon_); break;
        case FilterType::TAG: showIcon(filterTagIcon_); break;
        }
    }
    return this;
}

} // namespace brelvo
