/*
 * Tests HubService, the HTTP client for the Hub, against a fake server. It checks how each
 * operation turns answer statuses into typed exceptions, connection failures, and the
 * Authorization and User-Agent headers. It also checks the order of batch calendar-info results,
 * the cut-off path for modified events, and how insert, update and delete results are matched to
 * the events sent. The fixture sets the version configuration that ends up in the User-Agent,
 * creates an account with basic-auth credentials, saves an editor Hub calendar in a store and
 * builds the service on the fake server's URL. Helpers map whatever a call throws to a Raised
 * value and pull the iCalendar text out of an uploaded operation document.
 */
#include "core/source/hub/HubService.h"

#include "HubFakes.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/exception/BadInputException.h"
#include "core/exception/CalendarNotFoundException.h"
#include "core/exception/ClientInternalException.h"
#include "core/exception/DatabaseDataCorruptedException.h"
#include "core/exception/InternalServerErrorException.h"
#include "core/exception/NoPermissionException.h"
#include "core/exception/ZovadivionFailureException.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/hub/transform/IcslDomUtil.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"

#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

using namespace brelvo;
using namespace brelvo::test::hub;
using test::FakeAnswer;

namespace {

// One value per exception type the service is expected to throw, plus NOTHING and OTHER, so a
// table row can state the expected outcome.
enum class Raised { NOTHING, NOT_FOUND, NO_PERMISSION, BAD_INPUT, INTERNAL, CORRUPTED, CONNECTION, CLIENT_INTERNAL, OTHER };

// Catch clauses are tried top to bottom, and the first whose type matches, a base class included,
// decides the result. Anything else becomes OTHER.
Raised raisedBy(const std::function<void()>& call) {
    try {
        call();
        return Raised::NOTHING;
    } catch (const CalendarNotFoundException&) {
        return Raised::NOT_FOUND;
    } catch (const NoPermissionException&) {
        return Raised::NO_PERMISSION;
    } catch (const BadInputException&) {
        return Raised::BAD_INPUT;
    } catch (const InternalServerErrorException&) {
        return Raised::INTERNAL;
    } catch (const DatabaseDataCorruptedException&) {
        return Raised::CORRUPTED;
    } catch (const ZovadivionFailureException&) {
        return Raised::CONNECTION;
    } catch (const ClientInternalException&) {
        return Raised::CLIENT_INTERNAL;
    } catch (...) {
        return Raised::OTHER;
    }
}

// Milliseconds since the epoch as a UTC date-time, so equality does not depend on the local zone.
QDateTime ms(qint64 value) { return QDateTime::fromMSecsSinceEpoch(value, QTimeZone::utc()); }

// The iCalendar text inside an operation document the fake Hub received.
QString uploadedText(const test::RecordedRequest& request) {
    // Gives an empty string when the body does not parse as XML.
    const auto document = HubDomUtil::parse(request.body);
    if (!document) return {};
    return IcslDomUtil::getIcsContent(document->document_element());
}

class HubServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The version set here appears at the end of the plain User-Agent checked below.
        BConfiguration::getInstance().set(QStringLiteral("version"), QStringLiteral("3.1"));
        account = std::make_shared<Account>(QStringLiteral("ann"), QStringLiteral("ann@example.org"), QStringLiteral("s3cret pass"));
        account->setAccountType(AccountType::BRELVO);
        work = test::WorkCalendar::save(store, QStringLiteral("Team"), QStringLiteral("/cal/ann/team"), CalendarType::HUB, AccessLevel::EDITOR);
        work.outside->setAccount(account);
        service = std::make_unique<HubService>(server.url(), account);
    }

    std::shared_ptr<Event> event(const QString& name, const QString& itemAddress = QString()) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        e->setCalendar(work.calendar);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(QDateTime(QDate(2026, 3, 12), QTime(18, 0), QTimeZone::utc()));
        span->setEndDate(span->getStartDate().addSecs(3600));
        e->setTimeSpace(span);
        if (!itemAddress.isEmpty()) e->getEventSourceOnCalendar(*work.outside)->setSourceString(itemAddress);
        return e;
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    test::FakeHttpServer server;
    std::shared_ptr<Account> account;
    test::WorkCalendar work;
    std::unique_ptr<HubService> service;
};

