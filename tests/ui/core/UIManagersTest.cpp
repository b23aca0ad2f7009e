/*
 * Tests UICalendarMgr and UIContactMgr against a store fixture. The connector helper builds
 * unsaved calendars, and the tests use them to count the user's own connectors and their sources,
 * turn Apple iCal sources into new connectors, reject bad Google addresses, and contain hub
 * failures. The contact tests check when an account is stored, take Brelvo account names from a
 * fake HTTP service, and treat an account as used while a stored source refers to it. Both
 * fixtures reset their manager's process-wide hooks in the destructor, so access injected by one
 * test does not reach the next.
 */
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"

#include "core/business/BAccount.h"
#include "core/business/BCalendar.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/SyncSourceDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"

#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Every calendar built here starts with a "local" source of type LOCAL. Each given pair is then
// appended as a source named after the calendar with a 1-based index, e.g. "US1".
std::shared_ptr<BrCalendar> connector(const QString& name, const QList<std::pair<CalendarType, QString>>& sources) {
    auto calendar = std::make_shared<BrCalendar>(name);
    auto local = std::make_shared<SyncSource>(QStringLiteral("local"), QStringLiteral("local"));
    local->setCalendarType(CalendarType::LOCAL);
    calendar->getSyncSources().append(local);
    // The counter is pre-incremented, so the first added source gets "1", not "0".
    int n = 0;
    for (const auto& [kind, address] : sources) {
        auto source = std::make_shared<SyncSource>(name + QString::number(++n), address);
        source->setCalendarType(kind);
        calendar->getSyncSources().append(source);
    }
    return calendar;
}

class UICalendarMgrTest : public ::testing::Test {
protected:
    // Clears the Apple iCal and hub access set by setAppleICalAccess and setHubAccess, so later
    // tests start without them.
    ~UICalendarMgrTest() override { UICalendarMgr::resetAccessForTesting(); }
    // Saves straight through the "calendarDAOTarget" bean of the fixture's context, not through
    // the manager under test.
    void store(const std::shared_ptr<BrCalendar>& calendar) {
        fixture.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    }

    // Declared before the manager, so the store exists before the manager is built and is torn
    // down after it.
    test::StoreFixture fixture;
    UICalendarMgr manager;
};

TEST_F(UICalendarMgrTest, HolidayFeedsAndFeaturedConnectorsDoNotCountAsTheUsersOwn) {
    // Builds a second spelling of the first featured holiday feed, with "%40" turned into "@". The
    // assert proves the feed holds "%40", so the two spellings really differ.
    const QString usFeed = UICalendarMgr::featuredHolidayFeeds().first();
    QString usFeedWithAt = usFeed;
    usFeedWithAt.replace(QStringLiteral("%40"), QStringLiteral("@"));
    ASSERT_NE(usFeed, usFeedWithAt);

    // This source uses the holiday feed address exactly, so the calendar is not counted as the
    // user's own.
    store(connector(QStringLiteral("US"), {{CalendarType::GOOGLE, usFeed}}));
    store(connector(QStringLiteral("US again"), {{CalendarType::GOOGLE, usFeedWithAt}}));
    auto featured = connector(QStringLiteral("Featured"), {{CalendarType::ICAL, QStringLiteral("http://example.org/a.ics")}});
    // The featured flag alone keeps this calendar out of the count, although its source is an
    // ordinary iCal feed.
    featured->setIsFeatured(true);
    store(featured);
    // The other connector that counts towards the expected two.
    store(connector(QStringLiteral("Work"), {{CalendarType::ICAL, QStringLiteral("http://example.org/b.ics")}}));

    // "US again" names the feed with "@" where the default has "%40": it counts.
    EXPECT_EQ(manager.getCalendarCount(), 2);
}

TEST_F(UICalendarMgrTest, SourceCountLeavesOutTheLocalSource) {
    QList<std::pair<CalendarType, QString>> four;
    for (int i = 0; i < 4; ++i) four.append({CalendarType::ICAL, QStringLiteral("http://example.org/%1.ics").arg(i)});
    // Four added sources count as 4 and a calendar with only its local source counts as 0, so the
    // local one is never counted.
    EXPECT_EQ(UICalendarMgr::getSourceCount(*connector(QStringLiteral("Full"), four)), 4);
    EXPECT_EQ(UICalendarMgr::getSourceCount(*connector(QStringLiteral("Bare"), {})), 0);
}

