// GDI+ drawing over large pictures: the 1:1 and scaled image paints of the
// canvas, a big anti-aliased fill, and a string.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/base/memory.h"

namespace {

using namespace plat;

// Starts GDI+ and builds a 32-bit DIB section in a memory DC, with a Graphics drawing into it and
// an opaque source bitmap of the same size over the pixels vector. The destructor releases these
// in reverse order and shuts GDI+ down last.
struct Fixture {
  ULONG_PTR token = 0;
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  GpGraphics g;
  GpBitmap image;
  std::vector<uint32_t> pixels;
  Fixture(int w, int h) {
    GdiplusStartupInput in;
    GdiplusStartup(&token, &in, nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(HDC());
    void* bits = nullptr;
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    old = SelectObject(dc, bmp);
    GdipCreateFromHDC(dc, &g);
    pixels.resize(static_cast<size_t>(w) * h);
    // A top byte of 0xFF makes every pixel opaque in the ARGB format, while the lower 24 bits vary
    // with the index.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppARGB, reinterpret_cast<uint8_t*>(pixels.data()), &image);
  }
  ~Fixture() {
    GdipDisposeImage(image);
    GdipDeleteGraphics(g);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    GdiplusShutdown(token);
  }
};

void BM_DrawImage1to1(benchmark::State& state) {
  Fixture f(3000, 2000);
  // A source height of -2000 starting at row 2000 reads the rows bottom-up, so the image is drawn
  // flipped vertically at unchanged size.
  for (auto _ : state) GdipDrawImageRectRectI(f.g, f.image, 0, 0, 3000, 2000, 0, 2000, 3000, -2000, UnitPixel);
  state.SetItemsProcessed(state.iterations() * 3000 * 2000);
}
BENCHMARK(BM_DrawImage1to1)->Unit(benchmark::kMillisecond);

void BM_DrawImageNearestHalf(benchmark::State& state) {
  Fixture f(3000, 2000);
  GdipSetInterpolationMode(f.g, InterpolationModeNearestNeighbor);
  GdipSetPixelOffsetMode(f.g, PixelOffsetModeHalf);
  // The top-left 1500 x 1000 quarter is enlarged twice, to 3000 x 2000; the items counted are
  // destination pixels.
  for (auto _ : state) GdipDrawImageRectRectI(f.g, f.image, 0, 0, 3000, 2000, 0, 0, 1500, 1000, UnitPixel);
  state.SetItemsProcessed(state.iterations() * 3000 * 2000);
}
BENCHMARK(BM_DrawImageNearestHalf)->Unit(benchmark::kMillisecond);

void BM_DrawImageBilinear(benchmark::State& state) {
  Fixture f(1500, 1000);
  // A 1000 x 700 area is stretched to 1500 x 1000, and no interpolation mode is set here.
  for (auto _ : state) GdipDrawImageRectRectI(f.g, f.image, 0, 0, 1500, 1000, 0, 0, 1000, 700, UnitPixel);
  state.SetItemsProcessed(state.iterations() * 1500 * 1000);
}
BENCHMARK(BM_DrawImageBilinear)->Unit(benchmark::kMillisecond);

void BM_FillEllipseAntiAlias(benchmark::State& state) {
  Fixture f(3000, 2000);
  GdipSetSmoothingMode(f.g, SmoothingModeAntiAlias);
  GpBrush b;
  // The colour 0x80FF0000 is ARGB red at alpha 128 of 255, so each covered pixel is blended with
  // the surface.
  GdipCreateSolidFill(0x80FF0000u, &b);
  for (auto _ : state) GdipFillEllipseI(f.g, b, 10, 10, 2980, 1980);
  GdipDeleteBrush(b);
  state.SetItemsProcessed(state.iterations() * 3000 * 2000);
}
BENCHMARK(BM_FillEllipseAntiAlias)->Unit(benchmark::kMillisecond);

void BM_DrawString(benchmark::State& state) {
  Fixture f(400, 100);
  GpFontFamily fam;
  GdipCreateFontFamilyFromName("宋体", 0, &fam);
  GpFont font;
  GdipCreateFont(fam, 16, 0, UnitPixel, &font);
  GpBrush b;
  GdipCreateSolidFill(0xFF000000u, &b);
  // An all-zero layout rectangle gives the text no bounds, so it is neither wrapped nor clipped.
  GpRectF r{0, 0, 0, 0};
  GdipSetTextRenderingHint(f.g, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) GdipDrawString(f.g, "对话框标题 Dialog caption", -1, font, &r, GpStringFormat(), b);
  // The brush, font and family are released before f's destructor shuts GDI+ down, because f was
  // constructed first and is destroyed last.
  GdipDeleteBrush(b);
  GdipDeleteFont(font);
  GdipDeleteFontFamily(fam);
}
// Hint 0 monochrome (hinted glyphs), hint 4 grey (outline fill).
BENCHMARK(BM_DrawString)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
