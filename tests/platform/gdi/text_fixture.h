// A 32-bit top-down DIB section in a memory DC for the text tests.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "tests/support/gdi/dib_dc.h"

namespace texttest {

using namespace plat;

struct Canvas : testsupport::DibDC {
  uint32_t* px;
  Canvas(int width, int height, uint32_t fill = 0x00FFFFFF)
      : DibDC(width, height, 32, true, {}), px(reinterpret_cast<uint32_t*>(bits)) {
    Fill32(fill);
  }
  uint32_t& at(int x, int y) { return px[y * w + x]; }
  // Bounding box of pixels satisfying pred; empty RECT when none.
  template <class P>
  RECT Box(P pred) {
    RECT r{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pred(at(x, y))) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    if (r.right == 0) r = RECT{};
    return r;
  }
};

// Selects a font for the canvas' lifetime.
struct Font {
  HFONT f;
  HGDIOBJ old{};
  HDC dc{};
  explicit Font(HFONT font) : f(font) {}
  Font(HDC d, HFONT font) : f(font), dc(d) { old = SelectObject(d, f); }
  ~Font() {
    if (dc) SelectObject(dc, old);
    DeleteObject(f);
  }
};

inline HFONT MakeFont(const char* face, int height, int weight = 400, BYTE quality = 0, BYTE underline = 0) {
  return CreateFont(height, 0, 0, 0, weight, 0, underline, 0, DEFAULT_CHARSET, 0, 0, quality, 0, face);
}

}  // namespace texttest