TEST_F(UICalendarMgrTest, AppleICalCalendarsBecomeNewUnsavedConnectorsWithEscapedNames) {
    // With no Apple iCal access installed, nothing is loaded.
    EXPECT_TRUE(manager.loadAppleICalCalendars().isEmpty());

    // The first function supplies the sources. One has a name holding angle brackets and one is
    // default-constructed. The second function is left empty.
    UICalendarMgr::setAppleICalAccess({[] {
                                           auto source = std::make_shared<SyncSource>(QStringLiteral("Home <private>"));
                                           source->setCalendarType(CalendarType::APPLE_ICAL);
                                           return UICalendarMgr::SourceList{source, std::make_shared<SyncSource>()};
                                       },
                                       {}});
    const auto calendars = manager.loadAppleICalCalendars();
    ASSERT_EQ(calendars.size(), 2);
    // Names are HTML-escaped, and a source with no name gives an empty calendar name.
    EXPECT_EQ(calendars[0]->getName(), QStringLiteral("Home &lt;private&gt;"));
    EXPECT_EQ(calendars[1]->getName(), QString());
    // A primary key of 0 marks the connector as not yet stored, and the last check confirms
    // nothing was written.
    EXPECT_EQ(calendars[0]->getPrimaryKey(), 0);
    EXPECT_TRUE(calendars[0]->isEnabled());
    EXPECT_TRUE(calendars[0]->isSyncEnabled());
    EXPECT_FALSE(calendars[0]->isFeatured());
    ASSERT_EQ(calendars[0]->getSyncSources().size(), 1);
    EXPECT_EQ(calendars[0]->getSyncSources().first()->getCalendarType(), CalendarType::APPLE_ICAL);
    EXPECT_TRUE(manager.loadBrelvoCalendars().isEmpty()) << "nothing is stored";
}

TEST_F(UICalendarMgrTest, GoogleAddressWithoutSchemeOrFeedPrefixGivesNothing) {
    // An address with no scheme, a non-Google feed and text that is not an address each make
    // validation fail.
    for (const QString& address : {QStringLiteral("www.google.com/calendar/feeds/a%40b.com/private/full"),
                                  QStringLiteral("http://example.org/calendar.ics"), QStringLiteral("::not an address")}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_FALSE(manager.validateGoogleUrl(address, QStringLiteral("a@b.com"), QStringLiteral("pw")));
    }
}

TEST_F(UICalendarMgrTest, HubUnlinkFailureIsContainedAndLaunchNeedsTheHub) {
    SyncSource shared(QStringLiteral("Team"), QStringLiteral("http://hub.example/cal/1"));
    // Without hub access installed, launchHub returns false.
    EXPECT_FALSE(manager.launchHub(shared));
    QStringList removed;
    // The hook records the address before throwing, so the test can see that removal was attempted
    // and that unlinkHubCalendar caught the exception.
    UICalendarMgr::setHubAccess({[&removed](const SyncSource& source) {
                                     removed << source.getSource();
                                     throw std::runtime_error("404");
                                 },
                                 {}});
    EXPECT_NO_THROW(manager.unlinkHubCalendar(shared));
    EXPECT_EQ(removed, QStringList{QStringLiteral("http://hub.example/cal/1")});
}

class UIContactMgrTest : public ::testing::Test {
protected:
    ~UIContactMgrTest() override { UIContactMgr::resetForTesting(); }

    // Every account gets the password "pw". The user name stays a null QString unless one is
    // given.
    static Account account(AccountType type, const QString& login, const QString& user = QString()) {
        Account a;
        a.setAccountType(type);
        a.setLogin(login);
        a.setUserName(user);
        a.setPassword(QStringLiteral("pw"));
        return a;
    }

    test::CipherSettings cipher;
    test::StoreFixture fixture;
    // A reference to the process-wide instance, which is why the destructor resets it.
    UIContactMgr& manager = UIContactMgr::getInstance();
};

