#pragma once

#include "core/model/Account.h"
#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/RvOutlookDataFile.h"
#include "core/util/RvOutlookFolder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace brelvo {

class BCalendar;

// The user interface's one door to connectors and sources: windows, set-up pages and
// wizards load, check, store, delete and clean up connectors through it and never call
// the calendar service for these themselves. Everything runs on the caller's thread.
class UICalendarMgr {
public:
    using CalendarPtr = std::shared_ptr<BrCalendar>;
    using CalendarList = QList<CalendarPtr>;
    using SourcePtr = std::shared_ptr<SyncSource>;
    using SourceList = QList<SourcePtr>;

    // What the Apple iCal connector offers the user interface; installed by that
    // connector at start. Without it there are no Apple iCal calendars.
    struct AppleICalAccess {
        // New, unsaved sources of kind APPLE_ICAL, one per Apple iCal calendar.
        std::function<SourceList()> getCalendars;
        // Creates an Apple iCal calendar with that title.
        std::function<void(const QString& name)> createCalendar;
    };
    // What the Hub connector offers: removing a shared calendar from the Hub (the
    // source's address, with its account), and opening a shared calendar's permissions
    // page. Installed by that connector at start.
    struct HubAccess {
        std::function<void(const SyncSource& source)> deleteCalendar;
        std::function<void(const QString& login, const QString& password, const SyncSource& source)> launchHub;
    };

    static void setAppleICalAccess(AppleICalAccess access);
    static void setHubAccess(HubAccess access);
    static void resetAccessForTesting();

    // The feeds of the public-holiday connectors installed by default; a connector
    // whose source reads one of them does not count as the user's own.
    static const QStringList& featuredHolidayFeeds();

    UICalendarMgr();
    virtual ~UICalendarMgr();

    virtual void cleanupCalendar(const CalendarPtr& calendar);
    virtual void createNewAppleICalCalendar(const QString& name);
    virtual void deleteCalendar(const CalendarPtr& calendar);
    virtual void deleteEventSources(const SyncSource& source);
    virtual int getCalendarCount();
    virtual CalendarList loadAppleICalCalendars();
    virtual CalendarList loadBrelvoCalendars();
    virtual std::optional<CalendarList> loadGoogleCalendars(const Account& account, bool onlyNew);
    virtual std::optional<CalendarList> loadNewGoogleCalendars(const Account& account);
    virtual std::optional<QList<RvOutlookFolder>> loadOutlookCalendars();
    virtual std::optional<QList<RvOutlookDataFile>> loadOutlookDataFiles();
    virtual SourceList loadSources();
    virtual void saveCalendar(const CalendarPtr& calendar);
    virtual void updateCalendars(const CalendarList& calendars);
    virtual bool validateBrelvoCredentials(const QString& user, const QString& password);
    virtual bool validateGoogleCredentials(const QString& user, const QString& password);
    virtual std::optional<AccessLevel> validateGoogleUrl(const QString& url, const QString& user,
                                                         const QString& password);
    virtual std::optional<QString> validateICalUrl(const QString& url);

    // Removes a shared source's calendar from the Hub; a failure is logged and does
    // not stop the caller. Nothing happens without the Hub connector.
    void unlinkHubCalendar(const SyncSource& source);
    // Opens the Hub permissions page of a shared source; false without the Hub connector.
    bool launchHub(const SyncSource& source);

    // The number of the connector's sources that are not its LOCAL one.
    static int getSourceCount(const BrCalendar& calendar);

private:
    static bool isFeaturedHolidayCalendar(const BrCalendar& calendar);
};

} // namespace brelvo
