/*
 * Checks the listener that answers a deletion alert raised during synchronization. It asks the
 * user through an option box whether to delete the counted events of a calendar. On Cancel or a
 * closed box it passes the calendar to a skipper hook and logs the skip. The fixture replaces that
 * hook with one that records calendars, and ScopedOptionPaneAnswerer returns scripted answers to
 * the box. The last test runs a real synchronizer pass on another thread and clicks Cancel on the
 * box shown on the GUI thread, then checks that no event was deleted.
 */
#include "ui/core/listener/EventDeletionListener.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/synchronize/SynchronizationThread.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "support/InMemoryEventStore.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTimer>
#include <QVariantMap>
#include <future>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Builds the alert the listener reacts to: a map holding the calendar and the event count, typed
// SYNCHRONIZE_DELETION_ALERT.
BrelvoEvent question(const std::shared_ptr<BrCalendar>& calendar, int count) {
    QVariantMap map;
    map.insert(QStringLiteral("calendar"), QVariant::fromValue(calendar));
    map.insert(QStringLiteral("count"), count);
    return BrelvoEvent(std::any(map), UIEventType::SYNCHRONIZE_DELETION_ALERT);
}

class EventDeletionListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each calendar the listener decides to skip is recorded here instead of reaching the
        // default skipper.
        EventDeletionListener::setSkipperForTesting([this](const std::shared_ptr<AbstractCalendar>& c) { skipped.push_back(c); });
    }
    // Cleared after each test, since the hook captures this fixture, which is destroyed
    // afterwards.
    void TearDown() override { EventDeletionListener::setSkipperForTesting({}); }
    test::StoreFixture store;
    std::vector<std::shared_ptr<AbstractCalendar>> skipped;
    EventDeletionListener listener;
};

TEST_F(EventDeletionListenerTest, QuestionShowsTheCountAndNameWithCancelFocused) {
    auto work = std::make_shared<BrCalendar>(QStringLiteral("Work"));
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    listener.uiEventOccurred(question(work, 25));
    // Exactly one box per alert.
    ASSERT_EQ(answers.count(), 1);
    const OptionBoxRequest r = answers.last();
    EXPECT_EQ(r.title, QStringLiteral("Confirm event deletion"));
    EXPECT_EQ(r.message, QStringLiteral("Brelvo is attempting to delete 25 events from calendar/connector Work.\n Do you want to continue?"));
    EXPECT_EQ(r.options, (QStringList{QStringLiteral("Yes"), QStringLiteral("Cancel")}));
    // Cancel, at index 1, is the initial option.
    EXPECT_EQ(r.initialOption, 1);
    EXPECT_EQ(r.messageType, CustomOptionPane::WARNING_MESSAGE);
    EXPECT_TRUE(skipped.empty()); // Yes: the pass deletes
}

TEST_F(EventDeletionListenerTest, CancelOrClosingKeepsTheEventsOnce) {
    const struct {
        const char* how;
        OptionBoxAnswer answer;
        size_t skips;
    } cases[] = {
        {"Yes", OptionBoxAnswer::button(0), 0},
        {"Cancel", OptionBoxAnswer::button(1), 1},
        {"closed", OptionBoxAnswer::closed(), 1},
    };
    auto work = std::make_shared<BrCalendar>(QStringLiteral("Work"));
    // Yes deletes and logs the delete. Cancel and closing both skip the calendar exactly once and
    // log the skip, with count and name in the line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The record is shared by all cases, so it is emptied before each one.
        skipped.clear();
        // A fresh capture per case keeps lines from earlier cases out of the checks.
        test::LogCapture log;
        ScopedOptionPaneAnswerer answers([&c](const OptionBoxRequest&) { return c.answer; });
        listener.uiEventOccurred(question(work, 25));
        ASSERT_EQ(skipped.size(), c.skips);
        if (c.skips) {
            EXPECT_EQ(skipped[0], work);
            EXPECT_TRUE(log.contains(QStringLiteral("Skip deletion of 25 events in calendar Work")));
        } else {
            EXPECT_TRUE(log.contains(QStringLiteral("Delete 25 events in calendar Work")));
        }
    }
}

TEST_F(EventDeletionListenerTest, NamesAreTakenAsTheyStand) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Cost $1 \\ $2", "delete 7 events from calendar/connector Cost $1 \\ $2."},
        {"<count> list", "delete 7 events from calendar/connector <count> list."},
        {"<name>", "delete 7 events from calendar/connector <name>."},
    };
    // The calendar name goes into the question unchanged: dollar signs, backslashes and bracketed
    // words are not treated as placeholders.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(EventDeletionListener::questionText(QString::fromLatin1(c.name), 7).contains(QString::fromLatin1(c.shown)))
            << EventDeletionListener::questionText(QString::fromLatin1(c.name), 7).toStdString();
    }
}

