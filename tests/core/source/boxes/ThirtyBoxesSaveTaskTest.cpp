/*
 * Drives ThirtyBoxesSaveTask directly against a FakeThirtyBoxes server. The tests check which API
 * methods it calls, what it logs, the summary line it posts and the item ids it writes back onto
 * events. Each test builds events through event(), which links them to the fixture's source, and
 * hands the list to run() with a create, update or delete action. A link's source string is the
 * source id, then '-', then the 30Boxes id. An event made with id 0 has a link with no source
 * string, which stands for one that never reached 30Boxes. A failed exchange surfaces as
 * std::runtime_error from call().
 */
#include "core/source/boxes/ThirtyBoxesSaveTask.h"

#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/util/Endpoints.h"
#include "core/util/InstallationProperties.h"
#include "support/CipherSettings.h"
#include "support/LogCapture.h"
#include "FakeThirtyBoxes.h"

#include <gtest/gtest.h>

using namespace brelvo;
using namespace brelvo::test::boxes;
using test::FakeAnswer;

namespace {

// The save task on its own, against a fake 30Boxes: what it sends, logs and posts for a
// list of local changes.
class ThirtyBoxesSaveTaskTest : public ::testing::Test {
protected:
    // The API key and endpoint overrides must be in place before any task runs, and the endpoint
    // points at the fake's own server. The token is stored as the account password, which is what
    // the task sends.
    void SetUp() override {
        InstallationProperties::setForTesting(QStringLiteral("thirtyboxes.api_key"), QStringLiteral("APPKEY"));
        Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), boxes.server.url());
        auto account = std::make_shared<Account>();
        account->setAccountType(AccountType::THIRTY_BOXES);
        account->setPassword(QStringLiteral("TOKEN"));
        source = std::make_shared<SyncSource>(QStringLiteral("Ann Lee"), QStringLiteral("30bx-ann@example.org"));
        source->setCalendarType(CalendarType::THIRTY_BOXES);
        source->setAccount(account);
    }
    // Undoes both global overrides so other tests do not inherit the fake endpoint or key.
    void TearDown() override {
        Endpoints::resetForTesting();
        InstallationProperties::resetForTesting();
    }

    // Each event spans one hour in UTC. With id 7, the link's source string becomes the source id
    // followed by '-7'. With the default id 0, no string is set and the event counts as never
    // sent.
    std::shared_ptr<Event> event(const QString& name, int id = 0, bool invitation = false) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(QDateTime(QDate(2026, 3, 12), QTime(9, 0), QTimeZone::utc()));
        span->setEndDate(QDateTime(QDate(2026, 3, 12), QTime(10, 0), QTimeZone::utc()));
        e->setTimeSpace(span);
        EventSource link(source);
        if (id > 0) link.setSourceString(source->getSource() + QStringLiteral("-%1").arg(id));
        link.setInvitation(invitation);
        link.setEvent(e.get());
        e->addEventSource(link);
        return e;
    }

    // A new task for every run, so between runs in one test only the fake's recorded calls and the
    // message log carry over.
    void run(const AbstractSaveTask::EventList& events, DataAccessAction action) {
        ThirtyBoxesSaveTask task(source, events, action);
        task.call();
    }

    test::CipherSettings cipher;
    Zones zones{"UTC", "UTC"};
    FakeThirtyBoxes boxes;
    // Collects the user-facing lines the task posts, read with lines() and emptied with clear().
    test::MessageLog messages;
    std::shared_ptr<SyncSource> source;
};

