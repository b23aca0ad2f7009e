/*
 * Simulates the Apple iCal session bridge in memory. Calendars with their X- properties and
 * ordered event ids, plus a hash of VEVENTs by record id, live in one State that the bridge and
 * every session it opens share, and every access takes State's mutex. Read and pull sessions
 * return cloned snapshots. Push sessions queue each change as a step, and commitChanges runs the
 * whole queue on a copy of the calendars, events and id counter, writing the copy back only when
 * no step threw. The bridge's own methods add, replace, remove and inspect records directly, and
 * setFailing makes chosen steps throw ISyncException.
 */
#include "core/source/appleIcal/InMemoryAppleICal.h"

#include "core/source/appleIcal/AppleICalRecord.h"
#include "core/source/appleIcal/AppleICalService.h"
#include "core/source/appleIcal/ISyncException.h"
#include "core/source/appleIcal/ISyncPullSession.h"
#include "core/source/appleIcal/ISyncPushSession.h"
#include "core/source/appleIcal/ISyncSession.h"

#include <QHash>
#include <QMap>
#include <functional>
#include <mutex>
#include <set>

namespace brelvo {

// Held through shared_ptr by the bridge and each session, so a session keeps it alive after the
// bridge is gone. Its members are touched only with the mutex held, apart from the private working
// copy a commit builds.
struct InMemoryAppleICal::State {
    // The record id is kept apart from the X- properties, so properties never hold X-RECORD-ID.
    // The events list holds record ids in the order they were added, the order snapshots and
    // eventRecordIds return.
    struct Calendar {
        QString recordId;
        QMap<QString, QString> properties;
        QStringList events;
    };

    mutable std::mutex mutex;
    QList<Calendar> calendars;
    QHash<QString, IcalComponentPtr> events;
    // A set, so switching a step on twice still needs only one switch off.
    std::set<Step> failing;
    // One counter serves calendars and events alike, so ids are unique across both: after CAL-0001
    // the next event gets EVT-0002.
    int nextId = 0;
    // Only read back by pullCount and acceptCount.
    int pulls = 0;
    int accepts = 0;

    // Callers check this with the mutex held and before doing any work, so a failing step leaves
    // the state as it was.
    void failIf(Step step, const char* what) const {
        if (failing.count(step)) throw ISyncException(QStringLiteral("Apple iCal bridge failed: ") + QLatin1String(what));
    }
    // Width 4 is a minimum padded with zeros: nextId 0 gives CAL-0001, while the id after 9999 is
    // CAL-10000.
    QString newId(const char* prefix) { return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++nextId, 4, 10, QLatin1Char('0')); }
    // Linear search by record id. The pointer points into calendars and holds only until that list
    // is changed.
    Calendar* calendar(const QString& recordId) {
        for (Calendar& c : calendars)
            if (c.recordId == recordId) return &c;
        return nullptr;
    }
    // Finds the owner by membership of the event id, not by the event's X-CALENDAR-ID.
    Calendar* calendarOfEvent(const QString& recordId) {
        for (Calendar& c : calendars)
            if (c.events.contains(recordId)) return &c;
        return nullptr;
    }
    // Drops the id from both the calendar's list and the hash, keeping them in step; an unknown id
    // changes nothing.
    void removeEvent(const QString& recordId) {
        if (Calendar* c = calendarOfEvent(recordId)) c->events.removeAll(recordId);
        events.remove(recordId);
    }
    // Builds fresh VCALENDARs: X-RECORD-ID first, then the properties in key order. With events,
    // each VEVENT is cloned, so callers can edit what they get without touching the state.
    QList<IcalComponentPtr> snapshot(bool withEvents) const {
        QList<IcalComponentPtr> result;
        for (const Calendar& c : calendars) {
            IcalComponentPtr vcalendar = makeIcalComponentPtr(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
            AppleICalRecord::set(vcalendar.get(), AppleICalService::RECORD_ID, c.recordId);
            for (auto it = c.properties.cbegin(); it != c.properties.cend(); ++it) {
                AppleICalRecord::set(vcalendar.get(), it.key().toUtf8().constData(), it.value());
            }
            if (withEvents) {
                for (const QString& id : c.events) {
                    icalcomponent_add_component(vcalendar.get(), icalcomponent_new_clone(events.value(id).get()));
                }
            }
            result.append(vcalendar);
        }
        return result;
    }
};

namespace {

using State = InMemoryAppleICal::State;

// The only calendar properties createCalendars and updateCalendars take from a given VCALENDAR;
// anything else, X-RECORD-ID included, is ignored.
const char* const CALENDAR_PROPERTIES[] = {AppleICalService::TITLE, AppleICalService::LOCAL_ID, AppleICalService::READONLY,
                                           AppleICalService::COLOR};

// The VEVENT of a text holding one VEVENT, alone or inside a VCALENDAR.
IcalComponentPtr parseEvent(const QString& text) {
    // Text libical cannot parse throws. A container yields its first VEVENT and drops any others.
    icalcomponent* parsed = icalparser_parse_string(text.toUtf8().constData());
    if (!parsed) throw ISyncException(QStringLiteral("Not an event: ") + text);
    if (icalcomponent_isa(parsed) == ICAL_VEVENT_COMPONENT) return makeIcalComponentPtr(parsed);
    icalcomponent* vevent = icalcomponent_get_first_component(parsed, ICAL_VEVENT_COMPONENT);
    if (!vevent) {
        icalcomponent_free(parsed);
        throw ISyncException(QStringLiteral("Not an event: ") + text);
    }
    // Detaching the VEVENT before freeing its parent keeps it from being freed along with the
    // parent.
    icalcomponent_remove_component(parsed, vevent);
    icalcomponent_free(parsed);
    return makeIcalComponentPtr(vevent);
}

// Null stays null, so a lookup of an unknown id comes back empty instead of failing.
IcalComponentPtr copyOf(const IcalComponentPtr& component) {
    return component ? makeIcalComponentPtr(icalcomponent_new_clone(component.get())) : nullptr;
}

class Session : public ISyncSession {
public:
    explicit Session(std::shared_ptr<State> state) : state_(std::move(state)) {}
    QList<IcalComponentPtr> listAllCalendars() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->failIf(InMemoryAppleICal::Step::LIST_CALENDARS, "list calendars");
        return state_->snapshot(true);
    }

private:
    std::shared_ptr<State> state_;
};

// A pull is counted only after the PULL failure check passes, so pullCount tells successful pulls.
// Accepting only counts and never fails.
class PullSession : public ISyncPullSession {
public:
    explicit PullSession(std::shared_ptr<State> state) : state_(std::move(state)) {}
    QList<IcalComponentPtr> listAllCalendarsAndEvents() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->failIf(InMemoryAppleICal::Step::PULL, "pull");
        ++state_->pulls;
        return state_->snapshot(true);
    }
    void acceptPendingUpdates() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        ++state_->accepts;
    }

