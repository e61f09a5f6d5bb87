// Lines: the pen state, Bresenham lines with dash patterns, wide strokes,
// MoveToEx, LineTo, Polyline.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat::gdi::draw {
namespace {

// Dash patterns, one entry per pixel (D10); every period divides 24.
struct Dash {
  // One byte per pixel of the pattern: 1 paints the pen colour, 0 is a gap.
  uint8_t on[24];
  // Pixels in one repeat of the pattern.
  int period;
};
// Runs alternate on and off, starting on: {3, 3} gives three on, three off, period 6; the other
// three patterns each sum to 24.
constexpr Dash MakeDash(std::initializer_list<int> runs) {
  Dash d{};
  int n = 0;
  bool on = true;
  for (int r : runs) {
    for (int i = 0; i < r; ++i) d.on[n++] = on ? 1 : 0;
    on = !on;
  }
  d.period = n;
  return d;
}
constexpr Dash kDot = MakeDash({3, 3});
constexpr Dash kDash = MakeDash({18, 6});
constexpr Dash kDashDot = MakeDash({9, 6, 3, 6});
constexpr Dash kDashDotDot = MakeDash({9, 3, 3, 3, 3, 3});

// Rounds toward negative infinity where / truncates: FloorDiv(-3, 2) is -2, not -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Widths beyond this behave alike on any surface.
constexpr int kMaxWidth = 1 << 26;
// Doubled coordinates beyond this are cut down before the exact tests.
constexpr int64_t kBig = int64_t{1} << 29;

// Squared distance test of doubled point q to segment a-b: dist < w.
bool InCapsule(P2 a, P2 b, int64_t qx, int64_t qy, int64_t w) {
  using I = __int128;
  I dx = b.x - a.x, dy = b.y - a.y;
  I vx = qx - a.x, vy = qy - a.y;
  I ww = I(w) * w;
  I dot = vx * dx + vy * dy;
  I len2 = dx * dx + dy * dy;
  // Before a's end of the segment, or for a zero-length segment, the nearest point is a itself.
  if (dot <= 0 || len2 == 0) return vx * vx + vy * vy < ww;
  // Past b's end the nearest point is b.
  if (dot >= len2) {
    I ux = qx - b.x, uy = qy - b.y;
    return ux * ux + uy * uy < ww;
  }
  // Between the ends the squared distance is cross² / len2; comparing cross² with w² · len2 avoids
  // the division, and 128 bits keep the products exact.
  I cross = dx * vy - dy * vx;
  return cross * cross < ww * len2;
}

// Cuts segment a-b to the rectangle [x0, x1] x [y0, y1] (doubled
// coordinates); false when nothing is left.
bool CutSegment(P2& a, P2& b, double x0, double y0, double x1, double y1) {
  double ax = static_cast<double>(a.x), ay = static_cast<double>(a.y);
  double dx = static_cast<double>(b.x) - ax, dy = static_cast<double>(b.y) - ay;
  // Parametric clip: t runs from 0 at a to 1 at b, and each edge narrows [t0, t1].
  double t0 = 0, t1 = 1;
  auto clip = [&](double p, double q) {
    // A segment parallel to an edge survives only if it lies on the inner side (q >= 0).
    if (p == 0) return q >= 0;
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!clip(-dx, ax - x0) || !clip(dx, x1 - ax) || !clip(-dy, ay - y0) || !clip(dy, y1 - ay)) return false;
  // The new endpoints are rounded back to integers.
  P2 na{std::llround(ax + t0 * dx), std::llround(ay + t0 * dy)};
  P2 nb{std::llround(ax + t1 * dx), std::llround(ay + t1 * dy)};
  a = na, b = nb;
  return true;
}

void CapsuleSpans(const DrawTarget& t, P2 a, P2 b, int64_t w, std::vector<RowSpan>& out) {
  // Only paths with a coordinate past kBig are cut, against the box widened by w + 8 doubled
  // units, so the part of the stroke that can reach the box is kept while the float maths below
  // stays in range.
  if (std::max({std::llabs(a.x), std::llabs(a.y), std::llabs(b.x), std::llabs(b.y)}) > kBig) {
    double m = static_cast<double>(w) + 8;
    if (!CutSegment(a, b, 2.0 * t.box.left - m, 2.0 * t.box.top - m, 2.0 * t.box.right + m,
                    2.0 * t.box.bottom + m))
      return;
  }
  int64_t ylo = std::min(a.y, b.y) - w, yhi = std::max(a.y, b.y) + w;  // exclusive, doubled
  // First row whose centre 2py + 1 lies above ylo: ylo = 4 gives FloorDiv(3, 2) + 1 = 2 (centre
  // 5). The last row has its centre below yhi: yhi = 10 gives 4 (centre 9).
  int64_t py0 = std::max<int64_t>(FloorDiv(ylo - 1, 2) + 1, t.box.top);
  int64_t py1 = std::min<int64_t>(FloorDiv(yhi - 2, 2), int64_t{t.box.bottom} - 1);
  double ax = static_cast<double>(a.x), ay = static_cast<double>(a.y);
  double bx = static_cast<double>(b.x), by = static_cast<double>(b.y);
  double wd = static_cast<double>(w);
  double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
  for (int64_t py = py0; py <= py1; ++py) {
    int64_t qy = 2 * py + 1;
    double q = static_cast<double>(qy);
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    // disc widens [lo, hi] by the chord, on this row, of the circle of radius w round an end
    // point.
    auto disc = [&](double cx, double cy) {
      double e = q - cy;
      if (std::fabs(e) < wd) {
        double h = std::sqrt(wd * wd - e * e);
        lo = std::min(lo, cx - h), hi = std::max(hi, cx + h);
      }
    };
    disc(ax, ay);
    disc(bx, by);
    if (len > 0) {
      double e = q - ay;
      if (dy == 0) {
        if (std::fabs(e) < wd) lo = std::min(lo, std::min(ax, bx)), hi = std::max(hi, std::max(ax, bx));
      } else {
        // p0 and p1 are where this row meets the two lines at distance w on either side of the
        // segment's line.
        double p0 = (dx * e - wd * len) / dy + ax, p1 = (dx * e + wd * len) / dy + ax;
        double s0 = std::min(p0, p1), s1 = std::max(p0, p1);
        if (dx != 0) {
          // r0 and r1 are where the projection onto the segment is 0 and len², the perpendiculars
          // through a and b; the band is kept only between them.
          double r0 = (-dy * e) / dx + ax, r1 = (len * len - dy * e) / dx + ax;
          s0 = std::max(s0, std::min(r0, r1)), s1 = std::min(s1, std::max(r0, r1));
        } else if (dy * e < 0 || dy * e > len * len) {
          s1 = s0 - 1;
        }
        if (s0 <= s1) lo = std::min(lo, s0), hi = std::max(hi, s1);
      }
    }
    // Written as !(lo <= hi) so a NaN also skips the row.
    if (!(lo <= hi)) continue;
    // Pixel columns whose centres 2x + 1 lie in [lo, hi], then exact edges.
    double flo = std::floor((lo - 1) / 2) - 1, fhi = std::ceil((hi - 1) / 2) + 1;
    int64_t x0 = static_cast<int64_t>(std::clamp(flo, double(t.box.left) - 1, double(t.box.right)));
    int64_t x1 = static_cast<int64_t>(std::clamp(fhi, double(t.box.left) - 1, double(t.box.right)));
    x0 = std::max<int64_t>(x0, t.box.left), x1 = std::min<int64_t>(x1, int64_t{t.box.right} - 1);
    auto in = [&](int64_t x) { return InCapsule(a, b, 2 * x + 1, qy, w); };
    while (x0 <= x1 && !in(x0)) ++x0;
    while (x1 >= x0 && !in(x1)) --x1;
    // If no pixel of the estimate is inside, the row is empty; otherwise the edges are pushed
    // outward past the estimate in case rounding fell short.
    if (x0 > x1) continue;
    while (x0 > t.box.left && in(x0 - 1)) --x0;
    while (x1 + 1 < t.box.right && in(x1 + 1)) ++x1;
    out.push_back(RowSpan{static_cast<int>(py), static_cast<int>(x0), static_cast<int>(x1 + 1)});
  }
}

}  // namespace

