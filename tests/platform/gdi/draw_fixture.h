// Fixtures of the drawing tests: a memory DC over a small 32-bit (or
// indexed) DIB section, and pixel maps written as text, one character per
// pixel, rows separated by '\n'.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace drawtest {

using namespace plat;

inline constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kGrey = 0x808080;

struct Canvas {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  uint8_t* bits = nullptr;
  int w, h, bpp, stride;

  Canvas(int width, int height, int depth = 32, const std::vector<RGBQUAD>& table = {})
      : w(width), h(height), bpp(depth) {
    BITMAPINFO256 bi{};
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biBitCount = static_cast<WORD>(depth);
    bi.bmiHeader.biClrUsed = static_cast<DWORD>(table.size());
    for (size_t i = 0; i < table.size(); ++i) bi.bmiColors[i] = table[i];
    dc = CreateCompatibleDC(HDC());
    void* p = nullptr;
    bmp = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &p, HANDLE(), 0);
    bits = static_cast<uint8_t*>(p);
    old = SelectObject(dc, bmp);
    stride = ((width * depth + 31) / 32) * 4;
    if (depth == 32) Fill(0x00FFFFFF);
  }
  ~Canvas() {
    DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(dc, GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  uint8_t* Row(int y) const { return bits + static_cast<size_t>(h - 1 - y) * stride; }
  uint32_t& P(int x, int y) const { return reinterpret_cast<uint32_t*>(Row(y))[x]; }
  uint8_t& I(int x, int y) const { return Row(y)[x]; }
  void Fill(uint32_t v) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) P(x, y) = v;
  }
  // Selects a new pen / brush, deleting the previous one (stock objects stay).
  void Pen(int style, int width, COLORREF c) { DeleteObject(SelectObject(dc, CreatePen(style, width, c))); }
  void Brush(COLORREF c) { DeleteObject(SelectObject(dc, CreateSolidBrush(c))); }
  void Hollow() { DeleteObject(SelectObject(dc, GetStockObject(NULL_BRUSH))); }

  // 32-bit pixels as text: keys are stored values (B G R A as uint32).
  std::string Map(const std::map<uint32_t, char>& keys, char other = '?') const {
    std::string s;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        auto it = keys.find(bpp == 32 ? P(x, y) : I(x, y));
        s += it == keys.end() ? other : it->second;
      }
      s += '\n';
    }
    return s;
  }
};

// The stored 32-bit value of a colour drawn by GDI (fourth byte 0).
inline uint32_t Px(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Joins picture rows into the text Map() produces.
inline std::string Pic(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) s += std::string(r) + '\n';
  return s;
}

// White '.', black '#', red 'r', grey 'o'.
inline std::map<uint32_t, char> Std() {
  return {{Px(kWhite), '.'}, {Px(kBlack), '#'}, {Px(kRed), 'r'}, {Px(kGrey), 'o'}};
}

}  // namespace drawtest
