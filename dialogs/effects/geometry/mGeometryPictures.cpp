#include "dialogs/effects/geometry/mGeometryPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Controls/widgets/mWidgetPictures.h"
#include "dialogs/effects/frame/mPictureCover.h"

namespace mGeometryPictures {

using namespace plat;

namespace {

// Premultiplied 0xAARRGGBB pixels; strokes with soft edges.
struct Pad {
  int w, h;
  std::vector<float> cov;  // coverage per pixel
  std::vector<uint32_t> rgb;
  Pad(int w_, int h_) : w(w_), h(h_), cov(static_cast<size_t>(w_ * h_)), rgb(static_cast<size_t>(w_ * h_)) {}

  void Stroke(float x1, float y1, float x2, float y2, float width, uint32_t colour) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(x, y, colour, mPictureCover::StrokeCover(x, y, x1, y1, x2, y2, width));
  }
  // An outlined rounded ring: the set of points at distance r from the
  // segment (x1, y1)-(x2, y2).
  void Ring(float x1, float y1, float x2, float y2, float r, float width, uint32_t colour) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = std::fabs(mPictureCover::SegmentDistance(x, y, x1, y1, x2, y2) - r);
        Put(x, y, colour, mPictureCover::BandCover(d, width));
      }
  }
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, uint32_t colour) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(x, y, colour, mPictureCover::TriangleCover(x, y, ax, ay, bx, by, cx, cy));
  }
  void Put(int x, int y, uint32_t colour, float c) {
    const size_t i = static_cast<size_t>(y * w + x);
    if (c > cov[i]) cov[i] = c, rgb[i] = colour;
  }
  rt::Picture Make() const {
    std::vector<uint32_t> px(cov.size());
    for (size_t i = 0; i < px.size(); ++i) {
      const float a = cov[i];
      auto ch = [&](int shift) { return static_cast<uint32_t>(std::lround(((rgb[i] >> shift) & 0xFF) * a)); };
      // rgb is 0x00BBGGRR; the picture wants 0xAARRGGBB.
      px[i] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (ch(0) << 16) | (ch(8) << 8) | ch(16);
    }
    return rt::StdPicture::FromPixels(w, h, px.data());
  }
  // An icon with straight alpha: drawn over whatever lies below it (an
  // image control draws bitmaps opaque).
  rt::Picture MakeIcon() const {
    std::vector<uint32_t> px(cov.size());
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = (static_cast<uint32_t>(std::lround(cov[i] * 255)) << 24) | (rgb[i] & 0xFF) << 16 | (rgb[i] & 0xFF00) |
              (rgb[i] >> 16 & 0xFF);
    rt::Picture icon = mWidgetPictures::FromArgb(w, h, px.data());
    return icon ? icon : Make();
  }
};

constexpr uint32_t kGrey = 0x00707070, kBlue = 0x00C06020;

}  // namespace

rt::Picture LinkPicture() {
  static rt::Picture p = [] {
    Pad s(26, 34);
    // The bracket: from the first row's middle across, down, back to the second row.
    s.Stroke(1, 3.5f, 8, 3.5f, 1.2f, kGrey);
    s.Stroke(8, 3.5f, 8, 30.5f, 1.2f, kGrey);
    s.Stroke(1, 30.5f, 8, 30.5f, 1.2f, kGrey);
    // The chain link: two rounded rings over each other.
    s.Ring(17, 10, 17, 15, 3.2f, 1.6f, kGrey);
    s.Ring(17, 19, 17, 24, 3.2f, 1.6f, kGrey);
    return s.MakeIcon();
  }();
  return p;
}

rt::Picture FlipHorizontalPicture() {
  static rt::Picture p = [] {
    Pad s(24, 24);
    s.Stroke(12, 2, 12, 22, 1.0f, kGrey);
    s.Triangle(10, 5, 10, 19, 2, 12, kBlue);
    s.Triangle(14, 5, 14, 19, 22, 12, 0x00C0C0C0);
    return s.Make();
  }();
  return p;
}

rt::Picture FlipVerticalPicture() {
  static rt::Picture p = [] {
    Pad s(24, 24);
    s.Stroke(2, 12, 22, 12, 1.0f, kGrey);
    s.Triangle(5, 10, 19, 10, 12, 2, kBlue);
    s.Triangle(5, 14, 19, 14, 12, 22, 0x00C0C0C0);
    return s.Make();
  }();
  return p;
}

}  // namespace mGeometryPictures