TEST_F(HubServiceTest, AnswerStatusesBecomeTheOperationsTypedErrors) {
    using R = Raised;
    struct Case {
        const char* operation;
        std::function<void(HubService&)> call;
        // Expected outcome for answers of 404, 403, 400 and 500, in that order.
        Raised on404, on403, on400, on500;
    };
    const auto source = work.outside;
    const QList<std::shared_ptr<Event>> events = {event(QStringLiteral("Review"), QStringLiteral("/cal/ann/team/e1"))};
    // 403 is a permission error for every operation, while the other statuses differ by call.
    // Reads of one calendar or of its events and all changes except deleteEvents treat 404 as not
    // found. Uploads and calendar writes treat 400 as bad input. A 500 becomes INTERNAL for the
    // access query, insert and update, CORRUPTED for event reads and deleteCalendar, and nothing
    // elsewhere.
    const Case cases[] = {
        {"getCalendarInfo", [](HubService& s) { s.getCalendarInfo(QStringLiteral("/cal/ann/team")); }, R::NOT_FOUND, R::NO_PERMISSION, R::NOTHING, R::NOTHING},
        {"getAccessibleCalendarInfo", [](HubService& s) { s.getAccessibleCalendarInfo(); }, R::NOTHING, R::NO_PERMISSION, R::NOTHING, R::INTERNAL},
        {"getCalendarsInfo", [](HubService& s) { s.getCalendarsInfo({QStringLiteral("/cal/ann/team")}); }, R::NOTHING, R::NO_PERMISSION, R::NOTHING, R::NOTHING},
        {"getEvents", [&](HubService& s) { s.getEvents(source); }, R::NOT_FOUND, R::NO_PERMISSION, R::NOTHING, R::CORRUPTED},
        {"getEventsByLastModifiedDate", [&](HubService& s) { s.getEventsByLastModifiedDate(source, ms(0)); }, R::NOT_FOUND, R::NO_PERMISSION, R::NOTHING, R::CORRUPTED},
        {"insertEvents", [&](HubService& s) { s.insertEvents(events, source); }, R::NOT_FOUND, R::NO_PERMISSION, R::BAD_INPUT, R::INTERNAL},
        {"updateEvents", [&](HubService& s) { s.updateEvents(events, source); }, R::NOT_FOUND, R::NO_PERMISSION, R::BAD_INPUT, R::INTERNAL},
        {"deleteEvents", [&](HubService& s) { s.deleteEvents(events, source); }, R::NOTHING, R::NO_PERMISSION, R::NOTHING, R::NOTHING},
        {"shareNewCalendar", [&](HubService& s) { s.shareNewCalendar(std::make_shared<SyncSource>(QStringLiteral("New"))); }, R::NOTHING, R::NO_PERMISSION, R::BAD_INPUT, R::NOTHING},
        {"updateCalendarInfo", [&](HubService& s) { s.updateCalendarInfo(source); }, R::NOT_FOUND, R::NO_PERMISSION, R::BAD_INPUT, R::NOTHING},
        {"deleteCalendar", [](HubService& s) { s.deleteCalendar(QStringLiteral("/cal/ann/team")); }, R::NOT_FOUND, R::NO_PERMISSION, R::NOTHING, R::CORRUPTED},
    };
    for (const Case& c : cases) {
        // Only the first pair names its type, and the braced rows after it are converted to that
        // type.
        for (const auto& [status, expected] : {std::pair{404, c.on404}, {403, c.on403}, {400, c.on400}, {500, c.on500}}) {
            SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(status));
            // The status is copied by an init-capture, since a structured binding cannot be
            // captured directly before C++20. Every request gets that status with an empty body.
            server.setHandler([status = status](const test::RecordedRequest&) { return FakeAnswer::of(status, QByteArray()); });
            EXPECT_EQ(raisedBy([&] { c.call(*service); }), expected);
        }
    }

    // A calendar that is not found is named by its full address.
    server.setHandler([](const test::RecordedRequest&) { return FakeAnswer::of(404, QByteArray()); });
    try {
        // The address has spaces around it. The error's URI is the server URL plus the trimmed
        // path.
        service->getCalendarInfo(QStringLiteral(" /cal/ann/team "));
        FAIL() << "no error";
    } catch (const CalendarNotFoundException& e) {
        EXPECT_EQ(e.getCalendarUri(), server.url(QStringLiteral("/cal/ann/team")));
    }
}

