/*
 * Connects the application to the Apple iCal bridge: lists its calendars, turns a source's events
 * into Event objects, and pushes created, updated and deleted events back. One process-wide State
 * holds the bridge, a single session number handed to one thread at a time, and a per-pass Cache
 * filled by one full pull. The write methods translate local ids into record ids through that
 * cache, so flushMaps must run between passes for the next pass to pull again. A local id is the
 * LOCAL_ID property, or the record id when LOCAL_ID is absent.
 */
#include "core/source/appleIcal/AppleICalService.h"

#include "core/business/BEvent.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/source/appleIcal/AppleICalBridge.h"
#include "core/source/appleIcal/AppleICalExportFactory.h"
#include "core/source/appleIcal/AppleICalImportFactory.h"
#include "core/source/appleIcal/AppleICalRecord.h"
#include "core/source/appleIcal/ISyncException.h"
#include "core/source/appleIcal/ISyncPullSession.h"
#include "core/source/appleIcal/ISyncPushSession.h"
#include "core/source/appleIcal/ISyncSession.h"
#include "core/source/appleIcal/InMemoryAppleICal.h"
#include "core/util/Clock.h"

#include <QHash>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <log4cxx/logger.h>
#include <map>
#include <mutex>
#include <thread>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("AppleICalService");

// Only session number 0 is ever handed out, so at most one thread holds a bridge session at a
// time. obtainSessionId checks its pool size only for being positive.
constexpr int SESSION_NUMBER = 0;

// What the bridge returned in this pass, with the maps between local ids and record ids.
struct Cache {
    // Maps a calendar's local id to its record id. A calendar without RECORD_ID maps to an empty
    // string, which calendarRecordId treats as unknown.
    QHash<QString, QString> localBrelvoIdRecordIdCalendarMap;
    // Maps an event's local id to its record id; recordIdLocalBrelvoIdEventMap below holds the
    // reverse. When two events share an id, the last insert wins.
    QHash<QString, QString> localBrelvoIdRecordIdEventMap;
    // Maps a calendar's local id to the events detached from it, which the cache now holds.
    QHash<QString, QList<IcalComponentPtr>> loadedEventsMap;
    QHash<QString, QString> recordIdLocalBrelvoIdEventMap;
};

struct State {
    // The class lock: serialises handing out the session number and the calendar operations.
    std::recursive_mutex classLock;
    // Guards only the number map, so a holder can give its number back while a waiter
    // keeps the class lock.
    std::mutex idsMutex;
    std::condition_variable idsReleased;
    std::map<int, std::thread::id> sessionIdsInUse;
    // cacheMutex guards only the cache and bridgeMutex only the bridge pointer, so neither is ever
    // held across a bridge call.
    std::mutex cacheMutex;
    std::optional<Cache> cache;
    std::mutex bridgeMutex;
    std::shared_ptr<AppleICalBridge> bridge;
};

State& state() {
    // A function-local static: it is built once, on first use, and its construction is
    // thread-safe.
    static State s;
    return s;
}

std::shared_ptr<AppleICalBridge> bridge() { return AppleICalService::getBridge(); }

// The session number for the length of one bridge operation.
class SessionLease {
public:
    // Waits until no other thread holds the number. The destructor gives it back even when the
    // bridge call throws, which is why every session below is opened under a lease.
    SessionLease() : id_(*AppleICalService::obtainSessionId()) {}
    ~SessionLease() { AppleICalService::releaseSessionId(id_); }
    SessionLease(const SessionLease&) = delete;
    SessionLease& operator=(const SessionLease&) = delete;
    const QString& id() const { return id_; }

private:
    QString id_;
};

// Moves each VEVENT out of the calendar into owned pointers and leaves the calendar with no
// events. The loop always takes the first one again because each removal changes what libical
// iterates over.
QList<IcalComponentPtr> detachEvents(icalcomponent* calendar) {
    QList<IcalComponentPtr> events;
    while (icalcomponent* vevent = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT)) {
        icalcomponent_remove_component(calendar, vevent);
        events.append(makeIcalComponentPtr(vevent));
    }
    return events;
}

// For example, LOCAL_ID absent and RECORD_ID "r1" give "r1".
QString localIdOf(icalcomponent* component) {
    return AppleICalRecord::getOr(component, AppleICalService::LOCAL_ID, AppleICalService::RECORD_ID);
}

