// The pattern halftone renderer: time per output pixel over sources and
// cell sizes whose outputs range from 3 to 48 MP (a 64 x 64 pattern, so the
// strip is a fixed cost), the source used as its own pattern, and the peak
// memory of a call on a 12 MP source at S 2, P 16 (its 32000 x 24000 output
// at 24 bits needs 2.3 GB, past the 2^31 - 1 bytes an image may hold, so the
// call makes nothing) and at S 4, P 16. No outside tool has this halftone.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/bench_common.h"
#include "dialogs/effects/quantiser/cQuantiser.h"
#include "image/cDIB.h"

namespace {

// Resident kilobytes of the process now (VmRSS) or at its peak (VmHWM).
long StatusKb(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(f, line))
    if (line.compare(0, n, key) == 0) return std::stol(line.substr(n + 1));
  return -1;
}
// Starts a new peak (Linux: 5 to clear_refs resets VmHWM to VmRSS).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

const cDIB& Source(int32_t w, int32_t h) {
  static cDIB d;
  if (d.Width() != w || d.Height() != h || !d.lpBits()) benchkit::GradientPhoto(d, w, h);
  return d;
}

const cDIB& Pattern() {
  static cDIB p;
  if (!p.lpBits()) {
    // Concentric rings, dark in the middle.
    p.Create(64, 64, 24);
    const PixelRows r = p.Rows();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int d2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
        const uint8_t v = static_cast<uint8_t>(d2 % 256 < 128 ? 0 : 255);
        r.Row(y)[x * 3] = r.Row(y)[x * 3 + 1] = r.Row(y)[x * 3 + 2] = v;
      }
  }
  return p;
}

// Peak memory of one call on a 12 MP source (4000 x 3000), above the
// resident memory before it (source and pattern already made). Run first,
// before other benchmarks have grown the heap.
void BM_QuantiserPeak12MP(benchmark::State& state) {
  const cDIB& src = Source(4000, 3000);
  cQuantiser q;
  q.SampleSize(static_cast<int32_t>(state.range(0)));
  q.PixelSize(static_cast<int32_t>(state.range(1)));
  q.GetPixelArr();
  Pattern();
  long peak = 0, before = 0;
  bool made = false;
  for (auto _ : state) {
    cDIB out;
    // Free heap the earlier benchmarks left resident goes back first, so the
    // growth below is what the call touches.
    malloc_trim(0);
    before = StatusKb("VmRSS:");
    ResetPeak();
    made = q.QuantiserDIB(src.hdc(), out, Pattern().hdc(), 24);
    // Touch nothing more: the peak is the call's own.
    peak = StatusKb("VmHWM:") - before;
    benchmark::DoNotOptimize(out.lpBits());
  }
  state.counters["made"] = made ? 1 : 0;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(BM_QuantiserPeak12MP)->Args({2, 16})->Args({4, 16})->Args({4, 8})->Iterations(1)->Unit(benchmark::kMillisecond);

// range: source width, height, S, P, KeepColor.
void BM_Quantiser(benchmark::State& state) {
  const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  const cDIB& src = Source(w, h);
  cQuantiser q;
  q.KeepColor(state.range(4) != 0);
  q.SampleSize(static_cast<int32_t>(state.range(2)));
  q.PixelSize(static_cast<int32_t>(state.range(3)));
  q.GetPixelArr();
  cDIB out;
  bool ok = true;
  for (auto _ : state) {
    ok = q.QuantiserDIB(src.hdc(), out, Pattern().hdc(), 24) && ok;
    benchmark::DoNotOptimize(out.lpBits());
  }
  if (!ok) state.SkipWithError("no output");
  const int64_t outPixels = int64_t{out.Width()} * out.Height();
  state.counters["out_MP"] = static_cast<double>(outPixels) / 1e6;
  state.SetItemsProcessed(state.iterations() * outPixels);  // output pixels
}
BENCHMARK(BM_Quantiser)
    ->Args({1000, 750, 2, 4, 0})
    ->Args({1000, 750, 2, 8, 0})
    ->Args({2000, 1500, 2, 8, 0})
    ->Args({1000, 750, 2, 16, 0})
    ->Args({4000, 3000, 4, 8, 0})
    ->Args({4000, 3000, 8, 16, 0})
    ->Args({1000, 750, 2, 8, 1})
    ->Args({2000, 1500, 2, 8, 1})
    ->Unit(benchmark::kMillisecond);

// The source as its own pattern (the dialog's default): 16 halftone shrinks of the whole source.
void BM_QuantiserSourcePattern(benchmark::State& state) {
  const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  const cDIB& src = Source(w, h);
  cQuantiser q;
  q.GetPixelArr();
  cDIB out;
  for (auto _ : state) {
    q.QuantiserDIB(src.hdc(), out, src.hdc(), 24);
    benchmark::DoNotOptimize(out.lpBits());
  }
  state.counters["out_MP"] = static_cast<double>(out.Width()) * out.Height() / 1e6;
}
BENCHMARK(BM_QuantiserSourcePattern)->Args({1000, 750})->Args({4000, 3000})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchkit::RunAll(argc, argv); }