TEST_F(UIContactMgrTest, AccountIsStoredUnlessTheSameKindAlreadyHoldsItsLogin) {
    Account google = account(AccountType::GOOGLE, QStringLiteral("ada@example.org"));
    ASSERT_TRUE(manager.saveAccount(google));

    // Only a second account of the same type with the same login is refused. The same login under
    // another type, or another login under the same type, is stored.
    struct Case {
        const char* what;
        Account candidate;
        bool stored;
    } cases[] = {
        {"same Google login", account(AccountType::GOOGLE, QStringLiteral("ada@example.org")), false},
        {"same login as 30Boxes", account(AccountType::THIRTY_BOXES, QStringLiteral("ada@example.org")), true},
        {"other Google login", account(AccountType::GOOGLE, QStringLiteral("bob@example.org")), true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(manager.saveAccount(c.candidate), c.stored);
    }
    // Three stored accounts: ada as Google, ada as 30Boxes, and bob as Google. Two of them are
    // Google and none is Facebook.
    EXPECT_EQ(manager.loadAccounts().size(), 3);
    EXPECT_EQ(manager.loadAccounts(AccountType::GOOGLE).size(), 2);
    EXPECT_TRUE(manager.loadAccounts(AccountType::FACEBOOK).isEmpty());
}

TEST_F(UIContactMgrTest, BrelvoAccountTakesItsNamesFromTheServiceAndDiffersByUserName) {
    test::FakeHttpServer maker;
    Endpoints::setForTesting(QStringLiteral("brelvo.website"), maker.url());
    // The fake service answers the account lookup with a login of "ada" and a user name of "Ada
    // L".
    maker.answer("POST", QStringLiteral("/DuskaneProvider/GetAccount.do"),
                 test::FakeAnswer::of(200, "<account><accountType>BRELVO</accountType><login>ada</login>"
                                           "<userName>Ada L</userName><password></password></account>",
                                      "text/xml"));
    // Typed as login "ADA" and user name "typed". After saving, the same object holds the
    // service's values, as the next two checks show.
    Account first = account(AccountType::BRELVO, QStringLiteral("ADA"), QStringLiteral("typed"));
    EXPECT_TRUE(manager.saveAccount(first));
    EXPECT_EQ(first.getLogin(), QStringLiteral("ada"));
    EXPECT_EQ(first.getUserName(), QStringLiteral("Ada L"));

    // The service is gone: the account keeps what the user typed.
    maker.answer("POST", QStringLiteral("/DuskaneProvider/GetAccount.do"), test::FakeAnswer::of(500, ""));
    Account sameUser = account(AccountType::BRELVO, QStringLiteral("ada"), QStringLiteral("Ada L"));
    // The service fails, so the typed values are kept. These match the stored account's login and
    // user name, so it is refused.
    EXPECT_FALSE(manager.saveAccount(sameUser));
    Account otherUser = account(AccountType::BRELVO, QStringLiteral("ada"), QStringLiteral("Someone else"));
    // Same login but a different user name, so it is stored as a second Brelvo account.
    EXPECT_TRUE(manager.saveAccount(otherUser));
    EXPECT_EQ(manager.loadAccounts(AccountType::BRELVO).size(), 2);
    // Reset here because this fixture's teardown does not touch Endpoints.
    Endpoints::resetForTesting();
}

TEST_F(UIContactMgrTest, AccountUsedWhileASourceRefersToIt) {
    Account google = account(AccountType::GOOGLE, QStringLiteral("ada@example.org"));
    ASSERT_TRUE(manager.saveAccount(google));
    const Account stored = manager.loadAccounts().first();
    EXPECT_FALSE(manager.isAccountUsed(stored));

    // Stores a calendar whose outside source is a Google feed that has no account yet.
    auto work = test::WorkCalendar::save(fixture, QStringLiteral("Ada"), QStringLiteral("http://www.google.com/calendar/feeds/ada/private/full"),
                                         CalendarType::GOOGLE, AccessLevel::OWNER);
    // Linking a copy of the stored account and saving the source marks the account as used.
    // Removing the source through the DAO clears that again.
    work.outside->setAccount(std::make_shared<Account>(stored));
    BCalendar::getInstance().saveSource(work.outside);
    EXPECT_TRUE(manager.isAccountUsed(stored));

    fixture.context().getBean<SyncSourceDAO>("syncSourceDAOTarget")->remove(work.outside);
    EXPECT_FALSE(manager.isAccountUsed(stored));
}

} // namespace
} // namespace brelvo
