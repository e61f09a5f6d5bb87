// A memory DC holding a DIB section of any depth, for tests of the drawing
// layers; pixels are addressed top-down whatever the row order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace testsupport {

struct DibDC {
  plat::HDC dc;
  plat::HBITMAP bmp;
  plat::HGDIOBJ old;
  uint8_t* bits = nullptr;
  int w = 0, h = 0, bpp = 0, stride = 0;
  bool topDown = false;

  DibDC(int width, int height, int depth, bool td, const std::vector<plat::RGBQUAD>& table)
      : w(width), h(height), bpp(depth), topDown(td) {
    using namespace plat;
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
  ~DibDC() {
    plat::SelectObject(dc, old);
    plat::DeleteObject(bmp);
    plat::DeleteDC(dc);
  }
  DibDC(const DibDC&) = delete;
  DibDC& operator=(const DibDC&) = delete;

  uint8_t* Row(int y) const { return bits + static_cast<size_t>(topDown ? y : h - 1 - y) * stride; }
  // 32-bit pixel as stored (B G R A little-endian).
  uint32_t& P32(int x, int y) const { return reinterpret_cast<uint32_t*>(Row(y))[x]; }
  uint8_t& P8(int x, int y) const { return Row(y)[x]; }
  void Fill32(uint32_t v) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) P32(x, y) = v;
  }
};

}  // namespace testsupport
