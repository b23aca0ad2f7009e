// The store's hot paths with the volume of a large calendar: 10,000 events with links,
// reminders and rules saved through the batch path of a synchronisation pass, the same
// events saved one call at a time, and the window load that views and passes use.
// Run on demand: build/bench/StoreBench (figures: events per second).
#include "core/dao/CalendarDAO.h"
#include "core/dao/EventDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace brelvo;

namespace {

constexpr int kEvents = 10000;


// Two owner sources, local and Google. The connector is saved before any event refers to it, and
// makeEvents gives each of an event's links its own source string.
std::shared_ptr<BrCalendar> makeConnector(test::StoreFixture& store) {
    auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Bench"));
    auto local = std::make_shared<SyncSource>(QStringLiteral("local"), QStringLiteral("local"));
    local->setCalendarType(CalendarType::LOCAL);
    local->setAccessLevel(AccessLevel::OWNER);
    auto google = std::make_shared<SyncSource>(QStringLiteral("google"), QStringLiteral("https://calendar.example/feeds/bench"));
    google->setCalendarType(CalendarType::GOOGLE);
    google->setAccessLevel(AccessLevel::OWNER);
    calendar->setSyncSources({local, google});
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    return calendar;
}

// Floating times: no zone and no 'Z'. Start and end are one hour apart, and the frequency is
// inserted into RRULE.
QString rule(const QDateTime& start, const char* freq) {
    const QString s = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    const QString e = start.addSecs(3600).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    return QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE-TIME:%1\r\nDTEND;VALUE=DATE-TIME:%2\r\n"
                          "RRULE:FREQ=%3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(s, e, QString::fromLatin1(freq));
}

// Every tenth event recurs (weekly or yearly); the others are single events spread over 2024.
EventDAO::EventList makeEvents(const std::shared_ptr<BrCalendar>& calendar, int count, int offset = 0) {
    EventDAO::EventList events;
    events.reserve(count);
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        auto event = std::make_shared<Event>();
        event->setName(QStringLiteral("Event %1").arg(offset + i));
        event->setDescription(QStringLiteral("Benchmark event"));
        event->setCalendar(calendar);
        // Start is (offset + i) × 3,119 s after 1 January 2024 08:00 local time, modulo 366 days;
        // i = 1 gives 08:51:59. With 10,000 events the largest product, 31,186,881 s, is under 366
        // days, so the modulo never wraps and the last start falls near the end of December.
        const QDateTime start = base.addSecs(qint64(offset + i) * 3119 % (366 * 86400));
        for (int k = 0; k < event->eventSources().size(); ++k)
            event->eventSources()[k].setSourceString(QStringLiteral("item-%1-%2").arg(offset + i).arg(k));
        Reminder reminder(ReminderType::POP_UP);
        // The trigger is in milliseconds: 15 × 60,000 = 900,000, a quarter of an hour.
        reminder.setRelativeTrigger(15 * 60000);
        event->setReminders({reminder});
        // Indices with i % 10 == 0 recur: that makes 1,000 series, half yearly (i % 20 == 0) and
        // half weekly. The other 9,000 events get a fixed one-hour span.
        if (i % 10 == 0) {
            event->setTzId(QString());
            auto r = std::make_shared<Recurrence>();
            r->setRecurrenceString(rule(start, i % 20 == 0 ? "YEARLY" : "WEEKLY"));
            event->setRecurrence(r);
        } else {
            auto span = std::make_shared<TimeSpace>(event.get());
            span->setStoredStartDate(start);
            span->setStoredEndDate(start.addSecs(3600));
            event->setTimeSpace(span);
        }
        events.append(event);
    }
    return events;
}

// A fresh store in each iteration, so every batch lands in an empty store. Building the store and
// the events is paused, and only the single save call is timed.
void BM_SaveBatch(benchmark::State& state) {
    test::CipherSettings cipher;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<test::StoreFixture>();
        auto calendar = makeConnector(*store);
        auto dao = store->context().getBean<EventDAO>("eventDAOTarget");
        auto events = makeEvents(calendar, kEvents);
        state.ResumeTiming();
        dao->save(events);
        state.PauseTiming();
        // Tear-down runs while timing is paused, so closing the store is not counted.
        store.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the events saved over all iterations by the elapsed time.
    state.counters["events_per_second"] = benchmark::Counter(double(kEvents) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

// One save call (one transaction) per event, as a user's edits are stored.
void BM_SaveOneAtATime(benchmark::State& state) {
    test::CipherSettings cipher;
    // Arg is the number of events, 10,000 as registered below.
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<test::StoreFixture>();
        auto calendar = makeConnector(*store);
        auto dao = store->context().getBean<EventDAO>("eventDAOTarget");
        auto events = makeEvents(calendar, count);
        state.ResumeTiming();
        for (const auto& event : events) dao->save(event);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["events_per_second"] = benchmark::Counter(double(count) * state.iterations(), benchmark::Counter::kIsRate);
}
// Iterations(1) because one pass already makes 10,000 separate save calls.
BENCHMARK(BM_SaveOneAtATime)->Arg(kEvents)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadWindow(benchmark::State& state) {
    test::CipherSettings cipher;
    test::StoreFixture store;
    auto calendar = makeConnector(store);
    auto dao = store.context().getBean<EventDAO>("eventDAOTarget");
    // The store is filled once, outside the timed loop.
    dao->save(makeEvents(calendar, kEvents));
    // range(0) is the month of 2024: Arg(3) loads from 1 March 00:00 to 1 April 00:00 local time.
    const QDateTime from(QDate(2024, state.range(0), 1), QTime(0, 0));
    const QDateTime to = from.addMonths(1);
    std::size_t loaded = 0;
    for (auto _ : state) {
        const auto events = dao->load(*calendar, from, to);
        loaded = events.size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["events_loaded"] = double(loaded);
    // The rate uses the count from the last iteration.
    state.counters["events_per_second"] = benchmark::Counter(double(loaded) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadWindow)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_LoadWholeCalendar(benchmark::State& state) {
    test::CipherSettings cipher;
    test::StoreFixture store;
    auto calendar = makeConnector(store);
    auto dao = store.context().getBean<EventDAO>("eventDAOTarget");
    dao->save(makeEvents(calendar, kEvents));
    for (auto _ : state) benchmark::DoNotOptimize(dao->load(*calendar).size());
    // Unlike the window load, this rate counts kEvents per call, not the size returned.
    state.counters["events_per_second"] = benchmark::Counter(double(kEvents) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadWholeCalendar)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