bool PenState::Init(const DrawTarget& t) {
  const PenObj* pen = PenOf(t.dc->pen);
  if (!pen) return false;
  rop = t.dc->rop2;
  int style = pen->style;
  // Width is clamped to 1 .. kMaxWidth, so zero or negative widths draw as 1.
  width = std::min(std::max(pen->width, 1), kMaxWidth);
  null = style == PS_NULL;
  wide = width > 1;
  inside = style == PS_INSIDEFRAME;
  // Only the low 24 bits of the colours are used.
  pixel = ColorToPixel(*t.s, pen->color & 0xFFFFFF);
  gap = ColorToPixel(*t.s, t.dc->bkColor & 0xFFFFFF);
  paintGaps = t.dc->bkMode == OPAQUE;
  const Dash* d = nullptr;
  // Dash patterns apply only to one-pixel pens; wide pens draw solid.
  if (!wide) {
    switch (style) {
      case PS_DOT: d = &kDot; break;
      case PS_DASH: d = &kDash; break;
      case PS_DASHDOT: d = &kDashDot; break;
      case PS_DASHDOTDOT: d = &kDashDotDot; break;
      default: break;
    }
  }
  if (d) dash = d->on, period = d->period;
  return true;
}

void StyledPixel(const DrawTarget& t, const PenState& p, int x, int y, int64_t phase) {
  // Without a pattern every pixel is on; an off pixel takes the background colour only in OPAQUE
  // mode and is otherwise left alone.
  if (!p.dash || p.dash[phase % p.period]) {
    PaintPixel(t, x, y, p.pixel, p.rop);
  } else if (p.paintGaps) {
    PaintPixel(t, x, y, p.gap, p.rop);
  }
}