TEST_F(HubServiceTest, UnreachableHubIsAConnectionFailure) {
    // Nothing listens on port 1 of the loopback address, so every call fails to connect.
    HubService offline(QStringLiteral("http://127.0.0.1:1"), account);
    const auto source = work.outside;
    const std::function<void()> calls[] = {
        [&] { offline.getCalendarInfo(QStringLiteral("/cal/ann/team")); },
        [&] { offline.getEventsByLastModifiedDate(source, ms(0)); },
        [&] { offline.insertEvents({event(QStringLiteral("New"))}, source); },
        [&] { offline.deleteEvents({event(QStringLiteral("Old"), QStringLiteral("/cal/ann/team/e1"))}, source); },
    };
    // Reads and writes alike report the failed connection as ZovadivionFailureException.
    for (const auto& call : calls) EXPECT_EQ(raisedBy(call), Raised::CONNECTION);
}

TEST_F(HubServiceTest, CredentialsTravelOnlyInTheAuthorizationHeader) {
    test::LogCapture log;
    // The calendar /cal/ann/team is asked for at /user/ann/calendarInfo/team, so the user and last
    // parts of the address form the path.
    server.answer("GET", "/user/ann/calendarInfo/team", FakeAnswer::of(200, calendarInfo(QStringLiteral("/cal/ann/team"), QStringLiteral("EDITOR")), "text/xml"));
    const auto info = service->getCalendarInfo(QStringLiteral("/cal/ann/team"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getAccessLevel(), AccessLevel::EDITOR);
    // The returned info carries the service's account and a last-synchronized time of zero
    // milliseconds.
    EXPECT_EQ(info->getAccount(), account);
    EXPECT_EQ(info->getLastSynchronizedDate(), ms(0));

    const test::RecordedRequest request = server.lastRequest();
    // Basic auth is base64 of the user name, a colon and the password.
    EXPECT_EQ(request.header("Authorization"), "Basic " + QByteArray("ann:s3cret pass").toBase64());
    // Neither the request target nor the log may hold the password, plain or encoded.
    EXPECT_FALSE(request.target.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(log.containsFragment(QStringLiteral("s3cret")));
    EXPECT_FALSE(log.containsFragment(QString::fromLatin1(QByteArray("ann:s3cret pass").toBase64())));

    // The public read signs in with empty credentials.
    Endpoints::setForTesting(QStringLiteral("hub.host"), server.url());
    ASSERT_TRUE(HubService::getPublicCalendarInfo(QStringLiteral("/cal/ann/team")));
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Basic " + QByteArray(":").toBase64());
    Endpoints::resetForTesting();
}

TEST_F(HubServiceTest, AgentNamesTheConnectorsOtherOutsideCalendars) {
    // The User-Agent gains a parenthesized list of the types of the calendar's other outside
    // sources, appended without a space. Local sources and the Hub source itself are not named.
    struct Case {
        QList<CalendarType> others;
        QString suffix;
    } cases[] = {
        {{}, QString()},
        {{CalendarType::OUTLOOK}, QStringLiteral("(Outlook)")},
        {{CalendarType::GOOGLE, CalendarType::OUTLOOK}, QStringLiteral("(Google, Outlook)")},
    };
    const QString plain = QStringLiteral("Brelvo Vuzivad 3.1");
    // The access query has no calendar, so its agent is the plain name.
    server.answer("GET", "/accessQuery", FakeAnswer::of(200, "<root/>", "text/xml"));
    service->getAccessibleCalendarInfo();
    EXPECT_EQ(server.lastRequest().header("User-Agent"), plain.toUtf8());

    // An empty calendar text lets getEvents succeed on every row.
    server.answer("GET", "/cal/ann/team", FakeAnswer::of(200, calendarText({}).toUtf8(), "text/calendar"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix.toStdString());
        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Mixed"));
        QList<std::shared_ptr<SyncSource>> sources;
        auto local = std::make_shared<SyncSource>(QStringLiteral("local"), QStringLiteral("local"));
        local->setCalendarType(CalendarType::LOCAL);
        sources << local;
        for (CalendarType kind : c.others) {
            auto other = std::make_shared<SyncSource>(QStringLiteral("other"), QStringLiteral("x"));
            other->setCalendarType(kind);
            sources << other;
        }
        auto hub = std::make_shared<SyncSource>(QStringLiteral("Team"), QStringLiteral("/cal/ann/team"));
        hub->setCalendarType(CalendarType::HUB);
        sources << hub;
        calendar->setSyncSources(sources);
        // Links each source back to its calendar. The service is only given the Hub source, so any
        // other sources it names are reached through that calendar.
        for (const auto& s : sources) s->setCalendar(calendar);
        service->getEvents(hub);
        EXPECT_EQ(server.lastRequest().header("User-Agent"), (plain + c.suffix).toUtf8());
    }
}

TEST_F(HubServiceTest, CalendarsInfoKeepsTheOrderOfTheQuestion) {
    // The answer is walked in the asked order, and an item fills its slot only if that slot comes
    // after the last one filled. With the answer ordered 3 then 1, slot 3 is filled first, so the
    // calendar asked first stays null.
    const QStringList asked = {QStringLiteral("/cal/a/1"), QStringLiteral("/cal/b/2"), QStringLiteral("/cal/c/3")};
    auto answer = [](const QStringList& addresses) {
        QString xml = QStringLiteral("<root>");
        for (const QString& a : addresses) xml += QStringLiteral("<calendar><calendarSource>%1</calendarSource><calendarAccessLevel>READ</calendarAccessLevel></calendar>").arg(a);
        return (xml + QStringLiteral("</root>")).toUtf8();
    };
    struct Case {
        QStringList answered;
        QList<bool> present;
    } cases[] = {
        {{asked[0], asked[2]}, {true, false, true}},
        {{asked[2], asked[0]}, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered.join(QLatin1Char(' ')).toStdString());
        server.answer("POST", "/user/*/calendarInfo/*", FakeAnswer::of(206, answer(c.answered), "text/xml"));
        const auto result = service->getCalendarsInfo(asked);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ((*result)[i] != nullptr, c.present[i]) << i;
            if ((*result)[i]) EXPECT_EQ((*result)[i]->getSource(), asked[i]);
        }
    }
    // The question names each calendar with access NONE.
    const auto question = HubDomUtil::parse(server.lastRequest().body);
    ASSERT_TRUE(question);
    // The counter also checks the question lists the calendars in the asked order.
    int calendars = 0;
    for (pugi::xml_node calendar : question->document_element().children("calendar")) {
        EXPECT_STREQ(calendar.child_value("calendarAccessLevel"), "NONE");
        EXPECT_EQ(QString::fromUtf8(calendar.child_value("calendarSource")), asked[calendars++]);
    }
    EXPECT_EQ(calendars, 3);
}

TEST_F(HubServiceTest, ModifiedEventsAreAskedSinceTheCutOff) {
    // The cut-off in milliseconds since the epoch becomes a path segment before the user path.
    server.answer("GET", "/cutoff/1773316800000/user/ann/getModifiedEvents/team",
                  FakeAnswer::of(200,
                                 calendarText({{QStringLiteral("/cal/ann/team/e1"), QStringLiteral("Review"), QStringLiteral("20260312T180000Z")},
                                               {QStringLiteral("/cal/ann/team/e2"), QStringLiteral("Retro"), QStringLiteral("20260313T180000Z")}})
                                     .toUtf8(),
                                 "text/calendar"));
    const auto events = service->getEventsByLastModifiedDate(work.outside, ms(1773316800000));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0]->getName(), QStringLiteral("Review"));
    // The item address from the text becomes the event's source string on the Hub calendar.
    EXPECT_EQ(events[0]->getEventSourceOnCalendar(*work.outside)->getSourceString(), QStringLiteral("/cal/ann/team/e1"));

    // An empty answer is no change; text that is not iCalendar is the client's failure.
    server.answer("GET", "/cutoff/0/user/ann/getModifiedEvents/team", FakeAnswer::of(200, QByteArray()));
    // A null QDateTime is sent as cut-off 0, the same path as the epoch.
    EXPECT_TRUE(service->getEventsByLastModifiedDate(work.outside, QDateTime()).isEmpty());
    server.answer("GET", "/cutoff/0/user/ann/getModifiedEvents/team", FakeAnswer::of(200, "<html>maintenance</html>"));
    EXPECT_EQ(raisedBy([&] { service->getEventsByLastModifiedDate(work.outside, ms(0)); }), Raised::CLIENT_INTERNAL);
}

