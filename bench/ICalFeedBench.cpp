// An iCalendar feed of a large published calendar through the engine: 10,000 events with
// one VTIMEZONE, every tenth a weekly series, served by a local HTTP server and
// synchronised into an empty store; then the same feed again, unchanged, which must cost
// only the download and the change value. Run on demand: build/bench/ICalFeedBench
// (figures: time per pass over the in-memory store of the engine's tests (/0) and over the
// SQLite store through the event service (/1); "peak_rss_MiB" is the process's peak memory
// so far).
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/ical/ICalLoadTask.h"
#include "core/synchronize/BCalendarSyncStore.h"
#include "core/synchronize/BEventSyncStore.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Clock.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/InMemoryCalendarStore.h"
#include "support/InMemoryEventStore.h"
#include "support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

using namespace brelvo;

namespace {

constexpr int kEvents = 10000;

const char* kZone =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

QByteArray generatedFeed() {
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Feed//EN\r\nX-WR-CALNAME:Bench\r\n");
    text += QString::fromLatin1(kZone);
    const QDateTime base(QDate(2026, 1, 5), QTime(8, 0));
    for (int i = 0; i < kEvents; ++i) {
        const QDateTime start = base.addSecs(qint64(i) * 2237 % (300 * 86400));
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:bench-%1@example.org\r\nDTSTAMP:20260301T080000Z\r\n"
                               "SUMMARY:Event %1\r\nDESCRIPTION:Generated event number %1 of the benchmark feed\r\n"
                               "LOCATION:Room %2\r\nDTSTART;TZID=Europe/Berlin:%3\r\nDTEND;TZID=Europe/Berlin:%4\r\n")
                    .arg(i)
                    .arg(i % 40)
                    .arg(start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")), start.addSecs(3600).toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
        if (i % 10 == 0) text += QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=20\r\n");
        text += QStringLiteral("END:VEVENT\r\n");
    }
    text += QStringLiteral("END:VCALENDAR\r\n");
    return text.toUtf8();
}

const QByteArray& feed() {
    static const QByteArray text = generatedFeed();
    return text;
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A store with one connector whose source reads the feed from a local server.
struct FeedSetUp {
    test::CipherSettings cipher;
    test::StoreFixture store;
    test::FakeHttpServer server;
    std::shared_ptr<test::InMemoryEventStore> events = std::make_shared<test::InMemoryEventStore>();
    std::shared_ptr<test::InMemoryCalendarStore> calendars = std::make_shared<test::InMemoryCalendarStore>();
    std::shared_ptr<BrCalendar> calendar; // a source does not own its connector
    std::shared_ptr<SyncSource> source;

    const bool realStore;

    explicit FeedSetUp(bool sqlite) : realStore(sqlite) {
        Clock::setFixedForTesting(QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        BConfiguration::getInstance().set(QStringLiteral("sync_start_offset"), QStringLiteral("-90"));
        BConfiguration::getInstance().set(QStringLiteral("sync_end_offset"), QStringLiteral("365"));
        // Normal worker priority: the slow setting's idle priority would measure the machine's load.
        BConfiguration::getInstance().set(QStringLiteral("sync_speed"), QStringLiteral("5"));
        ICalLoadTask::install();
        BConfiguration::getInstance().set(QStringLiteral("sync_time"), QStringLiteral("60"));
        if (realStore) {
            EventSynchronizer::setEventStore(std::make_shared<BEventSyncStore>());
            SynchronizationMgr::setCalendarStore(std::make_shared<BCalendarSyncStore>());
        } else {
            EventSynchronizer::setEventStore(events);
            calendars->eventStore = events;
            SynchronizationMgr::setCalendarStore(calendars);
        }
        // Not a text type: the fake server would compress a text answer with brotli at its
        // slowest setting on every request, which measures the fake, not the program.
        server.answer("GET", "/bench.ics", test::FakeAnswer::of(200, feed(), "application/octet-stream"));
        source = std::make_shared<SyncSource>(QStringLiteral("Bench feed"), server.url("/bench.ics"));
        source->setCalendarType(CalendarType::ICAL);
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Bench"));
        calendar->setSyncSources({source});
        store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
        calendars->calendars.append(calendar);
    }
    ~FeedSetUp() {
        SynchronizationMgr::resetForTesting();
        EventSynchronizer::setEventStore(nullptr);
        Clock::resetForTesting();
    }

    std::size_t storedEvents() {
        if (!realStore) return static_cast<std::size_t>(events->events.size());
        std::size_t live = 0;
        for (const auto& event : BEvent::getInstance().loadEventsOnCalendar(*calendar)) live += event->isDeleted() ? 0 : 1;
        return live;
    }

    // One whole scheduled pass.
    void pass() {
        auto& mgr = SynchronizationMgr::getInstance();
        mgr.schedule(true);
        mgr.waitUntilIdleForTesting(600000);
    }
};

void BM_FeedIntoEmptyStore(benchmark::State& state) {
    std::size_t stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto setUp = std::make_unique<FeedSetUp>(state.range(0) == 1);
        state.ResumeTiming();
        setUp->pass();
        state.PauseTiming();
        stored = setUp->storedEvents();
        setUp.reset();
        state.ResumeTiming();
    }
    state.counters["stored_events"] = static_cast<double>(stored);
    state.counters["peak_rss_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_FeedIntoEmptyStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnchangedFeedAgain(benchmark::State& state) {
    FeedSetUp setUp(state.range(0) == 1);
    setUp.pass();
    const std::size_t stored = setUp.storedEvents();
    for (auto _ : state) setUp.pass();
    state.counters["stored_events"] = static_cast<double>(setUp.storedEvents());
    state.counters["stored_after_first_pass"] = static_cast<double>(stored);
    state.counters["peak_rss_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_UnchangedFeedAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
