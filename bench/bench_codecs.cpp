// The own file codecs on a 6000 x 4000 photo: BMP 24 bits, BMP 8 bits RLE and
// TGA 24 bits RLE, written and read; in the same run ImageMagick converting
// the same files on one thread, and cp of an equal-size file (the disk's
// ceiling; with a flush to the disk for the flushed writes).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_common.h"
#include "image/cDIB.h"
#include "platform/base/memory.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t W = 6000, H = 4000;

const std::string& Dir() {
  static const benchkit::ToolDir tmp("codecs");
  static const std::string d = tmp.dir.string();
  if (d.empty()) std::abort();
  return d;
}

std::string Path(const std::string& name) { return Dir() + "/" + name; }

// A photo-like picture: smooth gradients with grain (24 bits), and the same
// reduced to 8 bits with flat areas, as RLE pictures have them.
cDIB& Photo24() {
  static cDIB d;
  if (!d.lpBits()) benchkit::GradientPhoto(d, W, H);
  return d;
}

// Quantised to runs: TGA RLE has something to pack.
cDIB& Flat24() {
  static cDIB d;
  if (!d.lpBits()) {
    d.Create(W, H, 24);
    const PixelRows r = d.Rows();
    for (int32_t y = 0; y < H; ++y) {
      uint8_t* p = r.Row(y);
      for (int32_t x = 0; x < W; ++x, p += 3)
        p[0] = static_cast<uint8_t>(x / 24 & 0xF0), p[1] = static_cast<uint8_t>(y / 16 & 0xF0),
        p[2] = static_cast<uint8_t>((x + y) / 40 & 0xF8);
    }
  }
  return d;
}

cDIB& Photo8() {
  static cDIB d;
  if (!d.lpBits()) {
    d.Create(W, H, 8);
    d.PAL.InitializePalette(256);
    for (int i = 0; i < 256; ++i) d.PAL.SetRGB(static_cast<uint8_t>(i), (i * 0x010305) & 0xFFFFFF);
    plat::HDC dc = d.hdc();
    d.PAL.SetToHDC(dc);
    const PixelRows r = d.Rows();
    uint32_t s = 3;
    for (int32_t y = 0; y < H; ++y) {
      uint8_t* p = r.Row(y);
      for (int32_t x = 0; x < W; ++x) {
        s = s * 1664525u + 1013904223u;
        p[x] = static_cast<uint8_t>((x / 48 + y / 32) + ((s >> 28) == 0 ? (s >> 20) & 7 : 0));
      }
    }
  }
  return d;
}

void Run(const std::string& cmd) {
  if (std::system(cmd.c_str()) != 0) std::abort();
}

// ---- ours ----

void BM_SaveBMP24(benchmark::State& state) {
  const bool flush = state.range(0);
  Photo24();  // made before the timing
  for (auto _ : state) {
    if (!Photo24().SaveBMP(Path("ours24.bmp"), 0, false, 0, false, flush)) std::abort();
  }
}
BENCHMARK(BM_SaveBMP24)->ArgName("flushed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadBMP24(benchmark::State& state) {
  Photo24().SaveBMP(Path("in24.bmp"));
  for (auto _ : state) {
    cDIB d;
    if (d.LoadBMP(Path("in24.bmp")) != 24) std::abort();
  }
}
BENCHMARK(BM_LoadBMP24)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveBMP8RLE(benchmark::State& state) {
  Photo8();
  for (auto _ : state) {
    if (!Photo8().SaveBMP(Path("ours8rle.bmp"), 8, false, 0, true, false)) std::abort();
  }
}
BENCHMARK(BM_SaveBMP8RLE)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadBMP8RLE(benchmark::State& state) {
  Photo8().SaveBMP(Path("in8rle.bmp"), 8, false, 0, true);
  for (auto _ : state) {
    cDIB d;
    if (d.LoadBMP(Path("in8rle.bmp")) != 8) std::abort();
  }
}
BENCHMARK(BM_LoadBMP8RLE)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveTGA24RLE(benchmark::State& state) {
  Flat24();
  for (auto _ : state) {
    if (!Flat24().SaveTGA(Path("ours24rle.tga"), -1, false, true)) std::abort();
  }
}
BENCHMARK(BM_SaveTGA24RLE)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTGA24RLE(benchmark::State& state) {
  Flat24().SaveTGA(Path("in24rle.tga"), -1, false, true);
  for (auto _ : state) {
    cDIB d;
    if (d.LoadTGA(Path("in24rle.tga"), d.PAL) != 24) std::abort();
  }
}
BENCHMARK(BM_LoadTGA24RLE)->Unit(benchmark::kMillisecond)->UseRealTime();

// Read and write, as a conversion does.
void BM_ConvertOurs(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const char* in[] = {"in24.bmp", "in8rle.bmp", "in24rle.tga"};
  Photo24().SaveBMP(Path("in24.bmp"));
  Photo8().SaveBMP(Path("in8rle.bmp"), 8, false, 0, true);
  Flat24().SaveTGA(Path("in24rle.tga"), -1, false, true);
  for (auto _ : state) {
    cDIB d;
    bool ok = false;
    if (kind == 0) ok = d.LoadBMP(Path(in[0])) && d.SaveBMP(Path("conv.bmp"));
    if (kind == 1) ok = d.LoadBMP(Path(in[1])) && d.SaveBMP(Path("conv.bmp"), 8, false, 0, true);
    if (kind == 2) ok = d.LoadTGA(Path(in[2]), d.PAL) && d.SaveTGA(Path("conv.tga"), -1, false, true);
    if (!ok) std::abort();
  }
}
BENCHMARK(BM_ConvertOurs)->ArgName("bmp24_bmp8rle_tga24rle")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- ImageMagick on one thread, the same files ----

void BM_ConvertImageMagick(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  Photo24().SaveBMP(Path("in24.bmp"));
  Photo8().SaveBMP(Path("in8rle.bmp"), 8, false, 0, true);
  Flat24().SaveTGA(Path("in24rle.tga"), -1, false, true);
  const std::string cmd[] = {
      "convert -limit thread 1 '" + Path("in24.bmp") + "' 'BMP3:" + Path("im.bmp") + "'",
      "convert -limit thread 1 '" + Path("in8rle.bmp") + "' -compress RLE 'BMP3:" + Path("im.bmp") + "'",
      "convert -limit thread 1 '" + Path("in24rle.tga") + "' -compress RLE 'TGA:" + Path("im.tga") + "'",
  };
  for (auto _ : state) Run(cmd[kind]);
}
BENCHMARK(BM_ConvertImageMagick)->ArgName("bmp24_bmp8rle_tga24rle")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the disk's ceiling: cp of an equal-size file (and with a flush) ----

void BM_Cp(benchmark::State& state) {
  const bool flush = state.range(0);
  Photo24().SaveBMP(Path("in24.bmp"));
  const std::string cmd = flush ? "dd if='" + Path("in24.bmp") + "' of='" + Path("cp.bin") + "' bs=4M conv=fsync status=none"
                                : "cp '" + Path("in24.bmp") + "' '" + Path("cp.bin") + "'";
  for (auto _ : state) Run(cmd);
}
BENCHMARK(BM_Cp)->ArgName("flushed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