// Removes every existing UID first, so the vevent ends with exactly one UID.
void setUid(icalcomponent* vevent, const QString& uid) {
    while (icalproperty* old = icalcomponent_get_first_property(vevent, ICAL_UID_PROPERTY)) {
        icalcomponent_remove_property(vevent, old);
        icalproperty_free(old);
    }
    icalcomponent_add_property(vevent, icalproperty_new_uid(uid.toUtf8().constData()));
}

// Builds a new cache off to the side and swaps it in under cacheMutex only at the end, so readers
// never see half-built maps. The calendars passed in lose their events to the cache.
void parseCalendarsAndCache(const QList<IcalComponentPtr>& calendars) {
    Cache cache;
    for (const IcalComponentPtr& calendar : calendars) {
        const QString localId = localIdOf(calendar.get());
        cache.localBrelvoIdRecordIdCalendarMap.insert(localId,
                                                      AppleICalRecord::get(calendar.get(), AppleICalService::RECORD_ID).value_or(QString()));
        const QList<IcalComponentPtr> events = detachEvents(calendar.get());
        // Every event is known by its ids at once, so writes to a calendar that is only
        // written in this pass (an export source) find them too.
        for (const IcalComponentPtr& vevent : events) {
            const QString eventLocalId = localIdOf(vevent.get());
            const QString recordId = AppleICalRecord::get(vevent.get(), AppleICalService::RECORD_ID).value_or(QString());
            cache.localBrelvoIdRecordIdEventMap.insert(eventLocalId, recordId);
            cache.recordIdLocalBrelvoIdEventMap.insert(recordId, eventLocalId);
        }
        cache.loadedEventsMap.insert(localId, events);
    }
    State& s = state();
    std::lock_guard<std::mutex> lock(s.cacheMutex);
    s.cache = std::move(cache);
}

enum class Kind { CALENDARS, EVENTS };

// Writes the record id as local id into the items that have none. A bridge failure costs
// only this bookkeeping: the ids stay equal to the record ids until a later pass.
void saveMissingLocalIds(const QList<IcalComponentPtr>& items, Kind kind) {
    QList<IcalComponentPtr> changed;
    for (const IcalComponentPtr& item : items) {
        if (AppleICalRecord::get(item.get(), AppleICalService::LOCAL_ID)) continue;
        if (kind == Kind::CALENDARS) {
            AppleICalRecord::remove(item.get(), AppleICalService::READONLY);
            AppleICalRecord::remove(item.get(), AppleICalService::COLOR);
        }
        AppleICalRecord::set(item.get(), AppleICalService::LOCAL_ID,
                             AppleICalRecord::get(item.get(), AppleICalService::RECORD_ID).value_or(QString()));
        changed.append(item);
    }
    if (changed.isEmpty()) return;
    // Only ISyncException is caught here; any other exception reaches the caller of getCalendars
    // or getEvents.
    try {
        std::lock_guard<std::recursive_mutex> lock(state().classLock);
        SessionLease lease;
        std::unique_ptr<ISyncPushSession> push = bridge()->openPushSession(lease.id());
        if (kind == Kind::CALENDARS) push->updateCalendars(changed);
        else push->updateEvents(changed);
        push->commitChanges();
    } catch (const ISyncException& e) {
        LOG4CXX_DEBUG(logger, "Apple iCal: Unable to save local ids: " << e.what());
    }
}

// Pulls everything once when this pass has no cache yet. A failed pull leaves no cache.
bool ensureCache() {
    State& s = state();
    // The class lock is held across the check and the pull, so two threads cannot both pull. It is
    // recursive because SessionLease locks it again on the same thread through obtainSessionId.
    std::lock_guard<std::recursive_mutex> lock(s.classLock);
    {
        std::lock_guard<std::mutex> cacheLock(s.cacheMutex);
        if (s.cache) return true;
    }
    try {
        SessionLease lease;
        std::unique_ptr<ISyncPullSession> pull = bridge()->openPullSession(std::nullopt, lease.id());
        parseCalendarsAndCache(pull->listAllCalendarsAndEvents());
        // Pending updates are accepted only after the listing has been parsed and cached.
        pull->acceptPendingUpdates();
    } catch (const std::exception& e) {
        // Any failure of the pull shows to callers only as a false return and a missing cache.
        LOG4CXX_DEBUG(logger, "Apple iCal: Error when loading events " << e.what());
    }
    // This line is logged even when the pull failed.
    LOG4CXX_DEBUG(logger, "Apple iCal: Load first time for this sync cycle");
    std::lock_guard<std::mutex> cacheLock(s.cacheMutex);
    return s.cache.has_value();
}

