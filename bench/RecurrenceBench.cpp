// Expansion of 10,000 mixed recurrence rules over a one-year window.
#include "core/model/event/Recurrence.h"

#include <QDateTime>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <vector>

using namespace brelvo;

namespace {

// Index-driven mix: zone cycles with period 4, rule with period 10, the day runs from 1 to 28 so
// every month has it, the month steps every 28 indices, and the year runs from 2015 to 2024. For i
// = 13 this gives New York, monthly on the 1st and 15th, 20180114, 09:00 to 10:00 in that zone,
// and no EXDATE.
QString ruleText(int i) {
    static const char* const zones[] = {"Europe/Berlin", "America/New_York", "Asia/Tokyo", nullptr};
    static const char* const rules[] = {
        "FREQ=DAILY",
        "FREQ=WEEKLY;BYDAY=MO,WE,FR",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;WKST=SU",
        "FREQ=MONTHLY;BYMONTHDAY=1,15",
        "FREQ=MONTHLY;BYDAY=-1FR",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=2SU",
        "FREQ=DAILY;COUNT=500",
        "FREQ=WEEKLY;UNTIL=20301231T000000Z;BYDAY=SA",
        "FREQ=HOURLY;INTERVAL=6",
    };
    // Index 3 picks nullptr, which selects the UTC form below unless the all-day case applies
    // first.
    const char* zone = zones[i % 4];
    const char* rule = rules[i % 10];
    const int day = 1 + i % 28;
    const int month = 1 + (i / 28) % 12;
    const int year = 2015 + i % 10;
    const QString date = QStringLiteral("%1%2%3").arg(year).arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n");
    // Every seventh index becomes an all-day event whatever its zone; DTEND is the following day.
    if (i % 7 == 0) {
        const QString next = QDate::fromString(date, QStringLiteral("yyyyMMdd")).addDays(1).toString(QStringLiteral("yyyyMMdd"));
        text += QStringLiteral("DTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\n").arg(date, next);
    } else if (zone) {
        text += QStringLiteral("DTSTART;TZID=%1:%2T090000\r\nDTEND;TZID=%1:%2T100000\r\n").arg(QString::fromLatin1(zone), date);
    } else {
        text += QStringLiteral("DTSTART:%1T090000Z\r\nDTEND:%1T093000Z\r\n").arg(date);
    }
    text += QStringLiteral("RRULE:") + QString::fromLatin1(rule) + QStringLiteral("\r\n");
    // Every fifth rule also gets an EXDATE at 09:00 UTC on its start date.
    if (i % 5 == 0) text += QStringLiteral("EXDATE:%1T090000Z\r\n").arg(date);
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    return text;
}

// prepare() runs here, outside the timed loop, so the first benchmark times only getOccurrences;
// the second benchmark repeats parsing and prepare in each iteration.
std::vector<Recurrence> makeRules(int count) {
    std::vector<Recurrence> rules(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        rules[static_cast<size_t>(i)].setRecurrenceString(ruleText(i));
        rules[static_cast<size_t>(i)].prepare();
    }
    return rules;
}

// Both benchmarks use one window: all of 2026 in UTC, which is after every start date that
// ruleText produces.
const QDateTime windowFrom(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
const QDateTime windowTo(QDate(2026, 12, 31), QTime(23, 59, 59), QTimeZone::utc());

void BM_ExpandTenThousandRulesOverOneYear(benchmark::State& state) {
    // Fixes the process's local zone, so local-time conversions do not depend on the machine's
    // zone setting.
    qputenv("TZ", "Europe/Berlin");
    std::vector<Recurrence> rules = makeRules(10000);
    qint64 occurrences = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter reports one pass over all rules and not a
        // running total.
        occurrences = 0;
        for (Recurrence& r : rules) occurrences += r.getOccurrences(windowFrom, windowTo).size();
        benchmark::DoNotOptimize(occurrences);
    }
    state.counters["occurrences"] = static_cast<double>(occurrences);
    state.counters["rules"] = 10000;
}
BENCHMARK(BM_ExpandTenThousandRulesOverOneYear)->Unit(benchmark::kMillisecond);

void BM_ReadAndExpandTenThousandRules(benchmark::State& state) {
    qputenv("TZ", "Europe/Berlin");
    std::vector<QString> texts;
    for (int i = 0; i < 10000; ++i) texts.push_back(ruleText(i));
    for (auto _ : state) {
        qint64 occurrences = 0;
        for (const QString& text : texts) {
            Recurrence r;
            r.setRecurrenceString(text);
            r.prepare();
            occurrences += r.getOccurrences(windowFrom, windowTo).size();
        }
        benchmark::DoNotOptimize(occurrences);
    }
}
BENCHMARK(BM_ReadAndExpandTenThousandRules)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
