/*
 * Runs Hub calendar synchronisation end to end against an in-process HTTP fake and checks what
 * reaches the SQLite store, what is written back to the Hub, and the sync state and message-log
 * line each pass leaves. The fixture fixes the clock, points every endpoint at the fake server,
 * installs HubLoadTask, and saves a "Team" calendar linked to a Hub source last synchronised at
 * epoch 0. Each test first calls loadFromHub to seed two live events. It then edits the store or
 * reconfigures FakeHub and calls passes.run. FakeHub records every cut-off and operation it
 * receives, so tests can assert both on the stored result and on the traffic.
 */
#include "core/source/hub/HubLoadTask.h"

#include "HubFakes.h"
#include "core/business/BEvent.h"
#include "core/dao/SyncSourceDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/hub/transform/IcslDomUtil.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/MessageLog.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"
#include "support/SyncPasses.h"
#include "support/WorkCalendar.h"

#include <QMap>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <mutex>

using namespace brelvo;
using namespace brelvo::test::hub;
using test::FakeAnswer;

namespace {

// Fixed time installed by SetUp; tests then move it forward by whole hours, so each later pass
// runs at a later time than the one before.
constexpr qint64 NOW = 1773144000000; // 2026-03-10 12:00 UTC

// A Hub calendar "/cal/ann/team" served on 127.0.0.1: it reports its access level and
// the events changed since a cut-off, and applies event operations, answering each
// event with its own result.
class FakeHub {
public:
    // Routes every request the server receives to respond; the handler captures this, so the fake
    // answers with whatever settings the test has left in its fields.
    explicit FakeHub(test::FakeHttpServer& server) {
        server.setHandler([this](const test::RecordedRequest& request) { return respond(request); });
    }

    // One record per eventOperation POST: the operation name, and for each VEVENT in the body, in
    // order, its SUMMARY and the address the fake answered for it.
    struct Operation {
        QString kind;
        QStringList summaries;
        QStringList addresses;
    };

    std::mutex mutex;
    // Goes into the generated calendarInfo answer, and is used only while infoBody is empty.
    QString accessLevel = QStringLiteral("EDITOR");
    // Any value other than 200 makes calendarInfo answer with that status and an empty body.
    int infoStatus = 200;
    QByteArray infoBody; // replaces the answer when set
    // Items served by getModifiedEvents; the same list is served whatever cut-off is asked for.
    QList<HubItem> modified;
    int modifiedStatus = 200;
    QByteArray modifiedBody; // replaces the answer when set
    // A non-zero value refuses the whole POST with that status, so no Operation is recorded.
    int operationStatus = 0; // 0: answer each event
    // Addresses whose deletion is answered 403 while the other events in the same request still
    // get 204.
    QStringList lockedItems; // their deletion is refused one by one
    // Every cut-off requested, in order, including ones answered with an error status.
    QList<qint64> cutoffs;
    QList<Operation> operations;
    // Counts inserts over the fake's whole life, so new addresses n1, n2, … never repeat within a
    // test.
    int created = 0;

private:
    // Serves three routes for user "ann" and calendar "team"; any other method or path gets 404.
    FakeAnswer respond(const test::RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        if (request.method == "GET" && request.path == QLatin1String("/user/ann/calendarInfo/team")) {
            if (infoStatus != 200) return FakeAnswer::of(infoStatus, QByteArray());
            return FakeAnswer::of(200, infoBody.isEmpty() ? calendarInfo(QStringLiteral("/cal/ann/team"), accessLevel) : infoBody, "text/xml");
        }
        // Captures a possibly negative cut-off; for example
        // "/cutoff/0/user/ann/getModifiedEvents/team" records 0.
        static const QRegularExpression modifiedPath(QStringLiteral("^/cutoff/(-?\\d+)/user/ann/getModifiedEvents/team$"));
        if (const auto match = modifiedPath.match(request.path); request.method == "GET" && match.hasMatch()) {
            // Recorded before the status check, so failing requests still show up in cutoffs.
            cutoffs << match.captured(1).toLongLong();
            if (modifiedStatus != 200) return FakeAnswer::of(modifiedStatus, QByteArray());
            return FakeAnswer::of(200, modifiedBody.isEmpty() ? calendarText(modified).toUtf8() : modifiedBody, "text/calendar");
        }
        if (request.method == "POST" && request.path == QLatin1String("/user/ann/eventOperation/team")) {
            if (operationStatus != 0) return FakeAnswer::of(operationStatus, QByteArray());
            return operate(request.body);
        }
        return FakeAnswer::of(404, QByteArray());
    }