void ThinLine(const DrawTarget& t, const PenState& p, int64_t x0, int64_t y0, int64_t x1,
              int64_t y1, int64_t& phase, std::vector<RowSpan>* collect) {
  int64_t dx = x1 - x0, dy = y1 - y0;
  int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  bool xmajor = adx >= ady;
  int64_t n = xmajor ? adx : ady;
  // A zero-length line draws nothing and leaves the phase as it was.
  if (n == 0) return;
  int64_t dmaj = n, dmin = xmajor ? ady : adx;
  int64_t smaj = (xmajor ? dx : dy) < 0 ? -1 : 1;
  int64_t smin = (xmajor ? dy : dx) < 0 ? -1 : 1;
  int64_t maj0 = xmajor ? x0 : y0, min0 = xmajor ? y0 : x0;
  // Steps are clipped on the major axis up front: stepping forward from maj0 = -5 with box 0..10
  // and n = 20 keeps steps 5 to 14.
  int64_t lo = xmajor ? t.box.left : t.box.top, hi = xmajor ? t.box.right : t.box.bottom;
  int64_t minLo = xmajor ? t.box.top : t.box.left, minHi = xmajor ? t.box.bottom : t.box.right;
  int64_t ilo, ihi;
  if (smaj > 0) {
    ilo = std::max<int64_t>(0, lo - maj0), ihi = std::min<int64_t>(n, hi - maj0);
  } else {
    // Stepping backward, step i lands on maj0 - i, and the exclusive bound hi brings in the +1s.
    ilo = std::max<int64_t>(0, maj0 - hi + 1), ihi = std::min<int64_t>(n, maj0 - lo + 1);
  }
  if (ilo < ihi) {
    // Minor offset of step i: i * dmin / dmaj rounded, an exact half rounded
    // back toward the start.
    __int128 num = __int128{2} * ilo * dmin + dmaj - 1;
    // With dmaj = 4 and dmin = 2, step 1 (exactly 0.5) gets num = 7 and offset 0; e carries the
    // remainder for the incremental steps.
    int64_t off = static_cast<int64_t>(num / (2 * dmaj));
    int64_t e = static_cast<int64_t>(num - __int128{off} * 2 * dmaj);
    if (!collect && !p.dash && p.rop == R2_COPYPEN && t.simple && t.s->bpp == 32) {
      // Solid copy pen on a 32-bit surface inside one clip rectangle.
      const Surface& s = *t.s;
      for (int64_t i = ilo; i < ihi; ++i) {
        int64_t mn = min0 + smin * off;
        // The minor coordinate moves only one way, so once it passes the box's far side no later
        // step comes back.
        if ((smin > 0 && mn >= minHi) || (smin < 0 && mn < minLo)) break;
        if (mn >= minLo && mn < minHi) {
          int64_t mj = maj0 + smaj * i;
          int x = static_cast<int>(xmajor ? mj : mn), y = static_cast<int>(xmajor ? mn : mj);
          reinterpret_cast<uint32_t*>(s.Row(y))[x] = p.pixel;
        }
        e += 2 * dmin;
        if (e >= 2 * dmaj) e -= 2 * dmaj, ++off;
      }
      // The phase advances by the full length even when clipped, keeping dashes aligned across
      // segments; mod 24 holds because every period divides 24.
      phase = (phase + n) % 24;
      return;
    }
    for (int64_t i = ilo; i < ihi; ++i) {
      int64_t mn = min0 + smin * off;
      if ((smin > 0 && mn >= minHi) || (smin < 0 && mn < minLo)) break;
      if (mn >= minLo && mn < minHi) {
        int64_t mj = maj0 + smaj * i;
        int x = static_cast<int>(xmajor ? mj : mn), y = static_cast<int>(xmajor ? mn : mj);
        // With collect the pixels are gathered as one-pixel spans instead of being painted.
        if (collect)
          collect->push_back(RowSpan{y, x, x + 1});
        else
          StyledPixel(t, p, x, y, phase + i);
      }
      e += 2 * dmin;
      if (e >= 2 * dmaj) e -= 2 * dmaj, ++off;
    }
  }
  phase = (phase + n) % 24;
}

