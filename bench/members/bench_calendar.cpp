// Lunar month and day of a date (the birthday runs compare it with every lunar
// birthday): the latest supported dates walk the most years.
#include "backoffice/members/engine/calendar.h"
#include <benchmark/benchmark.h>

static void BM_LunarDateTextMode1(benchmark::State &state)
{
    const QDate day = QDate(1901, 1, 1).addDays(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Calendar::LunarDateText(1, day));
}
BENCHMARK(BM_LunarDateTextMode1)->Arg(0)->Arg(45000)->Arg(54825);

BENCHMARK_MAIN();
