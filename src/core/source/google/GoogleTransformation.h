#pragma once

#include "core/model/calendar/AccessLevel.h"
#include "core/source/google/CalendarEventEntry.h"
#include "core/source/google/CalendarFeed.h"
#include "core/util/RgbColor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace brelvo {

class Account;
class AbstractPerson;
class BrCalendar;
class Event;
class SyncSource;
class TimeSpace;

// Converts between Google calendar event entries and the program's events (both ways),
// and holds the Google address rules: event-feed addresses, the access level of a feed,
// calendar-list entries as new connectors. Persons met while reading are shared through a
// cache that the synchronisation pass empties once per pass.
class GoogleTransformation {
public:
    static constexpr int MAX_TEXT_LENGTH = 32672;
    // Host name in the ids of Google's imported public calendars (holidays and the like).
    static constexpr const char* IMPORTED_CALENDAR_HOST = "group.v.calendar.google.com";
    // Domain of Google's group-calendar addresses: such an attendee is a calendar.
    static constexpr const char* GROUP_CALENDAR_DOMAIN = "group.calendar.google.com";

    // --- events ---
    // A new event read from the entry, or null when the entry cannot be converted.
    static std::shared_ptr<Event> toZrnEvent(const CalendarEventEntry& entry, const std::shared_ptr<SyncSource>& source);
    // Item ids by event key of recurring events written in the same run, for their
    // instances: the store learns them only once the run is over.
    using WrittenIds = QHash<qint64, QString>;

    // Writes the event into `entry` and returns it; null when `entry` is null or the
    // conversion fails.
    static CalendarEventEntry* toGoogleEventEntry(Event& event, CalendarEventEntry* entry, const std::shared_ptr<SyncSource>& source,
                                                  const WrittenIds& writtenIds = {});
    static Event& fixEventSourceAfterExceptionError(Event& event, const CalendarEventEntry& entry, const SyncSource& source);
    // Links an exception entry to its recurring event (loaded by the event's original key)
    // and gives the entry the id Google gives that instance. Throws when the recurring
    // event or its link to `source` is missing.
    static void addOriginalEvent(const Event& event, CalendarEventEntry& entry, const SyncSource& source, const WrittenIds& writtenIds = {});
    static void addGoogleEventStatus(const Event& event, CalendarEventEntry& entry);
    // A rule given only by dates gets a one-occurrence daily rule before its time zone.
    static QString forceRRuleHack(const QString& recurrence);
    static CalendarEventEntry::When zrnTimespaceToGoogleWhen(const TimeSpace& span);
    static bool containsPerson(const QList<AtomPerson>& persons, const QString& email);
    static void clearCache();
    // The cached person of that address, created once as (name, email).
    static std::shared_ptr<AbstractPerson> personFor(const QString& name, const QString& email);

    // --- addresses ---
    // "<scheme>://<host>/calendar/feeds/" of the configured Google calendar host.
    static QString feedsBase();
    // The same without the scheme: what marks an address as a Google calendar feed.
    static QString feedsBaseWithoutScheme();
    // The event-feed address of `address` (none or empty: the private feed of `id`); the
    // projection "basic" becomes "full" and anything after it is dropped.
    static QString parseUrl(const QString& address, const QString& id);
    // parseUrl as a checked address; throws std::invalid_argument when it is not one.
    static QUrl toUrl(const QString& address, const QString& id);
    static bool testURL(const QUrl& address);
    // The access level of the user on a Google feed address; none when it is not one or
    // the service cannot tell (logged as "Invalid Google URL").
    static std::optional<AccessLevel> validateURL(const QString& address, const QString& userName, const QString& password);
    static std::optional<AccessLevel> validateURL(const QUrl& address, const QString& userName, const QString& password);
    // One entry of an account's calendar list as a new connector with its Google source.
    static std::shared_ptr<BrCalendar> toCalendar(const CalendarFeed::Entry& entry, const std::shared_ptr<Account>& account);
    // The calendar colour named like the Google colour of exactly this value; the default
    // calendar colour when none is.
    static RgbColor getBrelvoColor(const RgbColor& color);
};

} // namespace brelvo