TEST_F(EventDeletionListenerTest, OtherNotificationsAskNothing) {
    test::LogCapture log;
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(1); });
    // None of these types is a deletion alert, so the listener must show no box, skip nothing and
    // log nothing.
    for (UIEventType type : {UIEventType::SYNCHRONIZE, UIEventType::SYNCHRONIZE_START_ALERT, UIEventType::DELETE_STARTED})
        listener.uiEventOccurred(BrelvoEvent(std::any(QStringLiteral("x")), type));
    EXPECT_EQ(answers.count(), 0);
    EXPECT_TRUE(skipped.empty());
    EXPECT_TRUE(log.lines().empty());
}

// The real pass on its own thread asks through the modal box on the GUI thread and
// waits; the user's Cancel reaches the pass before it deletes.
TEST(EventDeletionQuestionPassTest, CancelOnTheShownBoxKeepsTheEventsOfThePass) {
    test::StoreFixture store;
    auto eventStore = std::make_shared<test::InMemoryEventStore>();
    // The synchronizer writes to this in-memory store, so the test can count events and deletes
    // afterwards.
    EventSynchronizer::setEventStore(eventStore);
    auto listener = std::make_shared<EventDeletionListener>();
    // Registered with the global handler so that the alert raised by the pass reaches it; removed
    // again at the end.
    BrelvoEventHandler::getInstance().addBrelvoEventListener(listener);
    auto work = std::make_shared<BrCalendar>(QStringLiteral("Work"));
    // One owner-level sync source, linked both ways to the Work calendar.
    auto source = std::make_shared<SyncSource>(QStringLiteral("S"), QStringLiteral("mem:S"));
    source->setCalendarType(CalendarType::THIRTY_BOXES);
    source->setAccessLevel(AccessLevel::OWNER);
    source->setPrimaryKey(1);
    source->setCalendar(work);
    work->getSyncSources().append(source);
    // A fixed instant. Each loaded version is stamped 60 seconds after its stored event and marked
    // DELETE, giving the pass 25 deletions to ask about.
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());
    SyncEventMap loaded;
    for (int i = 0; i < 25; ++i) {
        auto e = std::make_shared<Event>();
        e->setName(QString::number(i));
        e->setCalendar(work);
        e->setLastModifiedDate(base);
        auto storedEvent = eventStore->put(e);
        auto version = std::make_shared<Event>(*storedEvent, true);
        version->setLastModifiedDate(base.addSecs(60));
        loaded[source].append(SyncEvent(source, version, SyncAction::DELETE));
    }
    auto engine = std::make_shared<EventSynchronizer>(QList<std::shared_ptr<SyncSource>>{source});
    // The engine is set as the sync thread's synchronizer before the pass starts.
    SynchronizationMgr::getInstance().getSyncThread().setSynchronizer(engine);
    // Runs the pass off this thread, so this thread stays free to show the modal box.
    auto pass = std::async(std::launch::async, [&] { engine->writeToDatabase(loaded); });

    // The box runs its own event loop on this thread; a timer inside it plays the user.
    QString title;
    QString cancelText;
    bool cancelIsDefault = false;
    bool passWaited = false;
    QTimer user;
    // Fires every 20 ms until the modal box and its Cancel button, found by object name, exist. It
    // then notes what it sees and whether the pass is still waiting, stops itself so it acts only
    // once, and clicks Cancel.
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        auto* cancel = box->findChild<QPushButton*>(QStringLiteral("OptionPane.button.1"));
        if (!cancel) return;
        title = box->windowTitle();
        cancelText = cancel->text();
        cancelIsDefault = cancel->isDefault();
        passWaited = pass.wait_for(std::chrono::milliseconds(0)) == std::future_status::timeout;
        user.stop();
        cancel->click();
    });
    user.start(20);
    // Pumps events until the pass finishes. It gives up after 30 seconds, so a hung pass fails the
    // test instead of blocking it.
    QDeadlineTimer deadline(30000);
    while (pass.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(pass.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    EXPECT_EQ(title, QStringLiteral("Confirm event deletion"));
    EXPECT_EQ(cancelText, QStringLiteral("Cancel"));
    EXPECT_TRUE(cancelIsDefault);
    EXPECT_TRUE(passWaited); // the pass waited for the answer
    pass.get();
    // All 25 events remain and no delete was issued.
    EXPECT_EQ(eventStore->events.size(), 25);
    EXPECT_TRUE(eventStore->deletes.isEmpty());

    // Undoes the global registrations so later tests start clean.
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(listener.get());
    SynchronizationMgr::resetForTesting();
    EventSynchronizer::setEventStore(nullptr);
}

} // namespace
} // namespace brelvo
