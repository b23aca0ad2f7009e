// The calendar view's question "which spans fall into this month / week" over a large
// connector: 5,000 single events and 500 weekly series spread over 2024, answered by the
// event service (window query, expansion of the series only, filtering, sorting).
// Run on demand: build/bench/EventQueryBench (figures: spans per second).
#include "core/business/BEvent.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/EventDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/DateRangeFilter.h"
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

// Indices below kSeries become weekly series and the rest single one-hour events, so 500 series
// and 5,000 singles are saved in one batch.
constexpr int kSingles = 5000;
constexpr int kSeries = 500;

QString weeklyRule(const QDateTime& start) {
    // Times are converted to UTC before formatting, so the literal 'Z' in the pattern holds
    // whatever zone the input carries.
    const auto text = [](const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")); };
    return QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:%1\r\nDTEND:%2\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(text(start), text(start.addSecs(3600)));
}

std::shared_ptr<BrCalendar> fill(test::StoreFixture& store) {
    auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Bench"));
    auto local = std::make_shared<SyncSource>(QStringLiteral("local"), QStringLiteral("local"));
    local->setCalendarType(CalendarType::LOCAL);
    local->setAccessLevel(AccessLevel::OWNER);
    calendar->setSyncSources({local});
    // The connector is saved before its events, which point at it through setCalendar.
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);

    EventDAO::EventList events;
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < kSingles + kSeries; ++i) {
        auto event = std::make_shared<Event>();
        event->setName(QStringLiteral("Event %1").arg(i));
        event->setCalendar(calendar);
        event->setTzId(QString());
        // Start is i × 3,119 seconds after 1 January 08:00 UTC, modulo 366 days; for i = 1,000
        // that is 3,119,000 s, which is 36 days and 8,600 s, so 6 February 10:23:20. With i at
        // most 5,499 the product stays below 366 days, so the modulo never wraps and starts reach
        // about 198 days into the year.
        const QDateTime start = base.addSecs(qint64(i) * 3119 % (366 * 86400));
        if (i < kSeries) {
            auto rule = std::make_shared<Recurrence>();
            rule->setRecurrenceString(weeklyRule(start));
            event->setRecurrence(rule);
        } else {
            auto span = std::make_shared<TimeSpace>(event.get());
            span->setStoredStartDate(start);
            span->setStoredEndDate(start.addSecs(3600));
            event->setTimeSpace(span);
        }
        events.append(event);
    }
    store.context().getBean<EventDAO>("eventDAOTarget")->save(events);
    return calendar;
}

// Argument: the window's length in days, starting 1 March 2024.
void BM_LoadTimeSpaces(benchmark::State& state) {
    test::CipherSettings cipher;
    test::StoreFixture store;
    auto calendar = fill(store);
    DateRangeFilter filter;
    filter.setStartDate(QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC));
    // The window runs Arg days from 1 March: Arg(7) ends on 8 March 00:00 UTC, and Arg(31) ends on
    // 1 April.
    filter.setEndDate(filter.getStartDate().addDays(state.range(0)));
    std::size_t spans = 0;
    // The store is filled once before the loop, so each iteration times only the query over the
    // same data.
    for (auto _ : state) {
        const auto result = BEvent::getInstance().loadTimeSpaces(calendar, filter);
        spans = result.size();
        benchmark::DoNotOptimize(spans);
    }
    state.counters["spans"] = double(spans);
    // kIsRate divides the span total of all iterations by the elapsed time, giving spans per
    // second; spans is the count from the last iteration.
    state.counters["spans_per_second"] = benchmark::Counter(double(spans) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadTimeSpaces)->Arg(7)->Arg(31)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
