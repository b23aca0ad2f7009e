#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

class AppleICalBridge;
class Event;
class SyncSource;

// The connector's gateway to Apple iCal through the session bridge. The bridge has a single
// session number, so one session is open at a time. Everything the bridge returns is pulled
// once per pass and cached with the maps between this program's local ids ("X-BRELVO-LOCAL-ID",
// the record id an item had when first seen) and the bridge's record ids; the pass drops the
// cache at its start. A source's address is its calendar's local id, an event's item id its
// local id. All operations are class-wide.
class AppleICalService {
public:
    AppleICalService() = delete;

    static constexpr const char* CALENDAR_ID = "X-CALENDAR-ID";
    static constexpr const char* LOCAL_ID = "X-BRELVO-LOCAL-ID";
    static constexpr const char* RECORD_ID = "X-RECORD-ID";
    static constexpr const char* COLOR = "X-COLOR";
    static constexpr const char* MAIN_EVENT = "X-MAIN-EVENT";
    static constexpr const char* READONLY = "X-READONLY";
    static constexpr const char* TITLE = "X-TITLE";
    static constexpr const char* ALLDAY = "X-ALLDAY";

    // Every Apple iCal calendar as a new APPLE_ICAL source (SYNC, ACTIVE; READ when the
    // calendar is read-only, OWNER otherwise). Calendars without a local id get one written.
    // Raises ISyncException.
    static QList<std::shared_ptr<SyncSource>> getCalendars();
    // The source calendar's events inside the window (a missing bound is open); none when
    // the calendar is not among what the bridge returned in this pass.
    static std::optional<QList<std::shared_ptr<Event>>> getEvents(const std::shared_ptr<SyncSource>& source,
                                                                  const QDateTime& start, const QDateTime& end);
    // One entry per given event, in order: the event, or null for one that could not be
    // prepared for the bridge. Inserted events' links carry the new record id as item id.
    // Raises ISyncException when the bridge refuses the batch (nothing of it was written).
    static QList<std::shared_ptr<Event>> insertEvents(const QList<std::shared_ptr<Event>>& events,
                                                      const std::shared_ptr<SyncSource>& source);
    static QList<std::shared_ptr<Event>> updateEvents(const QList<std::shared_ptr<Event>>& events,
                                                      const std::shared_ptr<SyncSource>& source);
    static QList<std::shared_ptr<Event>> deleteEvents(const QList<std::shared_ptr<Event>>& events,
                                                      const std::shared_ptr<SyncSource>& source);
    // Creates a calendar with that title. Raises ISyncException.
    static void saveNewCalendar(const QString& name);
    // Drops the cache and the id maps: the next getEvents pulls again.
    static void flushMaps();

    // The bridge in use (the in-memory Apple iCal until one is installed).
    static std::shared_ptr<AppleICalBridge> getBridge();
    static void setBridge(std::shared_ptr<AppleICalBridge> bridge);

    // Hands out the bridge's one session number as text: waits, keeping every other caller
    // out, while another live holder has it. A pool size of 0 or less gives none.
    static std::optional<QString> obtainSessionId(int poolSize = 2147483647);
    static void releaseSessionId(const QString& id);

    // Tests: a fresh in-memory bridge and no cache.
    static void resetForTesting(std::shared_ptr<AppleICalBridge> bridge = nullptr);
};

} // namespace brelvo
