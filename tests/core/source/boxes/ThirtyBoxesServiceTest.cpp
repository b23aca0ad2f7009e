/*
 * Exercises ThirtyBoxesService call by call against FakeThirtyBoxes: reading changes since a date,
 * adding, updating and deleting events, and looking up the account and time zone behind a token.
 * The fake can answer from its stored records, be forced per method with boxes.force, or be
 * replaced wholesale through server.setHandler, and it records every request for the assertions.
 * Per-event operations return a list aligned with their input, holding the event on success and
 * nullptr on failure. A failed read returns an empty optional rather than an empty list. Times in
 * 30Boxes answers are New York time and are checked here in UTC.
 */
#include "core/source/boxes/ThirtyBoxesService.h"

#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/util/Endpoints.h"
#include "core/util/InstallationProperties.h"
#include "support/CipherSettings.h"
#include "support/LogCapture.h"
#include "support/TimedEvent.h"
#include "FakeThirtyBoxes.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace brelvo;
using namespace brelvo::test::boxes;
using test::FakeAnswer;

namespace {

// A UTC moment; hour and minute default to midnight.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()); }

class ThirtyBoxesServiceTest : public ::testing::Test {
protected:
    // Same wiring as the save task tests: the fake's URL as endpoint, a fixed application key, and
    // the token stored as the account password.
    void SetUp() override {
        InstallationProperties::setForTesting(QStringLiteral("thirtyboxes.api_key"), QStringLiteral("APPKEY"));
        Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), boxes.server.url());
        account = std::make_shared<Account>();
        account->setAccountType(AccountType::THIRTY_BOXES);
        account->setPassword(QStringLiteral("TOKEN"));
        source = std::make_shared<SyncSource>(QStringLiteral("Ann Lee"), QStringLiteral("30bx-ann-lee@example.org"));
        source->setCalendarType(CalendarType::THIRTY_BOXES);
        source->setAccount(account);
    }
    void TearDown() override {
        Endpoints::resetForTesting();
        InstallationProperties::resetForTesting();
    }

    // A null itemId leaves the event with no link to the source, as for an event never sent.
    // Otherwise the link gets the given item id and invitation flag.
    std::shared_ptr<Event> localEvent(const QString& name, const QString& itemId = QString(), bool invitation = false) {
        auto event = test::timedEvent(name, utc(2008, 3, 5, 9), utc(2008, 3, 5, 10));
        if (!itemId.isNull()) {
            EventSource link(source);
            link.setSourceString(itemId);
            link.setInvitation(invitation);
            link.setEvent(event.get());
            event->addEventSource(link);
        }
        return event;
    }

    test::CipherSettings cipher;
    Zones zones{"UTC", "UTC"};
    FakeThirtyBoxes boxes;
    std::shared_ptr<Account> account;
    std::shared_ptr<SyncSource> source;
};

TEST_F(ThirtyBoxesServiceTest, ChangesSinceTheLastSynchronisationAsNewYorkTime) {
    RecordXml first;
    first.id = "17";
    first.summary = "First";
    RecordXml second = first;
    second.summary = "Second";
    RecordXml other;
    other.id = "18";
    // First and second share id 17, so three records plus one deletion still give three events.
    // These are the first record for 17, one for 18, and a cancelled event for deleted id 5.
    boxes.force("events.GetRecentUpdates", FakeAnswer::of(200, eventsAnswer({first, second, other}), "text/xml"));
    boxes.force("events.GetRecentDeletions", FakeAnswer::of(200, deletionsAnswer({5}), "text/xml"));
    ThirtyBoxesService service(account);
    const auto events = service.getEventsByLastModifiedDate(source, utc(2008, 3, 5, 12));
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 3);
    EXPECT_EQ(events->at(0)->getName(), "First");
    EXPECT_EQ(events->at(1)->getEventSources().first().getSourceString(), "30bx-ann-lee@example.org-18");
    EXPECT_EQ(events->at(2)->getEventSources().first().getSourceString(), "30bx-ann-lee@example.org-5");
    EXPECT_EQ(events->at(2)->getStatus(), EventStatus::CANCELED);

    const auto updates = boxes.calls("events.GetRecentUpdates");
    const auto deletions = boxes.calls("events.GetRecentDeletions");
    ASSERT_EQ(updates.size(), 1);
    ASSERT_EQ(deletions.size(), 1);
    // 12:00 UTC is sent as 07:00 New York time, five hours back. Month and day are unpadded and
    // the space is form-encoded as '+'. The deletions query starts one day earlier at the same
    // clock time.
    EXPECT_TRUE(updates.first().body.endsWith("&since=2008-3-5+07:00:00")) << updates.first().body.toStdString();
    EXPECT_TRUE(deletions.first().body.endsWith("&since=2008-3-4+07:00:00")) << deletions.first().body.toStdString();
}

