/*
 * Implements EventDAO over SQLite through the Database wrapper. Event lists load in two steps: a
 * hand-built SQL query selects event keys ordered by key, and EventRows::load turns those keys
 * into full events. Reads run in withConnection; saves, removes and purges run in inTransaction,
 * and EventRows writes or purges rows inside it, while the bulk statements of deleteOnCalendar and
 * deleteSources use withConnection. A single save goes saveIn, then prepareSave, then
 * EventRows::write, resolving contacts, location and tags one event at a time; the batch save
 * resolves them once per list through caches before writing any event. Recurrence edits and
 * deletes reload the master by key, change its rule, save it, then save or remove the occurrence
 * in the same transaction.
 */
#include "core/dao/EventDAOImpl.h"

#include "core/dao/Database.h"
#include "core/dao/EventRows.h"
#include "core/dao/ModelRows.h"
#include "core/dao/PersonRows.h"
#include "core/dao/SqlValues.h"
#include "core/dao/StoreRemoval.h"
#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Frequency.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/util/Clock.h"

#include <QSet>
#include <QUuid>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("EventDAOImpl");

// Every key query aliases Event as e, so conditions passed to keysWhere and the joins built in
// window must use that alias.
const std::string kSelectKeys = "SELECT e.\"event_id\" FROM \"Event\" e ";

// Appends the condition and the key order; anything added later, such as the LIMIT 1 in
// loadOrigin, lands after ORDER BY, as SQLite requires.
std::string keysWhere(const std::string& condition) { return kSelectKeys + "WHERE " + condition + " ORDER BY e.\"event_id\""; }

// Single-event loads use this to turn a list into its first event, or null when the list is empty.
EventDAO::EventPtr first(const EventDAO::EventList& list) { return list.isEmpty() ? nullptr : list.first(); }

// 100 x month + day of month in the process's default time zone.
int monthDay(const QDateTime& date) {
    // Example: 14 March gives 100 x 3 + 14 = 314, so day numbers run from 101 to 1231 and compare
    // in calendar order; window matches start_day_of_year and end_day_of_year against them.
    const QDate d = date.toLocalTime().date();
    return 100 * d.month() + d.day();
}

// Gives the occurrence its own identity when save with FORWARD or ONCE turns it into a separate
// row.
QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Keeps every link and its source but blanks the item ids and the last synchronisation time; save
// calls it when an occurrence becomes a new row under FORWARD or ONCE.
void forgetSourceState(Event& event) {
    for (EventSource& link : event.eventSources()) {
        link.setSourceString(QString());
        link.setAlternateSourceString(QString());
        link.setEventLastSynchronized(QDateTime());
    }
}

// The start the occurrence had in its series: the span's original start, else its start,
// else the event's own original start.
QDateTime occurrenceStart(const Event& event) {
    if (auto span = event.getTimeSpace()) {
        if (span->getOriginalStartDate().isValid()) return span->getOriginalStartDate();
        if (span->getStoredStartDate().isValid()) return span->getStoredStartDate();
    }
    return event.getOriginalStartDate();
}

// Takes the day and seconds of `date` and the hour and minute of `time`, in date's zone. Example:
// date 10 May 08:00:30 and time 14:45:00 give 10 May 14:45:30. If either input is invalid, `date`
// comes back unchanged.
QDateTime withTimeOf(const QDateTime& date, const QDateTime& time) {
    if (!date.isValid() || !time.isValid()) return date;
    const QDateTime local = date.toLocalTime();
    const QTime t = time.toLocalTime().time();
    return QDateTime(local.date(), QTime(t.hour(), t.minute(), local.time().second()), local.timeZone());
}

// A contact that is not stored yet is replaced by the stored contact with the same primary
// e-mail address. Returns the contact to use and whether it must be written.
std::shared_ptr<AbstractPerson> storedContact(SQLite::Database& db, const std::shared_ptr<AbstractPerson>& person, bool& loaded) {
    // loaded stays false, and the same pointer comes back, when the person is null, is already
    // stored, has no primary e-mail, or has no stored match for that address.
    loaded = false;
    if (!person || person->getPrimaryKey() != 0) return person;
    const QString email = person->getPrimaryEmail();
    if (email.isEmpty()) return person;
    const qint64 key = PersonRows::keyByEmail(db, email);
    if (key == 0) return person;
    auto stored = PersonRows::loadByKeys(db, {key}).value(key);
    if (!stored) return person;
    loaded = true;
    return stored;
}

// Only RvPerson contacts are written; any other kind is left alone. The person's tags are resolved
// before the person row is written.
void writeContact(SQLite::Database& db, const std::shared_ptr<AbstractPerson>& person) {
    auto rv = std::dynamic_pointer_cast<RvPerson>(person);
    if (!rv) return;
    PersonRows::resolveTags(db, rv->getTags());
    PersonRows::write(db, *rv, false);
}

// A stored match is used as loaded and not rewritten. Every other non-null contact is written,
// whether it is new or already stored.
std::shared_ptr<AbstractPerson> resolveAndSave(SQLite::Database& db, const std::shared_ptr<AbstractPerson>& person) {
    bool loaded = false;
    auto result = storedContact(db, person, loaded);
    if (result && !loaded) writeContact(db, result);
    return result;
}

