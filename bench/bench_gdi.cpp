// GDI transfers and fills on a 6000x4000 photo and a 1920x1080 window; a
// menu's worth of interface text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/base/memory.h"

using namespace plat;

namespace {

// Owns a memory DC with a DIB section of the given size and depth selected into it. The destructor
// puts the DC's previous object back before deleting the bitmap and then the DC, so the bitmap is
// never deleted while it is still selected.
struct Section {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  Section(int w, int h, int bpp) {
    BITMAPINFO256 bi{};
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
    dc = CreateCompatibleDC(HDC());
    void* bits = nullptr;
    bmp = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, HANDLE(), 0);
    old = SelectObject(dc, bmp);
    // Some content so nothing is trivially zero.
    auto* p = static_cast<uint8_t*>(bits);
    // DIB rows are padded to a multiple of 4 bytes, and the fill covers the padding too: 6000 x
    // 4000 at 24 bits gives ((144000 + 31) / 32) * 4 = 18000 bytes a row, 72 000 000 in all.
    size_t n = static_cast<size_t>(((w * bpp + 31) / 32) * 4) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  }
  ~Section() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

void BM_BitBltSrcCopy(benchmark::State& st) {
  int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1)), bpp = static_cast<int>(st.range(2));
  Section s(w, h, bpp), d(w, h, bpp);
  for (auto _ : st) BitBlt(d.dc, 0, 0, w, h, s.dc, 0, 0, SRCCOPY);
  // Counts pixel bytes without row padding, for example 1920 x 1080 x 4 = 8 294 400 per copy; at
  // 24 bits, bpp / 8 is 3.
  st.SetBytesProcessed(st.iterations() * int64_t{w} * h * (bpp / 8));
}
BENCHMARK(BM_BitBltSrcCopy)->Args({6000, 4000, 32})->Args({1920, 1080, 32})->Args({6000, 4000, 24})->Unit(benchmark::kMillisecond);

void BM_StretchShrink(benchmark::State& st) {
  int mode = static_cast<int>(st.range(0)), bpp = static_cast<int>(st.range(1));
  // range(2): the destination's width (1920 x 1080, or a preview's w x 3w/4).
  const int dw = static_cast<int>(st.range(2)), dh = dw == 1920 ? 1080 : dw * 3 / 4;
  Section s(6000, 4000, bpp), d(dw, dh, bpp);
  SetStretchBltMode(d.dc, mode);
  for (auto _ : st) StretchBlt(d.dc, 0, 0, dw, dh, s.dc, 0, 0, 6000, 4000, SRCCOPY);
  st.SetLabel(mode == HALFTONE ? "HALFTONE" : "COLORONCOLOR");
}
// A 24-bit image painted onto a 32-bit window-sized surface, 1:1 and zoomed.
void BM_Paint24To32(benchmark::State& st) {
  int zoomPct = static_cast<int>(st.range(0));
  Section s(6000, 4000, 24), d(1920, 1080, 32);
  SetStretchBltMode(d.dc, COLORONCOLOR);
  // The source area is the screen size divided by the zoom. At 100% it copies 1920 x 1080
  // unchanged, and at 300% it enlarges 640 x 360. At 33% it shrinks 5818 x 3272, which, starting
  // at (100, 100), ends at (5918, 3372), still inside the 6000 x 4000 photo.
  int sw = 1920 * 100 / zoomPct, sh = 1080 * 100 / zoomPct;
  for (auto _ : st) StretchBlt(d.dc, 0, 0, 1920, 1080, s.dc, 100, 100, sw, sh, SRCCOPY);
  st.SetLabel(std::to_string(zoomPct) + "%");
}
BENCHMARK(BM_Paint24To32)->Arg(100)->Arg(33)->Arg(300)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StretchShrink)
    ->Args({COLORONCOLOR, 32, 1920})
    ->Args({COLORONCOLOR, 24, 1920})
    ->Args({HALFTONE, 32, 1920})
    ->Args({HALFTONE, 24, 1920})
    ->Args({HALFTONE, 24, 280})
    ->Unit(benchmark::kMillisecond);

void BM_PatBltSolid(benchmark::State& st) {
  int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1)), bpp = static_cast<int>(st.range(2));
  Section d(w, h, bpp);
  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  // PATCOPY paints with the DC's selected brush, so the brush is selected before the loop. The
  // previous object is restored before the brush is deleted.
  HGDIOBJ old = SelectObject(d.dc, b);
  for (auto _ : st) PatBlt(d.dc, 0, 0, w, h, PATCOPY);
  st.SetBytesProcessed(st.iterations() * int64_t{w} * h * (bpp / 8));
  SelectObject(d.dc, old);
  DeleteObject(b);
}
BENCHMARK(BM_PatBltSolid)->Args({6000, 4000, 32})->Args({1920, 1080, 32})->Args({6000, 4000, 24})->Unit(benchmark::kMillisecond);