private:
    std::shared_ptr<State> state_;
};

// Queues its changes as steps over the state; the commit runs them on a copy of the state
// and keeps the copy only when every step succeeded.
class PushSession : public ISyncPushSession {
public:
    // Queuing calls neither lock nor touch the shared state. They copy the given components, so
    // later edits by the caller do not reach the queue.
    explicit PushSession(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Each calendar gets its fresh CAL id when the commit runs, not when it is queued.
    void createCalendars(const QList<IcalComponentPtr>& calendars) override {
        for (const IcalComponentPtr& given : calendars) {
            IcalComponentPtr copy = copyOf(given);
            steps_.push_back([copy](State& s) {
                State::Calendar calendar;
                calendar.recordId = s.newId("CAL");
                for (const char* name : CALENDAR_PROPERTIES) {
                    if (const auto value = AppleICalRecord::get(copy.get(), name)) calendar.properties.insert(QLatin1String(name), *value);
                }
                s.calendars.append(calendar);
            });
        }
    }
    // An unknown X-RECORD-ID throws at commit. Given properties overwrite the stored ones, and
    // absent ones stay.
    void updateCalendars(const QList<IcalComponentPtr>& calendars) override {
        for (const IcalComponentPtr& given : calendars) {
            IcalComponentPtr copy = copyOf(given);
            steps_.push_back([copy](State& s) {
                const QString id = AppleICalRecord::get(copy.get(), AppleICalService::RECORD_ID).value_or(QString());
                State::Calendar* calendar = s.calendar(id);
                if (!calendar) throw ISyncException(QStringLiteral("No calendar ") + id);
                for (const char* name : CALENDAR_PROPERTIES) {
                    if (const auto value = AppleICalRecord::get(copy.get(), name)) calendar->properties.insert(QLatin1String(name), *value);
                }
            });
        }
    }
    void createEvents(const QList<IcalComponentPtr>& events) override {
        for (const IcalComponentPtr& given : events) {
            IcalComponentPtr copy = copyOf(given);
            // The caller's own VEVENT learns its record id once the commit went through.
            created_.append({given, QString()});
            // The index ties this caller component to the id the step assigns later, during the
            // commit.
            const qsizetype index = created_.size() - 1;
            steps_.push_back([this, copy, index](State& s) {
                // A missing or unknown X-CALENDAR-ID makes the step throw, which drops the whole
                // commit.
                const QString calendarId = AppleICalRecord::get(copy.get(), AppleICalService::CALENDAR_ID).value_or(QString());
                State::Calendar* calendar = s.calendar(calendarId);
                if (!calendar) throw ISyncException(QStringLiteral("No calendar ") + calendarId);
                const QString id = s.newId("EVT");
                AppleICalRecord::set(copy.get(), AppleICalService::RECORD_ID, id);
                s.events.insert(id, copy);
                calendar->events.append(id);
                created_[index].second = id;
            });
        }
    }
    void updateEvents(const QList<IcalComponentPtr>& events) override {
        for (const IcalComponentPtr& given : events) {
            IcalComponentPtr copy = copyOf(given);
            steps_.push_back([copy](State& s) {
                // The event is found through its current calendar's list, and an unknown record id
                // throws.
                const QString id = AppleICalRecord::get(copy.get(), AppleICalService::RECORD_ID).value_or(QString());
                State::Calendar* calendar = s.calendarOfEvent(id);
                if (!calendar) throw ISyncException(QStringLiteral("No event ") + id);
                const IcalComponentPtr old = s.events.value(id);
                // The occurrence tie is the bridge's own: it stays.
                if (const auto main = AppleICalRecord::get(old.get(), AppleICalService::MAIN_EVENT)) {
                    AppleICalRecord::set(copy.get(), AppleICalService::MAIN_EVENT, *main);
                }
                // Without X-CALENDAR-ID the event stays where it is. With another calendar's id it
                // moves to the end of that list: EVT-0003 moved from CAL-0001 to CAL-0002 comes
                // last in CAL-0002.
                const QString calendarId = AppleICalRecord::get(copy.get(), AppleICalService::CALENDAR_ID).value_or(calendar->recordId);
                State::Calendar* target = s.calendar(calendarId);
                if (!target) throw ISyncException(QStringLiteral("No calendar ") + calendarId);
                // Written back so the stored VEVENT always names the calendar whose list holds it.
                AppleICalRecord::set(copy.get(), AppleICalService::CALENDAR_ID, target->recordId);
                if (target != calendar) {
                    calendar->events.removeAll(id);
                    target->events.append(id);
                }
                // The stored VEVENT is replaced whole, so properties the caller left out are gone,
                // apart from the kept main-event tie.
                s.events.insert(id, copy);
            });
        }
    }
    void deleteEvents(const QStringList& recordIds) override {
        for (const QString& id : recordIds) {
            steps_.push_back([id](State& s) {
                // Ids are collected first and removed after, so the hash is not changed while it
                // is iterated. Only events whose X-MAIN-EVENT names this id go along, and an
                // unknown id removes nothing.
                QStringList doomed{id};
                for (auto it = s.events.cbegin(); it != s.events.cend(); ++it) {
                    if (AppleICalRecord::get(it.value().get(), AppleICalService::MAIN_EVENT) == id) doomed << it.key();
                }
                for (const QString& one : doomed) s.removeEvent(one);
            });
        }
    }
    // The mutex is held for the whole commit, so no reader sees a half-applied queue.
    void commitChanges() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->failIf(InMemoryAppleICal::Step::COMMIT, "commit");
        // Only calendars, events and the id counter are copied, since the steps change nothing
        // else. Steps replace or remove stored components rather than editing them, so copying the
        // containers is enough. If a step throws, the exception leaves before the copy-back, and
        // the live state, counter included, stays as it was.
        State work;
        work.calendars = state_->calendars;
        work.events = state_->events;
        work.nextId = state_->nextId;
        for (auto& step : steps_) step(work);
        state_->calendars = work.calendars;
        state_->events = work.events;
        state_->nextId = work.nextId;
        // The callers' VEVENTs get their record ids only after the state is written back. For
        // example, two events queued while nextId is 1 get EVT-0002 and EVT-0003.
        for (const auto& [given, id] : created_) AppleICalRecord::set(given.get(), AppleICalService::RECORD_ID, id);
        // Clearing lets the session queue and commit again without replaying earlier steps.
        steps_.clear();
        created_.clear();
    }

private:
    std::shared_ptr<State> state_;
    std::vector<std::function<void(State&)>> steps_;
    QList<std::pair<IcalComponentPtr, QString>> created_;
};

} // namespace

