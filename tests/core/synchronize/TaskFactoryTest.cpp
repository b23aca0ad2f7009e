/*
 * Tests the factory that turns a source's calendar kind, sync direction and host OS name into load
 * and save tasks, along with its pass-start hooks, its connection check and the progress messages
 * the task base classes post. Two stub tasks stand in for real connectors: CountingLoadTask
 * reports a chosen number of progress units and can throw, and RecordingSaveTask records which
 * action hook ran. SetUp points the endpoints at a closed local port and registers every kind
 * except MULTISYNC with makers for these stubs and a readiness callable that returns true. Tests
 * that need a different registration call TaskFactory::resetForTesting first, then register again.
 */
#include "core/synchronize/TaskFactory.h"

#include "core/model/calendar/SyncSource.h"
#include "core/synchronize/AbstractLoadTask.h"
#include "core/synchronize/AbstractSaveTask.h"
#include "core/util/Endpoints.h"
#include "core/util/Platform.h"
#include "support/LogCapture.h"
#include "support/MessageLog.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>


using namespace brelvo;

namespace {


// Load stub whose call() opens a progress log for items_ units and counts each one, so the base
// class posts its progress lines. A negative count skips the loop and then throws, which lets a
// test see a load failure come out of the returned task.
class CountingLoadTask : public AbstractLoadTask {
public:
    CountingLoadTask(std::shared_ptr<SyncSource> source, int items) : AbstractLoadTask(std::move(source), "CountingLoadTask"), items_(items) {}
    QList<SyncEvent> call() override {
        initActionLog(items_);
        for (int i = 0; i < items_; ++i) countActionLog();
        if (items_ < 0) throw std::runtime_error("source down");
        return {};
    }

private:
    int items_;
};

// Save stub: each action hook appends its own name to calls and then reports progressItems units
// of progress. A test can therefore check both which hook the base class picked for its
// DataAccessAction and the messages it posted.
class RecordingSaveTask : public AbstractSaveTask {
public:
    RecordingSaveTask(std::shared_ptr<SyncSource> source, EventList list, DataAccessAction kind)
        : AbstractSaveTask(std::move(source), std::move(list), kind, "RecordingSaveTask") {}
    QStringList calls;
    // Number of progress units each hook reports; tests set it before call().
    int progressItems = 0;

protected:
    void create(const EventList&) override { calls << QStringLiteral("create"); count(); }
    void remove(const EventList&) override { calls << QStringLiteral("delete"); count(); }
    void update(const EventList&) override { calls << QStringLiteral("update"); count(); }

private:
    void count() {
        initActionLog(progressItems);
        for (int i = 0; i < progressItems; ++i) countActionLog();
    }
};

// Builds a source with no calendar, of the given kind and direction; the default name 'Work' is
// the one the expected log and progress texts quote.
std::shared_ptr<SyncSource> source(CalendarType kind, SyncType direction = SyncType::SYNC, const QString& name = QStringLiteral("Work")) {
    auto s = std::make_shared<SyncSource>(name, QStringLiteral("addr"));
    s->setCalendarType(kind);
    s->setSyncType(direction);
    return s;
}

class TaskFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both endpoints point at a port where nothing listens, so a built-in reachability check
        // fails locally instead of contacting a real service.
        Endpoints::setForTesting(QStringLiteral("google.home"), QStringLiteral("http://127.0.0.1:1/"));
        Endpoints::setForTesting(QStringLiteral("brelvo.website"), QStringLiteral("http://127.0.0.1:1/"));
        registerAll();
    }
    void registerAll() {
        // MULTISYNC stays unregistered; creating tasks for it throws logic_error anyway.
        for (CalendarType kind : calendarTypeValues()) {
            if (kind == CalendarType::MULTISYNC) continue;
            TaskFactory::registerKind(
                kind, [](const std::shared_ptr<SyncSource>& s) { return std::make_shared<CountingLoadTask>(s, 0); },
                [this](const std::shared_ptr<SyncSource>& s, const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
                    lastSave = std::make_shared<RecordingSaveTask>(s, events, action);
                    return lastSave;
                },
                [] { return true; });
        }
    }
    // TaskFactory is not reset here; tests that need a clean registry reset it themselves.
    void TearDown() override {
        Endpoints::resetForTesting();
        Platform::resetForTesting();
    }

    test::StoreFixture store;
    test::MessageLog recorder;
    // Last save task built through the fixture's registration; empty until a save maker runs.
    std::shared_ptr<RecordingSaveTask> lastSave;
};

