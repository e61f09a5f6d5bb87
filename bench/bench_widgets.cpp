// The progress bar's full redraw at 400x20 in every block mode, as the
// host's progress events cause it.
#include <benchmark/benchmark.h>

#include "Controls/widgets/qProgressBar.h"

namespace {

void BM_ProgressRedraw(benchmark::State& state) {
  qProgressBar bar;
  bar.ProgressBlock(static_cast<int32_t>(state.range(0)));
  bar.ProgressTheme(static_cast<int32_t>(state.range(1)));
  bar.BlockFill(static_cast<int32_t>(state.range(2)));
  bar.BlockFrame(static_cast<int32_t>(state.range(2)) ? 2 : 0);
  int32_t v = 0;
  for (auto _ : state) {
    bar.Value(v = (v + 7) % 101);
    cDIB_Progress d;
    benchmark::DoNotOptimize(bar.RenderTo(d, 400, 20));
  }
}
// block mode, theme, fill style (with frame style 2 when not 0)
BENCHMARK(BM_ProgressRedraw)
    ->Args({0, 0, 0})->Args({0, 0, 2})->Args({0, 1, 0})->Args({0, 2, 0})
    ->Args({1, 0, 0})->Args({1, 0, 1})->Args({1, 2, 2})
    ->Args({2, 0, 0})->Args({2, 1, 2})
    ->Args({3, 0, 0})->Args({3, 2, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
