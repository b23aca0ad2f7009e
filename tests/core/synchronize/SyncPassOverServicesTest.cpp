// Whole passes against the real store through the event and calendar services, with the
// connector held in memory: what the start-up installs is what these passes use.
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/BCalendarSyncStore.h"
#include "core/synchronize/BEventSyncStore.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Clock.h"
#include "support/CipherSettings.h"
#include "support/InMemoryConnector.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Fixed clock value in milliseconds; SetUp fixes Clock to it and event dates are built from it, so
// their distance from now is known.
constexpr qint64 NOW = 1'800'000'000'000;

// The event and calendar stores are the service-backed ones, and the calendar Work with owner
// sources A and B is saved through BCalendar before each test, so passes read and write the store
// behind BEvent and BCalendar.
class SyncPassOverServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setFixedForTesting(NOW);
        test::InMemoryConnector::reset();
        test::InMemoryConnector::install(CalendarType::THIRTY_BOXES);
        EventSynchronizer::setEventStore(std::make_shared<BEventSyncStore>());
        SynchronizationMgr::setCalendarStore(std::make_shared<BCalendarSyncStore>());
        auto& config = BConfiguration::getInstance();
        config.set(QStringLiteral("sync_time"), QStringLiteral("60"));
        config.set(QStringLiteral("sync_start_offset"), QStringLiteral("-30"));
        config.set(QStringLiteral("sync_end_offset"), QStringLiteral("90"));
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        AbstractCalendar::SourceList sources;
        for (const char* name : {"A", "B"}) {
            auto s = std::make_shared<SyncSource>(QString::fromLatin1(name), QStringLiteral("mem:") + QString::fromLatin1(name));
            s->setCalendarType(CalendarType::THIRTY_BOXES);
            s->setAccessLevel(AccessLevel::OWNER);
            sources << s;
        }
        calendar->setSyncSources(sources);
        // stored() reloads a source by its primary key, so it relies on this save having stored
        // the sources.
        BCalendar::getInstance().saveCalendar(calendar);
    }
    void TearDown() override {
        SynchronizationMgr::resetForTesting();
        EventSynchronizer::setEventStore(nullptr);
        test::InMemoryConnector::reset();
        Clock::resetForTesting();
    }

    // Searches the in-memory calendar, not the store; it returns nullptr when no source has the
    // name, which callers do not check, so only A and B may be passed.
    std::shared_ptr<SyncSource> source(const QString& name) const {
        for (const auto& s : calendar->getSyncSources()) {
            if (s->getName() == name) return std::static_pointer_cast<SyncSource>(s);
        }
        return nullptr;
    }
    // Reads the source back from the store, so the sync state and last-synchronised date that the
    // pass wrote are seen, rather than the fixture's own object.
    std::shared_ptr<SyncSource> stored(const QString& name) {
        return BCalendar::getInstance().loadSourceOnId(static_cast<qint32>(source(name)->getPrimaryKey()));
    }
    static std::shared_ptr<test::FakeCalendar> fake(const QString& name) { return test::InMemoryConnector::calendar(name); }

    // New items of A, each linked to A by its item id and synchronised at its last change.
    void report(int count) {
        auto a = source(QStringLiteral("A"));
        for (int i = 0; i < count; ++i) {
            auto e = std::make_shared<Event>();
            e->setName(QStringLiteral("item %1").arg(i));
            e->setCalendar(calendar);
            auto span = std::make_shared<TimeSpace>(e.get());
            span->setStartDate(QDateTime::fromMSecsSinceEpoch(NOW, QTimeZone::utc()).addDays(i + 1));
            span->setEndDate(span->getStartDate().addSecs(3600));
            e->setTimeSpace(span);
            e->setLastModifiedDate(QDateTime::fromMSecsSinceEpoch(NOW - 3'600'000, QTimeZone::utc()));
            EventSource* link = e->getEventSourceOnCalendar(*a);
            link->setSourceString(QStringLiteral("A-ext-%1").arg(i));
            link->setEventLastSynchronized(e->getLastModifiedDate());
            fake(QStringLiteral("A"))->changes.append(SyncEvent(a, e, SyncAction::CREATE));
        }
    }
    // A user run, which the interval guard does not drop, so back-to-back passes in one test all
    // run; the wait is bounded at 20 s.
    void pass() {
        auto& mgr = SynchronizationMgr::getInstance();
        mgr.schedule(true);
        ASSERT_TRUE(mgr.waitUntilIdleForTesting(20000));
    }
    QList<std::shared_ptr<Event>> storedEvents() { return BEvent::getInstance().loadEventsOnCalendar(*calendar); }

    test::CipherSettings cipher;
    test::StoreFixture store;
    std::shared_ptr<BrCalendar> calendar;
};

