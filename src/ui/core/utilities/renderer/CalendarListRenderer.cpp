#include "ui/core/utilities/renderer/CalendarListRenderer.h"

#include "core/business/BConfiguration.h"
#include "core/util/StringUtils.h"
#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/renderer/ListEntries.h"

namespace brelvo {

CalendarListRenderer::CalendarListRenderer(QWidget* parent)
    : DefaultListCellRenderer(parent), syncIcon_(RendererIcon::load(IconFactory::CALENDAR_SYNCCAL_16)),
      localIcon_(RendererIcon::load(IconFactory::CALENDAR_LOCAL_16)),
      icalIcon_(RendererIcon::load(IconFactory::CALENDAR_ICAL_16)),
      outlookIcon_(RendererIcon::load(IconFactory::CALENDAR_OUTLOOK_16)),
      appleICalIcon_(RendererIcon::load(IconFactory::CALENDAR_APPLEICAL_16)),
      googleIcon_(RendererIcon::load(IconFactory::CALENDAR_GOOGLE_16)),
      hubIcon_(RendererIcon::load(IconFactory::CALENDAR_HUB_16)),
      groupIcon_(RendererIcon::load(IconFactory::MENU_NEW_GROUP)),
      filterTimeIcon_(RendererIcon::load(IconFactory::CALBROWSER_FILTER_TIME)),
      filterTextIcon_(RendererIcon::load(IconFactory::CALBROWSER_FILTER_TEXT)),
      filterPersonIcon_(RendererIcon::load(IconFactory::CALBROWSER_FILTER_CONTACT)),
      filterTagIcon_(RendererIcon::load(IconFactory::CALBROWSER_FILTER_TAG)) {}

QWidget* CalendarListRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                                            bool isSelected, bool cellHasFocus) {
    DefaultListCellRenderer::getListCellRendererComponent(list, value, index, isSelected, cellHasFocus);
    if (!value.isValid()) return this;

    if (const auto calendar = entryAs<std::shared_ptr<BrCalendar>>(value); calendar && *calendar) {
        const BrCalendar& cal = **calendar;
        const qsizetype n = cal.getSyncSources().size();
        if (n == 0) {
            showIcon(localIcon_);
        } else if (n <= 2) {
            const std::pair<CalendarType, const RendererIcon*> order[] = {{CalendarType::GOOGLE, &googleIcon_},
                                                                          {CalendarType::ICAL, &icalIcon_},
                                                                          {CalendarType::OUTLOOK, &outlookIcon_},
                                                                          {CalendarType::APPLE_ICAL, &appleICalIcon_},
                                                                          {CalendarType::HUB, &hubIcon_}};
            const RendererIcon* chosen = &localIcon_;
            for (const auto& [kind, icon] : order) {
                if (!cal.getSyncSources(kind).isEmpty()) {
                    chosen = icon;
                    break;
                }
            }
            showIcon(*chosen);
        } else {
            showIcon(syncIcon_);
        }
        setText(cal.getName());
        return this;
    }

    if (const auto item = entryAs<SelectablePtr>(value); item && *item) {
        const Tag tag = (*item)->getObject().value<Tag>();
        setText(tag.getName());
        showIcon(groupIcon_);
        if (isSelected) {
            QFont f = font();
            f.setBold(true);
            setFont(f);
            setBackground(Qt::white);
            setForeground(Qt::black);
            setFocusBorder(false);
        }
        if (StringUtils::trim(tag.getName()) == QLatin1String("All Calendars")) setEnabled(false);
        return this;
    }

    if (const auto filter = entryAs<FilterType>(value)) {
        setText(BConfiguration::getLocaleString(getFilterKey(*filter)));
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