    // Reads the operation name and the embedded ICS text from the XML body and builds one
    // HubResult per VEVENT. A body that does not parse gets 400 and leaves operations unchanged.
    FakeAnswer operate(const QByteArray& body) {
        const auto document = HubDomUtil::parse(body);
        if (!document) return FakeAnswer::of(400, QByteArray());
        const pugi::xml_node root = document->document_element();
        Operation operation;
        operation.kind = getName(IcslDomUtil::getOperation(root));
        const QString ics = IcslDomUtil::getIcsContent(root);
        QList<HubResult> answer;
        bool mixed = false;
        QString summary, address;
        // Splits on LF and drops a trailing CR, so both CRLF and LF line endings are accepted.
        for (QString line : ics.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            // Resets at each event start, so a VEVENT without SUMMARY or source address records an
            // empty string instead of the previous event's value.
            if (line == QLatin1String("BEGIN:VEVENT")) summary = address = QString();
            if (line.startsWith(QLatin1String("SUMMARY:"))) summary = line.mid(8);
            // 22 is the length of the "X-BRELVO-EVENT-SOURCE:" prefix, just as 8 above is the
            // length of "SUMMARY:".
            if (line.startsWith(QLatin1String("X-BRELVO-EVENT-SOURCE:"))) address = line.mid(22);
            if (line != QLatin1String("END:VEVENT")) continue;
            operation.summaries << summary;
            // Each inserted event gets a fresh address from the counter; the first insert in a
            // test becomes "/cal/ann/team/n1" with status 201.
            if (operation.kind == QLatin1String("INSERT_EVENT")) {
                address = QStringLiteral("/cal/ann/team/n%1").arg(++created);
                answer << HubResult{address, 201, Clock::currentTimeMillis()};
            } else if (operation.kind == QLatin1String("UPDATE_EVENT")) {
                answer << HubResult{address, 202, Clock::currentTimeMillis()};
            } else {
                const bool locked = lockedItems.contains(address);
                mixed = mixed || locked;
                answer << HubResult{address, locked ? 403 : 204, Clock::currentTimeMillis()};
            }
            // For inserts this is the newly assigned address, not the empty one that was sent.
            operation.addresses << address;
        }
        operations << operation;
        // A refused deletion makes the whole answer 206. Otherwise it is 201 for inserts and 202
        // for everything else. For example, deleting e1 and e2 with e2 locked gives 204 and 403
        // per event and 206 overall.
        const int status = mixed ? 206 : operation.kind == QLatin1String("INSERT_EVENT") ? 201 : 202;
        return FakeAnswer::of(status, results(answer), "text/xml");
    }
};

// A connector "Work" with a Hub source, synchronised pass after pass against a fake Hub
// through the engine and the SQLite store.
class HubSyncTest : public ::testing::Test {
protected:
    // All three endpoints point at the one fake server. The epoch-0 last-synchronised date is why
    // the first pass asks for cut-off 0.
    void SetUp() override {
        Clock::setFixedForTesting(NOW);
        Endpoints::setForTesting(QStringLiteral("hub.host"), server.url());
        Endpoints::setForTesting(QStringLiteral("brelvo.website"), server.url());
        Endpoints::setForTesting(QStringLiteral("online.probe"), server.url());
        HubLoadTask::install();

        auto account = std::make_shared<Account>(QStringLiteral("ann"), QStringLiteral("ann@example.org"), QStringLiteral("pw"));
        account->setAccountType(AccountType::BRELVO);
        work = test::WorkCalendar::save(store, QStringLiteral("Team"), QStringLiteral("/cal/ann/team"), CalendarType::HUB, AccessLevel::EDITOR);
        work.outside->setAccount(account);
        work.outside->setLastSynchronizedDate(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
        store.context().getBean<SyncSourceDAO>("syncSourceDAOTarget")->save(work.outside);
    }
    // Resets the process-wide test hooks so a fixed clock or endpoint does not leak into other
    // tests.
    void TearDown() override {
        TaskFactory::resetForTesting();
        Endpoints::resetForTesting();
        Clock::resetForTesting();
    }

    // Reloads from the DAO each time, so assertions see what a pass stored rather than the
    // in-memory work.outside.
    std::shared_ptr<SyncSource> source() {
        return store.context().getBean<SyncSourceDAO>("syncSourceDAOTarget")->loadOnId(work.outside->getPrimaryKey());
    }

    // Live stored events of the connector: summary → Hub address.
    QMap<QString, QString> live() {
        // Keyed by name, so events that share a name collapse to the last one loaded; an event
        // with no link on the Hub source maps to an empty string.
        QMap<QString, QString> result;
        for (const auto& event : BEvent::getInstance().loadEventsOnCalendar(*work.calendar)) {
            if (event->isDeleted()) continue;
            const EventSource* link = event->getEventSourceOnCalendar(*work.outside);
            result.insert(event->getName(), link ? link->getSourceString() : QString());
        }
        return result;
    }

    // Unlike live, this also returns events marked deleted, which lets tests tell a kept deletion
    // from a purged one; it returns nullptr when no event has the name.
    std::shared_ptr<Event> stored(const QString& summary) {
        for (const auto& event : BEvent::getInstance().loadEventsOnCalendar(*work.calendar))
            if (event->getName() == summary) return event;
        return nullptr;
    }

    // Of these four items, the tests expect only Review and Retro to become live; the other two
    // are an item dated months before the clock and a cancelled one.
    void loadFromHub() {
        hub.modified = {{QStringLiteral("/cal/ann/team/e1"), QStringLiteral("Review"), QStringLiteral("20260312T180000Z")},
                        {QStringLiteral("/cal/ann/team/e2"), QStringLiteral("Retro"), QStringLiteral("20260313T180000Z")},
                        {QStringLiteral("/cal/ann/team/e3"), QStringLiteral("Last season"), QStringLiteral("20250901T180000Z")},
                        {QStringLiteral("/cal/ann/team/e4"), QStringLiteral("Dropped"), QStringLiteral("20260314T180000Z"), QStringLiteral("CANCELLED")}};
        passes.run();
        // Cleared so that later passes see no Hub-side changes unless a test sets some.
        hub.modified.clear();
    }

    // Declared before the server and FakeHub, so the time zone, cipher settings and store exist
    // before any request is served; FakeHub needs server, which is declared before it.
    test::ScopedTimeZone zone{"UTC"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    test::SyncPasses passes;
    test::FakeHttpServer server;
    FakeHub hub{server};
    test::MessageLog log;
    test::WorkCalendar work;
};

// The first pass loads from cut-off 0 and writes nothing back, because nothing changed locally.
TEST_F(HubSyncTest, PassLoadsModifiedEventsAndWritesLocalChangesBack) {
    loadFromHub();
    EXPECT_EQ(live(), (QMap<QString, QString>{{"Review", "/cal/ann/team/e1"}, {"Retro", "/cal/ann/team/e2"}}));
    ASSERT_EQ(hub.cutoffs.size(), 1);
    EXPECT_EQ(hub.cutoffs[0], 0);
    EXPECT_EQ(source()->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_TRUE(hub.operations.isEmpty());

    // An hour later the user adds one event, renames another and deletes a third.
    Clock::setFixedForTesting(NOW + 3'600'000);
    auto planning = std::make_shared<Event>();
    planning->setName(QStringLiteral("Planning"));
    planning->setCalendar(work.calendar);
    auto span = std::make_shared<TimeSpace>(planning.get());
    // The new event starts three days after NOW and lasts one hour.
    span->setStartDate(QDateTime::fromMSecsSinceEpoch(NOW, QTimeZone::utc()).addDays(3));
    span->setEndDate(span->getStartDate().addSecs(3600));
    planning->setTimeSpace(span);
    // Marked modified so that the next pass sees it as a local change to send.
    planning->markModified();
    BEvent::getInstance().saveEvent(planning);
    auto review = stored(QStringLiteral("Review"));
    review->setName(QStringLiteral("Review (moved)"));
    review->markModified();
    BEvent::getInstance().updateEvent(review, false);
    BEvent::getInstance().deleteEvent(stored(QStringLiteral("Retro")));
    // Drops earlier log lines so the checks below see only the next pass.
    log.take();

    passes.run();
    QMap<QString, FakeHub::Operation> byKind;
    // Keyed by kind, so if a kind were sent in several requests only the last one would be
    // compared.
    for (const auto& operation : hub.operations) byKind.insert(operation.kind, operation);
    EXPECT_EQ(byKind.value("INSERT_EVENT").summaries, QStringList{"Planning"});
    EXPECT_EQ(byKind.value("UPDATE_EVENT").addresses, QStringList{"/cal/ann/team/e1"});
    EXPECT_EQ(byKind.value("UPDATE_EVENT").summaries, QStringList{"Review (moved)"});
    EXPECT_EQ(byKind.value("DELETE_EVENT").addresses, QStringList{"/cal/ann/team/e2"});
    // Planning is the fake's first insert, so it is linked to n1.
    EXPECT_EQ(live(), (QMap<QString, QString>{{"Review (moved)", "/cal/ann/team/e1"}, {"Planning", "/cal/ann/team/n1"}}));
    // After the Hub accepts the deletion, the marked Retro event is purged from the store.
    EXPECT_EQ(stored(QStringLiteral("Retro")), nullptr);
    const QStringList lines = log.take();
    EXPECT_TRUE(lines.contains(QStringLiteral("Saved 1 new event(s) to Hub calendar 'Team'"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Updated 1 event(s) in Hub calendar 'Team'")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Deleted 1 event(s) from Hub calendar 'Team'")));

    // Nothing changed on either side: nothing is written again.
    Clock::setFixedForTesting(NOW + 7'200'000);
    hub.operations.clear();
    passes.run();
    EXPECT_TRUE(hub.operations.isEmpty());
    // A later pass asks for a cut-off past 0, so the earlier pass must have moved it forward.
    EXPECT_GT(hub.cutoffs.last(), 0);

    // A change and a cancellation on the Hub reach the store.
    hub.modified = {{QStringLiteral("/cal/ann/team/n1"), QStringLiteral("Planning (Hub)"), QStringLiteral("20260313T120000Z")},
                    {QStringLiteral("/cal/ann/team/e1"), QStringLiteral("Review (moved)"), QStringLiteral("20260312T180000Z"), QStringLiteral("CANCELLED")}};
    hub.operations.clear();
    // The renamed n1 replaces Planning, and the cancelled e1 no longer counts as live.
    passes.run();
    EXPECT_EQ(live(), (QMap<QString, QString>{{"Planning (Hub)", "/cal/ann/team/n1"}}));
}

// Every case sets all three fields, so nothing carries over from the case before. None of these
// failures may change the stored events.
TEST_F(HubSyncTest, HubFailuresSetTheStateAndTheMessageLogLine) {
    loadFromHub();
    const QMap<QString, QString> before = live();
    ASSERT_EQ(before.size(), 2);
    struct Case {
        int infoStatus;
        int modifiedStatus;
        QByteArray modifiedBody;
        CalSyncState state;
        QString line;
    } cases[] = {
        {404, 200, {}, CalSyncState::CAL_NOT_FOUND, QStringLiteral("Failed to synchronize with HUB calendar: Team. This calendar could not be found.")},
        {403, 200, {}, CalSyncState::NO_PERMISSION, QStringLiteral("Failed to synchronize with HUB calendar: Team. Insufficient permissions to access this calendar.")},
        {200, 500, {}, CalSyncState::ERROR, QStringLiteral("Failed to synchronize with HUB calendar: Team")},
        {200, 200, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:garbage", CalSyncState::ERROR, QStringLiteral("Failed to synchronize with HUB calendar: Team")},
    };
    // The cases in turn: calendarInfo 404, calendarInfo 403, getModifiedEvents 500, and a
    // truncated ICS body with an unreadable DTSTART.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        {
            std::lock_guard<std::mutex> lock(hub.mutex);
            hub.infoStatus = c.infoStatus;
            hub.modifiedStatus = c.modifiedStatus;
            hub.modifiedBody = c.modifiedBody;
        }
        log.take();
        passes.run();
        EXPECT_EQ(source()->getCalSyncState(), c.state);
        EXPECT_TRUE(log.take().contains(c.line));
        EXPECT_EQ(live(), before);
    }

    // The Hub cannot be reached at all.
    Endpoints::setForTesting(QStringLiteral("hub.host"), QStringLiteral("http://127.0.0.1:1"));
    passes.run();
    EXPECT_EQ(source()->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_TRUE(log.take().contains(QStringLiteral("Failed to synchronize with HUB calendar: Team. There was an error connecting to Brelvo Hub.")));
    EXPECT_EQ(live(), before);
}

// A refused POST must not drop local edits: the renamed Review and the deleted Retro have to
// survive until the Hub accepts them.
TEST_F(HubSyncTest, RefusedWritesKeepTheLocalChangesForTheNextPass) {
    loadFromHub();
    Clock::setFixedForTesting(NOW + 3'600'000);
    auto review = stored(QStringLiteral("Review"));
    review->setName(QStringLiteral("Review (moved)"));
    review->markModified();
    BEvent::getInstance().updateEvent(review, false);
    BEvent::getInstance().deleteEvent(stored(QStringLiteral("Retro")));
    {
        std::lock_guard<std::mutex> lock(hub.mutex);
        // Refuses every event operation with 403, which the test expects to become NO_PERMISSION.
        hub.operationStatus = 403;
    }
    log.take();
    passes.run();
    EXPECT_EQ(source()->getCalSyncState(), CalSyncState::NO_PERMISSION);
    // Unlike the read failures, this expected line says "calendar", not "HUB calendar".
    EXPECT_TRUE(log.take().contains(QStringLiteral("Failed to synchronize with calendar: Team. Insufficient permissions to access this calendar.")));
    const auto retro = stored(QStringLiteral("Retro"));
    ASSERT_NE(retro, nullptr);
    // Retro is still kept as a deletion waiting to be sent, not purged.
    EXPECT_TRUE(retro->isDeleted());

    // The Hub takes the changes again: both reach it on the next pass.
    {
        std::lock_guard<std::mutex> lock(hub.mutex);
        hub.operationStatus = 0;
    }
    Clock::setFixedForTesting(NOW + 7'200'000);
    passes.run();
    QMap<QString, QStringList> sent;
    // Addresses are added up per kind across all requests, so each kind's full list of addresses
    // is compared.
    for (const auto& operation : hub.operations) sent[operation.kind] += operation.addresses;
    EXPECT_EQ(sent.value("DELETE_EVENT"), QStringList{"/cal/ann/team/e2"});
    EXPECT_EQ(sent.value("UPDATE_EVENT"), QStringList{"/cal/ann/team/e1"});
    EXPECT_EQ(stored(QStringLiteral("Retro")), nullptr);
    EXPECT_EQ(source()->getCalSyncState(), CalSyncState::ACTIVE);
}

// A partly refused deletion request keeps only the refused event, still linked, so it can be sent
// again on its own.
TEST_F(HubSyncTest, DeletionsTheHubRefusedStayMarkedUntilItTakesThem) {
    loadFromHub();
    Clock::setFixedForTesting(NOW + 3'600'000);
    BEvent::getInstance().deleteEvent(stored(QStringLiteral("Review")));
    BEvent::getInstance().deleteEvent(stored(QStringLiteral("Retro")));
    {
        std::lock_guard<std::mutex> lock(hub.mutex);
        // Only e2 is locked, so the request gets 204 for e1, 403 for e2, and 206 overall.
        hub.lockedItems = {QStringLiteral("/cal/ann/team/e2")};
    }
    log.take();
    passes.run();
    ASSERT_EQ(hub.operations.size(), 1);
    EXPECT_EQ(hub.operations[0].addresses, (QStringList{"/cal/ann/team/e1", "/cal/ann/team/e2"}));
    // The accepted deletion is purged; the refused one is kept, still marked and linked.
    EXPECT_EQ(stored(QStringLiteral("Review")), nullptr);
    const auto retro = stored(QStringLiteral("Retro"));
    ASSERT_NE(retro, nullptr);
    EXPECT_TRUE(retro->isDeleted());
    EXPECT_EQ(retro->getEventSourceOnCalendar(*work.outside)->getSourceString(), QStringLiteral("/cal/ann/team/e2"));
    // The test expects a refused deletion in a partial answer to leave the source ACTIVE and to
    // count both events in the log line.
    EXPECT_EQ(source()->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_TRUE(log.take().contains(QStringLiteral("Deleted 2 event(s) from Hub calendar 'Team'")));

    // Once the Hub takes it, only the refused deletion is sent again, and it is purged.
    {
        std::lock_guard<std::mutex> lock(hub.mutex);
        hub.lockedItems.clear();
        hub.operations.clear();
    }
    Clock::setFixedForTesting(NOW + 7'200'000);
    passes.run();
    ASSERT_EQ(hub.operations.size(), 1);
    EXPECT_EQ(hub.operations[0].kind, QStringLiteral("DELETE_EVENT"));
    // Only the event that was refused before is sent again; e1 was already purged.
    EXPECT_EQ(hub.operations[0].addresses, QStringList{"/cal/ann/team/e2"});
    EXPECT_EQ(stored(QStringLiteral("Retro")), nullptr);
}

// Each step changes the served access level, runs one pass, and checks the stored copies against
// the step's expectations.
TEST_F(HubSyncTest, AccessLevelChangesRewriteTheStoredEvents) {
    loadFromHub();
    struct Step {
        const char* level;
        bool busy;          // the stored copies are free/busy
        bool stampedEpoch;  // last-modified set to 1970
        int sequenceRaise;
    } steps[] = {
        {"FREEBUSY", true, false, 1},
        {"FREEBUSY", true, false, 0},
        {"READ", true, true, 1},
        {"EDITOR", true, true, 0},
    };
    QMap<QString, qint32> sequences;
    for (const auto& event : BEvent::getInstance().loadEventsOnCalendar(*work.calendar)) sequences.insert(event->getUuid(), event->getLastUpdateSequence());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        {
            std::lock_guard<std::mutex> lock(hub.mutex);
            hub.accessLevel = QString::fromLatin1(step.level);
        }
        passes.run();
        EXPECT_EQ(getName(source()->getAccessLevel()), QString::fromLatin1(step.level));
        const auto events = BEvent::getInstance().loadEventsOnCalendar(*work.calendar);
        // Access-level changes rewrite the stored events but must neither add nor remove any.
        ASSERT_EQ(events.size(), 2);
        for (const auto& event : events) {
            EXPECT_EQ(event->getName() == QLatin1String("Busy"), step.busy);
            EXPECT_EQ(event->getLastModifiedDate().toMSecsSinceEpoch() == 0, step.stampedEpoch);
            EXPECT_EQ(event->getLastUpdateSequence(), sequences.value(event->getUuid()) + step.sequenceRaise);
            const EventSource* link = event->getEventSourceOnCalendar(*work.outside);
            ASSERT_NE(link, nullptr);
            // The link's update sequence must follow the event's own sequence after each rewrite.
            EXPECT_EQ(link->getUpdateSequence(), event->getLastUpdateSequence());
            sequences.insert(event->getUuid(), event->getLastUpdateSequence());
        }
    }
}

// Broken calendarInfo answers must leave the events and the stored EDITOR access level as they
// were.
TEST_F(HubSyncTest, MalformedAnswersLoseNothingStored) {
    loadFromHub();
    const QMap<QString, QString> before = live();
    // The three bodies are unterminated XML, an access level outside the known set, and non-XML
    // bytes; infoStatus stays 200, so each is served as a successful answer.
    const QByteArray bodies[] = {"<root><calendar><calendarAccessLevel>EDITOR</calendarAccessLevel>",
                                 "<root><calendar><calendarAccessLevel>OVERLORD</calendarAccessLevel></calendar></root>", "\xff\xfe garbage"};
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        {
            std::lock_guard<std::mutex> lock(hub.mutex);
            hub.infoBody = body;
        }
        passes.run();
        EXPECT_EQ(source()->getCalSyncState(), CalSyncState::ERROR);
        EXPECT_EQ(live(), before);
        EXPECT_EQ(source()->getAccessLevel(), AccessLevel::EDITOR);
    }
}

} // namespace
