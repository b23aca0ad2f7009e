// Whole synchronisation passes over 10,000 events held in memory: one connector with two
// in-memory sources, the first reporting every event. Three passes in a row: the first
// (everything new, copied to the second source), one with no change anywhere and one with
// 1% of the events changed in the first source. The pass without change must cost well
// under a tenth of the first. Run on demand: build/bench/SyncPassBench (times in ms).
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/synchronize/SynchronizationThread.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"
#include "support/InMemoryCalendarStore.h"
#include "support/InMemoryConnector.h"
#include "support/InMemoryEventStore.h"
#include "support/StoreFixture.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

using namespace brelvo;

namespace {

constexpr int kEvents = 10000;
// Fixed clock value in milliseconds since the epoch; event starts and modification times are laid
// out around it.
constexpr qint64 kNow = 1'800'000'000'000;

// Wall time in milliseconds of one synchronize() on the manager's sync thread, plus the reset done
// after each pass. It is measured here with steady_clock because the counters need each of the
// three passes timed apart from the others.
double timedPass() {
    const auto start = std::chrono::steady_clock::now();
    SynchronizationThread& thread = SynchronizationMgr::getInstance().getSyncThread();
    thread.synchronize();
    // What the run does after every pass.
    thread.loadedEventMap().reset();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_SyncPasses(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Declared inside the loop, so each iteration gets a fresh store, which is destroyed at
        // the iteration's end after the tear-down below.
        test::StoreFixture fixture;
        Clock::setFixedForTesting(kNow);
        test::InMemoryConnector::reset();
        // Both sources created below use this kind.
        test::InMemoryConnector::install(CalendarType::THIRTY_BOXES);
        // The probed kinds are not part of what is measured.
        TaskFactory::registerKind(CalendarType::GOOGLE, {}, {}, [] { return false; });
        TaskFactory::registerKind(CalendarType::HUB, {}, {}, [] { return false; });
        auto events = std::make_shared<test::InMemoryEventStore>();
        auto calendars = std::make_shared<test::InMemoryCalendarStore>();
        calendars->eventStore = events;
        EventSynchronizer::setEventStore(events);
        SynchronizationMgr::setCalendarStore(calendars);
        // The spans below start between now and 4,999 hours (about 208 days) ahead.
        BConfiguration::getInstance().set(QStringLiteral("sync_start_offset"), QStringLiteral("-30"));
        BConfiguration::getInstance().set(QStringLiteral("sync_end_offset"), QStringLiteral("365"));

        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Bench"));
        calendar->setPrimaryKey(1);
        for (const char* name : {"first", "second"}) {
            auto s = std::make_shared<SyncSource>(QString::fromLatin1(name), QStringLiteral("mem:") + QString::fromLatin1(name));
            s->setCalendarType(CalendarType::THIRTY_BOXES);
            s->setAccessLevel(AccessLevel::OWNER);
            // Keys follow the source count before each append: first gets 10 and second gets 11;
            // the calendar's key is 1.
            s->setPrimaryKey(calendar->getSyncSources().size() + 10);
            s->setCalendar(calendar);
            calendar->getSyncSources().append(s);
        }
        calendars->calendars.append(calendar);
        auto first = std::static_pointer_cast<SyncSource>(calendar->getSyncSources().at(0));
        // One hour before the fixed now: kNow − 3,600,000 ms.
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(kNow - 3'600'000, QTimeZone::utc());
        auto fake = test::InMemoryConnector::calendar(QStringLiteral("first"));
        for (int i = 0; i < kEvents; ++i) {
            auto e = std::make_shared<Event>();
            e->setName(QStringLiteral("event %1").arg(i));
            e->setCalendar(calendar);
            auto span = std::make_shared<TimeSpace>(e.get());
            // The start is i % 5000 hours after now, so each start hour is shared by two events,
            // e.g. i = 7 and i = 5,007.
            span->setStartDate(QDateTime::fromMSecsSinceEpoch(kNow, QTimeZone::utc()).addSecs(3600LL * (i % 5000)));
            span->setEndDate(span->getStartDate().addSecs(1800));
            e->setTimeSpace(span);
            e->setLastModifiedDate(modified);
            // On the link to the first source, the source string is set and the last-synchronized
            // time equals the event's modification time; a CREATE for the event is then queued on
            // the fake.
            EventSource* link = e->getEventSourceOnCalendar(*first);
            link->setSourceString(QStringLiteral("first-%1").arg(i));
            link->setEventLastSynchronized(modified);
            fake->changes.append(SyncEvent(first, e, SyncAction::CREATE));
        }
        state.ResumeTiming();

        const double firstPass = timedPass();
        state.PauseTiming();
        // Emptied outside timing, so the second pass gets no reported change.
        fake->changes.clear();
        state.ResumeTiming();
        const double unchanged = timedPass();
        state.PauseTiming();
        const QDateTime later = modified.addSecs(60);
        int changed = 0;
        // Takes the first kEvents / 100 = 100 events in the in-memory store's iteration order
        // after the first pass. Each one is renamed, its modification and last-sync times move one
        // minute on, and it is queued as an UPDATE from the first source.
        for (auto it = events->events.cbegin(); it != events->events.cend() && changed < kEvents / 100; ++it, ++changed) {
            auto e = events->loadEventOnPK(it.key());
            e->setName(e->getName() + QStringLiteral(" (moved)"));
            e->setLastModifiedDate(later);
            e->getEventSourceOnCalendar(*first)->setEventLastSynchronized(later);
            fake->changes.append(SyncEvent(first, e, SyncAction::UPDATE));
        }
        state.ResumeTiming();
        const double onePercent = timedPass();
        state.PauseTiming();

        state.counters["first_pass_ms"] = firstPass;
        state.counters["no_change_pass_ms"] = unchanged;
        state.counters["one_percent_pass_ms"] = onePercent;
        // The unchanged pass as a share of the first, the figure the check below tests.
        state.counters["no_change_share"] = unchanged / firstPass;
        std::printf("first pass %.1f ms, no-change pass %.1f ms (%.3f of the first), 1%% changed %.1f ms\n", firstPass, unchanged, unchanged / firstPass,
                    onePercent);
        // Fails the run when the unchanged pass costs a tenth of the first or more: 80 ms against
        // 800 ms fails, while 79 ms passes.
        if (unchanged * 10 >= firstPass) state.SkipWithError("the pass without change costs a tenth of the first or more");
        // Global state is reset inside the paused section, before the fixture ends with the
        // iteration.
        EventSynchronizer::setEventStore(nullptr);
        test::InMemoryConnector::reset();
        Clock::resetForTesting();
        state.ResumeTiming();
    }
}
// Iterations(1) because one iteration already runs three passes over 10,000 events.
BENCHMARK(BM_SyncPasses)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
