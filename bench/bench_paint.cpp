// Image painting and alpha on a 6000 x 4000 photo: the alpha rules, the
// premultiplied-to-straight conversion, drawing a 32-bit image and reading a
// clipboard block.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "image/cDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/base/memory.h"

namespace {

// W and H give the 6000 x 4000 frame shared by every benchmark here.
constexpr int W = 6000, H = 4000;

// Every byte of every row, padding included, gets i*7 + j*13 truncated to 8 bits. For example, row
// 1, byte 2 gives 14 + 13 = 27.
void Photo(cDIB& d, int bits) {
  d.Create(W, H, bits);
  const PixelRows r = d.Rows();
  for (int j = 0; j < H; ++j) {
    uint8_t* p = r.Row(j);
    for (int64_t i = 0; i < r.stride; ++i) p[i] = static_cast<uint8_t>(i * 7 + j * 13);
  }
}

void BM_Set32Alpha(benchmark::State& state) {
  cDIB d;
  Photo(d, 32);
  const int mode = static_cast<int>(state.range(0));
  // The picture is not refilled between iterations, so each later iteration works on the previous
  // output; ClobberMemory keeps the writes from being dropped.
  for (auto _ : state) {
    d.Set32Alpha(mode, 10, -1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}
// Set32Alpha's mode comes from range(0), with each argument registering a separate benchmark.
BENCHMARK(BM_Set32Alpha)->Arg(0)->Arg(2)->Arg(6)->Arg(99)->Unit(benchmark::kMillisecond);

void BM_PRGB2ARGB(benchmark::State& state) {
  cDIB d;
  Photo(d, 32);
  // The conversion runs repeatedly on the same buffer, with no refill between iterations.
  for (auto _ : state) {
    d.PRGB2ARGB();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}
BENCHMARK(BM_PRGB2ARGB)->Unit(benchmark::kMillisecond);

void BM_LineRGB(benchmark::State& state) {
  cDIB d;
  Photo(d, 32);
  for (auto _ : state) {
    d.LineRGB(1, 20, 30);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}
BENCHMARK(BM_LineRGB)->Unit(benchmark::kMillisecond);

// A 32-bit photo drawn 1:1 through GDI+ onto a 32-bit image.
void BM_Paint32(benchmark::State& state) {
  cDIB src, dst;
  Photo(src, 32);
  dst.Create(W, H, 32);
  for (auto _ : state) {
    src.Paint(dst.hdc());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}
BENCHMARK(BM_Paint32)->Unit(benchmark::kMillisecond);

// The same photo drawn 1:1 onto a 24-bit image, at 24 bits (a block copy) and
// at 32 bits (opaque alpha): the canvas's back-buffer case.
void BM_PaintOnto24(benchmark::State& state) {
  cDIB src, dst;
  Photo(src, static_cast<int>(state.range(0)));
  // The 24-bit source is drawn as it was filled.
  if (state.range(0) == 32) src.Set32Alpha(0, 255, -1);
  dst.Create(W, H, 24);
  for (auto _ : state) {
    src.Paint(dst.hdc());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}
BENCHMARK(BM_PaintOnto24)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

// The per-pixel blend of AlphaPaintPicture3 onto a 24-bit image.
void BM_AlphaPaintPicture3(benchmark::State& state) {
  cDIB src, dst;
  Photo(src, 32);
  dst.Create(W, H, 24);
  for (auto _ : state) {
    src.AlphaPaintPicture3(dst.hdc());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}
BENCHMARK(BM_AlphaPaintPicture3)->Unit(benchmark::kMillisecond);

void BM_CreateFromClipboardDIB(benchmark::State& state) {
  // 24-bit rows are padded to a multiple of 4 bytes: (18000 + 3) & ~3 gives 18000, which already
  // divides by 4.
  const size_t stride = (W * 3 + 3) & ~3;
  // The block is a 40-byte header followed by the pixels, all set to 0x5A before the header is
  // copied in.
  std::vector<uint8_t> block(40 + stride * H, 0x5A);
  plat::BITMAPINFOHEADER h;
  h.biWidth = W;
  h.biHeight = H;
  h.biBitCount = 24;
  std::memcpy(block.data(), &h, 40);
  // The global handle is made once and freed after the loop, so every iteration reads the same
  // block into d.
  plat::HGLOBAL g = plat::GlobalFromBytes(block);
  cDIB d;
  for (auto _ : state) {
    d.CreateFromClipboardDIB(g);
    benchmark::ClobberMemory();
  }
  plat::GlobalFree(g);
  // Bytes count the whole block, 40 + 18000 * 4000 = 72,000,040 per iteration.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_CreateFromClipboardDIB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Process memory is set up before the library parses its arguments and runs.
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
