/*
 * Draws the dialogs' button pictures, each once on first request and then kept in a function-local
 * static. A Surface holds separate float red, green, blue and alpha planes in straight alpha.
 * Lines and triangles are laid on it pixel by pixel through Over, with soft-edged coverage from
 * mPictureCover. Text is drawn through GDI on a white scratch bitmap and read back as coverage.
 * Make then premultiplies the planes into 32-bit ARGB pixels.
 */
#include "dialogs/effects/frame/mFramePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/effects/frame/mPictureCover.h"
#include "image/cDIB.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_text.h"

namespace mFramePictures {

using namespace plat;

namespace {

// A small straight-alpha drawing surface, turned into a premultiplied picture.
struct Surface {
  int w, h;
  std::vector<float> r, g, b, a;
  Surface(int w_, int h_) : w(w_), h(h_), r(w_ * h_), g(w_ * h_), b(w_ * h_), a(w_ * h_) {}

  // Lays colour 0x00BBGGRR over pixel (x, y) with coverage c (0..1).
  void Over(int x, int y, uint32_t bgr, float c) {
    // Pixels outside the surface and zero or negative coverage are ignored, so shapes may run past
    // the edges.
    if (x < 0 || y < 0 || x >= w || y >= h || c <= 0) return;
    const size_t i = static_cast<size_t>(y) * w + x;
    const float sr = (bgr & 0xFF) / 255.0f, sg = ((bgr >> 8) & 0xFF) / 255.0f, sb = ((bgr >> 16) & 0xFF) / 255.0f;
    // Straight-alpha "over": for an empty pixel (a = 0) with c = 0.5, na = 0.5 and r = sr * 0.5 /
    // 0.5 = sr, so the colour stays pure and only the alpha carries the coverage.
    const float na = c + a[i] * (1 - c);
    // Guards the divisions below against a zero result alpha.
    if (na <= 0) return;
    r[i] = (sr * c + r[i] * a[i] * (1 - c)) / na;
    g[i] = (sg * c + g[i] * a[i] * (1 - c)) / na;
    b[i] = (sb * c + b[i] * a[i] * (1 - c)) / na;
    a[i] = na;
  }

  // A line of the given width with soft edges.
  void Stroke(float x1, float y1, float x2, float y2, float width, uint32_t bgr) {
    // Every pixel of the surface is tested against the shape, which costs w * h coverage calls per
    // shape on these tiny surfaces.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Over(x, y, bgr, mPictureCover::StrokeCover(x, y, x1, y1, x2, y2, width));
  }

  // A filled triangle with soft edges.
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, uint32_t bgr) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Over(x, y, bgr, mPictureCover::TriangleCover(x, y, ax, ay, bx, by, cx, cy));
  }

  // Text in 宋体 9 points at (x, y), coloured, its coverage from a black
  // rendering on white.
  void Text(int x, int y, const std::string& s, uint32_t bgr) {
    cDIB pad;
    // If the scratch bitmap cannot be made, the surface is left without text.
    if (!pad.Create(w, h, 24, 0xFFFFFF)) return;
    // A negative height asks GDI for a character height of 12 pixels.
    HFONT f = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(pad.hdc(), f);
    SetBkMode(pad.hdc(), TRANSPARENT);
    SetTextColor(pad.hdc(), 0);
    TextOut(pad.hdc(), x, y, s.c_str(), static_cast<int>(s.size()));
    SelectObject(pad.hdc(), old);
    DeleteObject(f);
    const auto* bits = static_cast<const uint8_t*>(pad.lpBits());
    for (int yy = 0; yy < h; ++yy) {
      // The DIB's rows are read bottom-up, so surface row yy comes from bitmap row h - 1 - yy.
      const uint8_t* row = bits + static_cast<size_t>(h - 1 - yy) * pad.widthBytes();
      // Only the green byte of each 3-byte pixel is used: white paper gives coverage 0, solid
      // black 1, and antialiased edges fall in between.
      for (int xx = 0; xx < w; ++xx) Over(xx, yy, bgr, (255 - row[xx * 3 + 1]) / 255.0f);
    }
  }

