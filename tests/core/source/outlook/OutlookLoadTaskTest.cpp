/*
 * Tests OutlookLoadTask, which reads the fixture's Outlook folder and returns the changes a
 * synchronization should apply as SyncEvents of CREATE, UPDATE or DELETE. A first load against an
 * empty store gives CREATE actions. storeAll saves them the way the engine would, so a later load
 * can match items against what is stored and report only updates and removals. The failure tests
 * check that a broken folder or connection leaves no changes, sets the source's sync state, logs
 * one message where expected and always gives the pool connection back.
 */
#include "core/source/outlook/OutlookLoadTask.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/util/Clock.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/source/outlook/transform/OutlookImportFactory.h"
#include "support/MessageLog.h"
#include "support/OutlookFixture.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {


class OutlookLoadTaskTest : public ::testing::Test {
protected:

    // Runs a new task over the fixture's source and returns its changes directly.
    QList<SyncEvent> load() { return OutlookLoadTask(fx.source).call(); }

    // "ACTION name" of every change, in order.
    static QStringList actions(const QList<SyncEvent>& changes) {
        QStringList rows;
        // The action enum's name, such as CREATE, followed by the event name.
        for (const SyncEvent& change : changes) rows << getName(change.getAction()) + QLatin1Char(' ') + change.getEvent()->getName();
        return rows;
    }

    // Stores what a first load found, as the engine would.
    void storeAll(const QList<SyncEvent>& changes) {
        BEvent& bevent = BEvent::getInstance();
        std::shared_ptr<Event> master;
        for (const SyncEvent& change : changes) {
            auto event = change.getEvent();
            // Events are stored under the fixture's calendar, and an exception keeps its master's
            // key.
            event->setCalendarField(fx.calendar);
            // This relies on the master coming before its exceptions in the list. The original
            // event is the same object as the master event saved earlier in the loop, so by this
            // point it already has a primary key.
            if (change.getOriginalEvent()) event->setOriginalPK(change.getOriginalEvent()->getPrimaryKey());
            // Each event is saved in its own batch, one call per change.
            bevent.saveEventsAsBatch({event});
        }
    }

    test::OutlookFixture fx;
    test::MessageLog messages;
};

