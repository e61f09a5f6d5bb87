// The progress bar's full redraw at 400x20 in every block mode, as the
// host's progress events cause it.
#include <benchmark/benchmark.h>

#include <memory>

#include "Controls/widgets/qProgressBar.h"
#include "platform/base/memory.h"

namespace {

void Setup(qProgressBar& bar, const benchmark::State& state) {
  bar.ProgressBlock(static_cast<int32_t>(state.range(0)));
  bar.ProgressTheme(static_cast<int32_t>(state.range(1)));
  bar.BlockFill(static_cast<int32_t>(state.range(2)));
  bar.BlockFrame(static_cast<int32_t>(state.range(2)) ? 2 : 0);
}

// One redraw per step of a value that cycles through 101 positions on one bar.
void BM_ProgressRedraw(benchmark::State& state) {
  qProgressBar bar;
  Setup(bar, state);
  int32_t v = 0;
  for (auto _ : state) {
    bar.Value(v = (v + 7) % 101);
    cDIB_Progress d;
    benchmark::DoNotOptimize(bar.RenderTo(d, 400, 20));
  }
}
// block mode, theme, fill style (with frame style 2 when not 0)
BENCHMARK(BM_ProgressRedraw)
    ->Args({0, 0, 0})->Args({0, 0, 1})->Args({0, 0, 2})->Args({0, 1, 0})->Args({0, 2, 0})
    ->Args({1, 0, 0})->Args({1, 0, 1})->Args({1, 1, 1})->Args({1, 2, 1})->Args({1, 2, 2})
    ->Args({2, 0, 0})->Args({2, 0, 1})->Args({2, 1, 1})->Args({2, 2, 1})->Args({2, 1, 2})
    ->Args({3, 0, 0})->Args({3, 0, 1})->Args({3, 2, 0})
    ->Unit(benchmark::kMicrosecond);

// A whole operation as the user sees it: a fresh bar (made outside the
// timing) taken from 0 to 100 in 101 events; "redraws" is per second.
void BM_ProgressRun(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto bar = std::make_unique<qProgressBar>();
    Setup(*bar, state);
    state.ResumeTiming();
    for (int32_t v = 0; v <= 100; ++v) {
      bar->Value(v);
      cDIB_Progress d;
      benchmark::DoNotOptimize(bar->RenderTo(d, 400, 20));
    }
    state.PauseTiming();
    bar.reset();
    state.ResumeTiming();
  }
  state.counters["redraws"] = benchmark::Counter(101.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProgressRun)
    ->Args({0, 0, 1})->Args({1, 0, 1})->Args({1, 1, 1})->Args({1, 2, 1})->Args({2, 2, 1})->Args({3, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
