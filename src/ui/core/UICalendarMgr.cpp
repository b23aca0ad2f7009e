/*
 * Forwards the user interface's connector requests to the BCalendar, BEvent and BConfiguration
 * services, and reaches the Apple iCal and Hub connectors only through callback bundles installed
 * at run time. The two bundles are file-scope values guarded by accessMutex: each method takes a
 * copy under that lock and calls it after the lock is released, so a later install or reset does
 * not change a call already running. Loading and creating Apple iCal calendars also hold
 * appleMutex while the connector works, so those two calls never overlap. When a needed callback
 * is empty, the method logs a warning or returns an empty or false result instead of failing.
 */
#include "ui/core/UICalendarMgr.h"

#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/CalendarType.h"

#include <QMutex>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UICalendarMgr");

// Guards appleAccess and hubAccess; it is held only while a bundle is copied or replaced, never
// while a callback runs.
QMutex accessMutex;
UICalendarMgr::AppleICalAccess appleAccess;
UICalendarMgr::HubAccess hubAccess;
// Creating an Apple iCal calendar holds this for its whole run, as loading them does.
QMutex appleMutex;

// Returns a copy so the caller can run the callbacks unlocked; an empty std::function in the copy
// means no connector is installed.
UICalendarMgr::AppleICalAccess apple() {
    QMutexLocker lock(&accessMutex);
    return appleAccess;
}

UICalendarMgr::HubAccess hub() {
    QMutexLocker lock(&accessMutex);
    return hubAccess;
}

} // namespace

// Replaces the whole bundle; a bundle whose functions are empty makes the Apple methods act as if
// no connector existed.
void UICalendarMgr::setAppleICalAccess(AppleICalAccess access) {
    QMutexLocker lock(&accessMutex);
    appleAccess = std::move(access);
}

void UICalendarMgr::setHubAccess(HubAccess access) {
    QMutexLocker lock(&accessMutex);
    hubAccess = std::move(access);
}

// After this, every connector-backed method takes its "not available" branch until a bundle is
// installed again.
void UICalendarMgr::resetAccessForTesting() {
    QMutexLocker lock(&accessMutex);
    appleAccess = {};
    hubAccess = {};
}

// Built once on first use and returned by reference; isFeaturedHolidayCalendar matches source
// addresses against these strings exactly, so a feed written any other way is not recognised.
const QStringList& UICalendarMgr::featuredHolidayFeeds() {
    static const QStringList feeds = {
        QStringLiteral("http://www.google.com/calendar/feeds/usa__en%40holiday.calendar.google.com/public/basic"),
        QStringLiteral("http://www.google.com/calendar/feeds/canadian__en%40holiday.calendar.google.com/public/basic"),
        QStringLiteral("http://www.google.com/calendar/feeds/uk__en@holiday.calendar.google.com/public/basic"),
        QStringLiteral("http://www.google.com/calendar/feeds/japanese__en@holiday.calendar.google.com/public/basic"),
        QStringLiteral("http://www.google.com/calendar/feeds/china__en@holiday.calendar.google.com/public/basic"),
    };
    return feeds;
}

UICalendarMgr::UICalendarMgr() = default;
UICalendarMgr::~UICalendarMgr() = default;

void UICalendarMgr::cleanupCalendar(const CalendarPtr& calendar) { BCalendar::getInstance().removeDuplicates(calendar); }

void UICalendarMgr::createNewAppleICalCalendar(const QString& name) {
    const auto access = apple();
    if (!access.createCalendar) {
        LOG4CXX_WARN(logger, "Apple iCal is not available; no calendar was created");
        return;
    }
    // The emptiness check comes before this lock, so a missing connector returns without waiting
    // on a running load.
    QMutexLocker lock(&appleMutex);
    access.createCalendar(name);
}

void UICalendarMgr::deleteCalendar(const CalendarPtr& calendar) { BCalendar::getInstance().remove(calendar); }

void UICalendarMgr::deleteEventSources(const SyncSource& source) { BEvent::getInstance().deleteEventSources(source); }

// Counts only the calendars the user made: loaded calendars made of one holiday-feed calendar, one
// featured calendar and two others give 2.
int UICalendarMgr::getCalendarCount() {
    int count = 0;
    for (const auto& calendar : BCalendar::getInstance().loadCalendars()) {
        if (isFeaturedHolidayCalendar(*calendar) || calendar->isFeatured()) continue;
        ++count;
    }
    return count;
}

// A calendar with one LOCAL source and two sources of other kinds gives 2; one with no sources
// gives 0.
int UICalendarMgr::getSourceCount(const BrCalendar& calendar) {
    int count = 0;
    for (const auto& source : calendar.getSyncSources()) {
        if (source->getCalendarType() != CalendarType::LOCAL) ++count;
    }
    return count;
}

