// Fixtures for the GDI+ tests: a live session and DIB sections in memory DCs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"

namespace gptest {

using namespace plat;

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput in;
    ASSERT_EQ(GdiplusStartup(&token_, &in, nullptr), Ok);
  }
  void TearDown() override { GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

// A DIB section of any depth in a memory DC; pixels addressed top-down.
struct Dib {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  uint8_t* bits = nullptr;
  int w, h, bpp, stride;
  bool topDown;
  Dib(int width, int height, int depth = 32, bool td = true, const std::vector<RGBQUAD>& table = {})
      : w(width), h(height), bpp(depth), topDown(td) {
    BITMAPINFO256 bi{};
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = td ? -height : height;
    bi.bmiHeader.biBitCount = static_cast<WORD>(depth);
    bi.bmiHeader.biClrUsed = static_cast<DWORD>(table.size());
    for (size_t i = 0; i < table.size(); ++i) bi.bmiColors[i] = table[i];
    dc = CreateCompatibleDC(HDC());
    void* p = nullptr;
    bmp = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &p, HANDLE(), 0);
    bits = static_cast<uint8_t*>(p);
    old = SelectObject(dc, bmp);
    stride = ((width * depth + 31) / 32) * 4;
  }
  ~Dib() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  uint8_t* Row(int y) const { return bits + static_cast<size_t>(topDown ? y : h - 1 - y) * stride; }
  uint32_t& P32(int x, int y) const { return reinterpret_cast<uint32_t*>(Row(y))[x]; }
  void Fill32(uint32_t v) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) P32(x, y) = v;
  }
};

// A graphics object over a DC, deleted at scope end.
struct Graphics {
  GpGraphics g;
  explicit Graphics(HDC dc) { EXPECT_EQ(GdipCreateFromHDC(dc, &g), Ok); }
  explicit Graphics(GpImage img) { EXPECT_EQ(GdipGetImageGraphicsContext(img, &g), Ok); }
  ~Graphics() { GdipDeleteGraphics(g); }
  operator GpGraphics() const { return g; }
};

inline GpBrush Solid(ARGB c) {
  GpBrush b;
  GdipCreateSolidFill(c, &b);
  return b;
}

}  // namespace gptest