// Walks backwards so removeAt does not shift the entries still to check. An empty property that
// has a key also loses its XProperty row.
void dropEmptyXProperties(SQLite::Database& db, Event& event) {
    QList<XProperty>& properties = event.xproperties();
    for (qsizetype i = properties.size() - 1; i >= 0; --i) {
        if (!properties[i].getValue().isEmpty()) continue;
        if (properties[i].getPrimaryKey() > 0) {
            SQLite::Statement st(db, "DELETE FROM \"XProperty\" WHERE \"xproperty_id\" = ?");
            SqlValues::bindKey(st, 1, properties[i].getPrimaryKey());
            st.exec();
        }
        properties.removeAt(i);
    }
}

// The Recurrence row shares the event's key (window joins recurrence_id to event_id), so the rule
// takes it; a new event still has key 0 here. A recurring event loses its span; a single event's
// span gets a pointer back to the event.
void bindSpanOrRule(Event& event) {
    if (auto rule = event.getRecurrence()) {
        rule->setPrimaryKey(event.getPrimaryKey());
        rule->prepare();
        event.removeTimeSpace();
    } else if (auto span = event.getTimeSpace()) {
        span->setEvent(&event);
    }
}

// Finds the source's calendar through its SyncSource row, joined so the calendar row must exist.
// Failing that, it uses the source object's own calendar if that calendar is stored, and otherwise
// returns 0.
qint64 calendarKeyOfSource(SQLite::Database& db, const AbstractSyncSource& source) {
    SQLite::Statement st(db, "SELECT s.\"calendar_id\" FROM \"SyncSource\" s JOIN \"BrelvoCalendar\" c ON c.\"calendar_id\" = s.\"calendar_id\" "
                             "WHERE s.\"syncsource_id\" = ?");
    SqlValues::bindKey(st, 1, source.getPrimaryKey());
    if (st.executeStep()) return st.getColumn(0).getInt64();
    if (auto calendar = source.getCalendar()) {
        SQLite::Statement exists(db, "SELECT \"calendar_id\" FROM \"BrelvoCalendar\" WHERE \"calendar_id\" = ?");
        SqlValues::bindKey(exists, 1, calendar->getPrimaryKey());
        if (exists.executeStep()) return calendar->getPrimaryKey();
    }
    return 0;
}

} // namespace

// --- Loading ---

EventDAO::EventPtr EventDAOImpl::loadOnId(qint64 key) {
    // One key in, at most one event out; null when no row has that key.
    return database_->withConnection([key](SQLite::Database& db) { return first(EventRows::load(db, {key})); });
}

EventDAO::EventPtr EventDAOImpl::loadOnSource(const QString& id) {
    return database_->withConnection([&](SQLite::Database& db) {
        // Searches only the link table, across all sources; ORDER BY rowid LIMIT 1 picks the
        // earliest inserted link with that item id.
        const auto keys = EventRows::keys(db, "SELECT \"event_id\" FROM \"Event_SyncSource\" WHERE \"event_source\" = ? ORDER BY rowid LIMIT 1",
                                          [&](SQLite::Statement& st) { SqlValues::bindText(st, 1, id); });
        return first(EventRows::load(db, keys));
    });
}

EventDAO::EventPtr EventDAOImpl::loadOrigin(const AbstractCalendar& calendar, const QString& originId) {
    // Returns without touching the store.
    if (originId.isEmpty()) return nullptr;
    return database_->withConnection([&](SQLite::Database& db) {
        const auto keys = EventRows::keys(db, keysWhere("e.\"calendar_id\" = ? AND e.\"origin_uuid\" = ? AND e.\"deleted\" = 0") + " LIMIT 1",
                                          [&](SQLite::Statement& st) {
                                              SqlValues::bindKey(st, 1, calendar.getPrimaryKey());
                                              SqlValues::bindText(st, 2, originId);
                                          });
        return first(EventRows::load(db, keys));
    });
}

EventDAO::EventList EventDAOImpl::load(const AbstractCalendar& calendar) {
    return database_->withConnection([&](SQLite::Database& db) {
        // Events marked deleted are included; the list is ordered by key.
        return EventRows::load(db, EventRows::keys(db, keysWhere("e.\"calendar_id\" = ?"),
                                                   [&](SQLite::Statement& st) { SqlValues::bindKey(st, 1, calendar.getPrimaryKey()); }));
    });
}

EventDAO::EventList EventDAOImpl::load(const AbstractCalendar& calendar, const QString& name) {
    return database_->withConnection([&](SQLite::Database& db) {
        // The summary must match exactly; there is no pattern or case folding.
        return EventRows::load(db, EventRows::keys(db, keysWhere("e.\"calendar_id\" = ? AND e.\"summary\" = ?"), [&](SQLite::Statement& st) {
                                   SqlValues::bindKey(st, 1, calendar.getPrimaryKey());
                                   SqlValues::bindText(st, 2, name);
                               }));
    });
}

EventDAO::EventList EventDAOImpl::load(const AbstractCalendar& calendar, const QDateTime& from, const QDateTime& to) {
    return window(calendar, from, to, std::nullopt);
}

EventDAO::EventList EventDAOImpl::load(const AbstractCalendar& calendar, const QDateTime& from, const QDateTime& to, ReminderType type) {
    return window(calendar, from, to, type);
}

