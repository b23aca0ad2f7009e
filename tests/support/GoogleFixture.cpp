/*
 * Builds a store whose one connector syncs both ways, as owner, with the fake Google calendar. The
 * constructor pins the clock, creates an account with the fixture's login and password, points a
 * source at the fake server's feed, ties the source and the connector to each other and saves the
 * connector through the calendar DAO. The destructor resets the clock it pinned.
 */
#include "support/GoogleFixture.h"

#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Clock.h"

#include <QDateTime>
#include <QTimeZone>

namespace brelvo::test {

const QString GoogleFixture::LOGIN = QStringLiteral("ada@example.org");
const QString GoogleFixture::PASSWORD = QStringLiteral("secret");

GoogleFixture::GoogleFixture(const QByteArray& zoneId) : zone(zoneId) {
    Clock::setFixedForTesting(QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
    auto account = std::make_shared<Account>();
    account->setAccountType(AccountType::GOOGLE);
    account->setLogin(LOGIN);
    account->setPassword(PASSWORD);
    // The source's URL is the fake's feed, so this source's sync traffic goes to the in-process
    // fake; every member is already constructed when the constructor body runs.
    source = std::make_shared<SyncSource>(QStringLiteral("Ada"), google.feedUrl());
    source->setCalendarType(CalendarType::GOOGLE);
    source->setSyncType(SyncType::SYNC);
    source->setAccessLevel(AccessLevel::OWNER);
    source->setAccount(account);
    calendar = std::make_shared<BrCalendar>(QStringLiteral("Ada"));
    // The connector and the source are tied to each other before the save, so the DAO stores them
    // together.
    calendar->setSyncSources({source});
    source->setCalendar(calendar);
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
}

GoogleFixture::~GoogleFixture() { Clock::resetForTesting(); }

} // namespace brelvo::test
