// Ordering a full 600-type table in random order: by class and name, and
// brightest first.
#include <benchmark/benchmark.h>
#include <random>
#include "library/globals.h"
#include "library/ordering.h"

using namespace Globals;

namespace {

// Fills just the fields set here, in slots 1 to 600. With five classes for 600 types, many share a
// class and the names must settle their order.
void fillRandom(unsigned seed)
{
    std::mt19937 rng(seed);
    gTypesTotal = 600;
    for (Integer i = 1; i <= 600; ++i) {
        gTypeNameStr(i) = QStringLiteral("Type %1").arg(rng() % 100000);
        gTypeClass(i) = Integer(rng() % 5);
        gTypeHowBright(i) = Integer(rng() % 200000);
        gTypeBeam(i) = Integer(rng() % 60);
    }
}

// The sort is a template argument, so each gets its own benchmark. Both start from seed 1 and so
// meet the same series of tables, refilled untimed before each sort.
template <void (*Sort)()>
void BM_Sort(benchmark::State& state)
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        fillRandom(seed++);
        state.ResumeTiming();
        Sort();
    }
}

} // namespace

BENCHMARK(BM_Sort<QS1::SortTypesList>)->Name("BM_SortTypesList")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort<QS1::SpecialSort>)->Name("BM_SpecialSort")->Unit(benchmark::kMillisecond);