// Builds one key query for both window loads. With a reminder type it joins Reminder, accepts
// events and tasks, and tests only the span, recurring and yearly clauses. Without a type it
// accepts events only and also takes spans that start or end inside the window.
EventDAO::EventList EventDAOImpl::window(const AbstractCalendar& calendar, const QDateTime& from, const QDateTime& to,
                                         std::optional<ReminderType> type) {
    // Day numbers of the yearly events: a window over a year end takes every day; a window
    // whose start day lies after its end day takes the days from the start to the end of the
    // year and from the start of the year to the end day.
    int s = monthDay(from), e = monthDay(to);
    int startLow = s, startHigh = e, endLow = s, endHigh = e;
    // Example: 20 Dec 2024 to 5 Jan 2025 covers two years, so both ranges become 0..2000 and every
    // yearly event passes the day test.
    if (from.toLocalTime().date().year() != to.toLocalTime().date().year()) {
        startLow = endLow = 0;
        startHigh = endHigh = 2000;
    } else if (s > e) {
        startLow = s;
        startHigh = 1231;
        endLow = 1;
        endHigh = e;
    }
    // The window bounds are bound as milliseconds since the epoch and compared with the span and
    // rule date columns.
    const qint64 f = from.toMSecsSinceEpoch(), t = to.toMSecsSinceEpoch();
    // A yearly event matches when its start day or its end day falls in its range; the frequency
    // placeholder limits this clause to YEARLY rules.
    const std::string dayRanges =
        "(r.\"frequency\" = ? AND ((r.\"start_day_of_year\" >= ? AND r.\"start_day_of_year\" <= ?) OR "
        "(r.\"end_day_of_year\" >= ? AND r.\"end_day_of_year\" <= ?)))";
    // Placeholders in order: to and from, for a span that overlaps the window; to and from, for a
    // rule that starts before the end and is open-ended or ends after the start; then a frequency
    // the rule must not have, YEARLY, because day numbers handle yearly rules.
    const std::string spans = "(t.\"start_date\" <= ? AND t.\"end_date\" >= ?) OR "
                              "(r.\"dtstart\" <= ? AND ((r.\"recur_until\" IS NULL) OR r.\"recur_until\" >= ?) AND r.\"frequency\" <> ?) OR ";
    const std::string joins = "JOIN \"BrelvoCalendar\" c ON c.\"calendar_id\" = e.\"calendar_id\" "
                              "LEFT JOIN \"TimeSpace\" t ON t.\"timespace_id\" = e.\"event_id\" "
                              "LEFT JOIN \"Recurrence\" r ON r.\"recurrence_id\" = e.\"event_id\" ";
    std::string sql;
    if (!type) {
        sql = kSelectKeys + joins + "WHERE e.\"deleted\" = 0 AND e.\"event_type\" = ? AND c.\"calendar_id\" = ? AND (" + spans + dayRanges +
              " OR (t.\"start_date\" >= ? AND t.\"start_date\" <= ?) OR (t.\"end_date\" >= ? AND t.\"end_date\" <= ?)) ORDER BY e.\"event_id\"";
    } else {
        // The Reminder join yields an event's key once per matching reminder, ordered by reminder
        // key within each event; this gives the once-per-reminder result.
        sql = kSelectKeys + joins + "JOIN \"Reminder\" re ON re.\"event_id\" = e.\"event_id\" " +
              "WHERE e.\"deleted\" = 0 AND re.\"reminder_type\" = ? AND (e.\"event_type\" = ? OR e.\"event_type\" = ?) AND c.\"calendar_id\" = ? "
              "AND (" + spans + dayRanges + ") ORDER BY e.\"event_id\", re.\"reminder_id\"";
    }
    return database_->withConnection([&](SQLite::Database& db) {
        // Bind order must follow the placeholder order of the SQL above; moving a clause means
        // moving its binds too.
        const auto keys = EventRows::keys(db, sql, [&](SQLite::Statement& st) {
            int i = 1;
            if (type) {
                SqlValues::bindEnum(st, i++, *type);
                SqlValues::bindEnum(st, i++, EventType::EVENT);
                SqlValues::bindEnum(st, i++, EventType::TODO);
            } else {
                SqlValues::bindEnum(st, i++, EventType::EVENT);
            }
            SqlValues::bindKey(st, i++, calendar.getPrimaryKey());
            // t, f, t, f fill the span overlap test and the rule bounds in `spans`.
            for (qint64 v : {t, f, t, f}) st.bind(i++, static_cast<int64_t>(v));
            // The first YEARLY is the excluded frequency in `spans`; the second is the frequency
            // in `dayRanges`.
            SqlValues::bindEnum(st, i++, Frequency::YEARLY);
            SqlValues::bindEnum(st, i++, Frequency::YEARLY);
            for (int v : {startLow, startHigh, endLow, endHigh}) st.bind(i++, v);
            // Only the event query has the start-in-window and end-in-window clauses, filled with
            // from, to, from, to.
            if (!type)
                for (qint64 v : {f, t, f, t}) st.bind(i++, static_cast<int64_t>(v));
        });
        return EventRows::load(db, keys);
    });
}

