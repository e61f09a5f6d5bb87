/*
 * Draws each picture once into a zero-filled pixel buffer and hands the pixels to the platform
 * picture type. Each function keeps its picture in a function-local static, so the drawing lambda
 * runs only on the first call and every later call returns that same picture.
 */
#include "dialogs/adjust/curves/CurvePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace CurvePictures {

namespace {

constexpr uint32_t kInk = 0xFF303030;

// A w x h buffer that starts at zero (fully transparent) and ignores writes outside it, so the 3 x
// 3 marks drawn near the edges need no bounds checks of their own.
struct Pad {
  int w, h;
  std::vector<uint32_t> px;
  Pad(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), 0) {}
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = c;
  }
  plat::rt::Picture Make() const { return plat::rt::StdPicture::FromPixels(w, h, px.data()); }
};

}  // namespace

// A smooth curve from the lower left to the upper right through two marked points.
plat::rt::Picture PointModePicture() {
  static plat::rt::Picture p = [] {
    Pad s(16, 16);
    for (int x = 1; x <= 14; ++x) {
      const double t = (x - 1) / 13.0;
      // Smoothstep rise from row 14 at t = 0 to row 2 at t = 1; at x = 4, t = 3/13 and the row is
      // lround(14 - 12 * 0.135) = 12.
      const int y = static_cast<int>(std::lround(14 - 12 * (3 * t * t - 2 * t * t * t)));
      s.Set(x, y, kInk);
    }
    // The marks are 3 x 3 squares centred on the curve at columns 4 and 11, found with the same
    // formula so they sit on the drawn line.
    for (int c : {4, 11}) {
      const double t = (c - 1) / 13.0;
      const int y = static_cast<int>(std::lround(14 - 12 * (3 * t * t - 2 * t * t * t)));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) s.Set(c + dx, y + dy, kInk);
    }
    return s.Make();
  }();
  return p;
}

// A wavering hand-drawn line.
plat::rt::Picture FreehandPicture() {
  static plat::rt::Picture p = [] {
    Pad s(16, 16);
    int last = -1;
    for (int x = 1; x <= 14; ++x) {
      const int y = static_cast<int>(std::lround(13 - x * 0.75 + 2.5 * std::sin(x * 0.9)));
      // Fills the column from the previous row to this one so steep steps of the sine leave no
      // gaps; the first column (last < 0) sets one pixel.
      for (int yy = std::min(last < 0 ? y : last, y); yy <= std::max(last < 0 ? y : last, y); ++yy) s.Set(x, yy, kInk);
      last = y;
    }
    return s.Make();
  }();
  return p;
}

plat::rt::Picture HandlePicture() {
  static plat::rt::Picture p = [] {
    Pad s(5, 5);
    for (int i = 0; i < 5; ++i) {
      s.Set(i, 0, 0xFF000000);
      s.Set(i, 4, 0xFF000000);
      s.Set(0, i, 0xFF000000);
      s.Set(4, i, 0xFF000000);
    }
    return s.Make();
  }();
  return p;
}

plat::rt::Picture SelectedHandlePicture() {
  static plat::rt::Picture p = [] {
    Pad s(5, 5);
    std::fill(s.px.begin(), s.px.end(), 0xFF000000u);
    return s.Make();
  }();
  return p;
}

}  // namespace CurvePictures
