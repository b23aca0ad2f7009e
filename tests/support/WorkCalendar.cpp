/*
 * Builds the "Work" connector from a LOCAL owner source named and addressed "local" plus one
 * outside source of the given name, address, kind and access. It saves the connector through the
 * context's calendar DAO and returns all three objects, so a test can inspect what was saved.
 */
#include "support/WorkCalendar.h"

#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "support/StoreFixture.h"

namespace brelvo::test {

WorkCalendar WorkCalendar::save(StoreFixture& store, const QString& outsideName, const QString& outsideAddress,
                                CalendarType outsideKind, AccessLevel outsideAccess) {
    WorkCalendar work;
    work.calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
    work.local = std::make_shared<SyncSource>(QStringLiteral("local"), QStringLiteral("local"));
    work.local->setCalendarType(CalendarType::LOCAL);
    work.local->setAccessLevel(AccessLevel::OWNER);
    work.outside = std::make_shared<SyncSource>(outsideName, outsideAddress);
    work.outside->setCalendarType(outsideKind);
    work.outside->setAccessLevel(outsideAccess);
    // The local source comes first and the outside source second.
    work.calendar->setSyncSources({work.local, work.outside});
    // The bean is dereferenced unchecked, so the store's context must provide "calendarDAOTarget".
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(work.calendar);
    return work;
}

} // namespace brelvo::test