TEST_F(HubServiceTest, InsertHoldsAnExceptionBackUntilItsMasterHasAnAddress) {
    // The master is saved so it gets a primary key, which the exception refers to through
    // setOriginalPK.
    auto master = event(QStringLiteral("Weekly"));
    BEvent::getInstance().saveEvent(master);
    ASSERT_NE(master->getPrimaryKey(), 0);
    auto exception = event(QStringLiteral("Weekly moved"));
    exception->setOriginalPK(master->getPrimaryKey());
    auto single = event(QStringLiteral("Single"));
    // The pass hands the task copies of the stored events.
    auto masterCopy = std::make_shared<Event>(*master, true);
    // The copy carries the master's key, so the exception can find its master among the events
    // sent.
    masterCopy->setPrimaryKey(master->getPrimaryKey());

    // Two answers in order: first for the master and the single event, then for the exception
    // alone.
    server.answerSequence("POST", "/user/ann/eventOperation/team",
                          {FakeAnswer::of(201, results({{QStringLiteral("/cal/ann/team/m1"), 201, 1000}, {QStringLiteral("/cal/ann/team/s1"), 201, 1001}}), "text/xml"),
                           FakeAnswer::of(201, results({{QStringLiteral("/cal/ann/team/x1"), 201, 1002}}), "text/xml")});
    // The exception is listed first yet goes out in the second request, once the master's address
    // m1 is known. The result keeps the order of the input list.
    const auto result = service->insertEvents({exception, masterCopy, single}, work.outside);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 3);
    EXPECT_EQ((*result)[0], exception);
    EXPECT_EQ((*result)[1], masterCopy);
    EXPECT_EQ((*result)[2], single);

    const QList<test::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(uploadedText(requests[0]).contains(QStringLiteral("Weekly moved")));
    EXPECT_TRUE(uploadedText(requests[0]).contains(QStringLiteral("SUMMARY:Single")));
    EXPECT_TRUE(uploadedText(requests[1]).contains(QStringLiteral("X-BRELVO-ORIGINAL-SOURCE:/cal/ann/team/m1")));
    EXPECT_EQ(exception->getEventSourceOnCalendar(*work.outside)->getSourceString(), QStringLiteral("/cal/ann/team/x1"));
    // The master's lastModified of 1000 from the answer is stored as its last-synchronized time.
    EXPECT_EQ(masterCopy->getEventSourceOnCalendar(*work.outside)->getEventLastSynchronized(), ms(1000));
}