InMemoryAppleICal::InMemoryAppleICal() : state_(std::make_shared<State>()) {}

InMemoryAppleICal::~InMemoryAppleICal() = default;

// Client and session ids are ignored. Every session shares state_, so each one sees the others'
// commits.
std::unique_ptr<ISyncSession> InMemoryAppleICal::openSession(const std::optional<QString>&, const QString&) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failIf(Step::OPEN_SESSION, "open session");
    return std::make_unique<Session>(state_);
}

// OPEN_SESSION failure covers pull sessions too.
std::unique_ptr<ISyncPullSession> InMemoryAppleICal::openPullSession(const std::optional<QString>&, const QString&) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failIf(Step::OPEN_SESSION, "open pull session");
    return std::make_unique<PullSession>(state_);
}

// Push sessions also fail under OPEN_SESSION; the session id is ignored.
std::unique_ptr<ISyncPushSession> InMemoryAppleICal::openPushSession(const QString&) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failIf(Step::OPEN_SESSION, "open push session");
    return std::make_unique<PushSession>(state_);
}

// Read-only is stored as "1" or "0". An empty color stores no X-COLOR.
QString InMemoryAppleICal::addCalendar(const QString& title, bool readOnly, const QString& color, const std::optional<QString>& localId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    State::Calendar calendar;
    calendar.recordId = state_->newId("CAL");
    calendar.properties.insert(QLatin1String(AppleICalService::TITLE), title);
    calendar.properties.insert(QLatin1String(AppleICalService::READONLY), readOnly ? QStringLiteral("1") : QStringLiteral("0"));
    if (!color.isEmpty()) calendar.properties.insert(QLatin1String(AppleICalService::COLOR), color);
    if (localId) calendar.properties.insert(QLatin1String(AppleICalService::LOCAL_ID), *localId);
    state_->calendars.append(calendar);
    return calendar.recordId;
}

