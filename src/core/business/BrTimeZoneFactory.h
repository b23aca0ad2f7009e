#pragma once

#include "core/model/event/BrTimeZone.h"

#include <QString>
#include <QTimeZone>
#include <libical/ical.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace brelvo {

class TimeZoneDAO;

// The one registry of time zones by iCalendar TZID: the zones the platform knows plus every
// VTIMEZONE an imported calendar brought along. With storing on, zones added here are kept
// in the store and registered again at the next start.
class BrTimeZoneFactory {
public:
    // The instance; the first call of either form decides whether new zones are stored.
    static BrTimeZoneFactory& getInstance();
    static BrTimeZoneFactory& getInstance(bool persist);
    static void resetForTesting();

    bool isPersistTimeZones() const { return persistTimeZones_; }

    // The zone for the identifier, or none when neither the platform nor this registry knows it.
    // A registered zone whose TZID the platform does not know keeps its standard offset only.
    std::optional<QTimeZone> getTimeZone(const QString& tzId) const;
    // The same zone in libical's form (exact daylight-saving rules of a registered VTIMEZONE),
    // or null. Owned by the registry and valid for the rest of the process.
    icaltimezone* getIcalTimeZone(const QString& tzId) const;
    // The total offset from UTC in seconds of the zone at a UTC instant; none for an unknown id.
    std::optional<int> offsetFromUtc(const QString& tzId, qint64 utcMillis) const;

    // Stores the zone (when storing is on) and registers it. Throws when its text holds no
    // usable VTIMEZONE or the store fails.
    void addTimeZone(const BrTimeZone& zone);
    // Wraps the VTIMEZONE into a BrTimeZone, stores it (when storing is on) and registers it.
    // The component stays the caller's.
    void addTimeZone(const icalcomponent* vtimezone);
    // Registers the zone for the rest of the process; nothing is stored.
    void registerTimeZone(const icalcomponent* vtimezone);

    // The stored form of a VTIMEZONE: its TZID and the component wrapped into a VCALENDAR.
    static BrTimeZone wrap(const icalcomponent* vtimezone);

private:
    explicit BrTimeZoneFactory(bool persist);

    struct Entry {
        QTimeZone zone;
        std::shared_ptr<icaltimezone> ical;
    };
    // Throws std::invalid_argument when the component cannot be turned into a zone.
    static std::pair<QString, Entry> buildEntry(const icalcomponent* vtimezone);
    void put(std::pair<QString, Entry> entry);

    bool persistTimeZones_;
    std::shared_ptr<TimeZoneDAO> timeZoneDAO_;
    // Shared by the pass's worker threads and the UI thread.
    mutable std::mutex mutex_;
    std::map<QString, Entry> registered_;
};

} // namespace brelvo
