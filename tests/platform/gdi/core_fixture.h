// Small DIB-section fixtures for the GDI core tests.
#pragma once

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"

namespace coretest {

using namespace plat;

// A memory DC holding a DIB section; pixels addressed top-down.
struct Dib {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  uint8_t* bits = nullptr;
  int w = 0, h = 0, bpp = 0, stride = 0;
  bool topDown = false;

  Dib(int width, int height, int depth, const std::vector<RGBQUAD>& table = {}, bool td = false)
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
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;

  uint8_t* Row(int y) const { return bits + static_cast<size_t>(topDown ? y : h - 1 - y) * stride; }
  // 32-bit pixel as stored (B G R A little-endian).
  uint32_t& P32(int x, int y) const { return reinterpret_cast<uint32_t*>(Row(y))[x]; }
  uint8_t& P8(int x, int y) const { return Row(y)[x]; }
  void Fill32(uint32_t v) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) P32(x, y) = v;
  }
};

inline RGBQUAD Q(int r, int g, int b) {
  return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

}  // namespace coretest
