/*
 * Checks the Google service pool, the feed URL check and the request address rule against a local
 * fake HTTP server that plays Google's sign-in and calendar feeds. The fixture holds cipher
 * settings, a store, the server and a fake calendar for one login and password. Tests register
 * canned answers with `server.answer` before the call under test, then inspect what was recorded:
 * method, form parameters, headers and request target. TearDown removes any installed access so it
 * does not reach the next test.
 */
#include "core/source/google/GoogleServicePool.h"

#include "core/business/BCalendar.h"
#include "core/exception/AuthenticationException.h"
#include "core/exception/GoogleServiceException.h"
#include "core/exception/HttpException.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/google/CalendarService.h"
#include "core/source/google/GoogleTransformation.h"
#include "core/util/Endpoints.h"
#include "core/util/GoogleAccess.h"
#include "support/CipherSettings.h"
#include "support/FakeGoogleCalendar.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;
using test::FakeAnswer;

namespace {

const QString LOGIN = QStringLiteral("ada@example.org");
// The password holds &, = and +, which must be form-encoded to arrive intact; the first test
// compares it exactly as received.
const QString PASSWORD = QStringLiteral("p&ss=w+rd");

// Wraps entry strings in an Atom feed root with the gCal namespace, the shape of a calendar list
// answer.
QByteArray calendarList(const QStringList& entries) {
    QByteArray xml = "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:gCal='http://schemas.google.com/gCal/2005'>";
    for (const QString& e : entries) xml += e.toUtf8();
    return xml + "</feed>";
}

// Builds one list entry with a title, an access level string, a fixed colour and an alternate link
// to `feed`.
QString listEntry(const QString& title, const QString& level, const QString& feed) {
    return QStringLiteral("<entry><title type='text'>%1</title><gCal:accesslevel value='%2'/><gCal:color value='#2952A3'/>"
                          "<link rel='alternate' type='application/atom+xml' href='%3'/></entry>")
        .arg(title, level, feed);
}

// The Google calendar service and its sign-in against a local fake of Google.
class GoogleServiceTest : public ::testing::Test {
protected:
    // Installs a null access after each test, so an `install` made in one test is not left in
    // place for the others.
    void TearDown() override { GoogleAccess::install(nullptr); }

