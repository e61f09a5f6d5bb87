// Image core: the fast copy against memcpy, and making and cloning a photo.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "image/cDIB.h"
#include "image/mCopyMemory.h"
#include "platform/base/memory.h"

namespace {

// Four buffer sizes in bytes, shared by both copy benchmarks so their rows line up: 64 KiB, 1 MiB,
// 8 MiB and 72 MiB.
void Args(benchmark::internal::Benchmark* b) {
  b->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20)->Arg(72 << 20);
}

// The buffers are allocated and filled once, outside the timed loop. ClobberMemory after each copy
// keeps the compiler from dropping the stores to dst. SetBytesProcessed reports bytes per second,
// comparable row by row with BM_memcpy.
void BM_CopyMemoryFast(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> src(n, 1), dst(n, 0);
  for (auto _ : state) {
    mCopyMemory::CopyMemoryFast(dst.data(), src.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_CopyMemoryFast)->Apply(Args);

void BM_memcpy(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> src(n, 1), dst(n, 0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_memcpy)->Apply(Args);

// A 6000 x 4000 photo at 24 and 32 bits: Create, then a clone (a second
// image of the same shape and a copy of the pixel memory).
void BM_CreateAndClone(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  for (auto _ : state) {
    cDIB a, b;
    a.Create(6000, 4000, bits);
    // b is made with a's width, height and bit depth, so its buffer is the same size and copying
    // a.Size() bytes into it stays in bounds.
    b.Create(a.Width(), a.Height(), a.ColorBit());
    mCopyMemory::CopyMemoryFast(b.lpBits(), a.lpBits(), a.Size());
    benchmark::DoNotOptimize(b.lpBits());
  }
}
BENCHMARK(BM_CreateAndClone)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_CreateFilled(benchmark::State& state) {
  for (auto _ : state) {
    cDIB a;
    a.Create(6000, 4000, 24, 0xFFFFFF);
    benchmark::DoNotOptimize(a.lpBits());
  }
}
BENCHMARK(BM_CreateFilled)->Unit(benchmark::kMillisecond);

// Optimal 256-colour palette of a 6000 x 4000 photo-like picture.
void BM_CreateOptimal(benchmark::State& state) {
  // The picture is built once, before timing. Only the palette search is measured.
  cDIB a;
  a.Create(6000, 4000, 24);
  PixelRows rows = a.Rows();
  for (int j = 0; j < rows.height; ++j) {
    Bgr24* p = rows.Row<Bgr24>(j);
    // The first component wraps mod 256, the second changes every 16 rows or 32 columns, and the
    // third is the low byte of x xor j, which gives many distinct colours. For example, x = 40 and
    // j = 3 give 27 (283 mod 256), 1 and 43.
    for (int x = 0; x < rows.width; ++x)
      p[x] = Bgr24{static_cast<uint8_t>(x * 7 + j), static_cast<uint8_t>(j / 16 + x / 32),
                   static_cast<uint8_t>((x ^ j) & 0xFF)};
  }
  for (auto _ : state) {
    // A fresh palette on every iteration, so each search starts empty.
    cDIBPal pal;
    pal.CreateOptimal(a, 256, 8, 1, 1, 1);
    benchmark::DoNotOptimize(pal.hPal());
  }
}
BENCHMARK(BM_CreateOptimal)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
