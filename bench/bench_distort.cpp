// The distortions and layer blending on a 6000 x 4000 24-bit photo, with
// ImageMagick on one thread doing its nearest equivalent in the same run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"

namespace {

constexpr int32_t W = 6000, H = 4000;

// Smooth colour fields with fine grain, like a photograph: many colours,
// most of them close to their neighbours. Top row first, B, G, R.
const std::vector<uint8_t>& Photo() {
  static std::vector<uint8_t> m;
  if (m.empty()) {
    m.resize(size_t{W} * H * 3);
    uint32_t s = 2024;
    uint8_t* p = m.data();
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x, p += 3) {
        s = s * 1664525u + 1013904223u;
        const int n = static_cast<int>(s >> 28) - 8;  // grain -8..7
        const double u = x / 6000.0, v = y / 4000.0;
        const double r = 120 + 90 * std::sin(6.1 * u + 2.3 * v) + 30 * std::sin(23 * u * v);
        const double g = 110 + 80 * std::sin(4.7 * v - 3.1 * u + 1) + 25 * std::cos(17 * u);
        const double b = 100 + 70 * std::cos(5.3 * u + 4.1 * v) + 40 * std::sin(11 * v * v);
        auto c = [n](double t) { return static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, t + n)))); };
        p[0] = c(b);
        p[1] = c(g);
        p[2] = c(r);
      }
  }
  return m;
}

// Puts the photo into d as a 24-bit image (not timed by the callers).
void Reset(cDIB& d) {
  if (d.Width() != W || d.Height() != H || d.ColorBit() != 24 || !d.lpBits()) d.Create(W, H, 24);
  const std::vector<uint8_t>& m = Photo();
  PixelRows rows = d.Rows();
  for (int32_t y = 0; y < H; ++y) std::memcpy(rows.PicRow(y), m.data() + size_t{3} * W * y, size_t{3} * W);
  d.DIBColorMode = 4;
}

// The photo as a PPM file for ImageMagick, written once.
const std::string& PhotoFile() {
  static std::string path;
  if (path.empty()) {
    std::string dir = (std::filesystem::temp_directory_path() / "lumora_bench_XXXXXX").string();
    if (!mkdtemp(dir.data())) return path;
    path = dir + "/photo.ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "P6\n%d %d\n255\n", W, H);
    const std::vector<uint8_t>& m = Photo();
    std::vector<uint8_t> rgb(m.size());
    for (size_t i = 0; i < m.size(); i += 3) {
      rgb[i] = m[i + 2];
      rgb[i + 1] = m[i + 1];
      rgb[i + 2] = m[i];
    }
    std::fwrite(rgb.data(), 1, rgb.size(), f);
    std::fclose(f);
  }
  return path;
}

void RemovePhotoFile() {
  const std::string& p = PhotoFile();
  if (!p.empty()) std::filesystem::remove_all(std::filesystem::path(p).parent_path());
}

template <class Op>
void Ours(benchmark::State& state, Op op) {
  cDIB d;
  Reset(d);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(d);
    state.ResumeTiming();
    op(d);
    benchmark::DoNotOptimize(d.lpBits());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

void BM_PolarBilinear(benchmark::State& s) {
  cDIBFilter f;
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
  Reset(layer);
  f.MixStat(mode);
  Ours(s, [&](cDIB& d) { f.MixLayer(d, layer, 255); });
}

// ImageMagick on one thread, reading the photo (twice for compositing) and
// discarding the result.
void IM(benchmark::State& state, const std::string& ops, int reads = 1) {
  const std::string& in = PhotoFile();
  std::string files = "'" + in + "'";
  if (reads == 2) files += " '" + in + "'";
  const std::string cmd = "convert -limit thread 1 " + files + " " + ops + " null: 2>/dev/null";
  for (auto _ : state)
    if (in.empty() || std::system(cmd.c_str()) != 0) state.SkipWithError("convert failed");
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}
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
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemovePhotoFile();
  return 0;
}