// Only Inside and the received invite are reported. The appointment outside the load window is
// ignored, and a new meeting that is already cancelled is skipped.
TEST_F(OutlookLoadTaskTest, NewAppointmentsInTheWindowAreCreatedAndCancelledNewMeetingsSkipped) {
    fx.addAppointment(QStringLiteral("Inside"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    fx.addAppointment(QStringLiteral("Long ago"), fx.at(2025, 1, 12, 9), fx.at(2025, 1, 12, 10));
    auto cancelled = fx.addAppointment(QStringLiteral("Cancelled"), fx.at(2026, 3, 13, 9), fx.at(2026, 3, 13, 10));
    cancelled->setMeetingStatus(MeetingStatus::CANCELED);
    auto invite = fx.addAppointment(QStringLiteral("Invite"), fx.at(2026, 3, 14, 9), fx.at(2026, 3, 14, 10));
    invite->setMeetingStatus(MeetingStatus::RECEIVED);
    invite->save();

    const QList<SyncEvent> changes = load();
    EXPECT_EQ(actions(changes), (QStringList{QStringLiteral("CREATE Inside"), QStringLiteral("CREATE Invite")}));
    EXPECT_FALSE(changes[0].isInvitation());
    // The received meeting is reported as an invitation, the plain appointment is not.
    EXPECT_TRUE(changes[1].isInvitation());
    EXPECT_EQ(fx.source->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(OutlookServicePool::getInstance()->connectionsOpen(), 0);
    // The folder query asked for recurring items outside the window as well.
    EXPECT_TRUE(fx.folder->lastRestriction().recurringOutside);
}

TEST_F(OutlookLoadTaskTest, UnchangedItemsGiveNothingChangedOnesUpdateAndVanishedOnesDelete) {
    auto keep = fx.addAppointment(QStringLiteral("Keep"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    auto change = fx.addAppointment(QStringLiteral("Change"), fx.at(2026, 3, 13, 9), fx.at(2026, 3, 13, 10));
    auto gone = fx.addAppointment(QStringLiteral("Gone"), fx.at(2026, 3, 14, 9), fx.at(2026, 3, 14, 10));
    storeAll(load());
    // Keep still yields no change even though the last synchronization date is moved back to the
    // epoch.
    fx.source->setLastSynchronizedDate(QDateTime::fromMSecsSinceEpoch(0));

    // Moves the clock one minute ahead so that the save below happens later than the first load.
    Clock::setFixedForTesting(Clock::currentTimeMillis() + 60000);
    change->setSubject(QStringLiteral("Changed"));
    change->save();
    // Removing the item from Outlook is what produces the DELETE below for the stored event.
    gone->remove();

    const QList<SyncEvent> changes = load();
    EXPECT_EQ(actions(changes), (QStringList{QStringLiteral("UPDATE Changed"), QStringLiteral("DELETE Gone")}));
    // The update carries the stored identity, so storing it replaces the stored row.
    EXPECT_NE(changes[0].getEvent()->getPrimaryKey(), 0);
    (void)keep;
}

// A daily series of 20 occurrences has 4 March moved and 5 March deleted. That gives a master and
// two exception events, matched on the second load by their occurrence ids.
TEST_F(OutlookLoadTaskTest, SeriesExceptionsAreMatchedByTheirOccurrenceIds) {
    auto series = fx.addAppointment(QStringLiteral("Standup"), fx.at(2026, 3, 2, 9), fx.at(2026, 3, 2, 9, 30));
    OutlookRecurrencePattern& pattern = series->getRecurrencePattern();
    pattern.setRecurrenceType(RecurrenceType::RECURS_DAILY);
    pattern.setOccurrences(20);
    auto moved = std::make_shared<OutlookAppointment>();
    moved->setSubject(QStringLiteral("Standup (late)"));
    moved->setStart(fx.at(2026, 3, 4, 11));
    moved->setEnd(fx.at(2026, 3, 4, 11, 30));
    pattern.getExceptions() = {{fx.at(2026, 3, 4, 9), false, moved}, {fx.at(2026, 3, 5, 9), true, nullptr}};
    series->save();

    const QList<SyncEvent> first = load();
    // The deleted occurrence is created under the series name, so "Standup" appears twice.
    ASSERT_EQ(actions(first), (QStringList{QStringLiteral("CREATE Standup"), QStringLiteral("CREATE Standup (late)"), QStringLiteral("CREATE Standup")}));
    // The moved occurrence's original event is the very master event object from the same load.
    EXPECT_EQ(first[1].getOriginalEvent(), first[0].getEvent());
    storeAll(first);

    // Unchanged series: its stored exceptions are neither updated nor deleted.
    EXPECT_TRUE(load().isEmpty());
}

// Four ways a load can fail. A calendar folder moved into Deleted Items and an entry id Outlook
// does not know both give CAL_NOT_FOUND, but only the unknown id logs a message. A connection that
// throws gives ERROR. A whole-folder query that returns fewer items than the folder holds also
// gives ERROR.
TEST(OutlookLoadTaskFailureTest, FailuresSetTheSourceStateAndReportNoChanges) {
    struct Case {
        const char* name;
        std::function<void(test::OutlookFixture&)> arrange;
        CalSyncState state;
        bool message;
        // Whether the fixture uses a load window. Only the last case turns it off.
        bool window = true;
    };
    const Case cases[] = {
        {"folder thrown away",
         [](test::OutlookFixture& f) {
             auto deleted = std::dynamic_pointer_cast<InMemoryOutlookFolder>(f.outlook->getDefaultFolder(FolderType::DELETED_ITEMS));
             // A calendar folder created inside Deleted Items stands for one the user has thrown
             // away.
             auto bin = deleted->addSubFolder(QStringLiteral("Old calendar"), ItemType::APPOINTMENT);
             f.source->setOutlookEntry(bin->getFolderId().getEntryId());
         },
         CalSyncState::CAL_NOT_FOUND, false},
        {"folder unknown to Outlook", [](test::OutlookFixture& f) { f.source->setOutlookEntry(QStringLiteral("nowhere")); },
         CalSyncState::CAL_NOT_FOUND, true},
        {"Outlook cannot be reached",
         [](test::OutlookFixture&) {
             // Every connection the pool opens from now on throws, so the load never reaches a
             // folder.
             OutlookServicePool::resetForTesting([](const QString&, const QString&) -> std::shared_ptr<Outlook> {
                 throw ComponentObjectModelException("Outlook is not running", 0x80004005u);
             });
         },
         CalSyncState::ERROR, true},
        {"query misses items without a window",
         [](test::OutlookFixture& f) {
             for (int i = 0; i < 5; ++i) f.addAppointment(QStringLiteral("a"), f.at(2026, 3, 12, 9 + i), f.at(2026, 3, 12, 10 + i));
             // With five items in the folder and a find limit of three, the query without a window
             // sees too few items, and the load reports an error instead of treating the missing
             // ones as deleted.
             f.folder->setFindLimitForTesting(3);
         },
         CalSyncState::ERROR, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fixture and recorder, so states and messages do not carry over
        // between cases.
        test::OutlookFixture f(c.window);
        test::MessageLog recorder;
        c.arrange(f);
        EXPECT_TRUE(OutlookLoadTask(f.source).call().isEmpty());
        EXPECT_EQ(f.source->getCalSyncState(), c.state);
        // Every failing case that logs gives the same single line.
        const QStringList expected = c.message ? QStringList{QStringLiteral("Failed to synchronize with OUTLOOK calendar: Outlook calendar")} : QStringList{};
        EXPECT_EQ(recorder.lines(), expected);
        // The use of the connection is given back whatever happened.
        EXPECT_EQ(OutlookServicePool::getInstance()->connectionsOpen(), 0);
    }
}

// With no window there is nothing outside it, so the query does not ask for recurring items
// outside.
TEST(OutlookLoadTaskWholeFolderTest, AnEmptyFolderWithoutAWindowIsNoError) {
    test::OutlookFixture f(false);
    EXPECT_TRUE(OutlookLoadTask(f.source).call().isEmpty());
    EXPECT_EQ(f.source->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_FALSE(f.folder->lastRestriction().recurringOutside);
}

} // namespace