// A write needs the maps of this pass: without them nothing can be written or known gone.
void requireCache() {
    // getEvents tolerates a failed pull by returning none, whereas the write methods throw here
    // before building anything.
    if (!ensureCache()) throw ISyncException(QStringLiteral("Apple iCal could not be read"));
}

std::optional<QString> calendarRecordId(const QString& localId) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.cacheMutex);
    if (!s.cache) return std::nullopt;
    const auto it = s.cache->localBrelvoIdRecordIdCalendarMap.constFind(localId);
    // A record id that is present but empty counts as unknown.
    if (it == s.cache->localBrelvoIdRecordIdCalendarMap.cend() || it->isEmpty()) return std::nullopt;
    return *it;
}

std::optional<QString> eventRecordId(const QString& localId) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.cacheMutex);
    // An empty local id, such as the source string of an event that has none, is rejected before
    // the lookup.
    if (!s.cache || localId.isEmpty()) return std::nullopt;
    const auto it = s.cache->localBrelvoIdRecordIdEventMap.constFind(localId);
    if (it == s.cache->localBrelvoIdRecordIdEventMap.cend() || it->isEmpty()) return std::nullopt;
    return *it;
}

QString nameOf(const std::shared_ptr<Event>& event) { return event ? event->getName() : QString(); }

void logTransformError(const std::shared_ptr<Event>& event, const std::exception& e) {
    LOG4CXX_DEBUG(logger, "Apple iCal: Error while transforming event " << nameOf(event).toStdString() << " " << e.what());
}

// Opens a push session under a session id of its own, lets `queue` hand it the changes
// and commits them; the id is free again on return.
void pushChanges(const std::function<void(ISyncPushSession&)>& queue) {
    SessionLease lease;
    std::unique_ptr<ISyncPushSession> push = bridge()->openPushSession(lease.id());
    queue(*push);
    push->commitChanges();
}

// A changed occurrence carries its master's record id, as the bridge hands occurrences out.
void tieToMaster(const Event& event, icalcomponent* vevent) {
    if (event.getOriginalSourceString().isEmpty()) return;
    if (const std::optional<QString> master = eventRecordId(event.getOriginalSourceString())) {
        AppleICalRecord::set(vevent, AppleICalService::MAIN_EVENT, *master);
    }
}

} // namespace

// The first call without a configured bridge creates an in-memory one, and later calls return that
// same instance.
std::shared_ptr<AppleICalBridge> AppleICalService::getBridge() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.bridgeMutex);
    if (!s.bridge) s.bridge = std::make_shared<InMemoryAppleICal>();
    return s.bridge;
}

void AppleICalService::setBridge(std::shared_ptr<AppleICalBridge> bridge) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.bridgeMutex);
    s.bridge = std::move(bridge);
}

// A pool size of zero or less yields none. Otherwise the call returns "0" once no other thread
// holds number 0, and records the caller as its holder. A thread that already holds the number
// takes it again without waiting.
std::optional<QString> AppleICalService::obtainSessionId(int poolSize) {
    if (poolSize <= 0) return std::nullopt;
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.classLock);
    std::unique_lock<std::mutex> ids(s.idsMutex);
    const std::thread::id self = std::this_thread::get_id();
    auto held = [&s, self] {
        const auto it = s.sessionIdsInUse.find(SESSION_NUMBER);
        return it != s.sessionIdsInUse.end() && it->second != self;
    };
    if (held()) {
        // The class lock stays held while waiting; releaseSessionId takes only idsMutex, so the
        // holder can still give the number back. The loop re-checks after each wake, whether it
        // came from a release or from the one-second timeout.
        while (held()) {
            LOG4CXX_TRACE(logger, "previous thread is still running!");
            s.idsReleased.wait_for(ids, std::chrono::milliseconds(1000));
        }
    } else if (s.sessionIdsInUse.count(SESSION_NUMBER)) {
        // The calling thread held it and never gave it back.
        LOG4CXX_DEBUG(logger, "obtained Session id: " << SESSION_NUMBER << ". Previous thread using the same ID is killed!");
    }
    s.sessionIdsInUse[SESSION_NUMBER] = self;
    LOG4CXX_TRACE(logger, "obtained Session id: " << SESSION_NUMBER);
    return QString::number(SESSION_NUMBER);
}