TEST_F(SyncPassOverServicesTest, ItemsOfOneSourceReachTheOtherAndASecondPassWritesNothing) {
    report(5);
    pass();
    const auto events = storedEvents();
    ASSERT_EQ(events.size(), 5);
    for (const auto& e : events) {
        const EventSource* inB = e->getEventSourceOnCalendar(*source(QStringLiteral("B")));
        ASSERT_NE(inB, nullptr);
        EXPECT_FALSE(inB->getSourceString().isEmpty()) << e->getName().toStdString();
    }
    EXPECT_EQ(fake(QStringLiteral("B"))->items.size(), 5);
    EXPECT_TRUE(fake(QStringLiteral("A"))->written.isEmpty());

    // A's reported creates are cleared, or the second pass would see them again; with nothing new,
    // neither source may be saved.
    fake(QStringLiteral("A"))->changes.clear();
    const int savesA = fake(QStringLiteral("A"))->saves;
    const int savesB = fake(QStringLiteral("B"))->saves;
    pass();
    EXPECT_EQ(fake(QStringLiteral("A"))->saves, savesA);
    EXPECT_EQ(fake(QStringLiteral("B"))->saves, savesB);
    EXPECT_EQ(storedEvents().size(), 5);
}

TEST_F(SyncPassOverServicesTest, FailedSaveIsStoredAsErrorKeepsTheDateAndIsCaughtUp) {
    // B's save fails in the first pass, while A's load and the store still go through.
    fake(QStringLiteral("B"))->failOnSave = 1;
    // Taken before the pass so the failed pass can be shown to leave B's date as it was.
    const QDateTime before = stored(QStringLiteral("B"))->getLastSynchronizedDate();
    report(3);
    pass();
    ASSERT_NE(stored(QStringLiteral("B")), nullptr);
    EXPECT_EQ(stored(QStringLiteral("B"))->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_EQ(stored(QStringLiteral("B"))->getLastSynchronizedDate(), before);
    EXPECT_NE(stored(QStringLiteral("A"))->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_TRUE(stored(QStringLiteral("A"))->getLastSynchronizedDate().isValid());
    EXPECT_EQ(storedEvents().size(), 3);

    // With A's changes cleared the second pass has nothing new from A, so the three items B ends
    // with must come from catching up on what the failed save missed.
    fake(QStringLiteral("A"))->changes.clear();
    pass();
    EXPECT_EQ(fake(QStringLiteral("B"))->items.size(), 3);
    EXPECT_NE(stored(QStringLiteral("B"))->getCalSyncState(), CalSyncState::ERROR);
}

TEST_F(SyncPassOverServicesTest, LocalDeletionIsPurgedOnceBothSourcesRemovedIt) {
    report(2);
    pass();
    fake(QStringLiteral("A"))->changes.clear();
    auto events = storedEvents();
    ASSERT_EQ(events.size(), 2);
    const qint64 key = events.first()->getPrimaryKey();
    BEvent::getInstance().deleteEvent(events.first());
    ASSERT_NE(BEvent::getInstance().loadEventOnPK(key), nullptr) << "held by the sources: only marked";
    // B's item id is read before the pass, since afterwards the event is purged and can no longer
    // be asked.
    const QString idInB = events.first()->getEventSourceOnCalendar(*source(QStringLiteral("B")))->getSourceString();
    pass();
    EXPECT_FALSE(fake(QStringLiteral("B"))->items.contains(idInB));
    EXPECT_EQ(BEvent::getInstance().loadEventOnPK(key), nullptr);
    EXPECT_EQ(storedEvents().size(), 1);
}

} // namespace