    test::CipherSettings cipher;
    test::StoreFixture store;
    test::FakeHttpServer server;
    // Declared after `server` because it is built on it, and members initialise in declaration
    // order.
    test::FakeGoogleCalendar google{server, LOGIN, PASSWORD};
};

// Sign-in is a POST that carries the password and the source name as form fields and never in the
// target. The list request then carries the token in the Authorization header with GData-Version
// 2, not in the URL. The list arrives as beta, Alpha, alpha and comes back as Alpha, alpha, beta.
TEST_F(GoogleServiceTest, SignInSendsTheCredentialsOnlyInTheBodyAndTheTokenInAHeader) {
    const QString listPath = QStringLiteral("/calendar/feeds/") + LOGIN;
    server.answer("GET", listPath,
                  FakeAnswer::of(200, calendarList({listEntry(QStringLiteral("beta"), QStringLiteral("owner"), google.feedUrl()),
                                                    listEntry(QStringLiteral("Alpha"), QStringLiteral("read"), google.feedUrl()),
                                                    listEntry(QStringLiteral("alpha"), QStringLiteral("editor"), google.feedUrl())})));
    Account account;
    account.setLogin(LOGIN);
    account.setPassword(PASSWORD);

    const auto calendars = GoogleServicePool::listCalendars(account);

    QStringList names;
    for (const auto& c : calendars) names << c->getName();
    EXPECT_EQ(names, (QStringList{"Alpha", "alpha", "beta"}));
    const auto requests = server.requests();
    // Exactly two requests are made, the sign-in and the list fetch, and nothing more.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].params.value(QStringLiteral("Passwd")), PASSWORD);
    EXPECT_EQ(requests[0].params.value(QStringLiteral("source")), QStringLiteral("bv"));
    EXPECT_FALSE(requests[0].target.contains(QLatin1String("Passwd")));
    EXPECT_EQ(requests[1].path, listPath);
    EXPECT_EQ(requests[1].header("Authorization"), QByteArray("GoogleLogin auth=") + test::FakeGoogleCalendar::TOKEN);
    EXPECT_EQ(requests[1].header("GData-Version"), "2");
    EXPECT_FALSE(requests[1].target.contains(QLatin1String("auth")));
}

// A valid pair costs one sign-in request and a wrong password one refused request. A login that is
// not an e-mail address is rejected without any request at all.
TEST_F(GoogleServiceTest, CredentialChecks) {
    struct Case {
        const char* name;
        QString login;
        QString password;
        bool valid;
        int requests;
    } cases[] = {
        {"good pair", LOGIN, PASSWORD, true, 1},
        {"wrong password", LOGIN, QStringLiteral("nope"), false, 1},
        {"not an e-mail address", QStringLiteral("ada"), PASSWORD, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        EXPECT_EQ(GoogleServicePool::verifyGoogleCredentials(c.login, c.password), c.valid);
        EXPECT_EQ(server.requestCount(), c.requests);
    }
    // With a wrong password, newInstance throws AuthenticationException rather than returning a
    // service that is not signed in.
    EXPECT_THROW(GoogleServicePool::newInstance(LOGIN, QStringLiteral("nope")), AuthenticationException);
    // An empty password reads anonymously: nothing is sent.
    server.clearRequests();
    EXPECT_FALSE(GoogleServicePool::newInstance(LOGIN, QString())->isSignedIn());
    EXPECT_EQ(server.requestCount(), 0);
}

// Each case checks the level read from a canned feed. A post link with the account as author gives
// owner. A post link with another author gives editor, unless the account is listed as a
// contributor. A free-busy path gives free-busy, a public path without a post link gives read, and
// 404 gives none. A 500 or broken XML gives no level at all.
TEST_F(GoogleServiceTest, AccessLevelOfAFeed) {
    const QByteArray post = "<link rel='http://schemas.google.com/g/2005#post' type='application/atom+xml' href='x'/>";
    const QByteArray me = "<author><name>Ada</name><email>ada@example.org</email></author>";
    const QByteArray other = "<author><name>Bo</name><email>bo@example.org</email></author>";
    const QByteArray meContributing = "<contributor><name>Ada</name><email>ada@example.org</email></contributor>";
    const QByteArray otherContributing = "<contributor><name>Cy</name><email>cy@example.org</email></contributor>";
    struct Case {
        const char* name;
        QString path;
        FakeAnswer answer;
        std::optional<AccessLevel> level;
    } cases[] = {
        {"owner", QStringLiteral("/calendar/feeds/a/private/full"), FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + post + me + "</feed>"), AccessLevel::OWNER},
        {"editor without contributors", QStringLiteral("/calendar/feeds/a/private/full"), FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + post + other + "</feed>"), AccessLevel::EDITOR},
        {"contributor", QStringLiteral("/calendar/feeds/a/private/full"), FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + post + other + meContributing + "</feed>"), AccessLevel::CONTRIBUTOR},
        {"editor among contributors", QStringLiteral("/calendar/feeds/a/private/full"), FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + post + other + otherContributing + "</feed>"), AccessLevel::EDITOR},
        {"free-busy", QStringLiteral("/calendar/feeds/a/free-busy"), FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + other + "</feed>"), AccessLevel::FREEBUSY},
        {"read", QStringLiteral("/calendar/feeds/a/public/full"), FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + other + "</feed>"), AccessLevel::READ},
        {"not found", QStringLiteral("/calendar/feeds/a/private/full"), FakeAnswer::of(404, "gone"), AccessLevel::NONE},
        {"server failure", QStringLiteral("/calendar/feeds/a/private/full"), FakeAnswer::of(500, "oops"), std::nullopt},
        {"malformed answer", QStringLiteral("/calendar/feeds/a/private/full"), FakeAnswer::of(200, "<feed><entry></feed>"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every private case reuses the same path, so each answer replaces the one registered
        // before it.
        server.answer("GET", c.path, c.answer);
        EXPECT_EQ(GoogleTransformation::validateURL(QUrl(server.url(c.path)), LOGIN, PASSWORD), c.level);
    }
    // Clears the recorded requests so the count below covers only the two calls that follow.
    server.clearRequests();
    // An address on a host other than the fake's, and one that does not parse, give no level, and
    // the zero count shows no request was sent.
    EXPECT_EQ(GoogleTransformation::validateURL(QStringLiteral("http://example.org/calendar/feeds/a/private/full"), LOGIN, PASSWORD), std::nullopt);
    EXPECT_EQ(GoogleTransformation::validateURL(QStringLiteral("::not an address"), LOGIN, PASSWORD), std::nullopt);
    EXPECT_EQ(server.requestCount(), 0);
}

