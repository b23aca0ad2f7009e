#pragma once

#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/CalSyncState.h"
#include "core/model/calendar/CalendarType.h"

#include <QList>
#include <QString>
#include <memory>

namespace brelvo {
class BrCalendar;
} // namespace brelvo

namespace brelvo::test {

// One outside source of a connector built for a test, as a row of a case table.
struct SourceRow {
    QString name;
    CalendarType kind;
    CalSyncState state = CalSyncState::ACTIVE;
    bool shared = false;
    AccessLevel access = AccessLevel::OWNER;
};

// A connector `name` (not stored) with its own LOCAL source and one source per row, at
// the addresses "http://example.org/<name>/1", "/2", ...
std::shared_ptr<BrCalendar> connectorWith(const QString& name, const QList<SourceRow>& sources);

} // namespace brelvo::test
