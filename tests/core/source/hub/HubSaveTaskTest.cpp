/*
 * Runs HubSaveTask against a fake Hub. It checks which events are sent for create, update and
 * delete, and how the Hub's per-item answers decide what is logged and what is handed back as
 * refused. It also checks how error statuses set the calendar's sync state and message. The
 * fixture saves a Hub calendar with editor access in a store, attaches an account, and points a
 * HubService at the fake server. Each test builds events on that calendar and runs a fresh task
 * per call. Messages are read from a MessageLog capture, and the uploaded iCalendar text is
 * unpacked from the operation document the server received.
 */
#include "core/source/hub/HubSaveTask.h"

#include "HubFakes.h"
#include "core/business/BConfiguration.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/hub/HubService.h"
#include "core/source/hub/transform/IcslDomUtil.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/MessageLog.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;
using namespace brelvo::test::hub;
using test::FakeAnswer;

namespace {

// The iCalendar text inside an operation the fake Hub received.
QString uploaded(const test::RecordedRequest& request) {
    // Returns a null string when the body does not parse, so the contains() checks below fail
    // instead of dereferencing nothing.
    const auto document = HubDomUtil::parse(request.body);
    return document ? IcslDomUtil::getIcsContent(document->document_element()) : QString();
}

class HubSaveTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto account = std::make_shared<Account>(QStringLiteral("ann"), QStringLiteral("ann@example.org"), QStringLiteral("pw"));
        work = test::WorkCalendar::save(store, QStringLiteral("Team"), QStringLiteral("/cal/ann/team"), CalendarType::HUB, AccessLevel::EDITOR);
        work.outside->setAccount(account);
        client = std::make_shared<HubService>(server.url(), account);
    }

    // Each event starts at a fixed UTC time and lasts one hour. An empty itemAddress marks an
    // event that has never been on the Hub, because its source string is set empty.
    std::shared_ptr<Event> event(const QString& name, const QString& itemAddress = QString(), EventStatus status = EventStatus::CONFIRMED) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        e->setCalendar(work.calendar);
        e->setStatus(status);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(QDateTime(QDate(2026, 3, 12), QTime(18, 0), QTimeZone::utc()));
        span->setEndDate(span->getStartDate().addSecs(3600));
        e->setTimeSpace(span);
        e->getEventSourceOnCalendar(*work.outside)->setSourceString(itemAddress);
        return e;
    }

    // A new task is built per run, so only the events, the calendar and the log carry over between
    // runs.
    void run(const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
        HubSaveTask(work.outside, events, action, client).call();
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    test::FakeHttpServer server;
    test::MessageLog log;
    test::WorkCalendar work;
    std::shared_ptr<HubService> client;
};

TEST_F(HubSaveTaskTest, OnlyEventsThatBelongOnTheHubAreSent) {
    // Cancelled new events are never uploaded: nothing is sent, nothing posted.
    run({event(QStringLiteral("Off"), QString(), EventStatus::CANCELED)}, DataAccessAction::CREATE);
    // A request count of zero shows the task stopped before contacting the Hub.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(log.lines().isEmpty());

    // Deleting events that never reached the Hub sends an empty operation.
    server.answer("POST", "/user/ann/eventOperation/team", FakeAnswer::of(202, results({}), "text/xml"));
    run({event(QStringLiteral("Local only"))}, DataAccessAction::DELETE);
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(uploaded(server.lastRequest()).contains(QStringLiteral("VEVENT")));
    // The count is zero because the local-only event was not sent.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Deleted 0 event(s) from Hub calendar 'Team'")});
}

TEST_F(HubSaveTaskTest, EventsTheHubAnsweredCountAsWritten) {
    auto kept = event(QStringLiteral("Kept"));
    auto refused = event(QStringLiteral("Refused"));
    // Status 206 with one created item and one failure. Both count toward the saved total, but
    // only the first gets an address on its event source.
    server.answer("POST", "/user/ann/eventOperation/team",
                  FakeAnswer::of(206, results({{QStringLiteral("/cal/ann/team/k"), 201, 7}, {QString(), 500, 0}}), "text/xml"));
    run({kept, refused}, DataAccessAction::CREATE);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Saved 2 new event(s) to Hub calendar 'Team'")});
    EXPECT_EQ(kept->getEventSourceOnCalendar(*work.outside)->getSourceString(), QStringLiteral("/cal/ann/team/k"));

    log.clear();
    auto newer = event(QStringLiteral("Newer on Hub"), QStringLiteral("/cal/ann/team/n"));
    server.answer("POST", "/user/ann/eventOperation/team", FakeAnswer::of(206, results({{QStringLiteral("/cal/ann/team/n"), 409, 8}}), "text/xml"));
    // The event without an address is left out of the update upload. The 409 conflict still counts
    // as updated, giving a count of one.
    run({newer, event(QStringLiteral("Never uploaded"))}, DataAccessAction::UPDATE);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Updated 1 event(s) in Hub calendar 'Team'")});
    EXPECT_FALSE(uploaded(server.lastRequest()).contains(QStringLiteral("Never uploaded")));
}