EventDAO::EventList EventDAOImpl::loadTasks(const AbstractCalendar& calendar) {
    const EventList all = database_->withConnection([&](SQLite::Database& db) {
        return EventRows::load(db, EventRows::keys(db, keysWhere("e.\"deleted\" = 0 AND e.\"event_type\" = ? AND e.\"calendar_id\" = ?"),
                                                   [&](SQLite::Statement& st) {
                                                       SqlValues::bindEnum(st, 1, EventType::TODO);
                                                       SqlValues::bindKey(st, 2, calendar.getPrimaryKey());
                                                   }));
    });
    EventList result, exceptions;
    QHash<qint64, EventPtr> masters;
    for (const auto& task : all) {
        // An originalPK of -1 marks a task that is not an exception. Recurring tasks also go into
        // masters so their exceptions can find them by key.
        if (task->getOriginalPK() == -1 || task->isRecurring()) {
            result.append(task);
            if (task->isRecurring()) masters.insert(task->getPrimaryKey(), task);
        } else {
            exceptions.append(task);
        }
    }
    for (const auto& exception : exceptions) {
        // An exception whose master is not among these loaded tasks keeps its own fields.
        // Exceptions always come after every single and recurring task.
        if (auto master = masters.value(exception->getOriginalPK())) {
            exception->setName(master->getName());
            exception->setDescription(master->getDescription());
            exception->setAttendees(master->getAttendees());
            exception->setTags(master->getTags());
        }
        result.append(exception);
    }
    return result;
}

EventDAO::EventList EventDAOImpl::load(const std::shared_ptr<AbstractSyncSource>& source) {
    return loadSourceEvents(source, false, std::nullopt);
}

EventDAO::EventList EventDAOImpl::load(const std::shared_ptr<AbstractSyncSource>& source, const QDateTime& since) {
    return loadSourceEvents(source, false, since.isValid() ? since.toMSecsSinceEpoch() : 0);
}

EventDAO::EventList EventDAOImpl::load(const std::shared_ptr<AbstractSyncSource>& source, bool deleted) {
    return loadSourceEvents(source, deleted, std::nullopt);
}

EventDAO::EventList EventDAOImpl::loadSourceEvents(const std::shared_ptr<AbstractSyncSource>& source, bool deleted,
                                                   std::optional<qint64> since) {
    EventList events = database_->withConnection([&](SQLite::Database& db) -> EventList {
        // A source with no calendar gives an empty list before any event query runs, so no links
        // are added either.
        const qint64 calendarKey = calendarKeyOfSource(db, *source);
        if (calendarKey == 0) return {};
        std::string sql = kSelectKeys;
        // Only load(source, since) takes this branch; the other branch serves the full and the
        // deleted-only loads. Example: link sequence 3, event sequence 3, synchronised at T,
        // last_modified null: the COALESCE gives T, equal to the sync time, so the event is left
        // out. An event with no link row for the source, or changed after both `since` and T, is
        // included.
        if (since && !deleted) {
            // An event is left out when its link to this source is up to date: the link saw the
            // event's update sequence, was synchronised, and the event was not changed after
            // `since` or after that synchronisation.
            sql += "LEFT JOIN \"Event_SyncSource\" es ON es.\"event_id\" = e.\"event_id\" AND es.\"syncsource_id\" = ? "
                   "WHERE e.\"calendar_id\" = ? AND e.\"deleted\" = 0 AND NOT COALESCE(("
                   "es.\"event_id\" IS NOT NULL AND COALESCE(es.\"update_sequence\", 0) >= COALESCE(e.\"last_update_sequence\", 0) "
                   "AND es.\"event_last_synchronized\" IS NOT NULL AND "
                   "(COALESCE(e.\"last_modified\", es.\"event_last_synchronized\") < ? OR "
                   "COALESCE(e.\"last_modified\", es.\"event_last_synchronized\") = es.\"event_last_synchronized\")), 0)";
        } else {
            // With `deleted` false this branch does not filter on the deleted column at all.
            sql += std::string("WHERE e.\"calendar_id\" = ?") + (deleted ? " AND e.\"deleted\" = 1" : "");
        }
        sql += " ORDER BY e.\"event_id\"";
        return EventRows::load(db, EventRows::keys(db, sql, [&](SQLite::Statement& st) {
                                   // The incremental query binds the source key, the calendar key
                                   // and `since`; the other query binds only the calendar key.
                                   if (since && !deleted) {
                                       SqlValues::bindKey(st, 1, source->getPrimaryKey());
                                       SqlValues::bindKey(st, 2, calendarKey);
                                       st.bind(3, static_cast<int64_t>(*since));
                                   } else {
                                       SqlValues::bindKey(st, 1, calendarKey);
                                   }
                               }));
    });
    // An event with no link to this source gets one in memory, with the event as its back pointer;
    // the link is not written here.
    for (const auto& event : events) {
        bool linked = false;
        for (const EventSource& link : event->getEventSources())
            if (link.getSyncSource() && link.getSyncSource()->getPrimaryKey() == source->getPrimaryKey()) linked = true;
        if (!linked) {
            EventSource link(source);
            link.setEvent(event.get());
            event->addEventSource(link);
        }
    }
    return events;
}

QList<EventSource> EventDAOImpl::loadEventSources(const Event& event) {
    // Reloads the event by key and returns the stored links, not the links on the object passed
    // in; an unknown key gives an empty list.
    const auto stored = loadOnId(event.getPrimaryKey());
    return stored ? stored->getEventSources() : QList<EventSource>();
}

EventDAO::EventList EventDAOImpl::loadEventExceptions(const Event& event) {
    return database_->withConnection([&](SQLite::Database& db) {
        // Exceptions point at their master through original_event_id; those marked deleted are
        // included.
        return EventRows::load(db, EventRows::keys(db, keysWhere("e.\"original_event_id\" = ?"),
                                                   [&](SQLite::Statement& st) { SqlValues::bindKey(st, 1, event.getPrimaryKey()); }));
    });
}

