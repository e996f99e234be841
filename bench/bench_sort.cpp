// Ordering a full 600-type table: by class and name, and brightest first.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <random>
#include "library/globals.h"
#include "library/ordering.h"

using namespace Globals;

static void fillRandom(unsigned seed)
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

static void BM_SortTypesList(benchmark::State& state)
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        fillRandom(seed++);
        state.ResumeTiming();
        QS1::SortTypesList();
    }
}
BENCHMARK(BM_SortTypesList)->Unit(benchmark::kMillisecond);

static void BM_SpecialSort(benchmark::State& state)
{
    resetToInitialValues();
    QS2::ResizeArrays(600);
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        fillRandom(seed++);
        state.ResumeTiming();
        QS1::SpecialSort();
    }
}
BENCHMARK(BM_SpecialSort)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
