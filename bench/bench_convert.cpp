// Colour-mode conversion and binarization on a 6000 x 4000 photo-like
// picture, with ImageMagick on one thread doing the same work in the same
// run (its times include reading the picture; IM_Read is that part alone).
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

void BM_IndexedOptimalDiffused(benchmark::State& s) {
  Ours(s, [](cDIB& d) { d.ChangeColorMode(3, 0, -1, 256); });
}
void BM_IndexedOptimalNearest(benchmark::State& s) {
  Ours(s, [](cDIB& d) { d.ChangeColorMode(3, 0, 0, 256); });
}
void BM_GreyDiffused(benchmark::State& s) {
  Ours(s, [](cDIB& d) { d.ChangeColorMode(2, 0, -1, 0); });
}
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
  cDIB d;
  Reset(d);
  for (auto _ : s) benchmark::DoNotOptimize(d.CountColors());
  s.SetItemsProcessed(s.iterations() * int64_t{W} * H);
}

// ImageMagick on one thread, reading the photo and discarding the result.
void IM(benchmark::State& state, const std::string& ops) {
  const std::string& in = PhotoFile();
  const std::string cmd = "convert -limit thread 1 '" + in + "' " + ops + " null: 2>/dev/null";
  for (auto _ : state)
    if (in.empty() || std::system(cmd.c_str()) != 0) state.SkipWithError("convert failed");
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

void IM_Read(benchmark::State& s) { IM(s, ""); }
void IM_Colors256FloydSteinberg(benchmark::State& s) { IM(s, "-dither FloydSteinberg -colors 256"); }
void IM_Colors256Nearest(benchmark::State& s) { IM(s, "+dither -colors 256"); }
void IM_Threshold(benchmark::State& s) { IM(s, "-colorspace gray -threshold 50%"); }
void IM_Grey(benchmark::State& s) { IM(s, "-grayscale Rec601Luma"); }

}  // namespace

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

// Freed image memory stays with the process, so a run measures the pixel
// loops rather than the kernel handing out fresh pages.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  {
    std::vector<uint8_t> warm(size_t{640} << 20, 1);
    benchmark::DoNotOptimize(warm.data());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemovePhotoFile();
  return 0;
}