TEST_F(ThirtyBoxesServiceTest, FirstReadSendsNoDeletionsRequest) {
    ThirtyBoxesService service(account);
    // Both the epoch and a null date count as a first read, which asks only for updates.
    for (const QDateTime& start : {QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), QDateTime()}) {
        ASSERT_TRUE(service.getEventsByLastModifiedDate(source, start));
    }
    EXPECT_EQ(boxes.calls("events.GetRecentUpdates").size(), 2);
    EXPECT_TRUE(boxes.calls("events.GetRecentDeletions").isEmpty());
}

// The token and the application key travel in the body of a POST to the script only.
TEST_F(ThirtyBoxesServiceTest, SecretsStayOutOfAddressesAndLogs) {
    test::LogCapture log;
    ThirtyBoxesService service(account);
    service.getEventsByLastModifiedDate(source, utc(2008, 3, 5, 12));
    service.insertEvents({localEvent("New")}, source);
    service.deleteEvents({localEvent("Old", "30bx-ann-lee@example.org-100")}, source);
    ThirtyBoxesService::getThirtyBoxesAccount(QStringLiteral("TOKEN"));
    // The lower bound keeps the per-request checks below from passing on an empty list.
    ASSERT_GE(boxes.server.requests().size(), 6);
    for (const auto& request : boxes.server.requests()) {
        SCOPED_TRACE(request.params.value("method").toStdString());
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/api/api.php");
        EXPECT_EQ(request.params.value("authorizedUserToken"), "TOKEN");
        EXPECT_EQ(request.params.value("apiKey"), "APPKEY");
    }
    // Every captured log line is scanned for either secret.
    for (const QString& line : log.messages()) {
        EXPECT_FALSE(line.contains("TOKEN")) << line.toStdString();
        EXPECT_FALSE(line.contains("APPKEY")) << line.toStdString();
    }
}

TEST_F(ThirtyBoxesServiceTest, UnreadableOrFailedReadsGiveNothing) {
    const struct {
        const char* what;
        const char* method;
        FakeAnswer answer;
    } cases[] = {
        {"garbage updates", "events.GetRecentUpdates", FakeAnswer::of(200, "<html>oops")},
        {"server error", "events.GetRecentUpdates", FakeAnswer::of(500, eventsAnswer({}))},
        {"error answer", "events.GetRecentUpdates", FakeAnswer::of(200, "<rsp stat=\"fail\"><err code=\"1\"/></rsp>")},
        {"garbage deletions", "events.GetRecentDeletions", FakeAnswer::of(200, "<rsp><eventId>")},
        {"dead server", nullptr, FakeAnswer()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // unforce drops the previous case's forced answer so each case fails only for its own
        // reason. The dead-server case repoints the endpoint and comes last, so no later case
        // needs it restored.
        boxes.unforce();
        if (c.method) {
            boxes.force(c.method, c.answer);
        } else {
            Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), test::FakeHttpServer::closedUrl());
        }
        ThirtyBoxesService service(account);
        // An empty optional tells a failed read apart from one that found nothing. A garbled
        // deletions answer spoils the whole read even though the updates answer was fine.
        EXPECT_FALSE(service.getEventsByLastModifiedDate(source, utc(2008, 3, 5, 12)).has_value());
    }
}