// After `install`, the business layer reaches Google through the pool, so loading calendars and
// checking credentials both work. A broken list, an unknown access level and an unreachable
// sign-in each give an empty result instead of an exception.
TEST_F(GoogleServiceTest, TheCoreAsksThroughTheInstalledAccess) {
    GoogleServicePool::install();
    Account account;
    account.setLogin(LOGIN);
    account.setPassword(PASSWORD);
    const QString listPath = QStringLiteral("/calendar/feeds/") + LOGIN;

    server.answer("GET", listPath, FakeAnswer::of(200, calendarList({listEntry(QStringLiteral("Home"), QStringLiteral("owner"), google.feedUrl())})));
    const auto calendars = BCalendar::getInstance().loadGoogleCalendars(account);
    ASSERT_TRUE(calendars);
    ASSERT_EQ(calendars->size(), 1);
    EXPECT_TRUE(BCalendar::getInstance().isValidGoogleCredentials(LOGIN, PASSWORD));
    EXPECT_FALSE(BCalendar::getInstance().isValidGoogleCredentials(LOGIN, QStringLiteral("nope")));

    // A malformed list and a server that answers nothing give no calendars, and no crash.
    server.answer("GET", listPath, FakeAnswer::of(200, "<feed><entry>"));
    EXPECT_FALSE(BCalendar::getInstance().loadGoogleCalendars(account));
    // superuser is no known access level, and the whole list then yields no calendars.
    server.answer("GET", listPath, FakeAnswer::of(200, calendarList({listEntry(QStringLiteral("Odd"), QStringLiteral("superuser"), google.feedUrl())})));
    EXPECT_FALSE(BCalendar::getInstance().loadGoogleCalendars(account));
    Endpoints::setForTesting(QStringLiteral("google.login"), test::FakeHttpServer::closedUrl(QStringLiteral("/accounts/ClientLogin")));
    EXPECT_FALSE(BCalendar::getInstance().loadGoogleCalendars(account));
}

// With the calendar host set to Google's and the scheme to https, an http address on that host is
// rewritten to https, with its path and escapes untouched. An address on any other host keeps its
// scheme.
TEST(GoogleRequestAddressTest, TheTokenNeverTravelsInTheClearToGoogle) {
    Endpoints::setForTesting(QStringLiteral("google.calendar.host"), QStringLiteral("www.google.com"));
    Endpoints::setForTesting(QStringLiteral("google.calendar.scheme"), QStringLiteral("https"));
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("http://www.google.com/calendar/feeds/a%40b.c/private/full"), QStringLiteral("https://www.google.com/calendar/feeds/a%40b.c/private/full")},
        {QStringLiteral("https://www.google.com/calendar/feeds/a/private/full"), QStringLiteral("https://www.google.com/calendar/feeds/a/private/full")},
        {QStringLiteral("http://calendar.example.org/calendar/feeds/a/private/full"), QStringLiteral("http://calendar.example.org/calendar/feeds/a/private/full")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(CalendarService::requestAddress(c.in), c.out);
    }
    // Resets the endpoints so the host and scheme set here do not leak into other tests.
    Endpoints::resetForTesting();
}

} // namespace
