/*
 * Pure geometry for the canvas: the fitted size, the mean display scale, conversions of rectangles
 * and points between view and image pixels, the image spans a view draws, and each axis's offset
 * after a layout. Only a negative offset shifts coordinates (View::ox/oy); a positive one means
 * the picture is centred and the frame carries it.
 */
#include "canvas/canvas_geometry.h"

#include <algorithm>

namespace canvasgeom {

Size FitSize(int32_t a, int32_t b, int32_t W, int32_t H) {
  const double dW = W, dH = H;
  if (a < W && b < H) {
    // Aspects are compared by 64-bit cross products. For an 800 x 600 view and a 6000 x 4000
    // image, 3.2e6 < 3.6e6, so the width governs and the result is 800 x 533.
    if (static_cast<int64_t>(a) * H >= static_cast<int64_t>(b) * W) return {Nearest(b * (dW / dH)), b};
    return {a, Nearest(dH / dW * a)};
  }
  // When only one side exceeds the view, that side alone sets the ratio.
  if (a < W) return {a, Nearest(dH / dW * a)};
  if (b < H) return {Nearest(dW / dH * b), b};
  return {W, H};
}

float RealScale(int32_t ZoomWidth, int32_t ZoomHeight, int32_t W, int32_t H) {
  if (W <= 0 || H <= 0) return 0;
  return static_cast<float>((static_cast<double>(ZoomHeight) / H + static_cast<double>(ZoomWidth) / W) / 2.0);
}

Rect ImageRectToView(const View& v, Rect r) {
  const double Z = v.Z;
  return {Nearest(Z * r.left + v.ox()), Nearest(Z * r.top + v.oy()), Nearest(Z * r.right + v.ox()),
          Nearest(Z * r.bottom + v.oy())};
}

Rect ViewRectToImage(const View& v, Rect r) {
  const double Z = v.Z;
  if (Z <= 0) return {};
  Rect o{Nearest((r.left - v.ox()) / Z), Nearest((r.top - v.oy()) / Z), Nearest((r.right - v.ox()) / Z),
         Nearest((r.bottom - v.oy()) / Z)};
  o.left = std::max(o.left, 0);
  o.top = std::max(o.top, 0);
  o.right = std::min(o.right, v.W);
  o.bottom = std::min(o.bottom, v.H);
  return o;
}

namespace {
int32_t Clamp(int32_t q, int32_t n) {
  if (q < 0) return 0;
  if (q > n - 1) return n - 1;
  return q;
}
}  // namespace

void ViewPointToImage(const View& v, int32_t x, int32_t y, int32_t& ix, int32_t& iy) {
  const double Z = v.Z > 0 ? v.Z : 1;
  ix = Clamp(Nearest((x - v.ox()) / Z), v.W);
  iy = Clamp(Nearest((y - v.oy()) / Z), v.H);
}

void PointerToImage(const View& v, int32_t x, int32_t y, int32_t& ix, int32_t& iy) {
  const double Z = v.Z > 0 ? v.Z : 1;
  // Truncation, unlike the press conversion: 3.5 image pixels gives 3 here, where Nearest gives 4.
  ix = Clamp(static_cast<int32_t>(std::trunc((x - v.ox()) / Z)), v.W);
  iy = Clamp(static_cast<int32_t>(std::trunc((y - v.oy()) / Z)), v.H);
}

Rect NormalizeViewRect(const View& v, Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  // Only a centred picture (positive offset) confines the rectangle to the picture's zoomed
  // extent.
  if (v.PicLeft > 0) {
    r.left = std::max(r.left, 0);
    r.right = std::min(r.right, v.ZoomWidth);
  }
  if (v.picTop > 0) {
    r.top = std::max(r.top, 0);
    r.bottom = std::min(r.bottom, v.ZoomHeight);
  }
  return r;
}

Rect MinimumSize(float Z, Rect r) {
  const int32_t t = std::max(Nearest(Z), 1);
  if (r.right - r.left < t) r.right = r.left + t;
  if (r.bottom - r.top < t) r.bottom = r.top + t;
  return r;
}

Span VisibleSpan(float Zf, int32_t off, int32_t vis, int32_t n) {
  Span s;
  const double Z = Zf;
  if (Z <= 0) return s;
  if (Z <= 1) {
    s.src = off < 0 ? Nearest(-off / Z) : 0;
    s.count = std::min(Nearest(vis / Z), n - s.src);
    s.size = Nearest(Z * s.count);
    s.dst = 0;
    return s;
  }
  // rx is the part of a zoomed pixel cut off at the left edge. With Z 4 and off -10: -off/Z is
  // 2.5, rx is 2 and src is 2-1 = 1, and dst = 4 - 10 = -6, so the partial pixel is drawn from
  // before the view's edge.
  const int32_t rx = Nearest(-off - Z * std::trunc(-off / Z));
  s.src = off < 0 ? Nearest(-off / Z) : 0;
  if (s.src > 0 && off < 0 && rx != 0) s.src -= 1;
  const int k = off >= 0 ? 0 : (rx != 0 ? 2 : 1);
  s.count = std::min(Nearest(vis / Z + k + 0.4), n - s.src);
  s.size = Nearest(Z * s.count);
  s.dst = off < 0 ? Nearest(Z * s.src) + off : 0;
  return s;
}

int32_t LayoutOffset(int32_t view, int32_t zoom, int32_t old, int32_t frame, int32_t paint, bool keepScroll,
                     float prevScale, float scale) {
  // The centred offset is negative when the picture is larger than the view.
  int32_t c = Nearest((view - zoom) / 2.0);
  if (keepScroll && c < 0) {
    if (old >= 0) {
      c = 0;
    } else {
      // e is how far the picture's end overhangs the frame. Zoom 2000, old -1500 and frame 400
      // give e 100, and the offset is kept; old -1700 gives e -100 and c -1600.
      const int32_t e = Nearest(static_cast<double>(zoom) + old - frame);
      c = e <= 0 ? old - e : old;
    }
  }
  // The previous width in single precision: a picture that exactly fitted
  // the view does not count as wider because of the scale's last bit.
  if (prevScale > 0 && scale > 0 && c < 0 &&
      static_cast<float>(Nearest(zoom / static_cast<double>(scale))) * prevScale > static_cast<float>(paint)) {
    double l;
    if (old < 0) {
      // A scrolled offset scales with the zoom: prevScale 1, scale 2 and old -300 give -600.
      l = double{scale} * (old / double{prevScale});
    } else {
      const int32_t m = Nearest((paint - old) / double{prevScale});
      l = paint - double{scale} * m;
    }
    c = Nearest(l);
    // Never scrolled past the far end, and never positive.
    if (c <= 0 && paint - zoom > c) c = Nearest(static_cast<double>(paint) - zoom);
    if (c > 0) c = 0;
  }
  return c;
}

}  // namespace canvasgeom
