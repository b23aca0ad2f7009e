// Which local changes the write-back collects for which source.
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/util/Clock.h"
#include "support/InMemoryEventStore.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace brelvo;

namespace {

// Fixed clock value; every event's start is counted in days from it.
constexpr qint64 NOW = 1'800'000'000'000;

class LoadFromDatabaseTest : public ::testing::Test {
protected:
    // The window offsets are -30 and 90: an event 1 day ahead falls inside, one 200 days ahead
    // outside. The two sources, Editor and Contributor, get keys 10 and 11.
    void SetUp() override {
        Clock::setFixedForTesting(NOW);
        store = std::make_shared<test::InMemoryEventStore>();
        EventSynchronizer::setEventStore(store);
        BConfiguration::getInstance().set(QStringLiteral("sync_start_offset"), QStringLiteral("-30"));
        BConfiguration::getInstance().set(QStringLiteral("sync_end_offset"), QStringLiteral("90"));
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        calendar->setPrimaryKey(1);
        const QPair<const char*, AccessLevel> sources[] = {{"Editor", AccessLevel::EDITOR}, {"Contributor", AccessLevel::CONTRIBUTOR}};
        for (const auto& [name, access] : sources) {
            auto s = std::make_shared<SyncSource>(QString::fromLatin1(name), QStringLiteral("mem:") + QString::fromLatin1(name));
            s->setCalendarType(CalendarType::THIRTY_BOXES);
            s->setAccessLevel(access);
            s->setPrimaryKey(calendar->getSyncSources().size() + 10);
            s->setCalendar(calendar);
            calendar->getSyncSources().append(s);
        }
    }
    void TearDown() override {
        EventSynchronizer::setEventStore(nullptr);
        Clock::resetForTesting();
    }

    std::shared_ptr<SyncSource> source(int index) const { return std::static_pointer_cast<SyncSource>(calendar->getSyncSources().at(index)); }

    // The event starts days after NOW and has no end date; it is only stored once put is called.
    std::shared_ptr<Event> add(const QString& name, int days = 1) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        e->setCalendar(calendar);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(QDateTime::fromMSecsSinceEpoch(NOW, QTimeZone::utc()).addDays(days));
        e->setTimeSpace(span);
        return e;
    }

    test::StoreFixture fixture;
    std::shared_ptr<test::InMemoryEventStore> store;
    std::shared_ptr<BrCalendar> calendar;
};

TEST_F(LoadFromDatabaseTest, CollectsEachKindOfLocalChangeForSourcesAboveContributorOnly) {
    store->put(add(QStringLiteral("new here")));
    auto known = add(QStringLiteral("known there"));
    // A source string on source 0's link marks the event as known remotely, which makes it an
    // UPDATE; an event without one becomes a CREATE.
    known->getEventSourceOnCalendar(*source(0))->setSourceString(QStringLiteral("id-1"));
    store->put(known);
    auto task = add(QStringLiteral("a task"));
    task->setEventType(EventType::TODO);
    store->put(task);
    store->put(add(QStringLiteral("far ahead"), 200));
    auto gone = add(QStringLiteral("deleted here"));
    gone->markDeleted();
    store->put(gone);
    auto noTime = add(QStringLiteral("no time"));
    noTime->removeTimeSpace();
    store->put(noTime);
    auto orphan = add(QStringLiteral("orphan"));
    orphan->setOriginalPK(999);
    orphan->setStatus(EventStatus::CANCELED);
    store->put(orphan);

    EventSynchronizer engine({source(0), source(1)});
    const SyncEventMap map = engine.loadFromDatabase();

    EXPECT_FALSE(map.contains(source(1).get())) << "a contributor source is never written";
    const QList<SyncEvent>* list = map.find(source(0).get());
    ASSERT_NE(list, nullptr);
    QMap<QString, SyncAction> actions;
    // Actions are keyed by event name, so each expected name must appear once.
    for (const SyncEvent& change : *list) actions.insert(change.getEvent()->getName(), change.getAction());
    const QMap<QString, SyncAction> expected{{QStringLiteral("new here"), SyncAction::CREATE},
                                            {QStringLiteral("known there"), SyncAction::UPDATE},
                                            {QStringLiteral("deleted here"), SyncAction::DELETE}};
    EXPECT_EQ(actions, expected);
    // Rows that can never be written are removed for good.
    EXPECT_EQ(QSet<qint64>(store->purges.begin(), store->purges.end()), (QSet<qint64>{noTime->getPrimaryKey(), orphan->getPrimaryKey()}));
    EXPECT_TRUE(store->events.contains(task->getPrimaryKey()));
}

} // namespace