TEST_F(TaskFactoryTest, WhoGetsALoadAndASaveTask) {
    struct Case {
        const char* os;
        CalendarType kind;
        SyncType direction;
        bool load;
        bool save;
    };
    // Direction decides which half exists: EXPORT has no load task, IMPORT no save task,
    // EXPORT_OVERRIDE keeps both. ICAL is load-only, LOCAL gets neither, and OUTLOOK and
    // APPLE_ICAL get tasks only under their matching OS name.
    const Case cases[] = {
        {"Linux", CalendarType::GOOGLE, SyncType::SYNC, true, true},
        {"Linux", CalendarType::GOOGLE, SyncType::EXPORT, false, true},
        {"Linux", CalendarType::GOOGLE, SyncType::IMPORT, true, false},
        {"Linux", CalendarType::GOOGLE, SyncType::EXPORT_OVERRIDE, true, true},
        {"Linux", CalendarType::ICAL, SyncType::SYNC, true, false},
        {"Linux", CalendarType::LOCAL, SyncType::SYNC, false, false},
        {"Linux", CalendarType::HUB, SyncType::SYNC, true, true},
        {"Linux", CalendarType::THIRTY_BOXES, SyncType::SYNC, true, true},
        {"Linux", CalendarType::OUTLOOK, SyncType::SYNC, false, false},
        {"Windows XP", CalendarType::OUTLOOK, SyncType::SYNC, true, true},
        {"Linux", CalendarType::APPLE_ICAL, SyncType::SYNC, false, false},
        {"Mac OS X", CalendarType::APPLE_ICAL, SyncType::SYNC, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " " + getName(c.kind).toStdString() + " " + getName(c.direction).toStdString());
        // Each case starts from an empty registry and sets the OS name before registering, so the
        // platform check sees this case's OS whether it runs at registration or at creation.
        TaskFactory::resetForTesting();
        Platform::setOsNameForTesting(QString::fromLatin1(c.os));
        registerAll();
        auto s = source(c.kind, c.direction);
        EXPECT_EQ(TaskFactory::createLoadTask(s) != nullptr, c.load);
        // An empty event list is enough, since only whether a task comes back is checked.
        EXPECT_EQ(TaskFactory::createSaveTask(s, {}, DataAccessAction::CREATE) != nullptr, c.save);
    }
}

