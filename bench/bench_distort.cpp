// The distortions and layer blending on a 6000 x 4000 24-bit photo, with
// ImageMagick on one thread doing its nearest equivalent in the same run.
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

void BM_PolarBilinear(benchmark::State& s) {
  cDIBFilter f;
  // range(0) is passed unchanged as the polar mode; it is registered with 0 and 1, as is the
  // nearest-neighbour version below.
  const int32_t mode = static_cast<int32_t>(s.range(0));
  Ours(s, [&](cDIB& d) { f.极坐标_双线性插值(d, mode); });
}
void BM_PolarNearest(benchmark::State& s) {
  cDIBFilter f;
  const int32_t mode = static_cast<int32_t>(s.range(0));
  Ours(s, [&](cDIB& d) { f.极坐标(d, mode); });
}
void BM_Displace(benchmark::State& s) {
  cDIBFilter f;
  // The map is 64 x 64 at 24 bits: byte 0 of each pixel stays 0, byte 1 rises by 4 per row and
  // byte 2 by 4 per column, so both reach 4 * 63 = 252 at the far edge and never wrap past 255.
  cDIB map;
  map.Create(64, 64, 24);
  PixelRows r = map.Rows();
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      uint8_t* p = r.Row(y) + x * 3;
      p[0] = 0;
      p[1] = static_cast<uint8_t>(4 * y);
      p[2] = static_cast<uint8_t>(4 * x);
    }
  Ours(s, [&](cDIB& d) { f.置换(d, map, 10, 10, -1, -1); });
}
void BM_Wave(benchmark::State& s) {
  cDIBFilter f;
  Ours(s, [&](cDIB& d) { f.Wave(d, 30, 10, 0.0f); });
}
void BM_Ripple(benchmark::State& s) {
  cDIBFilter f;
  Ours(s, [&](cDIB& d) { f.Ripple(d, 30, 10, true); });
}
void BM_WhirlPinch(benchmark::State& s) {
  cDIBFilter f;
  Ours(s, [&](cDIB& d) { f.WhirlPinch(d, 45, 45); });
}
void BM_TileReflection(benchmark::State& s) {
  cDIBFilter f;
  Ours(s, [&](cDIB& d) { f.TileReflection(d, 45, 40, 8); });
}
void BM_MixLayer(benchmark::State& s) {
  cDIBFilter f;
  const int32_t mode = static_cast<int32_t>(s.range(0));
  cDIB layer;
  // The layer is filled once, before Ours, and every MixLayer call blends that same layer at 255.
  Reset(layer);
  // MixStat is called once with the mode on the engine f, ahead of every MixLayer call on that
  // same engine; modes 0, 1, 3, 11 and 19 are registered.
  f.MixStat(mode);
  Ours(s, [&](cDIB& d) { f.MixLayer(d, layer, 255); });
}

// ImageMagick on one thread, reading the photo (twice for compositing) and
// discarding the result.
void IM(benchmark::State& state, const std::string& ops, int reads = 1) {
  const std::string& in = PhotoFile();
  // Paths are wrapped in single quotes for the shell; with reads 2 the same file is named twice so
  // the -composite operations get two inputs, and any other value names it once.
  std::string files = "'" + in + "'";
  if (reads == 2) files += " '" + in + "'";
  // For "-swirl 45" this gives convert -limit thread 1 'photo' -swirl 45 null: 2>/dev/null;
  // writing to null: keeps no output file.
  const std::string cmd = "convert -limit thread 1 " + files + " " + ops + " null: 2>/dev/null";
  for (auto _ : state)
    if (in.empty() || std::system(cmd.c_str()) != 0) state.SkipWithError("convert failed");
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}
// With no operation, IM_Read and IM_Read2 time the one or two reads alone, the part that each
// other ImageMagick run also carries.
void IM_Read(benchmark::State& s) { IM(s, ""); }
void IM_DistortPolar(benchmark::State& s) { IM(s, "-virtual-pixel edge -distort Polar 0"); }
void IM_DistortDePolar(benchmark::State& s) { IM(s, "-virtual-pixel edge -distort DePolar 0"); }
void IM_Wave(benchmark::State& s) { IM(s, "-wave 10x60"); }
void IM_Swirl(benchmark::State& s) { IM(s, "-swirl 45"); }
void IM_Implode(benchmark::State& s) { IM(s, "-implode 0.45"); }
void IM_Read2(benchmark::State& s) { IM(s, "", 2); }
void IM_ComposeMultiply(benchmark::State& s) { IM(s, "-compose Multiply -composite", 2); }
void IM_ComposeSoftLight(benchmark::State& s) { IM(s, "-compose SoftLight -composite", 2); }
void IM_ComposeHue(benchmark::State& s) { IM(s, "-compose Hue -composite", 2); }
void IM_ComposeDissolve(benchmark::State& s) { IM(s, "-compose Dissolve -define compose:args=50 -composite", 2); }

}  // namespace

BENCHMARK(BM_PolarBilinear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PolarNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Displace)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Wave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Ripple)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WhirlPinch)->Unit(benchmark::kMillisecond)->Iterations(2);
// Every benchmark here runs a fixed count of iterations; the tile reflection and each ImageMagick
// command run once.
BENCHMARK(BM_TileReflection)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MixLayer)->Arg(0)->Arg(1)->Arg(3)->Arg(11)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(IM_Read)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_DistortPolar)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_DistortDePolar)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_Wave)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_Swirl)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_Implode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_Read2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_ComposeMultiply)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_ComposeSoftLight)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_ComposeHue)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IM_ComposeDissolve)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  const int rc = benchkit::RunAll(argc, argv);
  // The photo file is removed only after all benchmarks have run, and RunAll's return value is
  // kept as the exit code.
  RemovePhotoFile();
  return rc;
}
