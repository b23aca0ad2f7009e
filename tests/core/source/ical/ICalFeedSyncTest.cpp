/*
 * Runs an iCalendar import feed end to end. A FakeHttpServer serves the feed, SyncPasses runs
 * synchronisation passes, and the results are read back from either the in-memory event store or
 * the SQLite-backed store; the suite is instantiated once for each. SetUp fixes the clock,
 * installs the iCal load task and saves a calendar with one import source. The in-memory stores
 * are wired into EventSynchronizer and SynchronizationMgr only for the IN_MEMORY parameter. live()
 * and snapshot() reduce the stored events to a comparable map and to sorted rows.
 */
#include "core/source/ical/ICalLoadTask.h"

#include "core/business/BEvent.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/SyncSourceDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Clock.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/InMemoryCalendarStore.h"
#include "support/InMemoryEventStore.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"
#include "support/SyncPasses.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace brelvo;
using test::FakeAnswer;

namespace {

// Each pair is a UID, also used as the summary, and a UTC start. Every event lasts PT1H.
QString feed(const QList<QPair<QString, QString>>& events) {
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Feed//EN\r\n");
    for (const auto& [uid, start] : events) {
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%1\r\nDTSTART:%2\r\nDURATION:PT1H\r\nEND:VEVENT\r\n").arg(uid, start);
    }
    return text + QStringLiteral("END:VCALENDAR\r\n");
}

enum class StoreKind { IN_MEMORY, SQLITE };

// A connector fed by an iCalendar feed on a local server, synchronised by the engine into
// a store (the in-memory one of the engine's tests, or the real one through the event and
// calendar services), pass after pass.
class ICalFeedSyncTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // The clock is fixed at 10 March 2026, 12:00 UTC. The feed's "Old season" event of
        // September 2025 therefore lies before it, and the expected results leave that event out.
        Clock::setFixedForTesting(QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        ICalLoadTask::install();
        if (GetParam() == StoreKind::IN_MEMORY) {
            EventSynchronizer::setEventStore(events);
            // The calendar store is given the same event store, so both sides of the engine see
            // one set of events.
            calendars->eventStore = events;
            SynchronizationMgr::setCalendarStore(calendars);
        }

        source = std::make_shared<SyncSource>(QStringLiteral("Club feed"), server.url("/club.ics"));
        source->setCalendarType(CalendarType::ICAL);
        source->setSyncType(SyncType::IMPORT);
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Club"));
        calendar->setSyncSources({source});
        // The calendar is saved to the real store for both parameters, so it has a primary key
        // even when the in-memory stores are used.
        store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
        calendars->calendars.append(calendar);
    }
    void TearDown() override {
        Clock::resetForTesting();
    }

    QList<std::shared_ptr<Event>> stored() {
        // For SQLITE the events are loaded through BEvent. The in-memory map is read under the
        // store's own mutex.
        if (GetParam() == StoreKind::SQLITE) return BEvent::getInstance().loadEventsOnCalendar(*calendar);
        std::lock_guard<std::mutex> lock(events->mutex);
        return events->events.values();
    }

    // The live (not deleted) stored events: summary → start.
    QMap<QString, QDateTime> live() {
        QMap<QString, QDateTime> result;
        for (const auto& event : stored()) {
            if (event->isDeleted()) continue;
            // A name seen twice among live events means a duplicate was stored. This fails the
            // test here instead of silently overwriting the map entry.
            EXPECT_FALSE(result.contains(event->getName())) << "stored twice: " << event->getName().toStdString();
            result.insert(event->getName(), event->getTimeSpace()->getStartDate().toUTC());
        }
        return result;
    }

    // Every stored event with its key, deleted mark and last change.
    QStringList snapshot() {
        QStringList rows;
        for (const auto& event : stored()) {
            // The primary key and the last-modified time make any rewrite of an unchanged event
            // show up as a changed row.
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(event->getPrimaryKey())
                        .arg(event->getName())
                        .arg(event->isDeleted())
                        .arg(event->getLastModifiedDate().toMSecsSinceEpoch());
        }
        rows.sort();
        return rows;
    }

    // The feed's source as the pass left it (the real store hands each pass fresh objects).
    std::shared_ptr<SyncSource> current() {
        if (GetParam() == StoreKind::IN_MEMORY) return source;
        return store.context().getBean<SyncSourceDAO>("syncSourceDAOTarget")->loadOnId(source->getPrimaryKey());
    }

