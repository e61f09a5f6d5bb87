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
#include "tests/support/gdi/dib_dc.h"

namespace drawtest {

using namespace plat;

inline constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kGrey = 0x808080;

struct Canvas : testsupport::DibDC {
  Canvas(int width, int height, int depth = 32, const std::vector<RGBQUAD>& table = {})
      : DibDC(width, height, depth, false, table) {
    if (depth == 32) Fill(0x00FFFFFF);
  }
  ~Canvas() {
    DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(dc, GetStockObject(WHITE_BRUSH)));
  }

  uint32_t& P(int x, int y) const { return P32(x, y); }
  uint8_t& I(int x, int y) const { return P8(x, y); }
  void Fill(uint32_t v) const { Fill32(v); }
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