// True as soon as any one source's address is in the featured list; a calendar without sources is
// never a holiday calendar.
bool UICalendarMgr::isFeaturedHolidayCalendar(const BrCalendar& calendar) {
    for (const auto& source : calendar.getSyncSources()) {
        if (featuredHolidayFeeds().contains(source->getSource())) return true;
    }
    return false;
}

// Wraps each source the connector returns in a new, unsaved calendar: primary key 0, enabled and
// syncing, not default, featured or Facebook-enabled, and without tags. Returns an empty list when
// no connector is installed.
UICalendarMgr::CalendarList UICalendarMgr::loadAppleICalCalendars() {
    const auto access = apple();
    CalendarList calendars;
    if (!access.getCalendars) return calendars;
    SourceList sources;
    {
        QMutexLocker lock(&appleMutex);
        sources = access.getCalendars();
    }
    for (const auto& source : sources) {
        auto calendar = std::make_shared<BrCalendar>();
        calendar->setPrimaryKey(0);
        calendar->setEnabled(true);
        calendar->setDeleted(false);
        calendar->setSyncEnabled(true);
        calendar->setDefault(false);
        calendar->setIsFeatured(false);
        calendar->setFacebookEnabled(false);
        calendar->setTags({});
        // The name keeps "<" and ">" escaped, as every stored name does.
        calendar->setName(source->getName());
        // Each calendar gets exactly one source, the one it was built from.
        calendar->getSyncSources().append(source);
        calendars.append(calendar);
    }
    return calendars;
}

UICalendarMgr::CalendarList UICalendarMgr::loadBrelvoCalendars() { return BCalendar::getInstance().loadCalendars(); }

std::optional<UICalendarMgr::CalendarList> UICalendarMgr::loadGoogleCalendars(const Account& account, bool onlyNew) {
    return BCalendar::getInstance().loadGoogleCalendars(account, onlyNew);
}

// The same as loadGoogleCalendars with onlyNew set to true.
std::optional<UICalendarMgr::CalendarList> UICalendarMgr::loadNewGoogleCalendars(const Account& account) {
    return loadGoogleCalendars(account, true);
}

std::optional<QList<RvOutlookFolder>> UICalendarMgr::loadOutlookCalendars() { return BCalendar::getInstance().loadOutlookFolders(); }

std::optional<QList<RvOutlookDataFile>> UICalendarMgr::loadOutlookDataFiles() {
    return BCalendar::getInstance().loadOutlookDataFiles();
}

UICalendarMgr::SourceList UICalendarMgr::loadSources() { return BCalendar::getInstance().loadSyncSources(); }

void UICalendarMgr::saveCalendar(const CalendarPtr& calendar) { BCalendar::getInstance().saveCalendar(calendar); }

// Saves one calendar at a time in list order; if a save throws, the loop stops and the calendars
// saved before it stay saved.
void UICalendarMgr::updateCalendars(const CalendarList& calendars) {
    for (const auto& calendar : calendars) BCalendar::getInstance().saveCalendar(calendar);
}

// Any std::exception becomes false and is logged only at debug level, so the caller sees a failed
// request the same way as refused credentials.
bool UICalendarMgr::validateBrelvoCredentials(const QString& user, const QString& password) {
    // A failed request is not an acceptance either.
    try {
        return BConfiguration::verifyBrelvoCredentials(user, password);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Credential check failed: " << e.what());
        return false;
    }
}

bool UICalendarMgr::validateGoogleCredentials(const QString& user, const QString& password) {
    return BCalendar::getInstance().isValidGoogleCredentials(user, password);
}

std::optional<AccessLevel> UICalendarMgr::validateGoogleUrl(const QString& url, const QString& user, const QString& password) {
    return BCalendar::getInstance().validateGoogleUrl(url, user, password);
}

std::optional<QString> UICalendarMgr::validateICalUrl(const QString& url) { return BCalendar::getInstance().validateICalUrl(url); }

// Exceptions from the Hub callback are logged and swallowed, so the caller can go on removing the
// connector locally.
void UICalendarMgr::unlinkHubCalendar(const SyncSource& source) {
    const auto access = hub();
    if (!access.deleteCalendar) {
        LOG4CXX_WARN(logger, "The Hub is not available; the shared calendar stays on the Hub");
        return;
    }
    try {
        access.deleteCalendar(source);
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Unable to remove the calendar from the Hub: " << e.what());
    }
}

// True only when the callback ran without throwing; false when no Hub connector is installed or
// the callback threw.
bool UICalendarMgr::launchHub(const SyncSource& source) {
    const auto access = hub();
    if (!access.launchHub) {
        LOG4CXX_WARN(logger, "The Hub is not available; no page was opened");
        return false;
    }
    const auto& account = source.getAccount();
    try {
        // A source without an account sends an empty login and an empty password.
        access.launchHub(account ? account->getLogin() : QString(), account ? account->getPassword() : QString(), source);
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Unable to open the Hub page: " << e.what());
        return false;
    }
    return true;
}

} // namespace brelvo
