/*
 * Names source kinds and gives each a fixed display name through one table in enum order, and
 * lists the event features a kind cannot hold.
 */
#include "core/model/calendar/CalendarType.h"

#include "core/util/EnumTable.h"

namespace brelvo {
namespace {
struct Info {
    const char* name;
    const char* display;
};
// One row per constant, in enum order. The display names are fixed text, not bundle keys, so
// getLongTypeString returns them untranslated.
const Info INFO[] = {
    {"LOCAL", "Brelvo"},         {"GOOGLE", "Google"},     {"OUTLOOK", "Outlook"},
    {"ICAL", "iCal"},            {"HUB", "Hub"},           {"THIRTY_BOXES", "30 Boxes"},
    {"APPLE_ICAL", "Apple iCal"}, {"MULTISYNC", "Multiple Sources"},
};
const EnumTable<CalendarType, Info> TABLE(INFO);
} // namespace

QString getName(CalendarType type) { return TABLE.name(type); }

QString getLongTypeString(CalendarType type) { return QString::fromLatin1(TABLE[type].display); }

QList<CalendarFeature> getUnsupportedFeatures(CalendarType type) {
    // Only THIRTY_BOXES lacks features: the seven listed are stripped from copies sent to it.
    if (type == CalendarType::THIRTY_BOXES) {
        return {CalendarFeature::AUTHORS,     CalendarFeature::CREATED_BY, CalendarFeature::LAST_MODIFIED_BY,
                CalendarFeature::PRE_ACTION,  CalendarFeature::POST_ACTION, CalendarFeature::SEQUENCE,
                CalendarFeature::XPROPERTIES};
    }
    // Every other kind gets an empty list, so nothing is dropped for it.
    return {};
}

QList<CalendarType> calendarTypeValues() { return TABLE.values(); }

std::optional<CalendarType> calendarTypeFromOrdinal(int ordinal) { return TABLE.fromOrdinal(ordinal); }

std::optional<CalendarType> calendarTypeFromName(const QString& name) { return TABLE.fromName(name); }

} // namespace brelvo