void StrokeSpans(const DrawTarget& t, const std::vector<P2>& pts, bool closed, int width,
                 std::vector<RowSpan>& out) {
  if (pts.empty()) return;
  int64_t w = std::min(width, kMaxWidth);
  // A single point strokes as a round dot of radius w.
  if (pts.size() == 1) {
    CapsuleSpans(t, pts[0], pts[0], w, out);
  } else {
    for (size_t i = 0; i + 1 < pts.size(); ++i) CapsuleSpans(t, pts[i], pts[i + 1], w, out);
    // A closing segment is added only for closed paths of more than two points.
    if (closed && pts.size() > 2) CapsuleSpans(t, pts.back(), pts.front(), w, out);
  }
  NormaliseSpans(out);
}

}  // namespace plat::gdi::draw

namespace plat {
using namespace plat::gdi;
using namespace plat::gdi::draw;

BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
  DCObj* d = GetDCObj(dc);
  if (!d) return FALSE;
  if (old) *old = d->pos;
  d->pos = POINT{x, y};
  // Resetting the phase starts the next line at the beginning of the dash pattern.
  d->penPhase = 0;
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* pos) {
  DCObj* d = GetDCObj(dc);
  if (!d || !pos) return FALSE;
  *pos = d->pos;
  return TRUE;
}

namespace {

// Draws the open path pts (logical coordinates) with the DC's pen; phase
// runs on from and back into *phase.
void DrawPath(const DrawTarget& t, const PenState& p, const POINT* pts, int n, int64_t& phase) {
  // Null pens and paths of fewer than two points draw nothing.
  if (p.null || n < 2) return;
  if (p.wide) {
    std::vector<P2> path;
    path.reserve(static_cast<size_t>(n));
    // Wide paths are converted to the doubled coordinates the capsule code works in, and they do
    // not use the dash phase.
    for (int i = 0; i < n; ++i)
      path.push_back(P2{PenCentre(int64_t{pts[i].x} + t.off.x, p.width),
                        PenCentre(int64_t{pts[i].y} + t.off.y, p.width)});
    std::vector<RowSpan> spans;
    StrokeSpans(t, path, false, p.width, spans);
    for (const RowSpan& s : spans) PaintSpan(t, s.y, s.x0, s.x1, p.pixel, p.rop);
    return;
  }
  // Each segment leaves out its last pixel, since step n is never drawn, so a joint is drawn once.
  for (int i = 0; i + 1 < n; ++i)
    ThinLine(t, p, int64_t{pts[i].x} + t.off.x, int64_t{pts[i].y} + t.off.y,
             int64_t{pts[i + 1].x} + t.off.x, int64_t{pts[i + 1].y} + t.off.y, phase);
}

}  // namespace

BOOL LineTo(HDC dc, int x, int y) {
  DrawTarget t;
  if (!t.Begin(dc)) {
    // A DC without pixels still moves its current position.
    DCObj* d = GetDCObj(dc);
    if (!d || d->readOnly) return FALSE;
    d->pos = POINT{x, y};
    // The position moves even though the call reports failure.
    return FALSE;
  }
  PenState p;
  if (!p.Init(t)) return FALSE;
  POINT pts[2] = {t.dc->pos, POINT{x, y}};
  int64_t phase = t.dc->penPhase;
  DrawPath(t, p, pts, 2, phase);
  // Saving the phase lets successive LineTo calls continue one dash pattern.
  t.dc->penPhase = static_cast<int>(phase % 24);
  // The new position is kept in logical coordinates, without the DC offset.
  t.dc->pos = pts[1];
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DrawTarget t;
  if (!points || count < 2 || !t.Begin(dc)) return FALSE;
  PenState p;
  if (!p.Init(t)) return FALSE;
  // Polyline starts its own pattern and neither reads nor moves the current position.
  int64_t phase = 0;
  DrawPath(t, p, points, count, phase);
  return TRUE;
}

}  // namespace plat
