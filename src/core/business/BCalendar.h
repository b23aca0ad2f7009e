#pragma once

#include "core/business/BObject.h"
#include "core/model/Account.h"
#include "core/model/Tag.h"
#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/CalendarType.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/RvOutlookDataFile.h"
#include "core/util/RvOutlookFolder.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace brelvo {

class CalendarDAO;
class Event;
class SyncSourceDAO;

// The calendar service: the one path by which the rest of the program loads, saves,
// marks and deletes connectors and their sync sources. Deleting a connector and
// cleaning up its duplicates run on threads of their own, announced on the bus so the
// shell can show a busy state and the scheduler can hold back passes. It also relays
// the set-up pages' questions to the Google, Outlook and iCalendar connectors.
class BCalendar : public BObject {
public:
    using CalendarPtr = std::shared_ptr<BrCalendar>;
    using CalendarList = QList<CalendarPtr>;
    using SourcePtr = std::shared_ptr<SyncSource>;
    using SourceList = QList<SourcePtr>;

    // Tags compare ignoring case, so they hash by their case-folded name; none is a key too.
    struct TagKeyHash {
        size_t operator()(const std::optional<Tag>& tag) const;
    };
    struct TagKeyEqual {
        bool operator()(const std::optional<Tag>& a, const std::optional<Tag>& b) const;
    };
    // Connectors by tag; the key none holds every connector that is not featured.
    using CalendarMap = std::unordered_map<std::optional<Tag>, CalendarList, TagKeyHash, TagKeyEqual>;

    // The work of one deletion or clean-up thread; it is the source of the start and
    // finish notifications that thread posts.
    class Runner {
    public:
        virtual ~Runner() = default;
        virtual void run() = 0;
    };

    // Keys of the options map of the user's clean-up run; each value must be a boolean.
    static constexpr const char* OPTION_ORIGINAL = "original";
    static constexpr const char* OPTION_LOCATION = "location";
    static constexpr const char* OPTION_ATTENDEES = "attendees";

    static BCalendar& getInstance();

    // Marks the connector deleted and deletes it on a thread of its own, then posts
    // DISABLE_CALENDAR_DELETE; returns before the deletion is done.
    void remove(const CalendarPtr& calendar);
    // Marks each connector deleted and stores it (hidden from every list from then on),
    // then removes their events and the connectors on a thread of their own, between
    // DELETE_STARTED and DELETE_FINISHED. Works on a copy of the list.
    void remove(const CalendarList& calendars);

    // False for a login that is not a lower-case e-mail address, for a missing password
    // and for a pair that Google refuses.
    bool isValidGoogleCredentials(const QString& login, const QString& password);

    CalendarMap loadCalendarMap();
    // Every connector not marked deleted.
    CalendarList loadCalendars();
    CalendarList loadEditableCalendars();
    // The distinct connectors the user may write to through sources of that kind (every
    // kind for none); a connector with any read-only source is left out.
    CalendarList loadEditableCalendars(std::optional<CalendarType> kind);
    SourceList loadEditableSources(CalendarType kind);
    std::optional<CalendarList> loadGoogleCalendars(const Account& account);
    // The account's Google calendars as new connectors; with `onlyNew`, those not yet a
    // source in the store. None when the service is not reachable or reports a failure.
    std::optional<CalendarList> loadGoogleCalendars(const Account& account, bool onlyNew);
    SourceList loadOnAccount(const Account& account);
    SourceList loadOnCredentials(const QString& login, const QString& password);
    // The first source with that address, or null.
    SourcePtr loadOnSourceString(const QString& address);
    // None when Outlook has no current profile or cannot be asked.
    std::optional<QList<RvOutlookDataFile>> loadOutlookDataFiles();
    std::optional<QList<RvOutlookFolder>> loadOutlookFolders();
    SourcePtr loadSourceOnId(qint32 key);
    // Every source whose connector is not marked deleted.
    SourceList loadSyncSources();
    // The sources of each kind mapped to true, kind after kind in the map's order.
    SourceList loadSyncSources(const QMap<CalendarType, bool>& kinds);

    // Sets and stores `modifiedSinceLastSync` of each connector.
    void markAsModified(const CalendarList& calendars);
    // Stores, in the stored copy of the source, the newest synchronised time of its
    // event links (1970-01-01 without links) and the given source's state. Nothing
    // happens for a source that is no longer stored.
    void markAsSynchronized(const SourcePtr& source);
    // With the flag set, the connector's events also count as changed now.
    void markCalendarAsModified(const CalendarPtr& calendar, bool flag);

    // Removes the connector's duplicate events with the stored matching settings, on a
    // thread of its own between CLEANUP_STARTED and CLEANUP_FINISHED.
    void removeDuplicates(const CalendarPtr& calendar);
    // The same with the options OPTION_ORIGINAL, OPTION_LOCATION and OPTION_ATTENDEES,
    // reporting "<n> duplicates found and removed." in the message log.
    void removeDuplicates(const CalendarPtr& calendar, const QVariantMap& options);

    // Stores the connector after making sure it has its local source (named like it)
    // and clearing the featured mark of a tagged connector.
    void saveCalendar(const CalendarPtr& calendar);
    // Stores the connector as it is.
    void saveServerCalendar(const CalendarPtr& calendar);
    void saveSource(const SourcePtr& source);

    // The access level the credentials have on a Google calendar feed address; none for
    // any other or an unreadable address.
    std::optional<AccessLevel> validateGoogleUrl(const QString& address, const QString& login,
                                                 const QString& password);
    std::optional<QString> validateICalUrl(const QString& address);

    // Registers the calendar service's part of other services: the reset of every
    // source's last-synchronised date when the synchronisation window grows, and the
    // usage report's source counts. Done when the instance is made.
    static void registerHooks();

    // Tests: wait until every deletion and clean-up thread has ended.
    static void waitForRunners();
    // Tests: wait for the threads, then drop the instance.
    static void resetForTesting();

private:
    class DeletionRunner;
    class CleanupRunner;

    BCalendar();
    void startRunner(std::shared_ptr<Runner> runner);
    void deleteEventsOnCalendar(const BrCalendar& calendar);
    QList<std::shared_ptr<Event>> loadEventsOnCalendar(const BrCalendar& calendar);
    // The number of duplicates removed.
    int removeDuplicateEvents(const QList<std::shared_ptr<Event>>& events,
                              std::optional<std::tuple<bool, bool, bool>> options);
    void resetLastSynchronized();
    QMap<QString, int> countSourcesByKind();

    std::shared_ptr<CalendarDAO> calendarDAO_;
    std::shared_ptr<SyncSourceDAO> syncSourceDAO_;
};

} // namespace brelvo
