#include "core/model/calendar/CalendarType.h"

namespace brelvo {
namespace {
struct Info {
    const char* name;
    const char* display;
};
const Info INFO[] = {
    {"LOCAL", "Brelvo"},         {"GOOGLE", "Google"},     {"OUTLOOK", "Outlook"},
    {"ICAL", "iCal"},            {"HUB", "Hub"},           {"THIRTY_BOXES", "30 Boxes"},
    {"APPLE_ICAL", "Apple iCal"}, {"MULTISYNC", "Multiple Sources"},
};
constexpr int COUNT = static_cast<int>(std::size(INFO));
} // namespace

QString getName(CalendarType type) { return QString::fromLatin1(INFO[static_cast<int>(type)].name); }

QString getLongTypeString(CalendarType type) { return QString::fromLatin1(INFO[static_cast<int>(type)].display); }

QList<CalendarFeature> getUnsupportedFeatures(CalendarType type) {
    if (type == CalendarType::THIRTY_BOXES) {
        return {CalendarFeature::AUTHORS,     CalendarFeature::CREATED_BY, CalendarFeature::LAST_MODIFIED_BY,
                CalendarFeature::PRE_ACTION,  CalendarFeature::POST_ACTION, CalendarFeature::SEQUENCE,
                CalendarFeature::XPROPERTIES};
    }
    return {};
}

QList<CalendarType> calendarTypeValues() {
    QList<CalendarType> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<CalendarType>(i));
    return out;
}

std::optional<CalendarType> calendarTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<CalendarType>(ordinal);
}

std::optional<CalendarType> calendarTypeFromName(const QString& name) {
    for (int i = 0; i < COUNT; ++i) {
        if (name == QLatin1String(INFO[i].name)) return static_cast<CalendarType>(i);
    }
    return std::nullopt;
}

} // namespace brelvo