TEST_F(ThirtyBoxesSaveTaskTest, CreateSkipsCancelledEventsAndFailsAfterTryingTheRest) {
    test::LogCapture log;
    boxes.intercept = [](const test::RecordedRequest& request) -> std::optional<FakeAnswer> {
        // The first add is refused; the fake serves the rest.
        if (request.params.value("method") == "events.AddByElements" && request.params.value("summary") == "One") {
            return FakeAnswer::of(200, "<rsp stat=\"fail\"/>");
        }
        return std::nullopt;
    };
    const auto one = event("One");
    const auto cancelled = event("Cancelled");
    cancelled->setStatus(EventStatus::CANCELED);
    const auto three = event("Three");
    // The throw comes only after 'Three' was still sent. The cancelled event is skipped without
    // any request, so two adds are recorded and the posted count is one.
    EXPECT_THROW(run({one, cancelled, three}, DataAccessAction::CREATE), std::runtime_error);
    QStringList sent;
    for (const auto& call : boxes.calls("events.AddByElements")) sent << call.params.value("summary");
    EXPECT_EQ(sent, (QStringList{"One", "Three"}));
    EXPECT_TRUE(log.contains("Insert event failed on 30 boxes calendar 'Ann Lee' , event 'One'"));
    EXPECT_EQ(messages.lines(), QStringList{"Saved 1 new event(s) to 30 boxes calendar 'Ann Lee'"});
    // Only the accepted event gets the fake's new id 100 written back. The refused one keeps a
    // link whose source string stays empty.
    EXPECT_EQ(three->getEventSourceOnCalendar(*source)->getSourceString(), "30bx-ann@example.org-100");
    EXPECT_TRUE(one->getEventSourceOnCalendar(*source)->getSourceString().isEmpty());
}

TEST_F(ThirtyBoxesSaveTaskTest, DeleteSendsOnlyEventsThatReached30Boxes) {
    // Only id 7 exists in the fake. The second event has no id, so it is counted as deleted
    // without a request: the message says 2 while one Delete call was made.
    boxes.put(RecordXml{.id = "7"});
    run({event("Known", 7), event("Never sent")}, DataAccessAction::DELETE);
    EXPECT_EQ(boxes.methods(), QStringList{"events.Delete"});
    EXPECT_EQ(messages.lines(), QStringList{"Deleted 2 event(s) from 30 boxes calendar 'Ann Lee'"});
}

// A refusal is final (the event is gone there); only a failed exchange keeps the deletion.
TEST_F(ThirtyBoxesSaveTaskTest, RefusedDeletionIsFinalFailedExchangeIsNot) {
    // Id 41 is unknown to the fake, so its Delete is refused, yet the event is still counted as
    // deleted.
    run({event("Gone already", 41)}, DataAccessAction::DELETE);
    EXPECT_EQ(messages.lines(), QStringList{"Deleted 1 event(s) from 30 boxes calendar 'Ann Lee'"});

    // Cleared so that the second check sees only the second run's line.
    messages.clear();
    // A 502 is a failed exchange rather than a refusal, so the count stays at 0 and the task
    // throws.
    boxes.force("events.Delete", FakeAnswer::of(502, "bad gateway"));
    EXPECT_THROW(run({event("Unlucky", 42)}, DataAccessAction::DELETE), std::runtime_error);
    EXPECT_EQ(messages.lines(), QStringList{"Deleted 0 event(s) from 30 boxes calendar 'Ann Lee'"});
}

TEST_F(ThirtyBoxesSaveTaskTest, InvitationsAreNeverChanged) {
    boxes.put(RecordXml{.id = "7"});
    // An invitation alone causes no request and no message, so nothing is posted when zero events
    // change.
    run({event("Invited", 7, true)}, DataAccessAction::UPDATE);
    EXPECT_TRUE(boxes.calls("events.Update").isEmpty());
    EXPECT_TRUE(messages.lines().isEmpty());

    // The log was still empty after the first run, so the single line comes from this run. The
    // event without an id is skipped like the invitation, which leaves one Update for 'Own'.
    run({event("Invited", 7, true), event("Own", 7), event("Not there yet")}, DataAccessAction::UPDATE);
    ASSERT_EQ(boxes.calls("events.Update").size(), 1);
    EXPECT_EQ(boxes.calls("events.Update").first().params.value("summary"), "Own");
    EXPECT_EQ(messages.lines(), QStringList{"Updated 1 event(s) in 30 boxes calendar 'Ann Lee'"});
}

TEST_F(ThirtyBoxesSaveTaskTest, FailedChangeFailsTheTask) {
    // Id 99 is not in the fake, so the one Update is sent and fails. The task throws and posts no
    // message.
    EXPECT_THROW(run({event("Unknown there", 99)}, DataAccessAction::UPDATE), std::runtime_error);
    EXPECT_EQ(boxes.calls("events.Update").size(), 1);
    EXPECT_TRUE(messages.lines().isEmpty());
}

} // namespace