QDateTime EventDAOImpl::loadLastSynchronizationTime(const AbstractSyncSource& source) {
    return database_->withConnection([&](SQLite::Database& db) {
        // MAX over no rows still yields one row, holding NULL.
        SQLite::Statement st(db, "SELECT MAX(\"event_last_synchronized\") FROM \"Event_SyncSource\" WHERE \"syncsource_id\" = ?");
        SqlValues::bindKey(st, 1, source.getPrimaryKey());
        return st.executeStep() ? SqlValues::date(st.getColumn(0)) : QDateTime();
    });
}

// --- Saving ---

void EventDAOImpl::correctStateOnUuid(Event& event) {
    database_->withConnection([&](SQLite::Database& db) { correctStateOnUuid(db, event); });
}

void EventDAOImpl::correctStateOnUuid(SQLite::Database& db, Event& event) {
    // When several rows share the UUID, the lowest key wins. No match leaves the event as new.
    SQLite::Statement find(db, "SELECT \"event_id\" FROM \"Event\" WHERE \"event_uuid\" = ? ORDER BY \"event_id\" LIMIT 1");
    SqlValues::bindText(find, 1, event.getUuid());
    if (!find.executeStep()) return;
    const qint64 key = find.getColumn(0).getInt64();
    QHash<qint64, QDateTime> synchronized;
    SQLite::Statement links(db, "SELECT \"syncsource_id\", \"event_last_synchronized\" FROM \"Event_SyncSource\" WHERE \"event_id\" = ?");
    SqlValues::bindKey(links, 1, key);
    while (links.executeStep()) synchronized.insert(links.getColumn(0).getInt64(), SqlValues::date(links.getColumn(1)));
    // A link takes a stored last synchronisation time only when its source already has a stored
    // link; the link's item ids and other fields are kept.
    for (EventSource& link : event.eventSources()) {
        if (link.getSyncSource() && synchronized.contains(link.getSyncSource()->getPrimaryKey()))
            link.setEventLastSynchronized(synchronized.value(link.getSyncSource()->getPrimaryKey()));
    }
    // With the key set, the next write updates the stored row rather than inserting a second one.
    event.setPrimaryKey(key);
}

void EventDAOImpl::correctEventSource(const Event& event, EventSource& link) {
    // A link without a source is left unchanged, as is one with no stored row for this event and
    // source.
    if (!link.getSyncSource()) return;
    database_->withConnection([&](SQLite::Database& db) {
        SQLite::Statement st(db, "SELECT \"event_source\", \"transparency\", \"visibility\", \"event_last_synchronized\" "
                                 "FROM \"Event_SyncSource\" WHERE \"event_id\" = ? AND \"syncsource_id\" = ?");
        SqlValues::bindKey(st, 1, event.getPrimaryKey());
        SqlValues::bindKey(st, 2, link.getSyncSource()->getPrimaryKey());
        if (!st.executeStep()) return;
        // The item id always comes from the store; transparency and visibility only when the
        // stored value decodes.
        link.setSourceString(SqlValues::text(st.getColumn(0)));
        if (auto v = SqlValues::enumValue<Transparency>(st.getColumn(1), transparencyFromOrdinal)) link.setTransparency(*v);
        if (auto v = SqlValues::enumValue<Visibility>(st.getColumn(2), visibilityFromOrdinal)) link.setVisibility(*v);
        const QDateTime stored = SqlValues::date(st.getColumn(3));
        // The synchronisation time only moves forward, and only when both times are valid.
        if (stored.isValid() && link.getEventLastSynchronized().isValid() && stored > link.getEventLastSynchronized())
            link.setEventLastSynchronized(stored);
    });
}

// Runs before each single write, in order: contacts, reminders, attendees, location, tags, extra
// properties, and last the span or rule, because bindSpanOrRule may remove the span.
void EventDAOImpl::prepareSave(SQLite::Database& db, Event& event) {
    event.setCreatedBy(resolveAndSave(db, event.getCreatedBy()));
    event.setLastUpdatedBy(resolveAndSave(db, event.getLastUpdatedBy()));
    QList<std::shared_ptr<AbstractPerson>> authors;
    for (const auto& author : event.getAuthors()) authors.append(resolveAndSave(db, author));
    event.setAuthors(authors);

    if (event.getPrimaryKey() != 0) {
        // Reminders are written anew on every save of a stored event.
        SQLite::Statement st(db, "DELETE FROM \"Reminder\" WHERE \"event_id\" = ?");
        SqlValues::bindKey(st, 1, event.getPrimaryKey());
        st.exec();
        // Keys go back to 0 so the write inserts every reminder again after the delete above.
        for (Reminder& reminder : event.reminders()) reminder.setPrimaryKey(0);
    }
    for (EventAttendee& attendee : event.attendees()) attendee.setPerson(resolveAndSave(db, attendee.getPerson()));

    const auto location = event.getLocation();
    if (location && !location->getLocation().trimmed().isEmpty()) {
        // A new location whose text matches a stored one takes that row's key before it is
        // written.
        if (location->getPrimaryKey() == 0)
            if (auto stored = ModelRows::findLocationByText(db, location->getLocation())) location->setPrimaryKey(stored->getPrimaryKey());
        // The location is written on every save, stamped with the current time.
        location->setLastUsed(Clock::now());
        ModelRows::writeLocation(db, *location);
    } else {
        event.setLocation(nullptr);
    }
    // A new tag only takes the key of a stored tag of the same name; with no match it keeps key 0
    // here.
    for (Tag& tag : event.tags())
        if (tag.getPrimaryKey() == 0)
            if (auto stored = ModelRows::findTagByName(db, tag.getName())) tag.setPrimaryKey(stored->getPrimaryKey());
    dropEmptyXProperties(db, event);
    bindSpanOrRule(event);
}

