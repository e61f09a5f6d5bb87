// GDI drawing: solid fills, flood fill and lines over large DIB sections.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/base/memory.h"

using namespace plat;

namespace {

// Owns a memory DC with a 32-bit DIB section selected into it, and this code writes no initial
// content. The destructor restores the previous object before deleting the bitmap and then the DC.
struct Surface32 {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  Surface32(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(HDC());
    void* bits = nullptr;
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    old = SelectObject(dc, bmp);
  }
  ~Surface32() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

void FillSolid(benchmark::State& state, int w, int h) {
  Surface32 s(w, h);
  HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
  RECT r{0, 0, w, h};
  for (auto _ : state) benchmark::DoNotOptimize(FillRect(s.dc, &r, b));
  // Four bytes per pixel: 6000 x 4000 gives 96 000 000 bytes per fill.
  state.SetBytesProcessed(state.iterations() * int64_t{w} * h * 4);
  // The brush is never selected into the DC, so it is deleted directly.
  DeleteObject(b);
}

void BM_FillRectSolid_6000x4000(benchmark::State& state) { FillSolid(state, 6000, 4000); }

// A 16 x 16 checker pattern brush (the transparency grid).
void BM_FillRectPattern_6000x4000(benchmark::State& state) {
  Surface32 s(6000, 4000);
  Surface32 cell(16, 16);
  HBRUSH light = CreateSolidBrush(RGB(255, 255, 255)), dark = CreateSolidBrush(RGB(204, 204, 204));
  // The tile is painted light, then its top-left and bottom-right 8 x 8 quarters are painted dark.
  // This forms a checker that the pattern brush repeats every 16 pixels.
  RECT all{0, 0, 16, 16}, q1{0, 0, 8, 8}, q2{8, 8, 16, 16};
  FillRect(cell.dc, &all, light);
  FillRect(cell.dc, &q1, dark);
  FillRect(cell.dc, &q2, dark);
  // The brush is made from the tile's bitmap while the bitmap is still selected in the cell's DC;
  // the cell outlives the brush, which is deleted first.
  HBRUSH pattern = CreatePatternBrush(cell.bmp);
  RECT r{0, 0, 6000, 4000};
  for (auto _ : state) benchmark::DoNotOptimize(FillRect(s.dc, &r, pattern));
  state.SetBytesProcessed(state.iterations() * int64_t{6000} * 4000 * 4);
  DeleteObject(pattern);
  DeleteObject(light);
  DeleteObject(dark);
}
void BM_FillRectSolid_1920x1080(benchmark::State& state) { FillSolid(state, 1920, 1080); }

void BM_FloodFill_6000x4000(benchmark::State& state) {
  Surface32 s(6000, 4000);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), black = CreateSolidBrush(RGB(0, 0, 0));
  bool toRed = true;
  for (auto _ : state) {
    // The whole picture is one region; fill it alternately red and black.
    SelectObject(s.dc, toRed ? red : black);
    // Fill type 1 fills the area that has the given colour. Each pass targets the colour the
    // previous pass painted, black for the first, so the passes alternate.
    benchmark::DoNotOptimize(ExtFloodFill(s.dc, 3000, 2000, toRed ? RGB(0, 0, 0) : RGB(255, 0, 0), 1));
    toRed = !toRed;
  }
  state.SetItemsProcessed(state.iterations() * int64_t{6000} * 4000);
  // A stock brush is selected so that neither red nor black is still in the DC when they are
  // deleted.
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(black);
}

void BM_LineToRandom_10000(benchmark::State& state) {
  Surface32 s(1920, 1080);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(s.dc, pen);
  for (auto _ : state) {
    // The seed is reset on every iteration, so each iteration draws the same 10 000 connected
    // segments starting from (0, 0).
    uint32_t seed = 12345;
    auto next = [&seed](int m) {
      seed = seed * 1664525u + 1013904223u;
      // The low 8 bits of the state are dropped, and then the modulo maps the value into 0..m-1:
      // 0..1919 across and 0..1079 down.
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(m));
    };
    MoveToEx(s.dc, 0, 0, nullptr);
    for (int i = 0; i < 10000; ++i) LineTo(s.dc, next(1920), next(1080));
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  SelectObject(s.dc, oldPen);
  DeleteObject(pen);
}

void BM_Ellipse_6000x4000(benchmark::State& state) {
  Surface32 s(6000, 4000);
  HPEN pen = CreatePen(PS_SOLID, static_cast<int>(state.range(0)), RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(s.dc, pen);
  // The pen width is range(0), either 1 or 5 pixels, and the box leaves a 10-pixel margin on each
  // side.
  for (auto _ : state) benchmark::DoNotOptimize(Ellipse(s.dc, 10, 10, 5990, 3990));
  SelectObject(s.dc, oldPen);
  DeleteObject(pen);
}

}  // namespace

BENCHMARK(BM_Ellipse_6000x4000)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRectSolid_6000x4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRectPattern_6000x4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRectSolid_1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodFill_6000x4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineToRandom_10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
