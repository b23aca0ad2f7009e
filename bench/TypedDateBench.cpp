// How long a date field waits for DateUtils::string2Date on each keystroke: a date the
// first format reads, one the seventh reads, and a text no format reads (all twenty tried).
#include "core/util/DateUtils.h"

#include <benchmark/benchmark.h>

#include <QLocale>

namespace {

void typedDate(benchmark::State& state, const char* text) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString input = QString::fromUtf8(text);
    for (auto _ : state) benchmark::DoNotOptimize(brelvo::DateUtils::string2Date(input));
}

BENCHMARK_CAPTURE(typedDate, shortStyle, "5/7/24");
BENCHMARK_CAPTURE(typedDate, isoLike, " 2024-5-7 ");
BENCHMARK_CAPTURE(typedDate, noDate, "next tuesday");

} // namespace

BENCHMARK_MAIN();