TEST_F(HubSaveTaskTest, DeletionsTheHubRefusedOneByOneAreHandedBackAsRefused) {
    auto gone = event(QStringLiteral("Gone"), QStringLiteral("/cal/ann/team/g"));
    auto locked = event(QStringLiteral("Locked"), QStringLiteral("/cal/ann/team/l"));
    auto other = event(QStringLiteral("Answered for another"), QStringLiteral("/cal/ann/team/o"));
    auto localOnly = event(QStringLiteral("Local only"));
    server.answer("POST", "/user/ann/eventOperation/team",
                  FakeAnswer::of(206,
                                 results({{QStringLiteral("/cal/ann/team/g"), 204, 9},
                                          {QStringLiteral("/cal/ann/team/l"), 412, 9},
                                          {QStringLiteral("/cal/ann/team/x"), 204, 9}}),
                                 "text/xml"));
    // The task is kept in a variable because getRefused is read after call.
    HubSaveTask task(work.outside, {gone, locked, other, localOnly}, DataAccessAction::DELETE, client);
    task.call();

    // Neither the refusal nor an answer that names another event counts as deleted; an
    // event that never reached the Hub was not sent and is nobody's refusal.
    EXPECT_EQ(task.getRefused(), (AbstractSaveTask::EventList{locked, other}));
    // A partial refusal leaves the sync state unchanged.
    EXPECT_EQ(work.outside->getCalSyncState(), CalSyncState::ACTIVE);
    // Three counts the events sent, including the refused and the mismatched one.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Deleted 3 event(s) from Hub calendar 'Team'")});
}

TEST_F(HubSaveTaskTest, HubFailuresAreReportedByTheTask) {
    // The rows map 403 to NO_PERMISSION, 404 to CAL_NOT_FOUND and other errors to ERROR, each with
    // its message. Only the 403 on a deletion also escapes the task.
    struct Case {
        int status;
        DataAccessAction action;
        CalSyncState state;
        QString line;  // empty: none
        bool raises;   // the failure also leaves the task
    } cases[] = {
        {403, DataAccessAction::CREATE, CalSyncState::NO_PERMISSION, QStringLiteral("Failed to synchronize with calendar: Team. Insufficient permissions to access this calendar."), false},
        {403, DataAccessAction::UPDATE, CalSyncState::NO_PERMISSION, QStringLiteral("Failed to synchronize with calendar: Team. Insufficient permissions to access this calendar."), false},
        {403, DataAccessAction::DELETE, CalSyncState::NO_PERMISSION, QStringLiteral("Failed to synchronize with calendar: Team. Insufficient permissions to access this calendar."), true},
        {404, DataAccessAction::UPDATE, CalSyncState::CAL_NOT_FOUND, QStringLiteral("Failed to synchronize with calendar: Team. This calendar could not be found."), false},
        {400, DataAccessAction::CREATE, CalSyncState::ERROR, QStringLiteral("Failed to synchronize with calendar: Team"), false},
        {500, DataAccessAction::UPDATE, CalSyncState::ERROR, QStringLiteral("Failed to synchronize with calendar: Team"), false},
        // An answer the client cannot read leaves a creation to the engine.
        {-201, DataAccessAction::CREATE, CalSyncState::ACTIVE, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(static_cast<int>(c.action)));
        // State and log are reset on each row because the calendar and the log are shared across
        // rows.
        work.outside->setCalSyncState(CalSyncState::ACTIVE);
        log.clear();
        // A negative status in the table stands for its absolute value with an XML body cut short,
        // which the client cannot parse.
        if (c.status > 0) {
            server.answer("POST", "/user/ann/eventOperation/team", FakeAnswer::of(c.status, QByteArray()));
        } else {
            server.answer("POST", "/user/ann/eventOperation/team", FakeAnswer::of(-c.status, "<root><eventOperation>", "text/xml"));
        }
        bool raised = false;
        try {
            run({event(QStringLiteral("Item"), QStringLiteral("/cal/ann/team/i"))}, c.action);
        } catch (const std::exception&) {
            raised = true;
        }
        EXPECT_EQ(raised, c.raises);
        EXPECT_EQ(work.outside->getCalSyncState(), c.state);
        EXPECT_EQ(log.lines(), c.line.isEmpty() ? QStringList() : QStringList{c.line});
    }
}

} // namespace