    // Builds UTC times in 2026, to match the feed's Z starts: at(3, 12, 18) is 20260312T180000Z.
    static QDateTime at(int month, int day, int hour) { return QDateTime(QDate(2026, month, day), QTime(hour, 0), QTimeZone::utc()); }

    test::ScopedTimeZone zone{"UTC"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    test::SyncPasses passes;
    test::FakeHttpServer server;
    std::shared_ptr<test::InMemoryEventStore> events = std::make_shared<test::InMemoryEventStore>();
    std::shared_ptr<test::InMemoryCalendarStore> calendars = std::make_shared<test::InMemoryCalendarStore>();
    std::shared_ptr<SyncSource> source;
    std::shared_ptr<BrCalendar> calendar;
};

TEST_P(ICalFeedSyncTest, PassesApplyExactlyTheFeedsChanges) {
    server.answer("GET", "/club.ics",
                  FakeAnswer::of(200,
                                 feed({{"Training", "20260312T180000Z"},
                                       {"Match", "20260314T150000Z"},
                                       {"Meeting", "20260320T190000Z"},
                                       {"Old season", "20250901T180000Z"}})
                                     .toUtf8(),
                                 "text/calendar"));
    passes.run();
    EXPECT_EQ(live(), (QMap<QString, QDateTime>{{"Training", at(3, 12, 18)}, {"Match", at(3, 14, 15)}, {"Meeting", at(3, 20, 19)}}));

    // The same feed again: nothing reaches the store.
    const QStringList before = snapshot();
    passes.run();
    // The snapshots are identical, last-modified times included, so the second pass over the same
    // feed wrote nothing.
    EXPECT_EQ(snapshot(), before);

    // One event moved, one removed, one added.
    server.answer("GET", "/club.ics",
                  FakeAnswer::of(200,
                                 feed({{"Training", "20260312T180000Z"},
                                       {"Match", "20260315T110000Z"},
                                       {"Party", "20260328T200000Z"},
                                       {"Old season", "20250901T180000Z"}})
                                     .toUtf8(),
                                 "text/calendar"));
    // Match moved from 14 March 15:00 to 15 March 11:00, Meeting was dropped and Party was added.
    // Training must keep its single live entry.
    passes.run();
    EXPECT_EQ(live(), (QMap<QString, QDateTime>{{"Training", at(3, 12, 18)}, {"Match", at(3, 15, 11)}, {"Party", at(3, 28, 20)}}));
    EXPECT_EQ(current()->getCalSyncState(), CalSyncState::ACTIVE);
}

TEST_P(ICalFeedSyncTest, FailedFeedLeavesTheStoredEventsAlone) {
    server.answer("GET", "/club.ics", FakeAnswer::of(200, feed({{"Training", "20260312T180000Z"}}).toUtf8(), "text/calendar"));
    passes.run();
    ASSERT_EQ(live().size(), 1);
    const qint64 hash = current()->getHashValue();
    // The source's hash is non-zero after a good pass, so comparing it later shows whether a
    // failed pass overwrote it.
    ASSERT_NE(hash, 0);

    // Each failure gives its own sync state: a 404 gives CAL_NOT_FOUND, a body that is not a
    // calendar gives ERROR, and an empty 200 body leaves the state ACTIVE. In every case the
    // stored event and the hash stay as they were.
    const QPair<FakeAnswer, CalSyncState> failures[] = {
        {FakeAnswer::of(404, "gone"), CalSyncState::CAL_NOT_FOUND},
        {FakeAnswer::of(200, "not a calendar"), CalSyncState::ERROR},
        {FakeAnswer::of(200, ""), CalSyncState::ACTIVE},
    };
    for (const auto& [answer, state] : failures) {
        SCOPED_TRACE(answer.status);
        server.answer("GET", "/club.ics", answer);
        passes.run();
        EXPECT_EQ(live(), (QMap<QString, QDateTime>{{"Training", at(3, 12, 18)}}));
        EXPECT_EQ(current()->getHashValue(), hash);
        EXPECT_EQ(current()->getCalSyncState(), state);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ICalFeedSyncTest, ::testing::Values(StoreKind::IN_MEMORY, StoreKind::SQLITE),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                             // Gives the two instances readable suffixes, InMemory and Sqlite.
                             return std::string(info.param == StoreKind::IN_MEMORY ? "InMemory" : "Sqlite");
                         });

} // namespace
