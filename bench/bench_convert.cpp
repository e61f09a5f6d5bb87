// Colour-mode conversion and binarization on a 6000 x 4000 photo-like
// picture, with ImageMagick on one thread doing the same work in the same
// run (its times include reading the picture; IM_Read is that part alone).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "filters/frame/cDIBFilter.h"
#include "bench/bench_photo.h"
#include "image/cDIB.h"

namespace {

using namespace benchphoto;

// The diffused and nearest runs differ only in the third argument, -1 against 0.
void BM_IndexedOptimalDiffused(benchmark::State& s) {
  Ours(s, [](cDIB& d) { d.ChangeColorMode(3, 0, -1, 256); });
}
void BM_IndexedOptimalNearest(benchmark::State& s) {
  Ours(s, [](cDIB& d) { d.ChangeColorMode(3, 0, 0, 256); });
}
void BM_GreyDiffused(benchmark::State& s) {
  Ours(s, [](cDIB& d) { d.ChangeColorMode(2, 0, -1, 0); });
}
// One filter serves every iteration; only the member call goes through Ours.
void BM_Otsu(benchmark::State& s) {
  cDIBFilter f;
  Ours(s, [&f](cDIB& d) { f.二值化_Otsu(d, 0, 0xFFFFFF); });
}
void BM_Threshold(benchmark::State& s) {
  cDIBFilter f;
  Ours(s, [&f](cDIB& d) { f.二值化_阈值(d, 128, 0, 0xFFFFFF); });
}
void BM_BlackAndWhiteOtsu(benchmark::State& s) {
  Ours(s, [](cDIB& d) { d.ChangeColorMode(1, 4, 0, 0); });
}
void BM_Grey(benchmark::State& s) {
  cDIBFilter f;
  Ours(s, [&f](cDIB& d) { f.黑白(d); });
}
void BM_CountColors(benchmark::State& s) {
  // Reset once, before the loop, so each timed call counts the colours of the same picture; items
  // are its W x H pixels.
  cDIB d;
  Reset(d);
  for (auto _ : s) benchmark::DoNotOptimize(d.CountColors());
  s.SetItemsProcessed(s.iterations() * int64_t{W} * H);
}

// ImageMagick on one thread, reading the photo and discarding the result.
void IM(benchmark::State& state, const std::string& ops) {
  const std::string& in = PhotoFile();
  // Output goes to null: and errors are silenced, so the time is reading the photo plus ops; an
  // empty PhotoFile, or any failing run, skips the benchmark.
  const std::string cmd = "convert -limit thread 1 '" + in + "' " + ops + " null: 2>/dev/null";
  for (auto _ : state)
    if (in.empty() || std::system(cmd.c_str()) != 0) state.SkipWithError("convert failed");
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

// The read alone, to take from the other IM times.
void IM_Read(benchmark::State& s) { IM(s, ""); }
void IM_Colors256FloydSteinberg(benchmark::State& s) { IM(s, "-dither FloydSteinberg -colors 256"); }
void IM_Colors256Nearest(benchmark::State& s) { IM(s, "+dither -colors 256"); }
void IM_Threshold(benchmark::State& s) { IM(s, "-colorspace gray -threshold 50%"); }
void IM_Grey(benchmark::State& s) { IM(s, "-grayscale Rec601Luma"); }

}  // namespace

// Each member is registered beside its ImageMagick counterpart; the IM runs use real time because
// their work happens in a child process rather than the benchmark's own threads.
BENCHMARK(BM_IndexedOptimalDiffused)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(IM_Colors256FloydSteinberg)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_IndexedOptimalNearest)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(IM_Colors256Nearest)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Otsu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlackAndWhiteOtsu)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Threshold)->Unit(benchmark::kMillisecond);
BENCHMARK(IM_Threshold)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Grey)->Unit(benchmark::kMillisecond);
BENCHMARK(IM_Grey)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GreyDiffused)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CountColors)->Unit(benchmark::kMillisecond);
BENCHMARK(IM_Read)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();


int main(int argc, char** argv) {
  // The photo file is removed only after every benchmark has run, and RunAll's result is returned.
  const int rc = benchkit::RunAll(argc, argv);
  RemovePhotoFile();
  return rc;
}