TEST_F(TaskFactoryTest, PassStartStepsRunWhereTheirKindsTasksRun) {
    struct Case {
        const char* os;
        QStringList ran;
    };
    const Case cases[] = {
        {"Linux", {"ICAL"}},
        {"Mac OS X", {"APPLE_ICAL", "ICAL"}},
        {"Windows XP", {"ICAL", "OUTLOOK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        TaskFactory::resetForTesting();
        Platform::setOsNameForTesting(QString::fromLatin1(c.os));
        QStringList ran;
        // Steps are registered for three platform-bound kinds; the expected lists show that only
        // the kinds whose tasks exist under that OS had their step called.
        for (CalendarType kind : {CalendarType::ICAL, CalendarType::APPLE_ICAL, CalendarType::OUTLOOK}) {
            TaskFactory::registerPassStart(kind, [&ran, kind] { ran << getName(kind); });
        }
        // A failing step does not keep the others from running.
        TaskFactory::registerPassStart(CalendarType::HUB, [] { throw std::runtime_error("broken"); });
        TaskFactory::startPass();
        // Sorted so the check does not depend on the order in which startPass calls the steps.
        ran.sort();
        EXPECT_EQ(ran, c.ran);
    }
}

TEST_F(TaskFactoryTest, UnreachableKindGetsNoTaskAndLogsWhy) {
    // After this reset only GOOGLE is registered, yet ICAL below is still reported ready and
    // MULTISYNC gets no answer at all.
    TaskFactory::resetForTesting();
    // The Google kind with its built-in probe against a closed port.
    TaskFactory::registerKind(CalendarType::GOOGLE, [](const std::shared_ptr<SyncSource>& s) { return std::make_shared<CountingLoadTask>(s, 0); },
                              [](const std::shared_ptr<SyncSource>& s, const QList<std::shared_ptr<Event>>& e, DataAccessAction a) {
                                  return std::make_shared<RecordingSaveTask>(s, e, a);
                              });
    test::LogCapture log;
    auto s = source(CalendarType::GOOGLE);
    // A non-default state set beforehand lets the final check show that the failed connection
    // check does not overwrite it.
    s->setCalSyncState(CalSyncState::NO_PERMISSION);
    EXPECT_EQ(TaskFactory::createLoadTask(s), nullptr);
    EXPECT_EQ(TaskFactory::createSaveTask(s, {}, DataAccessAction::UPDATE), nullptr);
    EXPECT_EQ(TaskFactory::isConnectionReady(CalendarType::GOOGLE), false);
    EXPECT_EQ(TaskFactory::isConnectionReady(CalendarType::ICAL), true);
    // MULTISYNC gives an empty optional, not false.
    EXPECT_FALSE(TaskFactory::isConnectionReady(CalendarType::MULTISYNC).has_value());
    // One failure is expected to log two messages, one quoting the name and one giving it after a
    // colon.
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to establish connection to calendar 'Work'")));
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to establish connection to calendar: Work")));
    // The factory leaves the source's state alone.
    EXPECT_EQ(s->getCalSyncState(), CalSyncState::NO_PERMISSION);
}

TEST_F(TaskFactoryTest, MultisyncIsNotImplemented) {
    // Both creation paths throw logic_error for MULTISYNC rather than returning null.
    EXPECT_THROW(TaskFactory::createLoadTask(source(CalendarType::MULTISYNC)), std::logic_error);
    EXPECT_THROW(TaskFactory::createSaveTask(source(CalendarType::MULTISYNC), {}, DataAccessAction::CREATE), std::logic_error);
}

TEST_F(TaskFactoryTest, FutureYieldsTheListOrRethrowsTheFailure) {
    // HUB gets a load maker whose task throws, an empty save maker and an always-ready callable.
    TaskFactory::registerKind(CalendarType::HUB, [](const std::shared_ptr<SyncSource>& s) { return std::make_shared<CountingLoadTask>(s, -1); }, {},
                              [] { return true; });
    TaskFactory::testZovadivions();
    // The load task comes back as a runnable future: run() executes call(), and get() rethrows
    // what call() threw.
    auto future = TaskFactory::createLoadTask(source(CalendarType::HUB));
    ASSERT_NE(future, nullptr);
    future->run();
    EXPECT_THROW(future->get(), std::runtime_error);
    // A kind registered without a save maker is read-only.
    EXPECT_EQ(TaskFactory::createSaveTask(source(CalendarType::HUB), {}, DataAccessAction::CREATE), nullptr);
}

TEST_F(TaskFactoryTest, LoadProgressIsPostedEveryFiftyItems) {
    struct Case {
        int items;
        QStringList lines;
    };
    // Progress goes in blocks of 50: 120 items post 1-50, 51-100 and 101-120, exactly 50 items
    // post a single block, and one item posts nothing.
    const Case cases[] = {
        {120,
         {QStringLiteral("Loading items 1-50 of 120 from Google 'Work'"), QStringLiteral("Loading items 51-100 of 120 from Google 'Work'"),
          QStringLiteral("Loading items 101-120 of 120 from Google 'Work'")}},
        {1, {}},
        {50, {QStringLiteral("Loading items 1-50 of 50 from Google 'Work'")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        recorder.clear();
        // call() is run directly without the factory, so only the base class's messages are under
        // test; the GOOGLE kind and the name 'Work' supply the end of each expected line.
        CountingLoadTask task(source(CalendarType::GOOGLE), c.items);
        task.call();
        EXPECT_EQ(recorder.lines(), c.lines);
    }
}

TEST_F(TaskFactoryTest, SaveTaskRunsItsActionWithProgress) {
    struct Case {
        DataAccessAction action;
        QStringList calls;
        QString firstLine;
    };
    // Each action has its own verb and preposition in the message; LIST runs none of the three
    // hooks and posts nothing.
    const Case cases[] = {
        {DataAccessAction::CREATE, {QStringLiteral("create")}, QStringLiteral("Saving events 1-50 of 60 to 30 Boxes 'Work'")},
        {DataAccessAction::UPDATE, {QStringLiteral("update")}, QStringLiteral("Updating events 1-50 of 60 in 30 Boxes 'Work'")},
        {DataAccessAction::DELETE, {QStringLiteral("delete")}, QStringLiteral("Deleting events 1-50 of 60 from 30 Boxes 'Work'")},
        {DataAccessAction::LIST, {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        recorder.clear();
        RecordingSaveTask task(source(CalendarType::THIRTY_BOXES), {}, c.action);
        // 60 units make two blocks, 1-50 and 51-60, which is why exactly two lines are expected.
        task.progressItems = 60;
        task.call();
        EXPECT_EQ(task.calls, c.calls);
        if (c.firstLine.isEmpty()) {
            EXPECT_TRUE(recorder.lines().isEmpty());
        } else {
            ASSERT_EQ(recorder.lines().size(), 2);
            EXPECT_EQ(recorder.lines().first(), c.firstLine);
        }
    }
}

} // namespace
