/*
 * Deletes a calendar's contents from the store by its key. Every statement takes that key as its
 * only parameter and runs through one shared helper, with child tables before their parents.
 */
#include "core/dao/StoreRemoval.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {
namespace {

// Prepares the statement, binds the key to the first marker, executes it and returns the number of
// rows changed.
int run(SQLite::Database& db, const char* sql, qint64 key) {
    SQLite::Statement st(db, sql);
    st.bind(1, static_cast<int64_t>(key));
    return st.exec();
}

} // namespace

int StoreRemoval::purgeEventsOnCalendar(SQLite::Database& db, qint64 calendarKey) {
    // Each child delete finds its rows through the event keys still present in Event, so all of
    // these must run before the Event rows go. TimeSpace and Recurrence rows use the event's key
    // as their own key.
    static const char* const children[] = {
        "DELETE FROM \"Event_Attendee\" WHERE \"event_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"Event_Author\" WHERE \"event_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"Event_SyncSource\" WHERE \"event_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"Event_Tags\" WHERE \"event_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"Reminder\" WHERE \"event_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"TimeSpace\" WHERE \"timespace_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"Recurrence\" WHERE \"recurrence_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"XProperty\" WHERE \"event_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"Comment\" WHERE \"event_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
        "DELETE FROM \"Attachment\" WHERE \"event_id\" IN (SELECT \"event_id\" FROM \"Event\" WHERE \"calendar_id\" = ?)",
    };
    for (const char* sql : children) run(db, sql, calendarKey);
    // Only this last count is returned, so the result counts events and not child rows.
    return run(db, "DELETE FROM \"Event\" WHERE \"calendar_id\" = ?", calendarKey);
}

void StoreRemoval::deleteCalendarRows(SQLite::Database& db, qint64 calendarKey) {
    // The tag links and the sources go first, then the calendar row they refer to.
    run(db, "DELETE FROM \"Calendar_Tags\" WHERE \"calendar_id\" = ?", calendarKey);
    run(db, "DELETE FROM \"SyncSource\" WHERE \"calendar_id\" = ?", calendarKey);
    run(db, "DELETE FROM \"BrelvoCalendar\" WHERE \"calendar_id\" = ?", calendarKey);
}

} // namespace brelvo