TEST_F(ThirtyBoxesServiceTest, AddsEachEventAndMarksTheOnesThatFailed) {
    RecordXml added;
    added.id = "101";
    added.lastUpdate = "2008-03-05 12:00:00";
    std::atomic<int> adds{0};
    // The handler takes over from the fake. Every request other than an add, such as a user
    // lookup, gets user info in UTC, and adds are answered by arrival order.
    boxes.server.setHandler([&](const test::RecordedRequest& request) {
        if (request.params.value("method") != "events.AddByElements") return FakeAnswer::of(200, userAnswer("Ann", "Lee", "UTC"));
        // The first add gets text that is not XML, the second one record with id 101, and the
        // third an empty event list.
        switch (adds++) {
        case 0: return FakeAnswer::of(200, "not xml");
        case 1: return FakeAnswer::of(200, eventsAnswer({added}));
        default: return FakeAnswer::of(200, eventsAnswer({}));
        }
    });
    const auto first = localEvent("One");
    const auto second = localEvent("Two");
    const auto third = localEvent("Three");
    ThirtyBoxesService service(account);
    const auto results = service.insertEvents({first, second, third}, source);
    // Results keep input order. Only the second add got exactly one record back, so only it is
    // returned; an empty list fails just like unparsable text.
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0], nullptr);
    EXPECT_EQ(results[1], second);
    EXPECT_EQ(results[2], nullptr);
    EXPECT_EQ(boxes.calls("events.AddByElements").size(), 3);
    const EventSource* link = second->getEventSourceOnCalendar(*source);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getSourceString(), "30bx-ann-lee@example.org-101");
    // The record's lastUpdate of 12:00 is New York time, five hours behind UTC, hence 17:00 UTC.
    EXPECT_EQ(link->getEventLastSynchronized(), utc(2008, 3, 5, 17));
    // A failed add leaves no link at all, not one with an empty string.
    EXPECT_EQ(first->getEventSourceOnCalendar(*source), nullptr);
}

TEST_F(ThirtyBoxesServiceTest, ChangeNeedsExactlyOneRecordBack) {
    RecordXml changed;
    changed.id = "17";
    changed.lastUpdate = "2008-03-06 08:00:00";
    const struct {
        const char* what;
        QByteArray answer;
        bool changed;
    } cases[] = {{"one record", eventsAnswer({changed}), true}, {"two records", eventsAnswer({changed, changed}), false}, {"garbage", "<", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // force replaces the answer each iteration while calls accumulate, so last() below is this
        // case's request.
        boxes.force("events.Update", FakeAnswer::of(200, c.answer));
        const auto event = localEvent("Lunch", "30bx-ann-lee@example.org-17");
        ThirtyBoxesService service(account);
        const auto results = service.updateEvents({event}, source);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0] != nullptr, c.changed);
        // 08:00 New York time becomes 13:00 UTC.
        if (c.changed) EXPECT_EQ(event->getEventSourceOnCalendar(*source)->getEventLastSynchronized(), utc(2008, 3, 6, 13));
        // The eventId sent is the trailing number of the item id.
        EXPECT_EQ(boxes.calls("events.Update").last().params.value("eventId"), "17");
    }
}

TEST_F(ThirtyBoxesServiceTest, DeletesByIdOrAsInvitation) {
    boxes.put(RecordXml{.id = "7"});
    boxes.put(RecordXml{.id = "8"});
    // Ids 7 and 8 exist in the fake, 9 does not, and 'x' is not a number.
    const auto own = localEvent("Own", "30bx-ann-lee@example.org-7");
    const auto invitation = localEvent("Invited", "30bx-ann-lee@example.org-8", true);
    const auto unknown = localEvent("Unknown", "30bx-ann-lee@example.org-9");
    const auto broken = localEvent("Broken", "30bx-ann-lee@example.org-x");
    ThirtyBoxesService service(account);
    const auto results = service.deleteEvents({own, invitation, unknown, broken}, source);
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0], own);
    EXPECT_EQ(results[1], invitation);
    EXPECT_EQ(results[2], nullptr);
    EXPECT_EQ(results[3], nullptr);
    // Four events give three requests. 'Unknown' is sent and fails, while the non-numeric id is
    // dropped before any request. An invitation uses invitation.Delete instead of events.Delete.
    EXPECT_EQ(boxes.methods(), (QStringList{"events.Delete", "invitation.Delete", "events.Delete"}));
    EXPECT_EQ(boxes.calls("invitation.Delete").first().params.value("eventId"), "8");
}