void AppleICalService::releaseSessionId(const QString& id) {
    LOG4CXX_TRACE(logger, "release Session id: " << id.toStdString());
    State& s = state();
    {
        std::lock_guard<std::mutex> ids(s.idsMutex);
        bool ok = false;
        // An id that is not a number frees nothing, but waiters are still woken.
        const int number = id.toInt(&ok);
        if (ok) s.sessionIdsInUse.erase(number);
    }
    s.idsReleased.notify_all();
}

QList<std::shared_ptr<SyncSource>> AppleICalService::getCalendars() {
    std::lock_guard<std::recursive_mutex> lock(state().classLock);
    QList<IcalComponentPtr> calendars;
    {
        // The lease ends with this block, before saveMissingLocalIds takes the number again on the
        // same thread.
        SessionLease lease;
        std::unique_ptr<ISyncSession> session = bridge()->openSession(std::nullopt, lease.id());
        calendars = session->listAllCalendars();
    }
    QList<std::shared_ptr<SyncSource>> sources;
    for (const IcalComponentPtr& calendar : calendars) {
        // Only the calendar's own properties are used; its events are detached and dropped.
        detachEvents(calendar.get());
        auto source = std::make_shared<SyncSource>(AppleICalRecord::get(calendar.get(), TITLE).value_or(QString()), localIdOf(calendar.get()));
        source->setCalendarType(CalendarType::APPLE_ICAL);
        source->setSyncType(SyncType::SYNC);
        source->setCalSyncState(CalSyncState::ACTIVE);
        source->setHashValue(0);
        source->setShared(false);
        // READONLY "1" gives READ; any other value, or no value, gives OWNER.
        source->setAccessLevel(AppleICalRecord::get(calendar.get(), READONLY) == QLatin1String("1") ? AccessLevel::READ : AccessLevel::OWNER);
        sources.append(source);
    }
    saveMissingLocalIds(calendars, Kind::CALENDARS);
    return sources;
}

std::optional<QList<std::shared_ptr<Event>>> AppleICalService::getEvents(const std::shared_ptr<SyncSource>& source, const QDateTime& start,
                                                                         const QDateTime& end) {
    // The result is ignored here because the cache is checked directly below.
    ensureCache();
    State& s = state();
    const QString address = source->getSource();
    QList<IcalComponentPtr> vevents;
    {
        std::lock_guard<std::mutex> lock(s.cacheMutex);
        // None means there is no cache or the calendar is unknown. This differs from an empty
        // list, which is returned for a known calendar without events in the window.
        if (!s.cache || !s.cache->loadedEventsMap.contains(address)) {
            LOG4CXX_DEBUG(logger, "Failed to load events from Apple Ical calendar with LOCAL ID " << address.toStdString());
            return std::nullopt;
        }
        // Work on copies: another source's task may read the cache meanwhile.
        for (const IcalComponentPtr& vevent : s.cache->loadedEventsMap.value(address)) {
            // The cached components are never handed out or changed; only these clones are.
            vevents.append(makeIcalComponentPtr(icalcomponent_new_clone(vevent.get())));
        }
        LOG4CXX_DEBUG(logger, "Apple iCal: Loaded " << vevents.size() << " events");
        for (const IcalComponentPtr& vevent : vevents) {
            const QString localId = localIdOf(vevent.get());
            const QString recordId = AppleICalRecord::get(vevent.get(), RECORD_ID).value_or(QString());
            s.cache->localBrelvoIdRecordIdEventMap.insert(localId, recordId);
            s.cache->recordIdLocalBrelvoIdEventMap.insert(recordId, localId);
        }
        // Every occurrence of a recurring event carries its master's UID.
        for (const IcalComponentPtr& vevent : vevents) {
            const std::optional<QString> main = AppleICalRecord::get(vevent.get(), MAIN_EVENT);
            // For example, an occurrence whose MAIN_EVENT is "r7", where "r7" maps to local id
            // "L7", gets UID "L7". If "r7" is unmapped, it gets UID "r7". An event without
            // MAIN_EVENT gets its own local id.
            const QString uid = main && !main->isEmpty() ? s.cache->recordIdLocalBrelvoIdEventMap.value(*main, *main) : localIdOf(vevent.get());
            setUid(vevent.get(), uid);
        }
    }
    QList<icalcomponent*> raw;
    for (const IcalComponentPtr& vevent : vevents) raw.append(vevent.get());
    AppleICalImportFactory factory(source);
    const QList<std::shared_ptr<Event>> converted = factory.createEvents(raw);
    QList<std::shared_ptr<Event>> result;
    for (const auto& event : converted) {
        // Events the factory could not convert come back null and are dropped, as are events
        // outside the window.
        if (event && BEvent::isInRange(*event, start, end)) result.append(event);
    }
    // Local ids are written for every event of the calendar, including those outside the window.
    saveMissingLocalIds(vevents, Kind::EVENTS);
    return result;
}