// Colour into an 8-bit section with a 256-colour table: nearest colour (D5).
void BM_ToIndexed(benchmark::State& st) {
  Section s(1920, 1080, 24);
  BITMAPINFO256 bi{};
  bi.bmiHeader.biWidth = 1920;
  bi.bmiHeader.biHeight = 1080;
  bi.bmiHeader.biBitCount = 8;
  // Each table entry takes blue, green and red from its index, masked to a byte; for example,
  // index 3 gives 111, 17 and 39.
  for (int i = 0; i < 256; ++i)
    bi.bmiColors[i] = RGBQUAD{static_cast<BYTE>((i * 37) & 255), static_cast<BYTE>((i * 91) & 255),
                              static_cast<BYTE>((i * 13) & 255), 0};
  HDC dc = CreateCompatibleDC(HDC());
  // No bits pointer is requested, because the destination is written only by the timed copy, which
  // must match each 24-bit source pixel to a table entry.
  HBITMAP b = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, nullptr, HANDLE(), 0);
  HGDIOBJ old = SelectObject(dc, b);
  for (auto _ : st) BitBlt(dc, 0, 0, 1920, 1080, s.dc, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteObject(b);
  DeleteDC(dc);
}
BENCHMARK(BM_ToIndexed)->Unit(benchmark::kMillisecond);

void BM_PlgBltQuarterTurn(benchmark::State& st) {
  Section s(6000, 4000, 32), d(4000, 6000, 32);
  // The points are where the source's upper-left, upper-right and lower-left corners land. The top
  // edge runs down the right side of the 4000 x 6000 destination, giving a quarter turn with no
  // mask.
  POINT p[3] = {{4000, 0}, {4000, 6000}, {0, 0}};
  for (auto _ : st) PlgBlt(d.dc, p, s.dc, 0, 0, 6000, 4000, HBITMAP(), 0, 0);
}
BENCHMARK(BM_PlgBltQuarterTurn)->Unit(benchmark::kMillisecond);

void BM_AlphaBlend(benchmark::State& st) {
  BYTE format = static_cast<BYTE>(st.range(0));
  Section s(1920, 1080, 32), d(1920, 1080, 32);
  // The fields are operation, flags, constant alpha 200 of 255, and format. With AC_SRC_ALPHA,
  // each source pixel's own alpha byte, taken from the filled pattern, is applied as well.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 200, format};
  for (auto _ : st) AlphaBlend(d.dc, 0, 0, 1920, 1080, s.dc, 0, 0, 1920, 1080, bf);
  st.SetLabel(format ? "per-pixel" : "constant");
}
BENCHMARK(BM_AlphaBlend)->Arg(0)->Arg(AC_SRC_ALPHA)->Unit(benchmark::kMillisecond);

// A menu's worth of interface text: 20 captions of 4-6 characters drawn with
// DrawText into a 200 x 400 window-sized section, as a menu paints them.
// range(0): the em in pixels; range(1): the font quality (0 monochrome,
// 4 anti-aliased).
void BM_DrawTextCaptions(benchmark::State& st) {
  Section d(200, 400, 32);
  // A negative height requests a character height of range(0) pixels; weight 400 is normal, and
  // range(1) is passed as the quality.
  HFONT font = CreateFont(-static_cast<int>(st.range(0)), 0, 0, 0, 400, 0, 0, 0, 134, 0, 0,
                          static_cast<DWORD>(st.range(1)), 0, "宋体");
  HGDIOBJ old = SelectObject(d.dc, font);
  SetBkMode(d.dc, TRANSPARENT);
  const char* captions[] = {"新建(&N)...", "打开(&O)...", "重新载入(&R)", "关闭(&L)", "保存(&S)",
                            "另存为(&A)...", "批量处理", "打印(&P)...", "退出(&Q)", "图片属性(&P)..."};
  for (auto _ : st)
    for (int i = 0; i < 20; ++i) {
      // Row i is 20 pixels tall from i * 20, so the 20 rows exactly cover the 400-pixel height.
      // The ten captions are used twice through i % 10, and a length of -1 makes DrawText read
      // each string up to its terminator.
      RECT r{4, i * 20, 196, i * 20 + 20};
      DrawText(d.dc, captions[i % 10], -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
  SelectObject(d.dc, old);
  DeleteObject(font);
}
BENCHMARK(BM_DrawTextCaptions)->Args({12, 0})->Args({11, 0})->Args({16, 0})->Args({12, 4})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