void EventDAOImpl::saveIn(SQLite::Database& db, EventRows& rows, Event& event) {
    // The UUID lookup runs first for a new event, so an event already stored under that UUID keeps
    // its stored key and sync times.
    if (event.getPrimaryKey() == 0) {
        correctStateOnUuid(db, event);
        if (event.getEventSources().isEmpty()) {
            // A new event without links gets one per source of its calendar; without a span it
            // stays without links.
            try {
                // The calendar's source list is read inside the try. An exception is logged at
                // debug level, and the save goes on with whatever links were already added.
                if (event.getTimeSpace())
                    if (auto calendar = event.getCalendar())
                        for (const auto& source : calendar->getSyncSources())
                            event.addEventSource(EventSource(std::shared_ptr<AbstractSyncSource>(source)));
            } catch (const std::exception& e) {
                LOG4CXX_DEBUG(logger, "No default links: " << e.what());
            }
        }
    }
    // prepareSave must run before the write: it resolves related rows and removes the span of a
    // recurring event.
    prepareSave(db, event);
    rows.write(event);
}

void EventDAOImpl::save(const EventPtr& event) {
    database_->inTransaction([&](SQLite::Database& db) {
        EventRows rows(db);
        saveIn(db, rows, *event);
    });
}

void EventDAOImpl::save(const EventList& events) {
    // People, locations and tags are resolved through caches shared across the list and written
    // once. Only then are the events written, so each event refers to rows that already have keys.
    database_->inTransaction([&](SQLite::Database& db) {
        QHash<QString, std::shared_ptr<AbstractPerson>> contacts;
        QList<std::shared_ptr<AbstractPerson>> toSave;
        QHash<QString, std::shared_ptr<Location>> locations;
        QHash<QString, qint64> tagKeys;
        // The first person seen for an address, or the stored person with it, stands for every
        // later use of that address. Example: two new events whose attendees are distinct objects
        // with the same address and no stored row: the first object is kept and written once, and
        // the second event's attendee is replaced by it. People without an address are queued if
        // unstored and never cached.
        auto contact = [&](const std::shared_ptr<AbstractPerson>& person, const QString& email) -> std::shared_ptr<AbstractPerson> {
            if (!person) return person;
            if (email.isEmpty()) {
                if (person->getPrimaryKey() == 0 && !toSave.contains(person)) toSave.append(person);
                return person;
            }
            if (auto known = contacts.value(email)) return known;
            std::shared_ptr<AbstractPerson> result = person;
            if (person->getPrimaryKey() == 0) {
                const qint64 key = PersonRows::keyByEmail(db, email);
                if (key > 0)
                    if (auto stored = PersonRows::loadByKeys(db, {key}).value(key)) result = stored;
            }
            // A person kept as given is queued for writing even when already stored; a stored
            // match found by address is not rewritten.
            if (result == person) toSave.append(person);
            contacts.insert(email, result);
            return result;
        };
        // Tags that have a key are left alone. The first tag of a name in the batch takes the
        // stored key or is written; later tags of that name take the cached key.
        auto tagKey = [&](Tag& tag) {
            if (tag.getPrimaryKey() > 0) return;
            if (tagKeys.contains(tag.getName())) {
                tag.setPrimaryKey(tagKeys.value(tag.getName()));
                return;
            }
            if (auto stored = ModelRows::findTagByName(db, tag.getName())) tag.setPrimaryKey(stored->getPrimaryKey());
            else ModelRows::writeTag(db, tag);
            tagKeys.insert(tag.getName(), tag.getPrimaryKey());
        };
        for (const auto& event : events) {
            Event& e = *event;
            if (auto p = e.getCreatedBy()) e.setCreatedBy(contact(p, p->getPrimaryEmail()));
            if (auto p = e.getLastUpdatedBy()) e.setLastUpdatedBy(contact(p, p->getPrimaryEmail()));
            QList<std::shared_ptr<AbstractPerson>> authors;
            for (const auto& author : e.getAuthors()) authors.append(contact(author, author ? author->getPrimaryEmail() : QString()));
            e.setAuthors(authors);
            for (EventAttendee& attendee : e.attendees()) {
                const auto person = attendee.getPerson();
                QString email;
                // Attendees are matched by the first address in an RvPerson's e-mail list, not by
                // the primary address used for creators and authors; other kinds of person get no
                // address.
                if (auto rv = std::dynamic_pointer_cast<RvPerson>(person); rv && !rv->getEmails().isEmpty())
                    email = rv->getEmails().first().getEmail();
                attendee.setPerson(contact(person, email));
            }
            if (auto location = e.getLocation()) {
                const QString text = location->getLocation();
                // The first location object seen for a text serves every event with that text and
                // is written once below.
                if (auto known = locations.value(text)) {
                    e.setLocation(known);
                } else {
                    if (location->getPrimaryKey() == 0)
                        if (auto stored = ModelRows::findLocationByText(db, text)) location->setPrimaryKey(stored->getPrimaryKey());
                    locations.insert(text, location);
                }
            }
            for (Tag& tag : e.tags()) tagKey(tag);
            dropEmptyXProperties(db, e);
            bindSpanOrRule(e);
        }
        // Only RvPerson entries are written; their tags go through the same cache as the events'
        // tags.
        for (const auto& person : toSave) {
            if (auto rv = std::dynamic_pointer_cast<RvPerson>(person)) {
                for (Tag& tag : rv->getTags()) tagKey(tag);
                PersonRows::write(db, *rv, false);
            }
        }
        for (const auto& location : locations) {
            location->setLastUsed(Clock::now());
            ModelRows::writeLocation(db, *location);
        }
        EventRows rows(db);
        for (const auto& event : events) rows.write(*event);
    });
}

