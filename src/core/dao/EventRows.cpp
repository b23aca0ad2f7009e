/*
 * Maps events to and from SQLite rows. load reads Event rows by key in chunks, joined with their
 * TimeSpace or Recurrence row, and keeps each row's references as bare keys. It then fetches
 * dependent tables, calendars with their sources, persons and locations in bulk, wires everything
 * together and returns the events in the order of the requested keys. write updates or inserts the
 * Event row, rewrites most dependent tables and merges reminders and extra properties by their own
 * keys. Every write and purge statement comes from a per-object cache that is reset before each
 * reuse.
 */
#include "core/dao/EventRows.h"

#include "core/dao/CalendarRows.h"
#include "core/dao/ModelRows.h"
#include "core/dao/PersonRows.h"
#include "core/dao/SqlValues.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"

#include <QSet>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {
namespace {

// Column order is the index contract of readEvent: 0..29 come from Event, 30..33 from TimeSpace
// and 34..40 from Recurrence, so reordering or inserting a column here shifts every getColumn
// index that follows it.
const char* const kEventColumns =
    "e.\"event_id\", e.\"pre_time\", e.\"pre_description\", e.\"post_time\", e.\"post_description\", e.\"event_uuid\", "
    "e.\"origin_uuid\", e.\"summary\", e.\"content\", e.\"description\", e.\"tz_id\", e.\"utc\", e.\"published_date\", "
    "e.\"last_modified\", e.\"priority\", e.\"percent_completed\", e.\"event_sequence\", e.\"last_update_sequence\", "
    "e.\"event_status\", e.\"event_type\", e.\"deleted\", e.\"notify_on_sync\", e.\"original_event_id\", "
    "e.\"original_start_time\", e.\"outlook_label\", e.\"created_by\", e.\"last_updated_by\", e.\"location_id\", "
    "e.\"outlook_show_as\", e.\"calendar_id\", "
    // 30..33: the span; 34..40: the rule
    "t.\"timespace_id\", t.\"start_date\", t.\"end_date\", t.\"all_day\", "
    "r.\"recurrence_id\", r.\"recurrence\", r.\"start_day_of_year\", r.\"end_day_of_year\", r.\"dtstart\", r.\"recur_until\", "
    "r.\"frequency\"";

// Produces the IN clause for n bound values; the statement must then receive exactly n bindings,
// which bindKeys supplies from a list of that size.
std::string inList(int n) { return "IN (" + SqlValues::placeholders(n).toStdString() + ")"; }

// Binds keys to consecutive parameters from first on; for example, first = 2 with keys {7, 9}
// binds 7 at 2 and 9 at 3, leaving parameter 1 for the event key.
void bindKeys(SQLite::Statement& st, const QList<qint64>& keys, int first = 1) {
    for (int i = 0; i < keys.size(); ++i) SqlValues::bindKey(st, first + i, keys[i]);
}

// The references of one event row that are resolved after all rows are read.
struct Pending {
    std::shared_ptr<Event> event;
    // A key of 0 is treated by load as no reference and is never looked up.
    qint64 createdBy = 0, lastUpdatedBy = 0, location = 0, calendar = 0;
};

// Builds one Event from a joined row. Plain fields are set directly, while the four references are
// returned as keys because their objects are only loaded after every row is read.
Pending readEvent(SQLite::Statement& st) {
    Pending p;
    auto e = std::make_shared<Event>();
    p.event = e;
    e->setPrimaryKey(st.getColumn(0).getInt64());
    e->setPreTime(SqlValues::integer(st.getColumn(1)));
    e->setPreDescription(SqlValues::text(st.getColumn(2)));
    e->setPostTime(SqlValues::integer(st.getColumn(3)));
    e->setPostDescription(SqlValues::text(st.getColumn(4)));
    e->setUuid(SqlValues::text(st.getColumn(5)));
    e->setOriginSourceId(SqlValues::text(st.getColumn(6)));
    e->setName(SqlValues::text(st.getColumn(7)));
    e->setContent(SqlValues::text(st.getColumn(8)));
    e->setDescription(SqlValues::text(st.getColumn(9)));
    // The zone id is read now but applied only at the end, after the rule or span is attached.
    const QString tzId = SqlValues::text(st.getColumn(10));
    // The rule is taken as stored: without a zone id on the event, setting it changes nothing.
    e->setTzId(QString());
    e->setUtc(SqlValues::boolean(st.getColumn(11)));
    e->setPublishedDate(SqlValues::date(st.getColumn(12)));
    e->setLastModifiedDate(SqlValues::date(st.getColumn(13)));
    e->setPriority(SqlValues::integer(st.getColumn(14)));
    e->setPercentCompleted(SqlValues::integer(st.getColumn(15)));
    e->setSequence(SqlValues::integer(st.getColumn(16)));
    e->setLastUpdateSequence(SqlValues::integer(st.getColumn(17)));
    // A stored ordinal outside the enum reads as no value: the field keeps its default.
    if (auto v = SqlValues::enumValue<EventStatus>(st.getColumn(18), eventStatusFromOrdinal)) e->setStatus(*v);
    if (auto v = SqlValues::enumValue<EventType>(st.getColumn(19), eventTypeFromOrdinal)) e->setEventType(*v);
    e->setDeleted(SqlValues::boolean(st.getColumn(20)));
    e->setNotifyOnSync(SqlValues::boolean(st.getColumn(21)));
    // Unlike the other references, a missing original event reads as -1 rather than the default
    // used for keys.
    e->setOriginalPK(SqlValues::key(st.getColumn(22), -1));
    e->setOriginalStartDate(SqlValues::date(st.getColumn(23)));
    e->setOutlookLabel(SqlValues::integer(st.getColumn(24)));
    p.createdBy = SqlValues::key(st.getColumn(25));
    p.lastUpdatedBy = SqlValues::key(st.getColumn(26));
    p.location = SqlValues::key(st.getColumn(27));
    if (auto v = SqlValues::enumValue<FreeBusyType>(st.getColumn(28), freeBusyTypeFromOrdinal)) e->setOutlookShowAs(*v);
    p.calendar = SqlValues::key(st.getColumn(29));
    // A non-null recurrence_id means a Recurrence row exists. It wins over a TimeSpace row, so an
    // event read back holds a rule or a span, never both.
    if (!st.getColumn(34).isNull()) {
        auto rule = std::make_shared<Recurrence>();
        rule->setRecurrenceString(SqlValues::text(st.getColumn(35)));
        rule->setStartDayOfYear(SqlValues::integer(st.getColumn(36)));
        rule->setEndDayOfYear(SqlValues::integer(st.getColumn(37)));
        // The rule shares the event's key, matching the join condition recurrence_id = event_id.
        rule->setPrimaryKey(e->getPrimaryKey());
        e->setRecurrence(rule);
    } else if (!st.getColumn(30).isNull()) {
        auto span = std::make_shared<TimeSpace>();
        span->setStoredStartDate(SqlValues::date(st.getColumn(31)));
        span->setStoredEndDate(SqlValues::date(st.getColumn(32)));
        span->setAllDay(SqlValues::boolean(st.getColumn(33)));
        e->setTimeSpace(span);
        // The span gets a raw back-pointer to the event, valid only while the shared Event lives.
        span->setEvent(e.get());
    }
    e->setTzId(tzId);
    return p;
}

} // namespace

