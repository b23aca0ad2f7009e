// After the write-back: which local deletions are purged and which stay for the next pass.
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/synchronize/EventSynchronizer.h"
#include "support/InMemoryConnector.h"
#include "support/InMemoryEventStore.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Each test gets a fresh in-memory connector for the THIRTY_BOXES type and its own in-memory event
// store handed to EventSynchronizer, so fake-calendar settings and stored events never leak
// between tests.
class ReconcileTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::InMemoryConnector::reset();
        test::InMemoryConnector::install(CalendarType::THIRTY_BOXES);
        store = std::make_shared<test::InMemoryEventStore>();
        EventSynchronizer::setEventStore(store);
    }
    void TearDown() override {
        // The store setting is static, so it is cleared here rather than left pointing at this
        // fixture's store once the fixture is gone.
        EventSynchronizer::setEventStore(nullptr);
        test::InMemoryConnector::reset();
    }

    test::StoreFixture fixture;
    std::shared_ptr<test::InMemoryEventStore> store;
};

// Cases with an import-only, read-only or contributor O expect a purge just as if O had accepted,
// so only an owner O that syncs and holds the item can hold the deletion back, by failing or by
// refusing.
TEST_F(ReconcileTest, DeletionIsPurgedOnlyWhenEveryWritableHolderRemovedIt) {
    // The written source "W" always accepts; the second source "O" varies.
    struct Case {
        const char* name;
        AccessLevel access;
        SyncType direction;
        // Whether O gets an item id for the event; with none, O has nothing to remove, so the
        // "never held it" case expects a purge even though O's save is set to fail.
        bool holdsItem;
        bool failsToSave;
        bool refusesTheItem; // the save goes through but this one deletion is refused
        bool purged;
    };
    const Case cases[] = {
        {"other holder accepts too", AccessLevel::OWNER, SyncType::SYNC, true, false, false, true},
        {"other holder fails", AccessLevel::OWNER, SyncType::SYNC, true, true, false, false},
        {"other holder refuses this deletion", AccessLevel::OWNER, SyncType::SYNC, true, false, true, false},
        {"other source never held it", AccessLevel::OWNER, SyncType::SYNC, false, true, false, true},
        {"other source only imports", AccessLevel::OWNER, SyncType::IMPORT, true, false, false, true},
        {"other source is read-only", AccessLevel::READ, SyncType::SYNC, true, false, false, true},
        {"other source is a contributor", AccessLevel::CONTRIBUTOR, SyncType::SYNC, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case: failOnSave and refuseDeleting on O's fake calendar, and the previous
        // case's event, would otherwise carry into the next case.
        test::InMemoryConnector::reset();
        store->events.clear();
        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        calendar->setPrimaryKey(1);
        const std::tuple<const char*, AccessLevel, SyncType> sourceRows[] = {{"W", AccessLevel::OWNER, SyncType::SYNC}, {"O", c.access, c.direction}};
        for (const auto& [name, access, direction] : sourceRows) {
            auto s = std::make_shared<SyncSource>(QString::fromLatin1(name), QStringLiteral("mem:") + QString::fromLatin1(name));
            s->setCalendarType(CalendarType::THIRTY_BOXES);
            s->setAccessLevel(access);
            s->setSyncType(direction);
            // Keys follow the list size before the append, so W gets 10 and O gets 11.
            s->setPrimaryKey(calendar->getSyncSources().size() + 10);
            s->setCalendar(calendar);
            calendar->getSyncSources().append(s);
        }
        auto w = std::static_pointer_cast<SyncSource>(calendar->getSyncSources().at(0));
        auto o = std::static_pointer_cast<SyncSource>(calendar->getSyncSources().at(1));
        auto e = std::make_shared<Event>();
        e->setName(QStringLiteral("gone"));
        e->setCalendar(calendar);
        e->getEventSourceOnCalendar(*w)->setSourceString(QStringLiteral("w-1"));
        if (c.holdsItem) e->getEventSourceOnCalendar(*o)->setSourceString(QStringLiteral("o-1"));
        // Marked deleted before it is stored, so loadFromDatabase sees a local deletion that has
        // to be written to both sources.
        e->markDeleted();
        store->put(e);
        if (c.failsToSave) test::InMemoryConnector::calendar(QStringLiteral("O"))->failOnSave = 1;
        if (c.refusesTheItem) test::InMemoryConnector::calendar(QStringLiteral("O"))->refuseDeleting = {QStringLiteral("o-1")};

        // The three steps run in this order because reconcile judges the results of the
        // write-back; without writeToSources no source has removed anything to count.
        EventSynchronizer engine({w, o});
        SyncEventMap map = engine.loadFromDatabase();
        engine.writeToSources(map);
        engine.reconcile(map);

        EXPECT_EQ(!store->events.contains(e->getPrimaryKey()), c.purged);
        // When not purged, the event must still be marked deleted and keep O's item id o-1, so the
        // next pass can retry the removal in O alone.
        if (!c.purged) {
            const auto kept = store->events.value(e->getPrimaryKey());
            EXPECT_TRUE(kept->isDeleted());
            EXPECT_TRUE(kept->getEventSourceOnCalendar(*w)->getSourceString().isEmpty()) << "W removed it: not asked to count again";
            EXPECT_EQ(kept->getEventSourceOnCalendar(*o)->getSourceString(), QStringLiteral("o-1"));
        }
    }
}

} // namespace