TEST_F(HubServiceTest, InsertLeavesAnEventTheHubDidNotCreateWithoutAddress) {
    auto created = event(QStringLiteral("Created"));
    auto refused = event(QStringLiteral("Refused"));
    // A 206 answer with a 500 row for the second event. The result still lists both events, but
    // only the created one gets an address.
    server.answer("POST", "/user/ann/eventOperation/team",
                  FakeAnswer::of(206, results({{QStringLiteral("/cal/ann/team/c1"), 201, 5}, {QString(), 500, 0}}), "text/xml"));
    const auto result = service->insertEvents({created, refused}, work.outside);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (QList<std::shared_ptr<Event>>{created, refused}));
    EXPECT_EQ(created->getEventSourceOnCalendar(*work.outside)->getSourceString(), QStringLiteral("/cal/ann/team/c1"));
    EXPECT_EQ(refused->getEventSourceOnCalendar(*work.outside)->getSourceString(), QString());

    server.answer("POST", "/user/ann/eventOperation/team", FakeAnswer::of(200, results({})));
    // A 200 answer with no content type and no results gives an empty optional rather than a list
    // or an error.
    EXPECT_FALSE(service->insertEvents({event(QStringLiteral("Odd"))}, work.outside).has_value());
}

TEST_F(HubServiceTest, UpdateAndDeletePairResultsWithTheirEvents) {
    auto a = event(QStringLiteral("A"), QStringLiteral("/cal/ann/team/a"));
    auto b = event(QStringLiteral("B"), QStringLiteral("/cal/ann/team/b"));
    auto c = event(QStringLiteral("C"), QStringLiteral("/cal/ann/team/c"));
    // Results are paired with events by address. The 202 and 409 rows keep their events, while the
    // 500 row leaves a null in its slot.
    server.answer("POST", "/user/ann/eventOperation/team",
                  FakeAnswer::of(206,
                                 results({{QStringLiteral("/cal/ann/team/a"), 202, 10},
                                          {QStringLiteral("/cal/ann/team/b"), 409, 11},
                                          {QStringLiteral("/cal/ann/team/c"), 500, 12}}),
                                 "text/xml"));
    EXPECT_EQ(service->updateEvents({a, b, c}, work.outside), (QList<std::shared_ptr<Event>>{a, b, nullptr}));
    // A 409 still records the answer's lastModified as the event's last-synchronized time.
    EXPECT_EQ(b->getEventSourceOnCalendar(*work.outside)->getEventLastSynchronized(), ms(11));
    // Updated items are uploaded with their Hub address in X-BRELVO-EVENT-SOURCE.
    EXPECT_TRUE(uploadedText(server.lastRequest()).contains(QStringLiteral("X-BRELVO-EVENT-SOURCE:/cal/ann/team/b")));

    // A result that names another item is dropped: the list gets shorter.
    server.answer("POST", "/user/ann/eventOperation/team",
                  FakeAnswer::of(202, results({{QStringLiteral("/cal/ann/team/a"), 204, 20}, {QStringLiteral("/cal/ann/team/zzz"), 204, 21}}), "text/xml"));
    EXPECT_EQ(service->deleteEvents({a, b}, work.outside), (QList<std::shared_ptr<Event>>{a}));

    // An answer that is not XML loses the results, not the events.
    server.answer("POST", "/user/ann/eventOperation/team", FakeAnswer::of(202, "<root><eventOperation>", "text/xml"));
    EXPECT_EQ(raisedBy([&] { service->updateEvents({a}, work.outside); }), Raised::CLIENT_INTERNAL);
    // The event keeps its address after the failed read.
    EXPECT_EQ(a->getEventSourceOnCalendar(*work.outside)->getSourceString(), QStringLiteral("/cal/ann/team/a"));
}