void EventDAOImpl::save(const EventPtr& event, RecurrenceFlag flag) {
    database_->inTransaction([&](SQLite::Database& db) {
        EventRows rows(db);
        // The new UUID comes before anything else, since under FORWARD or ONCE the event becomes a
        // row apart from the series.
        if (flag == RecurrenceFlag::FORWARD || flag == RecurrenceFlag::ONCE) event->setUuid(newUuid());
        // Only a stored event with a recurrence flag goes through the master, reloaded from the
        // store by the event's own key so the stored rule is changed. Any other case, or a master
        // without a rule, ends in a plain save.
        if (event->getPrimaryKey() > 0 && flag != RecurrenceFlag::NOT_RECURRING) {
            const qint64 masterKey = event->getPrimaryKey();
            const auto master = first(EventRows::load(db, {masterKey}));
            const QDateTime original = occurrenceStart(*event);
            if (master && master->getRecurrence()) {
                auto masterRule = master->getRecurrence();
                masterRule->prepare();
                if (flag == RecurrenceFlag::FORWARD) {
                    // Example: an occurrence starting 10 June 09:00 ends the master on 9 June
                    // 09:00. The master is saved before the event gets key 0 and becomes a new
                    // series.
                    masterRule->setUntil(original.addDays(-1));
                    masterRule->commit();
                    master->markModified();
                    saveIn(db, rows, *master);
                    event->setPrimaryKey(0);
                    if (auto rule = event->getRecurrence()) {
                        rule->prepare();
                        // The new series' until keeps its day but takes the hour and minute of the
                        // rule's end.
                        if (rule->getUntil().isValid()) rule->setUntil(withTimeOf(rule->getUntil(), rule->getDtEnd()));
                        rule->commit();
                    }
                    event->markModified();
                    event->setPublishedDate(Clock::now());
                    forgetSourceState(*event);
                } else if (flag == RecurrenceFlag::ONCE) {
                    // The occurrence is excluded from the master, and the event becomes a single
                    // exception row pointing at the master, with its original start.
                    masterRule->addExDate(original);
                    masterRule->commit();
                    master->markModified();
                    saveIn(db, rows, *master);
                    event->setOriginalPK(masterKey);
                    event->setPrimaryKey(0);
                    event->setOriginalStartDate(original);
                    event->markModified();
                    event->removeRecurrence();
                    forgetSourceState(*event);
                } else if (flag == RecurrenceFlag::ALL) {
                    // The edited rule keeps the master's days with the edited times. Example:
                    // master start 3 March 08:00 and edited start 7 March 10:30 give 3 March
                    // 10:30. The master's excluded dates are carried over.
                    if (auto rule = event->getRecurrence()) {
                        rule->prepare();
                        rule->setDtStart(withTimeOf(masterRule->getDtStart(), rule->getDtStart()));
                        rule->setDtEnd(withTimeOf(masterRule->getDtEnd(), rule->getDtEnd()));
                        const auto exDates = masterRule->getExDates();
                        if (!exDates.isEmpty()) rule->addExDate(exDates);
                        rule->commit();
                    }
                }
            }
        }
        // Under ALL the event still has the master's key, so this write updates the master; under
        // FORWARD and ONCE it inserts a new row.
        saveIn(db, rows, *event);
    });
}

// --- Deleting ---

void EventDAOImpl::remove(const EventPtr& event) {
    database_->inTransaction([&](SQLite::Database& db) {
        // The exceptions are handled before the event itself: cancelled ones through a nested
        // remove, the rest made single by an originalPK of -1 and saved.
        if (event->isRecurring() && event->getPrimaryKey() > 0) {
            const auto exceptions = EventRows::load(
                db, EventRows::keys(db, keysWhere("e.\"original_event_id\" = ?"),
                                    [&](SQLite::Statement& st) { SqlValues::bindKey(st, 1, event->getPrimaryKey()); }));
            for (const auto& exception : exceptions) {
                if (exception->getStatus() == EventStatus::CANCELED) {
                    remove(exception);
                } else {
                    exception->setOriginalPK(-1);
                    exception->markModified();
                    EventRows rows(db);
                    saveIn(db, rows, *exception);
                }
            }
        }
        bool known = false;
        for (const EventSource& link : event->getEventSources()) {
            const auto& source = link.getSyncSource();
            // Access levels compare by enum order, so any level at or above FREEBUSY counts; a
            // link with an empty item id never does.
            if (!link.getSourceString().isEmpty() && source &&
                static_cast<int>(source->getAccessLevel()) >= static_cast<int>(AccessLevel::FREEBUSY))
                known = true;
        }
        if (known) {
            event->markDeleted();
            EventRows rows(db);
            saveIn(db, rows, *event);
        } else if (event->getPrimaryKey() > 0) {
            EventRows(db).purge(event->getPrimaryKey());
        }
    });
}

