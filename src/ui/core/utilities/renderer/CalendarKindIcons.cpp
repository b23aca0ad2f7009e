/*
 * Loads each calendar-kind picture once and picks one for a calendar. firstKindOf walks the
 * caller's order, asks kind() for each type's picture and returns the first one the calendar has
 * any source of, as getSyncSources(type) reports. When no type in the order matches, it returns
 * the local picture.
 */
#include "ui/core/utilities/renderer/CalendarKindIcons.h"

namespace brelvo {

CalendarKindIcons::CalendarKindIcons()
    : sync_(RendererIcon::load(IconFactory::CALENDAR_SYNCCAL_16)),
      local_(RendererIcon::load(IconFactory::CALENDAR_LOCAL_16)),
      ical_(RendererIcon::load(IconFactory::CALENDAR_ICAL_16)),
      outlook_(RendererIcon::load(IconFactory::CALENDAR_OUTLOOK_16)),
      appleICal_(RendererIcon::load(IconFactory::CALENDAR_APPLEICAL_16)),
      google_(RendererIcon::load(IconFactory::CALENDAR_GOOGLE_16)),
      hub_(RendererIcon::load(IconFactory::CALENDAR_HUB_16)) {}

const RendererIcon* CalendarKindIcons::kind(CalendarType type) const {
    switch (type) {
    case CalendarType::GOOGLE: return &google_;
    case CalendarType::ICAL: return &ical_;
    case CalendarType::OUTLOOK: return &outlook_;
    case CalendarType::APPLE_ICAL: return &appleICal_;
    case CalendarType::HUB: return &hub_;
    // Only the five types above have a picture here; any other type, LOCAL included, gives nullptr
    // so that firstKindOf skips it.
    default: return nullptr;
    }
}

const RendererIcon& CalendarKindIcons::firstKindOf(const BrCalendar& calendar,
                                                   std::initializer_list<CalendarType> order) const {
    for (CalendarType type : order) {
        const RendererIcon* icon = kind(type);
        // For example, with order {GOOGLE, ICAL} and a calendar whose only source is iCal,
        // GOOGLE's list is empty and is skipped, and ICAL's is not, so the iCal picture is
        // returned.
        if (icon && !calendar.getSyncSources(type).isEmpty()) return *icon;
    }
    return local_;
}

} // namespace brelvo