QList<std::shared_ptr<Event>> AppleICalService::insertEvents(const QList<std::shared_ptr<Event>>& events,
                                                             const std::shared_ptr<SyncSource>& source) {
    requireCache();
    const std::optional<QString> calendar = calendarRecordId(source->getSource());
    AppleICalExportFactory factory(source);
    QList<std::shared_ptr<Event>> result;
    // The result has one entry per input event, in order, with null for each event not sent. The
    // queue keeps each event paired with its vevent so the new record id can be written back after
    // the push.
    QList<std::pair<std::shared_ptr<Event>, IcalComponentPtr>> queued;
    for (const auto& event : events) {
        try {
            if (!event) throw std::invalid_argument("no event");
            IcalComponentPtr vevent = factory.createEvent(*event);
            // The export is built before the calendar check, so an unknown calendar makes every
            // entry null, one at a time.
            if (!calendar) {
                LOG4CXX_DEBUG(logger, "unable to load LOCAL BRELVO ID for calendar! Check the loaded maps!");
                result.append(nullptr);
                continue;
            }
            AppleICalRecord::set(vevent.get(), CALENDAR_ID, *calendar);
            tieToMaster(*event, vevent.get());
            queued.append({event, vevent});
            result.append(event);
        } catch (const std::exception& e) {
            logTransformError(event, e);
            result.append(nullptr);
        }
    }
    // No push session is opened when nothing is queued.
    if (queued.isEmpty()) return result;
    QList<IcalComponentPtr> vevents;
    for (const auto& entry : queued) vevents.append(entry.second);
    // If the push throws, no event gets its source updated and the exception reaches the save
    // task.
    pushChanges([&vevents](ISyncPushSession& push) { push.createEvents(vevents); });
    LOG4CXX_DEBUG(logger, "after insertion place RECORD ID back as source string");
    const QDateTime now = Clock::now();
    for (const auto& [event, vevent] : queued) {
        // The record id is read from the same component after the push, so it is whatever
        // createEvents left there. An absent record id becomes an empty source string.
        const QString recordId = AppleICalRecord::get(vevent.get(), RECORD_ID).value_or(QString());
        // An existing link to this source is updated in place; otherwise a new EventSource
        // pointing back at the event is added.
        if (EventSource* link = event->getEventSourceOnCalendar(*source)) {
            LOG4CXX_DEBUG(logger, "replace source: " << recordId.toStdString());
            link->setSourceString(recordId);
            link->setAlternateSourceString(recordId);
            link->setEventLastSynchronized(now);
        } else {
            LOG4CXX_DEBUG(logger, "new source: " << recordId.toStdString());
            EventSource added(source);
            added.setSourceString(recordId);
            added.setAlternateSourceString(recordId);
            added.setEventLastSynchronized(now);
            added.setEvent(event.get());
            event->addEventSource(added);
        }
    }
    return result;
}

