#pragma once

#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/CalendarType.h"

#include <QString>
#include <memory>

namespace brelvo {
class BrCalendar;
class SyncSource;
} // namespace brelvo

namespace brelvo::test {

class StoreFixture;

// The connector most store tests start from: "Work" with its own LOCAL source and one
// outside source, saved in the fixture's store.
struct WorkCalendar {
    std::shared_ptr<BrCalendar> calendar;
    std::shared_ptr<SyncSource> local;
    std::shared_ptr<SyncSource> outside;

    static WorkCalendar save(StoreFixture& store, const QString& outsideName, const QString& outsideAddress,
                             CalendarType outsideKind, AccessLevel outsideAccess);
};

} // namespace brelvo::test
