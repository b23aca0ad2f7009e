#pragma once

#include "core/model/calendar/AccessLevel.h"
#include "core/source/hub/transform/HubDomUtil.h"

#include <QList>
#include <memory>

namespace brelvo {

class AbstractSyncSource;
class SyncSource;

// The calendar-information document: one "calendar" element per Hub calendar with its
// name, description, address, access level and dates.
class CalendarInfoDomUtil : public HubDomUtil {
public:
    static constexpr const char* CALENDAR = "calendar";
    static constexpr const char* CALENDAR_NAME = "calendarName";
    static constexpr const char* CALENDAR_DESCRIPTION = "calendarDescription";
    static constexpr const char* CALENDAR_SOURCE = "calendarSource";
    static constexpr const char* CALENDAR_ACCESS_LEVEL = "calendarAccessLevel";
    static constexpr const char* LAST_UPDATED = "lastUpdated";
    static constexpr const char* DATE_ADDED = "dateAdded";
    static constexpr const char* EMAIL_HIDDEN = "emailHidden";

    static pugi::xml_document newDocument();
    // One "calendar" element for the source: each child only when its field has a value;
    // the name only when it is not blank (written untrimmed).
    static pugi::xml_node appendCalendarInfoNode(const AbstractSyncSource& source, pugi::xml_node parent);
    static pugi::xml_document createCalendarInfoDomDoc(const AbstractSyncSource& source);
    static pugi::xml_document createCalendarInfoDomDoc(const QList<std::shared_ptr<SyncSource>>& sources);

    // Fills the source from a "calendar" element; a field whose element yields no value
    // keeps what it had. A bad number or access-level name raises std::invalid_argument.
    static AbstractSyncSource& getCalendarInfoObject(const pugi::xml_node& calendar, AbstractSyncSource& source);
    // The same into a new source with the empty name and address.
    static std::shared_ptr<SyncSource> getCalendarInfoObject(const pugi::xml_node& calendar);
    // One new HUB source per "calendar" element under `root`, in document order.
    static QList<std::shared_ptr<SyncSource>> getCalendarInfoObjects(const pugi::xml_node& root);
    static AccessLevel getCalendarAccessLevel(const pugi::xml_node& calendar);
};

} // namespace brelvo