  rt::Picture Make() const {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i) {
      // Premultiplies a colour channel by the pixel's alpha: r = 1, a = 0.5 gives lround(127.5) =
      // 128.
      auto c = [&](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v * a[i], 0.0f, 1.0f) * 255)); };
      const uint32_t al = static_cast<uint32_t>(std::lround(std::clamp(a[i], 0.0f, 1.0f) * 255));
      // Packs alpha, red, green, blue from the high byte down, the reverse of the 0x00BBGGRR
      // input.
      px[i] = (al << 24) | (c(r[i]) << 16) | (c(g[i]) << 8) | c(b[i]);
    }
    return rt::StdPicture::FromPixels(w, h, px.data());
  }
};

constexpr uint32_t kText = 0x00303030;

}  // namespace

rt::Picture OkPicture() {
  // The lambda runs only on the first call, and each call returns p.
  static rt::Picture p = [] {
    Surface s(43, 16);
    // The two strokes share the point (6, 12), which forms the tick's corner.
    s.Stroke(2.5f, 8.0f, 6.0f, 12.0f, 2.4f, 0x0020A020);
    s.Stroke(6.0f, 12.0f, 13.0f, 3.5f, 2.4f, 0x0020A020);
    s.Text(17, 2, "确定", kText);
    return s.Make();
  }();
  return p;
}

rt::Picture CancelPicture() {
  static rt::Picture p = [] {
    Surface s(43, 16);
    // Two diagonals of the same square cross to make the X.
    s.Stroke(3.0f, 3.5f, 12.0f, 12.5f, 2.4f, 0x002828D8);
    s.Stroke(12.0f, 3.5f, 3.0f, 12.5f, 2.4f, 0x002828D8);
    s.Text(17, 2, "取消", kText);
    return s.Make();
  }();
  return p;
}

rt::Picture ResetPicture() {
  static rt::Picture p = [] {
    Surface s(43, 16);
    const uint32_t orange = 0x001C8CF0;
    // A return arrow: down the right, along the bottom, head pointing left.
    s.Stroke(12.0f, 3.0f, 12.0f, 10.0f, 2.2f, orange);
    s.Stroke(12.0f, 10.0f, 6.0f, 10.0f, 2.2f, orange);
    // The arrow head's base at x = 7 overlaps the end of the horizontal stroke at x = 6, so no gap
    // shows.
    s.Triangle(1.5f, 10.0f, 7.0f, 5.5f, 7.0f, 14.5f, orange);
    s.Text(17, 2, "复位", kText);
    return s.Make();
  }();
  return p;
}

rt::Picture ZoomOutPicture() {
  static rt::Picture p = [] {
    Surface s(16, 16);
    s.Stroke(3.5f, 8.0f, 12.5f, 8.0f, 2.0f, kText);
    return s.Make();
  }();
  return p;
}

rt::Picture ZoomInPicture() {
  static rt::Picture p = [] {
    Surface s(16, 16);
    s.Stroke(3.5f, 8.0f, 12.5f, 8.0f, 2.0f, kText);
    // A vertical bar is added to the ZoomOut minus to make the plus.
    s.Stroke(8.0f, 3.5f, 8.0f, 12.5f, 2.0f, kText);
    return s.Make();
  }();
  return p;
}

rt::Picture StepDownPicture() {
  static rt::Picture p = [] {
    Surface s(12, 20);
    // The tip at x = 3 points left; StepUpPicture mirrors it with its tip at x = 9.
    s.Triangle(3.0f, 10.0f, 8.5f, 5.5f, 8.5f, 14.5f, 0x00606060);
    return s.Make();
  }();
  return p;
}

rt::Picture StepUpPicture() {
  static rt::Picture p = [] {
    Surface s(12, 20);
    s.Triangle(9.0f, 10.0f, 3.5f, 5.5f, 3.5f, 14.5f, 0x00606060);
    return s.Make();
  }();
  return p;
}

}  // namespace mFramePictures
