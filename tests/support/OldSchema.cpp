/*
 * Creates five empty tables in the older calendar layout through the store fixture's exec. They
 * hold calendars, calendar groups, group parent-child links, calendar membership in groups with a
 * colour, and links from events to calendars. Tests start from these tables to exercise the
 * upgrade.
 */
#include "support/OldSchema.h"

#include "support/StoreFixture.h"

namespace brelvo::test {

void createOldCalendarTables(StoreFixture& store) {
    // Only Calendar and CalendarGroup declare primary keys. The three link tables have no
    // constraints, so duplicate rows are accepted.
    store.exec("CREATE TABLE Calendar (calendar_id INTEGER PRIMARY KEY, alias TEXT, original_calendar_name TEXT, url TEXT, "
               "last_synchronized INTEGER, access_level INTEGER, description TEXT, published_date INTEGER, last_updated INTEGER, "
               "calendar_type INTEGER, outlook_store TEXT, outlook_entry TEXT, profile TEXT, sync_type INTEGER, date_added INTEGER, "
               "sync_state INTEGER, hash_value INTEGER, account_id INTEGER, facebook_enabled INTEGER)");
    // Each membership row carries the calendar's colour within that group.
    store.exec("CREATE TABLE CalendarNode (calendar_id INTEGER, calendargroup_id INTEGER, calendar_color INTEGER)");
    store.exec("CREATE TABLE CalendarGroup (calendargroup_id INTEGER PRIMARY KEY, calendargroup_name TEXT, calendargroup_type INTEGER, "
               "featured INTEGER)");
    store.exec("CREATE TABLE CalendarGroupNode (child_id INTEGER, parent_id INTEGER)");
    store.exec("CREATE TABLE Event_Calendar (event_id INTEGER, calendar_id INTEGER, event_source TEXT, alternate_event_source TEXT, "
               "event_last_synchronized INTEGER, transparency INTEGER, visibility INTEGER)");
}

} // namespace brelvo::test