TEST_F(ThirtyBoxesServiceTest, AccountAndSourceOfAToken) {
    const struct {
        QString first;
        QString last;
        QString userName;
        QString sourceName;
    } cases[] = {{"Ann", "Lee", "Ann Lee", "Ann Lee"}, {" Ann ", "", "Ann", "ann@example.org"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userName.toStdString());
        boxes.user = userAnswer(c.first, c.last, "UTC");
        const auto found = ThirtyBoxesService::getThirtyBoxesAccount(QStringLiteral("TOKEN"));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getAccountType(), AccountType::THIRTY_BOXES);
        // The login, and the source id built as '30bx-' plus login, come from the fake's user
        // answer, not from the token.
        EXPECT_EQ(found->getLogin(), "ann@example.org");
        EXPECT_EQ(found->getUserName(), c.userName);
        EXPECT_EQ(found->getPassword(), "TOKEN");
        // The encrypted form differs from the plain token, so the password is held encrypted as
        // well.
        EXPECT_NE(found->getEncryptedPassword(), "TOKEN");

        auto fresh = std::make_shared<SyncSource>();
        ThirtyBoxesService service(found);
        // zovadivCalendar fills in the passed source and returns the same pointer. Its epoch
        // last-synchronized date makes the next read a first read.
        ASSERT_EQ(service.zovadivCalendar(fresh), fresh);
        EXPECT_EQ(fresh->getSource(), "30bx-ann@example.org");
        EXPECT_EQ(fresh->getName(), c.sourceName);
        EXPECT_EQ(fresh->getLastSynchronizedDate().toMSecsSinceEpoch(), 0);
        EXPECT_EQ(fresh->getAccessLevel(), AccessLevel::OWNER);
        EXPECT_EQ(fresh->getAccount(), found);
    }

    // An ok answer without user data gives no account and no source.
    boxes.user = "<rsp stat=\"ok\"/>";
    EXPECT_EQ(ThirtyBoxesService::getThirtyBoxesAccount(QStringLiteral("TOKEN")), nullptr);
    EXPECT_EQ(ThirtyBoxesService(account).zovadivCalendar(std::make_shared<SyncSource>()), nullptr);
}

TEST_F(ThirtyBoxesServiceTest, UserZoneFallsBackToTheApplicationZone) {
    boxes.user = userAnswer("Ann", "Lee", "Asia/Tokyo");
    EXPECT_EQ(ThirtyBoxesService(account).getUserZone(), QTimeZone("Asia/Tokyo"));
    boxes.force("user.GetAllInfo", FakeAnswer::of(500, "down"));
    // When the user lookup fails, the zone falls back to UTC, the zone the zones fixture is built
    // with.
    EXPECT_EQ(ThirtyBoxesService(account).getUserZone(), QTimeZone("UTC"));
}

TEST_F(ThirtyBoxesServiceTest, TokenPageAddressNamesTheProgram) {
    const QString address = ThirtyBoxesService::getThirtyBoxesTokenURL();
    // The token page uses the same script as the API and carries the application key and name plus
    // a logo address. The check on spaces means the name must be URL-encoded.
    EXPECT_TRUE(address.startsWith(boxes.server.url("/api/api.php?method=user.Authorize&apiKey=APPKEY&applicationName="))) << address.toStdString();
    EXPECT_TRUE(address.contains("&applicationLogoUrl=http")) << address.toStdString();
    EXPECT_FALSE(address.contains(' '));
}

} // namespace