EventRows::~EventRows() = default;

// Runs sql with the optional binder and collects the first column of each row in result order;
// null values are skipped and duplicates are kept.
QList<qint64> EventRows::keys(SQLite::Database& db, const std::string& sql, const Binder& bind) {
    QList<qint64> result;
    SQLite::Statement st(db, sql);
    if (bind) bind(st);
    while (st.executeStep())
        if (!st.getColumn(0).isNull()) result.append(st.getColumn(0).getInt64());
    return result;
}

// Empty input returns an empty list without touching the database. Duplicates are removed for
// querying, but the result follows keys: keys {5, 3, 5} query {5, 3} and return the event for 5,
// then 3, then the same shared pointer for 5 again. Keys without a row are dropped.
EventRows::EventList EventRows::load(SQLite::Database& db, const QList<qint64>& keys) {
    EventList result;
    if (keys.isEmpty()) return result;
    QList<qint64> unique;
    {
        QSet<qint64> seen;
        for (qint64 k : keys)
            if (!seen.contains(k)) {
                seen.insert(k);
                unique.append(k);
            }
    }
    QHash<qint64, Pending> events;
    // Each chunk becomes one statement, so the number of bound parameters per statement stays
    // within the size SqlValues::chunks produces.
    for (const auto& chunk : SqlValues::chunks(unique)) {
        SQLite::Statement st(db, std::string("SELECT ") + kEventColumns +
                                     " FROM \"Event\" e LEFT JOIN \"TimeSpace\" t ON t.\"timespace_id\" = e.\"event_id\" "
                                     "LEFT JOIN \"Recurrence\" r ON r.\"recurrence_id\" = e.\"event_id\" WHERE e.\"event_id\" " +
                                     inList(chunk.size()));
        bindKeys(st, chunk);
        while (st.executeStep()) {
            Pending p = readEvent(st);
            events.insert(p.event->getPrimaryKey(), p);
        }
    }
    // Only keys that found a row, in first-seen order; all later queries and the wiring loop use
    // this list, so absent keys are never queried again.
    QList<qint64> present;
    for (qint64 k : unique)
        if (events.contains(k)) present.append(k);

    // Calendars (with their sources) and the persons and locations the events refer to.
    QSet<qint64> calendarKeys, personKeys, locationKeys;
    // Sets are used so that a calendar, person or location shared by many events is fetched once.
    for (const Pending& p : events) {
        if (p.calendar) calendarKeys.insert(p.calendar);
        if (p.createdBy) personKeys.insert(p.createdBy);
        if (p.lastUpdatedBy) personKeys.insert(p.lastUpdatedBy);
        if (p.location) locationKeys.insert(p.location);
    }
    // The link keeps its source key until the sources are loaded further down.
    struct LinkRow {
        qint64 source;
        EventSource link;
    };
    QHash<qint64, QList<LinkRow>> links;
    QHash<qint64, QList<Tag>> tags;
    QHash<qint64, QStringList> comments;
    QHash<qint64, QList<qint64>> authors;
    struct AttendeeRow {
        qint64 person;
        EventAttendee attendee;
    };
    QHash<qint64, QList<AttendeeRow>> attendees;
    QHash<qint64, QList<Reminder>> reminders;
    QHash<qint64, QList<XProperty>> xproperties;
    QHash<qint64, QList<Attachment>> attachments;
    QSet<qint64> sourceKeys;
    // Each dependent table is read per chunk with ORDER BY rowid, so lists come back in the order
    // write inserted them. Reminders and extra properties are ordered by their own key instead.
    for (const auto& chunk : SqlValues::chunks(present)) {
        const std::string in = inList(chunk.size());
        {
            SQLite::Statement st(db, "SELECT \"event_id\", \"syncsource_id\", \"event_source\", \"alternate_event_source\", "
                                     "\"event_last_synchronized\", \"update_sequence\", \"transparency\", \"visibility\", \"origin\", "
                                     "\"invitation\" FROM \"Event_SyncSource\" WHERE \"event_id\" " + in + " ORDER BY rowid");
            bindKeys(st, chunk);
            while (st.executeStep()) {
                EventSource link;
                link.setSourceString(SqlValues::text(st.getColumn(2)));
                link.setAlternateSourceString(SqlValues::text(st.getColumn(3)));
                link.setEventLastSynchronized(SqlValues::date(st.getColumn(4)));
                link.setUpdateSequence(SqlValues::integer(st.getColumn(5)));
                if (auto v = SqlValues::enumValue<Transparency>(st.getColumn(6), transparencyFromOrdinal)) link.setTransparency(*v);
                if (auto v = SqlValues::enumValue<Visibility>(st.getColumn(7), visibilityFromOrdinal)) link.setVisibility(*v);
                link.setOrigin(SqlValues::boolean(st.getColumn(8)));
                link.setInvitation(SqlValues::boolean(st.getColumn(9)));
                // Every linked source is collected, including ones not reachable through the
                // event's calendar, so they can be loaded separately below.
                const qint64 source = st.getColumn(1).getInt64();
                sourceKeys.insert(source);
                links[st.getColumn(0).getInt64()].append({source, link});
            }
        }
        {
            SQLite::Statement st(db, std::string("SELECT et.\"event_id\", ") + ModelRows::tagColumns() +
                                         " FROM \"Event_Tags\" et JOIN \"Tags\" t ON t.\"tag_id\" = et.\"tag_id\" WHERE et.\"event_id\" " +
                                         in + " ORDER BY et.rowid");
            bindKeys(st, chunk);
            while (st.executeStep()) tags[st.getColumn(0).getInt64()].append(ModelRows::readTag(st, 1));
        }
        {
            SQLite::Statement st(db, "SELECT \"event_id\", \"comment\" FROM \"Comment\" WHERE \"event_id\" " + in + " ORDER BY rowid");
            bindKeys(st, chunk);
            while (st.executeStep()) comments[st.getColumn(0).getInt64()].append(SqlValues::text(st.getColumn(1)));
        }
        {
            // Rows with a null person are filtered out in SQL, so each author entry names a person
            // key.
            SQLite::Statement st(db, "SELECT \"event_id\", \"person_id\" FROM \"Event_Author\" WHERE \"event_id\" " + in +
                                         " AND \"person_id\" IS NOT NULL ORDER BY rowid");
            bindKeys(st, chunk);
            while (st.executeStep()) {
                const qint64 person = st.getColumn(1).getInt64();
                personKeys.insert(person);
                authors[st.getColumn(0).getInt64()].append(person);
            }
        }
        {
            SQLite::Statement st(db, "SELECT \"event_id\", \"person_id\", \"role\", \"type\", \"status\", \"rsvp\" FROM \"Event_Attendee\" "
                                     "WHERE \"event_id\" " + in + " ORDER BY rowid");
            bindKeys(st, chunk);
            while (st.executeStep()) {
                EventAttendee attendee;
                if (auto v = SqlValues::enumValue<AttendeeRole>(st.getColumn(2), attendeeRoleFromOrdinal)) attendee.setAttendeeRole(*v);
                if (auto v = SqlValues::enumValue<AttendeeType>(st.getColumn(3), attendeeTypeFromOrdinal)) attendee.setAttendeeType(*v);
                if (auto v = SqlValues::enumValue<EventStatus>(st.getColumn(4), eventStatusFromOrdinal)) attendee.setAttendeeStatus(*v);
                attendee.setRsvp(SqlValues::boolean(st.getColumn(5), true));
                const qint64 person = st.getColumn(1).getInt64();
                personKeys.insert(person);
                attendees[st.getColumn(0).getInt64()].append({person, attendee});
            }
        }
        {
            SQLite::Statement st(db, "SELECT \"event_id\", \"reminder_id\", \"reminder_type\", \"relative_trigger\", \"absolute_trigger\" "
                                     "FROM \"Reminder\" WHERE \"event_id\" " + in + " ORDER BY \"reminder_id\"");
            bindKeys(st, chunk);
            while (st.executeStep()) {
                Reminder reminder;
                reminder.setPrimaryKey(st.getColumn(1).getInt64());
                // Unlike the other enum columns, the optional result is passed on as is, so an
                // unknown ordinal reaches the reminder as an empty type rather than leaving a
                // default.
                reminder.setType(SqlValues::enumValue<ReminderType>(st.getColumn(2), reminderTypeFromOrdinal));
                reminder.setRelativeTrigger(SqlValues::integer(st.getColumn(3)));
                reminder.setAbsoluteTrigger(SqlValues::date(st.getColumn(4)));
                reminders[st.getColumn(0).getInt64()].append(reminder);
            }
        }
        {
            SQLite::Statement st(db, "SELECT \"event_id\", \"xproperty_id\", \"name\", \"value\" FROM \"XProperty\" WHERE \"event_id\" " + in +
                                         " ORDER BY \"xproperty_id\"");
            bindKeys(st, chunk);
            while (st.executeStep()) {
                XProperty property(SqlValues::text(st.getColumn(2)), SqlValues::text(st.getColumn(3)));
                property.setPrimaryKey(st.getColumn(1).getInt64());
                xproperties[st.getColumn(0).getInt64()].append(property);
            }
        }
    }

    for (const auto& chunk : SqlValues::chunks(present)) {
        SQLite::Statement st(db, "SELECT \"event_id\", \"file_name\", \"attachment\" FROM \"Attachment\" WHERE \"event_id\" " +
                                     inList(chunk.size()) + " ORDER BY rowid");
        bindKeys(st, chunk);
        while (st.executeStep()) {
            Attachment attachment(SqlValues::text(st.getColumn(1)), SqlValues::blob(st.getColumn(2)));
            attachment.setAttachmentKey(static_cast<std::int32_t>(st.getColumn(0).getInt64()));
            attachments[st.getColumn(0).getInt64()].append(attachment);
        }
    }
    // Calendars come back with their sync sources, which fill the source map first.
    const auto calendars = CalendarRows::loadByKeys(db, calendarKeys.values());
    QHash<qint64, std::shared_ptr<AbstractSyncSource>> sources;
    for (const auto& calendar : calendars)
        for (const auto& source : calendar->getSyncSources()) sources.insert(source->getPrimaryKey(), source);
    QList<qint64> strangers; // sources of another connector than the event's
    for (qint64 k : sourceKeys)
        if (!sources.contains(k)) strangers.append(k);
    // Only sources not already reached through a loaded calendar are fetched, so no source is
    // loaded twice.
    for (const auto& source : CalendarRows::loadSources(db, strangers)) sources.insert(source->getPrimaryKey(), source);

    // One lookup covers creators, updaters, authors and attendees together.
    const auto persons = PersonRows::loadByKeys(db, personKeys.values());
    QHash<qint64, std::shared_ptr<Location>> locations;
    {
        const QList<qint64> keysOfLocations = locationKeys.values();
        for (const auto& chunk : SqlValues::chunks(keysOfLocations)) {
            SQLite::Statement st(db, std::string("SELECT ") + ModelRows::locationColumns() + " FROM \"Location\" l WHERE l.\"location_id\" " +
                                         inList(chunk.size()));
            bindKeys(st, chunk);
            while (st.executeStep()) {
                auto location = std::make_shared<Location>(ModelRows::readLocation(st));
                locations.insert(location->getPrimaryKey(), location);
            }
        }
    }

    // Attaches the loaded objects to each event. QHash::value yields a null shared pointer for a
    // key whose row was not found, so such a calendar, creator, updater, location, link source or
    // attendee person is set as null.
    for (qint64 key : present) {
        // Every key in present was inserted into events above, so this lookup never creates a new
        // entry.
        Pending& p = events[key];
        Event& e = *p.event;
        if (p.calendar) e.setCalendarField(calendars.value(p.calendar));
        if (p.createdBy) e.setCreatedBy(persons.value(p.createdBy));
        if (p.lastUpdatedBy) e.setLastUpdatedBy(persons.value(p.lastUpdatedBy));
        if (p.location) e.setLocation(locations.value(p.location));
        QList<EventSource> eventLinks;
        // Links, attendees, reminders and extra properties receive a raw pointer to this event,
        // valid only while the shared Event lives.
        for (LinkRow& row : links[key]) {
            row.link.setSyncSource(sources.value(row.source));
            row.link.setEvent(&e);
            eventLinks.append(row.link);
        }
        e.setEventSources(eventLinks);
        e.setTags(tags.value(key));
        e.setComment(comments.value(key));
        QList<std::shared_ptr<AbstractPerson>> authorList;
        // Unlike attendees, an author whose person was not found is left out of the list.
        for (qint64 person : authors.value(key))
            if (auto found = persons.value(person)) authorList.append(found);
        e.setAuthors(authorList);
        QList<EventAttendee> attendeeList;
        for (AttendeeRow& row : attendees[key]) {
            row.attendee.setPerson(persons.value(row.person));
            row.attendee.setEvent(&e);
            attendeeList.append(row.attendee);
        }
        e.setAttendees(attendeeList);
        QList<Reminder> reminderList = reminders.value(key);
        for (Reminder& r : reminderList) r.setEvent(&e);
        e.setReminders(reminderList);
        QList<XProperty> propertyList = xproperties.value(key);
        for (XProperty& x : propertyList) x.setEvent(&e);
        e.setXProperties(propertyList);
        e.setAttachment(attachments.value(key));
    }
    // This walks the original keys, not the unique ones, so duplicates and order are reproduced.
    for (qint64 key : keys)
        if (events.contains(key)) result.append(events.value(key).event);
    return result;
}

