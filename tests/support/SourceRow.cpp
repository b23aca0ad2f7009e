/*
 * Builds an unsaved connector whose first source is a LOCAL owner source, followed by one source
 * per case-table row carrying the row's kind, sync state, sharing and access.
 */
#include "support/SourceRow.h"

#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"

namespace brelvo::test {

std::shared_ptr<BrCalendar> connectorWith(const QString& name, const QList<SourceRow>& sources) {
    auto calendar = std::make_shared<BrCalendar>(name);
    auto local = std::make_shared<SyncSource>(name, QStringLiteral("local"));
    local->setCalendarType(CalendarType::LOCAL);
    local->setAccessLevel(AccessLevel::OWNER);
    calendar->getSyncSources().append(local);
    int n = 0;
    for (const auto& row : sources) {
        auto source = std::make_shared<SyncSource>(row.name, QStringLiteral("http://example.org/%1/%2").arg(name).arg(++n));
        source->setCalendarType(row.kind);
        source->setCalSyncState(row.state);
        source->setShared(row.shared);
        source->setAccessLevel(row.access);
        calendar->getSyncSources().append(source);
    }
    return calendar;
}

} // namespace brelvo::test