QList<std::shared_ptr<Event>> AppleICalService::updateEvents(const QList<std::shared_ptr<Event>>& events,
                                                             const std::shared_ptr<SyncSource>& source) {
    requireCache();
    const std::optional<QString> calendar = calendarRecordId(source->getSource());
    AppleICalExportFactory factory(source);
    QList<std::shared_ptr<Event>> result;
    QList<IcalComponentPtr> queued;
    const QDateTime now = Clock::now();
    for (const auto& event : events) {
        try {
            if (!event) throw std::invalid_argument("no event");
            IcalComponentPtr vevent = factory.createEvent(*event);
            EventSource* link = event->getEventSourceOnCalendar(*source);
            // The link's source string is looked up as a local id in this pass's map. An event
            // with no link, or with an id unknown to the map, is answered with null.
            const std::optional<QString> record = link ? eventRecordId(link->getSourceString()) : std::nullopt;
            if (!calendar || !record) {
                LOG4CXX_DEBUG(logger, "unable to load LOCAL BRELVO ID for calendar/event! Check the loaded maps!");
                result.append(nullptr);
                continue;
            }
            // The time is stamped before the push, so it has already moved on these events if the
            // push throws.
            link->setEventLastSynchronized(now);
            AppleICalRecord::set(vevent.get(), CALENDAR_ID, *calendar);
            // The vevent is addressed by the record id found in the map for the stored link.
            AppleICalRecord::set(vevent.get(), RECORD_ID, *record);
            tieToMaster(*event, vevent.get());
            queued.append(vevent);
            result.append(event);
        } catch (const std::exception& e) {
            logTransformError(event, e);
            result.append(nullptr);
        }
    }
    if (queued.isEmpty()) return result;
    pushChanges([&queued](ISyncPushSession& push) { push.updateEvents(queued); });
    return result;
}

QList<std::shared_ptr<Event>> AppleICalService::deleteEvents(const QList<std::shared_ptr<Event>>& events,
                                                             const std::shared_ptr<SyncSource>& source) {
    requireCache();
    QList<std::shared_ptr<Event>> result;
    QStringList recordIds;
    const QDateTime now = Clock::now();
    for (const auto& event : events) {
        try {
            if (!event) throw std::invalid_argument("no event");
            EventSource* link = event->getEventSourceOnCalendar(*source);
            // Even an event Apple iCal no longer holds gets its link's time stamped.
            if (link) link->setEventLastSynchronized(now);
            // The event is counted as done before the lookup, so an event missing from Apple iCal
            // still returns non-null.
            result.append(event);
            const std::optional<QString> record = link ? eventRecordId(link->getSourceString()) : std::nullopt;
            if (!record) {
                // Apple iCal does not hold it: nothing to delete there.
                LOG4CXX_DEBUG(logger, "FAILED to load the record ID of " << event->getName().toStdString() << " during deletion");
                continue;
            }
            recordIds.append(*record);
        } catch (const std::exception& e) {
            logTransformError(event, e);
            // If the event was appended before the throw, its entry is replaced by null, so each
            // input keeps exactly one entry.
            if (!result.isEmpty() && result.last() == event) result.removeLast();
            result.append(nullptr);
        }
    }
    if (recordIds.isEmpty()) return result;
    pushChanges([&recordIds](ISyncPushSession& push) { push.deleteEvents(recordIds); });
    return result;
}

// The new calendar carries only a TITLE. The cache is not updated, so the calendar appears in the
// maps only after flushMaps and a new pull.
void AppleICalService::saveNewCalendar(const QString& name) {
    std::lock_guard<std::recursive_mutex> lock(state().classLock);
    IcalComponentPtr calendar = makeIcalComponentPtr(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    AppleICalRecord::set(calendar.get(), TITLE, name);
    pushChanges([&calendar](ISyncPushSession& push) { push.createCalendars({calendar}); });
}

void AppleICalService::flushMaps() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.cacheMutex);
    // After this, the next ensureCache pulls everything again.
    s.cache.reset();
}

void AppleICalService::resetForTesting(std::shared_ptr<AppleICalBridge> bridge) {
    flushMaps();
    State& s = state();
    {
        std::lock_guard<std::mutex> ids(s.idsMutex);
        // Session numbers are cleared and waiters are woken so they can take number 0; a null
        // bridge is replaced by a new in-memory one.
        s.sessionIdsInUse.clear();
    }
    s.idsReleased.notify_all();
    setBridge(bridge ? std::move(bridge) : std::make_shared<InMemoryAppleICal>());
}

} // namespace brelvo