// Returns the cached prepared statement for sql, preparing it on first use. Resetting and clearing
// its bindings ensures that no values from a previous use carry over. The same object is handed
// out on the next call with this sql, so each use must finish executing before that.
SQLite::Statement& EventRows::statement(const char* sql) {
    auto& slot = statements_[sql];
    if (!slot) slot = std::make_unique<SQLite::Statement>(db_, sql);
    slot->reset();
    slot->clearBindings();
    return *slot;
}

// This is a separate cache for SQL built at run time, such as the reminder delete whose IN list
// length varies; each distinct text keeps its own statement.
SQLite::Statement& EventRows::statement(const std::string& sql) {
    auto& slot = builtStatements_[sql];
    if (!slot) slot = std::make_unique<SQLite::Statement>(db_, sql);
    slot->reset();
    slot->clearBindings();
    return *slot;
}

// Writes the event and its dependent rows, assigning keys where they are missing. An event with a
// key is first updated; if no row changed, it is inserted under that key. Example: key 42 whose
// row was deleted updates 0 rows, is reinserted as 42, and its stale dependents are still cleared.
// A key of 0 or less goes straight to insert.
void EventRows::write(Event& e) {
    static const char* const insertSql =
        "INSERT INTO \"Event\" (\"pre_time\", \"pre_description\", \"post_time\", \"post_description\", \"event_uuid\", "
        "\"origin_uuid\", \"summary\", \"content\", \"description\", \"tz_id\", \"utc\", \"published_date\", \"last_modified\", "
        "\"priority\", \"percent_completed\", \"event_sequence\", \"last_update_sequence\", \"event_status\", \"event_type\", "
        "\"deleted\", \"notify_on_sync\", \"original_event_id\", \"original_start_time\", \"outlook_label\", \"created_by\", "
        "\"last_updated_by\", \"location_id\", \"outlook_show_as\", \"calendar_id\", \"event_id\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    static const char* const updateSql =
        "UPDATE \"Event\" SET \"pre_time\" = ?, \"pre_description\" = ?, \"post_time\" = ?, \"post_description\" = ?, "
        "\"event_uuid\" = ?, \"origin_uuid\" = ?, \"summary\" = ?, \"content\" = ?, \"description\" = ?, \"tz_id\" = ?, \"utc\" = ?, "
        "\"published_date\" = ?, \"last_modified\" = ?, \"priority\" = ?, \"percent_completed\" = ?, \"event_sequence\" = ?, "
        "\"last_update_sequence\" = ?, \"event_status\" = ?, \"event_type\" = ?, \"deleted\" = ?, \"notify_on_sync\" = ?, "
        "\"original_event_id\" = ?, \"original_start_time\" = ?, \"outlook_label\" = ?, \"created_by\" = ?, \"last_updated_by\" = ?, "
        "\"location_id\" = ?, \"outlook_show_as\" = ?, \"calendar_id\" = ? WHERE \"event_id\" = ?";
    auto bindRow = [&](SQLite::Statement& st) {
        st.bind(1, e.getPreTime());
        SqlValues::bindText(st, 2, e.getPreDescription());
        st.bind(3, e.getPostTime());
        SqlValues::bindText(st, 4, e.getPostDescription());
        SqlValues::bindText(st, 5, e.getUuid());
        SqlValues::bindText(st, 6, e.getOriginSourceId());
        SqlValues::bindText(st, 7, e.getName());
        SqlValues::bindText(st, 8, e.getContent());
        SqlValues::bindText(st, 9, e.getDescription());
        SqlValues::bindText(st, 10, e.getTzId());
        SqlValues::bindBool(st, 11, e.isUtc());
        SqlValues::bindDate(st, 12, e.getPublishedDate());
        SqlValues::bindDate(st, 13, e.getLastModifiedDate());
        st.bind(14, e.getPriority());
        st.bind(15, e.getPercentCompleted());
        st.bind(16, e.getSequence());
        st.bind(17, e.getLastUpdateSequence());
        SqlValues::bindEnum(st, 18, e.getStatus());
        SqlValues::bindEnum(st, 19, e.getEventType());
        SqlValues::bindBool(st, 20, e.isDeleted());
        SqlValues::bindBool(st, 21, e.isNotifyOnSync());
        st.bind(22, static_cast<int64_t>(e.getOriginalPK()));
        SqlValues::bindDate(st, 23, e.getOriginalStartDate());
        st.bind(24, e.getOutlookLabel());
        SqlValues::bindKeyOrNull(st, 25, e.getCreatedBy() ? e.getCreatedBy()->getPrimaryKey() : 0);
        SqlValues::bindKeyOrNull(st, 26, e.getLastUpdatedBy() ? e.getLastUpdatedBy()->getPrimaryKey() : 0);
        SqlValues::bindKeyOrNull(st, 27, e.getLocation() ? e.getLocation()->getPrimaryKey() : 0);
        SqlValues::bindEnum(st, 28, e.getOutlookShowAs());
        const auto calendar = e.getCalendar();
        SqlValues::bindKeyOrNull(st, 29, calendar ? calendar->getPrimaryKey() : 0);
    };
    bool written = false;
    if (e.getPrimaryKey() > 0) {
        SQLite::Statement& st = statement(updateSql);
        bindRow(st);
        SqlValues::bindKey(st, 30, e.getPrimaryKey());
        written = st.exec() > 0;
    }
    // A row that takes a new key has no dependent rows yet (they reference the event), so
    // there is nothing of an earlier state to delete.
    const bool fresh = !written && e.getPrimaryKey() <= 0;
    if (!written) {
        // A new event, or a key whose row is gone: the row is written under that key.
        SQLite::Statement& st = statement(insertSql);
        bindRow(st);
        // For a new event the key passed here is 0 or less, and the key SQLite assigns is then
        // read back from the last insert rowid.
        SqlValues::bindKeyOrNull(st, 30, e.getPrimaryKey());
        st.exec();
        if (e.getPrimaryKey() <= 0) e.setPrimaryKey(db_.getLastInsertRowid());
    }
    const qint64 key = e.getPrimaryKey();
    // Binds the event key as parameter 1 of a cached statement, which fits every single-key delete
    // below.
    auto byKey = [&](const char* sql) -> SQLite::Statement& {
        SQLite::Statement& st = statement(sql);
        SqlValues::bindKey(st, 1, key);
        return st;
    };
    // Clearing is skipped for fresh rows, since nothing can refer to a key that did not exist
    // before this call.
    auto clear = [&](const char* sql) {
        if (!fresh) byKey(sql).exec();
    };

    // The span and the rule share the event's key; an event holds one of them.
    if (auto rule = e.getRecurrence()) {
        rule->setPrimaryKey(key);
        // A fresh key cannot have a Recurrence row yet, so a plain insert is enough. Otherwise the
        // replacing insert overwrites the row under the same key.
        SQLite::Statement& st = statement(fresh ? "INSERT INTO \"Recurrence\" (\"recurrence_id\", \"dtstart\", \"recur_until\", \"recurrence\", "
                                                  "\"exrule\", \"frequency\", \"start_day_of_year\", \"end_day_of_year\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
                                                : "INSERT OR REPLACE INTO \"Recurrence\" (\"recurrence_id\", \"dtstart\", \"recur_until\", \"recurrence\", "
                                                  "\"exrule\", \"frequency\", \"start_day_of_year\", \"end_day_of_year\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        SqlValues::bindKey(st, 1, key);
        SqlValues::bindDate(st, 2, rule->getDtStartColumn());
        SqlValues::bindDate(st, 3, rule->getUntilColumn());
        SqlValues::bindText(st, 4, rule->getRecurrenceString());
        SqlValues::bindBool(st, 5, rule->isExrule());
        SqlValues::bindEnum(st, 6, rule->getFrequencyForQueries());
        st.bind(7, rule->getStartDayOfYear());
        st.bind(8, rule->getEndDayOfYear());
        st.exec();
        // Removing any span keeps the rule as the event's only timing row.
        clear("DELETE FROM \"TimeSpace\" WHERE \"timespace_id\" = ?");
    } else {
        // Without a rule, a stored rule is removed first, then the span is written or, if the
        // event has none, removed as well.
        clear("DELETE FROM \"Recurrence\" WHERE \"recurrence_id\" = ?");
        if (auto span = e.getTimeSpace()) {
            SQLite::Statement& st = statement(fresh ? "INSERT INTO \"TimeSpace\" (\"timespace_id\", \"start_date\", \"end_date\", \"all_day\") "
                                                      "VALUES (?, ?, ?, ?)"
                                                    : "INSERT OR REPLACE INTO \"TimeSpace\" (\"timespace_id\", \"start_date\", \"end_date\", "
                                                      "\"all_day\") VALUES (?, ?, ?, ?)");
            SqlValues::bindKey(st, 1, key);
            SqlValues::bindDate(st, 2, span->getStoredStartDate());
            SqlValues::bindDate(st, 3, span->getStoredEndDate());
            SqlValues::bindBool(st, 4, span->isAllDay());
            st.exec();
        } else {
            clear("DELETE FROM \"TimeSpace\" WHERE \"timespace_id\" = ?");
        }
    }

    // Links: one row per source; a link the event no longer holds is deleted.
    clear("DELETE FROM \"Event_SyncSource\" WHERE \"event_id\" = ?");
    // The rows are gone now, so only a second link to the same source can meet an existing
    // row; a plain insert spares the statement journal a replacing insert needs.
    QSet<qint64> linkedSources;
    // This is decided over all links before the first insert, so once any source repeats, every
    // link of this save uses the replacing insert; with two links to source 9 the later link's
    // values remain stored.
    bool repeatedSource = false;
    for (const EventSource& link : e.getEventSources())
        if (const auto& source = link.getSyncSource()) {
            repeatedSource = repeatedSource || linkedSources.contains(source->getPrimaryKey());
            linkedSources.insert(source->getPrimaryKey());
        }
    // Every link gets its back-pointer, but one without a sync source is not stored.
    for (EventSource& link : e.eventSources()) {
        link.setEvent(&e);
        if (!link.getSyncSource()) continue;
        SQLite::Statement& st = statement(
            repeatedSource ? "INSERT OR REPLACE INTO \"Event_SyncSource\" (\"event_id\", \"syncsource_id\", \"event_source\", "
                             "\"alternate_event_source\", \"event_last_synchronized\", \"update_sequence\", \"transparency\", \"visibility\", "
                             "\"origin\", \"invitation\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                           : "INSERT INTO \"Event_SyncSource\" (\"event_id\", \"syncsource_id\", \"event_source\", \"alternate_event_source\", "
                             "\"event_last_synchronized\", \"update_sequence\", \"transparency\", \"visibility\", \"origin\", \"invitation\") "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        SqlValues::bindKey(st, 1, key);
        SqlValues::bindKey(st, 2, link.getSyncSource()->getPrimaryKey());
        SqlValues::bindText(st, 3, link.getSourceString());
        SqlValues::bindText(st, 4, link.getAlternateSourceString());
        SqlValues::bindDate(st, 5, link.getEventLastSynchronized());
        st.bind(6, link.getUpdateSequence());
        SqlValues::bindEnum(st, 7, link.getTransparency());
        SqlValues::bindEnum(st, 8, link.getVisibility());
        SqlValues::bindBool(st, 9, link.isOrigin());
        SqlValues::bindBool(st, 10, link.isInvitation());
        st.exec();
    }

    clear("DELETE FROM \"Event_Tags\" WHERE \"event_id\" = ?");
    // A tag without a key is matched by name to a stored tag or written as a new one, and the key
    // is kept on the event's tag. Tag rows are therefore shared between events with the same tag
    // name.
    for (Tag& tag : e.tags()) {
        if (tag.getPrimaryKey() <= 0) {
            if (auto stored = ModelRows::findTagByName(db_, tag.getName())) tag.setPrimaryKey(stored->getPrimaryKey());
            else ModelRows::writeTag(db_, tag);
        }
        SQLite::Statement& st = statement("INSERT INTO \"Event_Tags\" (\"event_id\", \"tag_id\") VALUES (?, ?)");
        SqlValues::bindKey(st, 1, key);
        SqlValues::bindKey(st, 2, tag.getPrimaryKey());
        st.exec();
    }

    clear("DELETE FROM \"Comment\" WHERE \"event_id\" = ?");
    for (const QString& comment : e.getComment()) {
        SQLite::Statement& st = statement("INSERT INTO \"Comment\" (\"event_id\", \"comment\") VALUES (?, ?)");
        SqlValues::bindKey(st, 1, key);
        SqlValues::bindText(st, 2, comment);
        st.exec();
    }

    clear("DELETE FROM \"Event_Author\" WHERE \"event_id\" = ?");
    for (const auto& author : e.getAuthors()) {
        // An author that is null or has no stored key is silently not written.
        if (!author || author->getPrimaryKey() <= 0) continue;
        SQLite::Statement& st = statement("INSERT INTO \"Event_Author\" (\"event_id\", \"person_id\") VALUES (?, ?)");
        SqlValues::bindKey(st, 1, key);
        SqlValues::bindKey(st, 2, author->getPrimaryKey());
        st.exec();
    }

    clear("DELETE FROM \"Event_Attendee\" WHERE \"event_id\" = ?");
    for (EventAttendee& attendee : e.attendees()) {
        attendee.setEvent(&e);
        // Every attendee gets its back-pointer, but one without a stored person is not written.
        if (!attendee.getPerson() || attendee.getPerson()->getPrimaryKey() <= 0) continue;
        SQLite::Statement& st = statement("INSERT OR REPLACE INTO \"Event_Attendee\" (\"event_id\", \"person_id\", \"role\", \"type\", "
                                          "\"status\", \"rsvp\") VALUES (?, ?, ?, ?, ?, ?)");
        SqlValues::bindKey(st, 1, key);
        SqlValues::bindKey(st, 2, attendee.getPerson()->getPrimaryKey());
        SqlValues::bindEnum(st, 3, attendee.getAttendeeRole());
        SqlValues::bindEnum(st, 4, attendee.getAttendeeType());
        SqlValues::bindEnum(st, 5, attendee.getAttendeeStatus());
        SqlValues::bindBool(st, 6, attendee.isRsvp());
        st.exec();
    }

    // The event key is settled by now, which writeAttachments relies on.
    writeAttachments(e);

    // Reminders and extra properties keep their rows by key; rows the event no longer holds go.
    QList<qint64> kept;
    // Reminders are merged by key rather than rewritten. An update with a key also sets event_id,
    // so a reminder carrying another event's key is moved to this event. If the update matches no
    // row, a new row is inserted and its key adopted.
    for (Reminder& reminder : e.reminders()) {
        reminder.setEvent(&e);
        bool done = false;
        if (reminder.getPrimaryKey() > 0) {
            SQLite::Statement& st = statement("UPDATE \"Reminder\" SET \"reminder_type\" = ?, \"relative_trigger\" = ?, "
                                              "\"absolute_trigger\" = ?, \"event_id\" = ? WHERE \"reminder_id\" = ?");
            SqlValues::bindEnum(st, 1, reminder.getType());
            st.bind(2, reminder.getRelativeTrigger());
            SqlValues::bindDate(st, 3, reminder.getAbsoluteTrigger());
            SqlValues::bindKey(st, 4, key);
            SqlValues::bindKey(st, 5, reminder.getPrimaryKey());
            done = st.exec() > 0;
        }
        if (!done) {
            SQLite::Statement& st = statement("INSERT INTO \"Reminder\" (\"reminder_type\", \"relative_trigger\", \"absolute_trigger\", "
                                              "\"event_id\") VALUES (?, ?, ?, ?)");
            SqlValues::bindEnum(st, 1, reminder.getType());
            st.bind(2, reminder.getRelativeTrigger());
            SqlValues::bindDate(st, 3, reminder.getAbsoluteTrigger());
            SqlValues::bindKey(st, 4, key);
            st.exec();
            reminder.setPrimaryKey(db_.getLastInsertRowid());
        }
        kept.append(reminder.getPrimaryKey());
    }
    // Example: stored reminders 7, 8 and 9, while the event holds 7 and a new one that became 12;
    // the delete keeps 7 and 12 and removes 8 and 9. An empty list removes all of the event's
    // reminders.
    if (!fresh) {
        // The text depends on the count of kept keys, so this goes through the cache for built
        // SQL; the kept keys bind from parameter 2 on.
        SQLite::Statement& st = statement("DELETE FROM \"Reminder\" WHERE \"event_id\" = ?" +
                                          (kept.isEmpty() ? std::string() : " AND \"reminder_id\" NOT " + inList(kept.size())));
        SqlValues::bindKey(st, 1, key);
        bindKeys(st, kept, 2);
        st.exec();
    }
    // The same list is reused for the extra properties, which follow the same update, insert and
    // delete steps as reminders.
    kept.clear();
    for (XProperty& property : e.xproperties()) {
        property.setEvent(&e);
        bool done = false;
        if (property.getPrimaryKey() > 0) {
            SQLite::Statement& st = statement("UPDATE \"XProperty\" SET \"name\" = ?, \"value\" = ?, \"event_id\" = ? WHERE \"xproperty_id\" = ?");
            SqlValues::bindText(st, 1, property.getName());
            SqlValues::bindText(st, 2, property.getValue());
            SqlValues::bindKey(st, 3, key);
            SqlValues::bindKey(st, 4, property.getPrimaryKey());
            done = st.exec() > 0;
        }
        if (!done) {
            SQLite::Statement& st = statement("INSERT INTO \"XProperty\" (\"name\", \"value\", \"event_id\") VALUES (?, ?, ?)");
            SqlValues::bindText(st, 1, property.getName());
            SqlValues::bindText(st, 2, property.getValue());
            SqlValues::bindKey(st, 3, key);
            st.exec();
            property.setPrimaryKey(db_.getLastInsertRowid());
        }
        kept.append(property.getPrimaryKey());
    }
    // Extra property rows of this event whose keys are not in kept are deleted; this is skipped
    // for fresh rows.
    if (!fresh) {
        SQLite::Statement& st = statement("DELETE FROM \"XProperty\" WHERE \"event_id\" = ?" +
                                          (kept.isEmpty() ? std::string() : " AND \"xproperty_id\" NOT " + inList(kept.size())));
        SqlValues::bindKey(st, 1, key);
        bindKeys(st, kept, 2);
        st.exec();
    }
}

// Writes each attachment under the event's current key, so the key must be assigned before this is
// called.
void EventRows::writeAttachments(Event& e) {
    // Attachments are kept by file name; one the event no longer lists stays stored.
    for (const Attachment& attachment : e.getAttachment()) {
        // The replacing insert overwrites a stored attachment with the same file name instead of
        // adding a second row.
        SQLite::Statement& st = statement("INSERT OR REPLACE INTO \"Attachment\" (\"event_id\", \"file_name\", \"attachment\") VALUES (?, ?, ?)");
        SqlValues::bindKey(st, 1, e.getPrimaryKey());
        SqlValues::bindText(st, 2, attachment.getFileName());
        SqlValues::bindBlob(st, 3, attachment.getAttachment());
        st.exec();
    }
}

// Deletes the event and every row keyed by it. The Event row goes last, after all tables that
// refer to it, and a key with no rows just deletes nothing. Tag, person and location rows are left
// in place; only the links to them are removed.
void EventRows::purge(qint64 key) {
    for (const char* sql : {"DELETE FROM \"Event_Attendee\" WHERE \"event_id\" = ?", "DELETE FROM \"Event_Author\" WHERE \"event_id\" = ?",
                            "DELETE FROM \"Event_SyncSource\" WHERE \"event_id\" = ?", "DELETE FROM \"Event_Tags\" WHERE \"event_id\" = ?",
                            "DELETE FROM \"Reminder\" WHERE \"event_id\" = ?", "DELETE FROM \"TimeSpace\" WHERE \"timespace_id\" = ?",
                            "DELETE FROM \"Recurrence\" WHERE \"recurrence_id\" = ?", "DELETE FROM \"XProperty\" WHERE \"event_id\" = ?",
                            "DELETE FROM \"Comment\" WHERE \"event_id\" = ?", "DELETE FROM \"Attachment\" WHERE \"event_id\" = ?",
                            "DELETE FROM \"Event\" WHERE \"event_id\" = ?"}) {
        SQLite::Statement& st = statement(sql);
        SqlValues::bindKey(st, 1, key);
        st.exec();
    }
}

} // namespace brelvo
