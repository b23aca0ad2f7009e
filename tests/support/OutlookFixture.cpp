/*
 * Sets up an Outlook test world. The constructor sets a Windows platform name, clears TaskFactory,
 * puts the default and application zones at the system zone and pins the clock. It installs an
 * in-memory Outlook as the only service the pool hands out, then saves a connector holding a local
 * source and an Outlook source on the default calendar folder. The destructor undoes each of these
 * global settings. `at` and `addAppointment` let tests place appointments in that folder.
 */
#include "support/OutlookFixture.h"

#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/OutlookAccess.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/Platform.h"

namespace brelvo::test {

OutlookFixture::OutlookFixture(bool window) {
    Platform::setOsNameForTesting(QStringLiteral("Windows XP"));
    TaskFactory::resetForTesting();
    // Both zones use the system zone, so times built by `at` and times the code computes agree.
    const QTimeZone system = BConfiguration::getSystemTimeZone();
    DateUtils::setDefaultZoneForTesting(system);
    DateUtils::setApplicationZoneForTesting(system);
    Clock::setFixedForTesting(QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
    // The sync window offsets are written only when asked for; otherwise the configuration keeps
    // what it held.
    if (window) {
        BConfiguration& config = BConfiguration::getInstance();
        config.set(QStringLiteral("sync_start_offset"), QStringLiteral("-30"));
        config.set(QStringLiteral("sync_end_offset"), QStringLiteral("60"));
    }

    outlook = std::make_shared<InMemoryOutlook>();
    outlook->setCurrentUser({QStringLiteral("Jo Smith"), QStringLiteral("jo@example.org")});
    folder = std::dynamic_pointer_cast<InMemoryOutlookFolder>(outlook->getDefaultFolder(FolderType::CALENDAR));
    // The factory ignores both arguments and always returns this fixture's Outlook. It captures
    // `this`, so the pool must be reset before the fixture is gone, which the destructor does
    // first.
    OutlookServicePool::resetForTesting([this](const QString&, const QString&) { return outlook; });
    OutlookServicePool::install();

    calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
    auto local = std::make_shared<SyncSource>(QStringLiteral("local"), QStringLiteral("local"));
    local->setCalendarType(CalendarType::LOCAL);
    local->setAccessLevel(AccessLevel::OWNER);
    // The folder's entry id serves as both the source's URL and its Outlook entry, and the
    // folder's store id completes the address.
    source = std::make_shared<SyncSource>(QStringLiteral("Outlook calendar"), folder->getFolderId().getEntryId());
    source->setCalendarType(CalendarType::OUTLOOK);
    source->setAccessLevel(AccessLevel::OWNER);
    source->setOutlookEntry(folder->getFolderId().getEntryId());
    source->setOutlookStore(folder->getFolderId().getStoreId());
    // The local source comes first, then the Outlook source.
    calendar->setSyncSources({local, source});
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
}

OutlookFixture::~OutlookFixture() {
    // The pool is reset first, because its factory refers to this fixture.
    OutlookServicePool::resetForTesting();
    OutlookAccess::install(nullptr);
    TaskFactory::resetForTesting();
    Clock::resetForTesting();
    DateUtils::setDefaultZoneForTesting(std::nullopt);
    DateUtils::setApplicationZoneForTesting(std::nullopt);
    Platform::resetForTesting();
}

QTimeZone OutlookFixture::zone() const { return BConfiguration::getSystemTimeZone(); }

QDateTime OutlookFixture::at(int year, int month, int day, int hour, int minute) const {
    // Dates are built in the system zone, the same zone the constructor set as default.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), zone());
}

std::shared_ptr<OutlookAppointment> OutlookFixture::addAppointment(const QString& subject, const QDateTime& start, const QDateTime& end) {
    auto appointment = std::make_shared<OutlookAppointment>();
    appointment->setSubject(subject);
    appointment->setStart(start);
    appointment->setEnd(end);
    // The appointment is shared with the folder, so a test can change it through the returned
    // pointer after adding it.
    folder->addItem(appointment);
    return appointment;
}

} // namespace brelvo::test
