// The 6000 x 4000 photo-like picture the engine benchmarks run on, its PPM
// copy for the outside tools, and the loop that times one of our members on
// a fresh copy of it each iteration.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "image/cDIB.h"

namespace benchphoto {

inline constexpr int32_t W = 6000, H = 4000;

// Smooth colour fields with fine grain, like a photograph: many colours,
// most of them close to their neighbours. Top row first, B, G, R.
inline const std::vector<uint8_t>& Photo() {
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
inline void Reset(cDIB& d) {
  if (d.Width() != W || d.Height() != H || d.ColorBit() != 24 || !d.lpBits()) d.Create(W, H, 24);
  const std::vector<uint8_t>& m = Photo();
  PixelRows rows = d.Rows();
  for (int32_t y = 0; y < H; ++y) std::memcpy(rows.PicRow(y), m.data() + size_t{3} * W * y, size_t{3} * W);
  d.DIBColorMode = 4;
}

// The photo as a PPM file for ImageMagick, written once.
inline const std::string& PhotoFile() {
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

inline void RemovePhotoFile() {
  const std::string& p = PhotoFile();
  if (!p.empty()) std::filesystem::remove_all(std::filesystem::path(p).parent_path());
}

template <class Op>
void Ours(benchmark::State& state, Op op) {
  benchkit::TimeOnFreshCopy(state, [](cDIB& d) { Reset(d); }, op);
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

}  // namespace benchphoto
