// What a failure costs before the error window shows: raising one (the
// constructor captures the stack) and turning its stack into readable lines.
#include <benchmark/benchmark.h>
#include "messages/stackcleaner.h"
#include "platform/failures.h"

namespace QS9 {
__attribute__((noinline)) void Raise(int depth)
{
    if (depth > 0) return Raise(depth - 1);
    throw NilObjectException();
}
} // namespace QS9

static void BM_RaiseAndCatch(benchmark::State& state)
{
    for (auto _ : state) {
        try {
            QS9::Raise(int(state.range(0)));
        } catch (const RuntimeException& e) {
            benchmark::DoNotOptimize(e.frames().size());
        }
    }
}
BENCHMARK(BM_RaiseAndCatch)->Arg(0)->Arg(20);

static void BM_CleanCapturedStack(benchmark::State& state)
{
    std::vector<void*> frames;
    try {
        QS9::Raise(int(state.range(0)));
    } catch (const RuntimeException& e) {
        frames = e.frames();
    }
    RuntimeException f;
    f.setFrames(frames);
    for (auto _ : state) benchmark::DoNotOptimize(StackCleaner::CleanStack(f));
}
BENCHMARK(BM_CleanCapturedStack)->Arg(0)->Arg(20);

static void BM_CleanMangledFunction(benchmark::State& state)
{
    const QString frame = QStringLiteral("QS5.JoinNew%s%&A1ss");
    for (auto _ : state) benchmark::DoNotOptimize(StackCleaner::CleanMangledFunction(frame));
}
BENCHMARK(BM_CleanMangledFunction);

BENCHMARK_MAIN();
