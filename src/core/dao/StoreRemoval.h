#pragma once

#include <QtGlobal>

namespace SQLite {
class Database;
}

namespace brelvo {

// Bulk removals by calendar key shared by the event, calendar and upgrade data-access
// objects. Children go first because of the foreign keys. Callers hold the connection.
class StoreRemoval {
public:
    // Removes every event of the calendar with all its rows; returns the number of events.
    static int purgeEventsOnCalendar(SQLite::Database& db, qint64 calendarKey);
    // Removes the calendar row with its tag rows and its sources (the sources' event links
    // must be gone already).
    static void deleteCalendarRows(SQLite::Database& db, qint64 calendarKey);
};

} // namespace brelvo
