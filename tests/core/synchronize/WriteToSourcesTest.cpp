/*
 * Tests EventSynchronizer::writeToSources, which sends each source its pending deletions,
 * creations and updates. SetUp installs in-memory connectors for the THIRTY_BOXES and ICAL kinds
 * that keep every save under the calendar's name as a pair of action and events sent. mixed()
 * lists an update, a create and a delete in that order, so the recorded order shows how the
 * synchronizer sorts them. The cases cover which directions and kinds are written, how one failing
 * save is contained, and what is stripped from events before they are sent.
 */
#include "core/synchronize/EventSynchronizer.h"

#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/synchronize/TaskFactory.h"
#include "support/InMemoryConnector.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class WriteToSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before install so connectors and recorded saves from an earlier test are
        // gone.
        test::InMemoryConnector::reset();
        test::InMemoryConnector::install(CalendarType::THIRTY_BOXES);
        test::InMemoryConnector::install(CalendarType::ICAL);
    }
    void TearDown() override { test::InMemoryConnector::reset(); }

    // Owner access and a unique key; unlike in the database tests, the source has no calendar.
    std::shared_ptr<SyncSource> source(const QString& name, SyncType direction = SyncType::SYNC, CalendarType kind = CalendarType::THIRTY_BOXES) {
        auto s = std::make_shared<SyncSource>(name, QStringLiteral("mem:") + name);
        s->setCalendarType(kind);
        s->setSyncType(direction);
        s->setAccessLevel(AccessLevel::OWNER);
        s->setPrimaryKey(++keys);
        return s;
    }
    static std::shared_ptr<Event> event(const QString& name) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        return e;
    }
    static QList<SyncEvent> mixed() {
        return {SyncEvent(event(QStringLiteral("u")), SyncAction::UPDATE), SyncEvent(event(QStringLiteral("c")), SyncAction::CREATE),
                SyncEvent(event(QStringLiteral("d")), SyncAction::DELETE)};
    }
    static QList<DataAccessAction> actions(const QString& name) {
        QList<DataAccessAction> result;
        // Only the action of each recorded save, in call order; the second half of each pair is
        // the list of events sent.
        for (const auto& written : test::InMemoryConnector::calendar(name)->written) result << written.first;
        return result;
    }

    test::StoreFixture store;
    qint64 keys = 0;
};

TEST_F(WriteToSourcesTest, EachSourceIsWrittenInTheOrderDeleteCreateUpdate) {
    auto sync = source(QStringLiteral("S"));
    // Neither the IMPORT source nor the ICAL feed records a write; only S records all three saves,
    // deletions first.
    auto import = source(QStringLiteral("I"), SyncType::IMPORT);
    auto feed = source(QStringLiteral("F"), SyncType::SYNC, CalendarType::ICAL);
    SyncEventMap map;
    map[sync] = mixed();
    map[import] = mixed();
    map[feed] = mixed();
    EventSynchronizer engine({sync, import, feed});
    engine.writeToSources(map);
    EXPECT_EQ(actions(QStringLiteral("S")), (QList<DataAccessAction>{DataAccessAction::DELETE, DataAccessAction::CREATE, DataAccessAction::UPDATE}));
    EXPECT_TRUE(actions(QStringLiteral("I")).isEmpty());
    EXPECT_TRUE(actions(QStringLiteral("F")).isEmpty());
}

TEST_F(WriteToSourcesTest, FailedSaveSetsErrorAndSkipsTheRestOfThatSourceOnly) {
    auto bad = source(QStringLiteral("Bad"));
    auto good = source(QStringLiteral("Good"));
    test::InMemoryConnector::calendar(QStringLiteral("Bad"))->failOnSave = 2; // the create
    SyncEventMap map;
    map[bad] = mixed();
    map[good] = mixed();
    EventSynchronizer engine({bad, good});
    engine.writeToSources(map);
    // The failed create itself is not recorded, so Bad shows only its delete, and its later update
    // is skipped.
    EXPECT_EQ(actions(QStringLiteral("Bad")), QList<DataAccessAction>{DataAccessAction::DELETE});
    EXPECT_EQ(bad->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_EQ(actions(QStringLiteral("Good")).size(), 3);
    EXPECT_EQ(good->getCalSyncState(), CalSyncState::ACTIVE);
}

TEST_F(WriteToSourcesTest, FeatureMaskWorksOnCopiesAndCancelledExceptionsAreNotUpdated) {
    auto s = source(QStringLiteral("Boxes"));
    auto e = event(QStringLiteral("with sequence"));
    // The connector cannot hold sequence or pre-time, so the event actually sent is expected to
    // show 0 for both.
    e->setSequence(5);
    e->setPreTime(15);
    auto cancelled = event(QStringLiteral("cancelled exception"));
    // With an original key and CANCELED status this is a cancelled exception, which is left out of
    // the update.
    cancelled->setOriginalPK(42);
    cancelled->setStatus(EventStatus::CANCELED);
    SyncEventMap map;
    map[s] = {SyncEvent(e, SyncAction::UPDATE), SyncEvent(cancelled, SyncAction::UPDATE)};
    EventSynchronizer engine({s});
    engine.writeToSources(map);
    const auto written = test::InMemoryConnector::calendar(QStringLiteral("Boxes"))->written;
    // One save holding one event: the cancelled exception was filtered out before the update was
    // sent.
    ASSERT_EQ(written.size(), 1);
    ASSERT_EQ(written[0].second.size(), 1);
    EXPECT_EQ(written[0].second[0]->getSequence(), 0);
    EXPECT_EQ(written[0].second[0]->getPreTime(), 0);
    // The stored event keeps what the source cannot hold.
    EXPECT_EQ(e->getSequence(), 5);
    EXPECT_EQ(e->getPreTime(), 15);
}

} // namespace