TEST_F(HubServiceTest, CalendarsAreCreatedChangedAndDeleted) {
    // createCalendar answers with the new address as plain text, and the trailing newline is
    // dropped from the source.
    server.answer("PUT", "/user/ann/createCalendar/", FakeAnswer::of(201, "/cal/ann/newcal\n"));
    auto created = service->shareNewCalendar(std::make_shared<SyncSource>(QStringLiteral("New calendar")));
    EXPECT_EQ(created->getSource(), QStringLiteral("/cal/ann/newcal"));
    EXPECT_EQ(created->getAccount(), account);
    const auto sent = HubDomUtil::parse(server.lastRequest().body);
    ASSERT_TRUE(sent);
    EXPECT_STREQ(sent->document_element().child("calendar").child_value("calendarName"), "New calendar");

    // The new calendar /cal/ann/newcal is updated at /user/ann/calendarInfo/newcal, and
    // updateCalendarInfo returns the answer's status.
    server.answer("PUT", "/user/ann/calendarInfo/newcal", FakeAnswer::of(200, QByteArray()));
    EXPECT_EQ(service->updateCalendarInfo(created), 200);
    // deleteCalendar sends DELETE to the calendar address itself and returns the status.
    server.answer("DELETE", "/cal/ann/newcal", FakeAnswer::of(204, QByteArray()));
    EXPECT_EQ(service->deleteCalendar(QStringLiteral("/cal/ann/newcal")), 204);

    // A redirect without a document is no information; an address without ids asks nothing.
    server.answer("GET", "/user/ann/calendarInfo/team", FakeAnswer::of(302, QByteArray()));
    // A 302 gives a null pointer, not an exception.
    EXPECT_EQ(service->getCalendarInfo(QStringLiteral("/cal/ann/team")), nullptr);
    const int before = server.requestCount();
    // The address /calendar/ann is rejected as bad input before any request is sent, so the count
    // is unchanged.
    EXPECT_EQ(raisedBy([&] { service->getCalendarInfo(QStringLiteral("/calendar/ann")); }), Raised::BAD_INPUT);
    EXPECT_EQ(server.requestCount(), before);
}

} // namespace