QString InMemoryAppleICal::addEvent(const QString& calendarRecordId, const QString& veventText, const QString& mainEvent) {
    // Parsing happens before locking, so a bad text throws without touching the state.
    IcalComponentPtr vevent = parseEvent(veventText);
    std::lock_guard<std::mutex> lock(state_->mutex);
    State::Calendar* calendar = state_->calendar(calendarRecordId);
    if (!calendar) throw ISyncException(QStringLiteral("No calendar ") + calendarRecordId);
    const QString id = state_->newId("EVT");
    // The bridge's ids override any X-RECORD-ID or X-CALENDAR-ID in the text. X-MAIN-EVENT is
    // written only for a non-empty mainEvent.
    AppleICalRecord::set(vevent.get(), AppleICalService::RECORD_ID, id);
    AppleICalRecord::set(vevent.get(), AppleICalService::CALENDAR_ID, calendarRecordId);
    if (!mainEvent.isEmpty()) AppleICalRecord::set(vevent.get(), AppleICalService::MAIN_EVENT, mainEvent);
    state_->events.insert(id, vevent);
    calendar->events.append(id);
    return id;
}

void InMemoryAppleICal::replaceEvent(const QString& recordId, const QString& veventText) {
    IcalComponentPtr vevent = parseEvent(veventText);
    std::lock_guard<std::mutex> lock(state_->mutex);
    const IcalComponentPtr old = state_->events.value(recordId);
    if (!old) throw ISyncException(QStringLiteral("No event ") + recordId);
    // The four ids come from the old VEVENT and override the text's. The calendar's list is
    // untouched, so the event keeps its place.
    for (const char* name : {AppleICalService::RECORD_ID, AppleICalService::CALENDAR_ID, AppleICalService::MAIN_EVENT,
                             AppleICalService::LOCAL_ID}) {
        if (const auto value = AppleICalRecord::get(old.get(), name)) AppleICalRecord::set(vevent.get(), name, *value);
    }
    state_->events.insert(recordId, vevent);
}

void InMemoryAppleICal::removeEvent(const QString& recordId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->removeEvent(recordId);
}

// In creation order, covering calendars from addCalendar and from committed createCalendars alike.
QStringList InMemoryAppleICal::calendarRecordIds() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    QStringList ids;
    for (const auto& calendar : state_->calendars) ids << calendar.recordId;
    return ids;
}

// None for an unknown calendar or an unset property. X-RECORD-ID is never a stored property, so
// asking for it gives none.
std::optional<QString> InMemoryAppleICal::calendarProperty(const QString& calendarRecordId, const char* name) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const State::Calendar* calendar = state_->calendar(calendarRecordId);
    if (!calendar) return std::nullopt;
    const auto it = calendar->properties.constFind(QLatin1String(name));
    if (it == calendar->properties.cend()) return std::nullopt;
    return *it;
}

QStringList InMemoryAppleICal::eventRecordIds(const QString& calendarRecordId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const State::Calendar* calendar = state_->calendar(calendarRecordId);
    // A copy of the list; an unknown calendar gives an empty one.
    return calendar ? calendar->events : QStringList();
}

IcalComponentPtr InMemoryAppleICal::event(const QString& recordId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // A clone, so the caller cannot change the stored event; an unknown id gives null.
    return copyOf(state_->events.value(recordId));
}

// The switch takes effect at the next check of that step, in every session, and lasts until
// switched off.
void InMemoryAppleICal::setFailing(Step step, bool failing) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (failing) state_->failing.insert(step);
    else state_->failing.erase(step);
}

int InMemoryAppleICal::pullCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->pulls;
}

int InMemoryAppleICal::acceptCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->accepts;
}

} // namespace brelvo
