#pragma once

namespace brelvo::test {

class StoreFixture;

// The calendar and calendar-group tables of a 1.3 store (before the upgrade ladder turned
// them into connectors), empty.
void createOldCalendarTables(StoreFixture& store);

} // namespace brelvo::test