void EventDAOImpl::remove(const EventPtr& event, RecurrenceFlag flag) {
    database_->inTransaction([&](SQLite::Database& db) {
        // Every stored exception of the same master, this one included when stored, takes the
        // task's name, description, priority, tags and attendees. Tag and person keys are reset
        // and persons are cloned, so the batch save resolves them again instead of sharing
        // objects.
        if (event->getEventType() == EventType::TODO && event->getOriginalPK() != -1) {
            const auto siblings = EventRows::load(
                db, EventRows::keys(db, keysWhere("e.\"original_event_id\" = ?"),
                                    [&](SQLite::Statement& st) { SqlValues::bindKey(st, 1, event->getOriginalPK()); }));
            for (const auto& sibling : siblings) {
                sibling->setName(event->getName());
                sibling->setDescription(event->getDescription());
                sibling->setPriority(event->getPriority());
                QList<Tag> tags = event->getTags();
                for (Tag& tag : tags) tag.setPrimaryKey(0);
                sibling->setTags(tags);
                QList<EventAttendee> attendees;
                for (const EventAttendee& attendee : event->getAttendees()) {
                    EventAttendee copy(attendee);
                    if (auto person = attendee.getPerson()) {
                        auto clone = person->clone();
                        clone->setPrimaryKey(0);
                        copy.setPerson(clone);
                    }
                    attendees.append(copy);
                }
                sibling->setAttendees(attendees);
            }
            if (!siblings.isEmpty()) save(siblings);
        }
        // A copy of the event becomes an exception, the master gets the copy's original start as
        // an excluded date, and the copy is saved through save with ONCE.
        if (flag == RecurrenceFlag::ONCE) {
            auto copy = std::make_shared<Event>(*event, true);
            copy->modifyToExceptionEvent();
            if (const auto master = first(EventRows::load(db, {event->getPrimaryKey()})); master && master->getRecurrence()) {
                master->getRecurrence()->prepare();
                master->getRecurrence()->addExDate(copy->getOriginalStartDate());
                master->getRecurrence()->commit();
                master->markModified();
                EventRows rows(db);
                saveIn(db, rows, *master);
            }
            save(copy, RecurrenceFlag::ONCE);
        } else if (flag == RecurrenceFlag::FORWARD) {
            if (const auto master = first(EventRows::load(db, {event->getPrimaryKey()})); master && master->getRecurrence()) {
                auto rule = master->getRecurrence();
                rule->prepare();
                const QDateTime original = occurrenceStart(*event).toLocalTime();
                // Example: an occurrence on 10 June ends the master's rule on 9 June at 23:59:59
                // local time.
                const QDateTime end(original.date().addDays(-1), QTime(23, 59, 59), original.timeZone());
                rule->setUntil(end);
                rule->commit();
                // Cut before its first occurrence, the series has nothing left: it goes whole.
                if (rule->getDtStart().isValid() && end <= rule->getDtStart()) {
                    master->markDeleted();
                    remove(master);
                } else {
                    master->markModified();
                    EventRows rows(db);
                    saveIn(db, rows, *master);
                }
            }
        } else {
            // NOT_RECURRING and ALL both remove the event as a whole.
            remove(event);
        }
    });
}

void EventDAOImpl::deleteOnCalendar(const AbstractCalendar& calendar) {
    if (calendar.getPrimaryKey() == 0) throw std::invalid_argument("Invalid calendar (key is 0).");
    const int count = database_->withConnection([&](SQLite::Database& db) {
        // Runs outside a transaction; links and other rows stay, and the count is the number of
        // rows changed.
        SQLite::Statement st(db, "UPDATE \"Event\" SET \"deleted\" = 1 WHERE \"calendar_id\" = ?");
        SqlValues::bindKey(st, 1, calendar.getPrimaryKey());
        return st.exec();
    });
    LOG4CXX_DEBUG(logger, "Marked events as deleted: " << count << " rows affected");
}

void EventDAOImpl::deleteSources(const AbstractSyncSource& source) {
    if (source.getPrimaryKey() == 0) throw std::invalid_argument("Invalid syncsource (key is 0).");
    const int count = database_->withConnection([&](SQLite::Database& db) {
        // Only link rows go; the events stay, including any marked deleted.
        SQLite::Statement st(db, "DELETE FROM \"Event_SyncSource\" WHERE \"syncsource_id\" = ?");
        SqlValues::bindKey(st, 1, source.getPrimaryKey());
        return st.exec();
    });
    LOG4CXX_DEBUG(logger, "Deleted event sources: " << count << " rows affected");
}

void EventDAOImpl::purge(const Event& event) {
    // Purges by key whatever state the event is in.
    database_->inTransaction([&](SQLite::Database& db) { EventRows(db).purge(event.getPrimaryKey()); });
}

void EventDAOImpl::purge(const EventList& events) {
    database_->inTransaction([&](SQLite::Database& db) {
        EventRows rows(db);
        // Each event is purged by key inside one transaction.
        for (const auto& event : events) rows.purge(event->getPrimaryKey());
    });
}

void EventDAOImpl::purgeOnCalendar(const AbstractCalendar& calendar) {
    LOG4CXX_DEBUG(logger, "Start purging events");
    // The row count comes from StoreRemoval and is only logged.
    const int count = database_->inTransaction(
        [&](SQLite::Database& db) { return StoreRemoval::purgeEventsOnCalendar(db, calendar.getPrimaryKey()); });
    LOG4CXX_DEBUG(logger, "Purged events on calendar: " << count << " rows affected");
}

} // namespace brelvo
