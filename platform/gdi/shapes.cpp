// Shapes: Rectangle, RoundRect, Ellipse, Arc, Polygon. A shape is its whole
// area (row spans) and its one-pixel outline in drawing order; the pen paints
// the outline (or a wide stroke along it), the brush the rest of the area.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/vbmath.h"
#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat::gdi::draw {
namespace {

struct Px {
  int64_t x, y;
};

// Shapes larger than this (width + height) are built only where visible;
// their dash patterns then start at the first visible pixel.
constexpr int64_t kFullShape = int64_t{1} << 16;

struct Box {
  int64_t l, t, r, b;  // surface coordinates, r > l, b > t
};

Box Normalise(const DrawTarget& t, int l, int tp, int r, int b) {
  Box x{std::min(l, r) + int64_t{t.off.x}, std::min(tp, b) + int64_t{t.off.y},
        std::max(l, r) + int64_t{t.off.x}, std::max(tp, b) + int64_t{t.off.y}};
  return x;
}

// Whole-area spans from the outline: each row from its leftmost to its
// rightmost outline pixel, cut to the clip box.
std::vector<RowSpan> AreaFromOutline(const DrawTarget& t, const std::vector<Px>& pts) {
  std::vector<RowSpan> out;
  if (pts.empty()) return out;
  int64_t ylo = pts[0].y, yhi = pts[0].y;
  for (const Px& p : pts) ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
  ylo = std::max<int64_t>(ylo, t.box.top), yhi = std::min<int64_t>(yhi, int64_t{t.box.bottom} - 1);
  if (ylo > yhi) return out;
  // each visible row's leftmost and rightmost outline pixel
  std::vector<std::pair<int64_t, int64_t>> ends(static_cast<size_t>(yhi - ylo + 1), {INT64_MAX, INT64_MIN});
  for (const Px& p : pts) {
    if (p.y < ylo || p.y > yhi) continue;
    auto& e = ends[static_cast<size_t>(p.y - ylo)];
    e.first = std::min(e.first, p.x), e.second = std::max(e.second, p.x);
  }
  for (int64_t y = ylo; y <= yhi; ++y) {
    const auto& e = ends[static_cast<size_t>(y - ylo)];
    if (e.first > e.second) continue;
    int64_t x0 = std::max<int64_t>(e.first, t.box.left), x1 = std::min<int64_t>(e.second + 1, t.box.right);
    if (x0 < x1) out.push_back(RowSpan{int(y), int(x0), int(x1)});
  }
  return out;
}

std::vector<RowSpan> PixelSpans(const DrawTarget& t, const std::vector<Px>& pts) {
  std::vector<RowSpan> out;
  out.reserve(pts.size());
  for (const Px& p : pts)
    if (p.x >= t.box.left && p.x < t.box.right && p.y >= t.box.top && p.y < t.box.bottom)
      out.push_back(RowSpan{int(p.y), int(p.x), int(p.x + 1)});
  NormaliseSpans(out);
  return out;
}

// Orders pixels counter-clockwise (on screen) around the doubled centre
// (cx2, cy2), starting at the direction of the positive x axis.
void SortByAngle(std::vector<Px>& pts, int64_t cx2, int64_t cy2) {
  auto half = [](int64_t u, int64_t v) { return (v < 0 || (v == 0 && u < 0)) ? 1 : 0; };
  std::sort(pts.begin(), pts.end(), [&](const Px& a, const Px& b) {
    int64_t ua = 2 * a.x + 1 - cx2, va = cy2 - (2 * a.y + 1);
    int64_t ub = 2 * b.x + 1 - cx2, vb = cy2 - (2 * b.y + 1);
    int ha = half(ua, va), hb = half(ub, vb);
    if (ha != hb) return ha < hb;
    __int128 cr = __int128{ua} * vb - __int128{va} * ub;
    if (cr != 0) return cr > 0;
    return ua * ua + va * va < ub * ub + vb * vb;
  });
  pts.erase(std::unique(pts.begin(), pts.end(), [](const Px& a, const Px& b) { return a.x == b.x && a.y == b.y; }),
            pts.end());
}

void SortUnique(std::vector<Px>& pts) {
  std::sort(pts.begin(), pts.end(), [](const Px& a, const Px& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  pts.erase(std::unique(pts.begin(), pts.end(), [](const Px& a, const Px& b) { return a.x == b.x && a.y == b.y; }),
            pts.end());
}

// The range of v in [lo, hi) worth generating: everything for moderate
// shapes, otherwise the part near the visible range [vlo, vhi).
void Visible(int64_t& lo, int64_t& hi, int64_t vlo, int64_t vhi, bool full) {
  if (full) return;
  lo = std::max(lo, vlo - 1), hi = std::min(hi, vhi + 1);
}

// Outline of the ellipse inscribed in box: for every column the nearest pixel
// of the upper and lower arcs, for every row the nearest pixel of the left and
// right arcs (mirror symmetric by construction).
std::vector<Px> EllipseOutline(const DrawTarget& t, const Box& bx, bool full) {
  int64_t W = bx.r - bx.l, H = bx.b - bx.t;
  double A = double(W - 1), B = double(H - 1);
  std::vector<Px> out;
  int64_t x0 = 0, x1 = W, y0 = 0, y1 = H;
  Visible(x0, x1, t.box.left - bx.l, t.box.right - bx.l, full);
  Visible(y0, y1, t.box.top - bx.t, t.box.bottom - bx.t, full);
  auto near = [](double extent, double ratio) {
    double e = extent * std::sqrt(std::max(0.0, 1.0 - ratio * ratio));
    return static_cast<int64_t>(std::floor((extent - e) / 2 + 0.5));
  };
  for (int64_t x = x0; x < x1; ++x) {
    double u = double(2 * x - (W - 1));
    int64_t k = near(B, A > 0 ? u / A : 0.0);
    out.push_back(Px{bx.l + x, bx.t + k});
    out.push_back(Px{bx.l + x, bx.t + H - 1 - k});
  }
  for (int64_t y = y0; y < y1; ++y) {
    double v = double(2 * y - (H - 1));
    int64_t k = near(A, B > 0 ? v / B : 0.0);
    out.push_back(Px{bx.l + k, bx.t + y});
    out.push_back(Px{bx.l + W - 1 - k, bx.t + y});
  }
  return out;
}

// Outline of a rounded rectangle: the corner ellipse's outline split at its
// middle column and row, the halves moved out to the box's sides and joined
// by straight runs.
std::vector<Px> RoundRectOutline(const DrawTarget& t, const Box& bx, int64_t ew, int64_t eh, bool full) {
  Box eb{bx.l, bx.t, bx.l + ew, bx.t + eh};
  std::vector<Px> corner = EllipseOutline(t, eb, true);
  SortUnique(corner);
  int64_t W = bx.r - bx.l, H = bx.b - bx.t;
  int64_t sx = (ew - 1) / 2, sy = (eh - 1) / 2, gx = W - ew, gy = H - eh;
  std::vector<Px> out;
  int64_t vl = t.box.left - 1, vr = t.box.right, vt = t.box.top - 1, vb = t.box.bottom;
  for (const Px& p : corner) {
    int64_t lx = p.x - bx.l, ly = p.y - bx.t;
    int64_t xa = lx < sx ? lx : (lx == sx ? sx : lx + gx), xb = lx == sx ? sx + gx : xa;
    int64_t ya = ly < sy ? ly : (ly == sy ? sy : ly + gy), yb = ly == sy ? sy + gy : ya;
    xa += bx.l, xb += bx.l, ya += bx.t, yb += bx.t;
    if (!full) {
      xa = std::max(xa, vl), xb = std::min(xb, vr), ya = std::max(ya, vt), yb = std::min(yb, vb);
    }
    for (int64_t y = ya; y <= yb; ++y)
      for (int64_t x = xa; x <= xb; ++x) out.push_back(Px{x, y});
  }
  return out;
}

// Rectangle outline in drawing order (clockwise from the top-left corner),
// limited to the visible part; phase[i] is the pattern position of pixel i.
void RectOutline(const DrawTarget& t, const Box& b, std::vector<Px>& pts, std::vector<int64_t>& phase) {
  int64_t W = b.r - b.l, H = b.b - b.t;
  auto cx = [&](int64_t v) { return std::clamp<int64_t>(v, t.box.left - 1, t.box.right); };
  auto cy = [&](int64_t v) { return std::clamp<int64_t>(v, t.box.top - 1, t.box.bottom); };
  auto add = [&](int64_t x, int64_t y, int64_t ph) {
    if (x < t.box.left || x >= t.box.right || y < t.box.top || y >= t.box.bottom) return;
    pts.push_back(Px{x, y}), phase.push_back(ph);
  };
  // top: x = l .. r-1
  for (int64_t x = cx(b.l), e = cx(b.r - 1); x <= e; ++x) add(x, b.t, x - b.l);
  int64_t base = W;
  // right: y = t+1 .. b-1
  if (H > 1)
    for (int64_t y = cy(b.t + 1), e = cy(b.b - 1); y <= e; ++y) add(b.r - 1, y, base + (y - b.t - 1));
  base += H - 1;
  // bottom: x = r-2 .. l
  if (H > 1 && W > 1)
    for (int64_t x = cx(b.r - 2), e = cx(b.l); x >= e; --x) add(x, b.b - 1, base + (b.r - 2 - x));
  base += W - 1;
  // left: y = b-2 .. t+1
  if (W > 1 && H > 2)
    for (int64_t y = cy(b.b - 2), e = cy(b.t + 1); y >= e; --y) add(b.l, y, base + (b.b - 2 - y));
}

// Paints a shape: area is the whole shape (normalised spans), outline its
// one-pixel outline in order (phase per pixel), path the doubled centre line
// for wide pens.
void PaintShape(const DrawTarget& t, const PenState& p, bool fill, const std::vector<RowSpan>& area,
                const std::vector<Px>& outline, const std::vector<int64_t>* phase,
                const std::vector<P2>& path, bool closedPath) {
  BrushPainter bp(t, BrushOf(t.dc->brush));
  int rop = t.dc->rop2;
  if (p.null) {
    if (fill)
      for (const RowSpan& s : area) bp.Span(s.y, s.x0, s.x1, rop);
    return;
  }
  std::vector<RowSpan> ring;
  if (p.wide)
    StrokeSpans(t, path, closedPath, p.width, ring);
  else
    ring = PixelSpans(t, outline);
  if (fill && !bp.hollow)
    for (const RowSpan& s : SubtractSpans(area, ring)) bp.Span(s.y, s.x0, s.x1, rop);
  if (p.wide) {
    for (const RowSpan& s : ring) PaintSpan(t, s.y, s.x0, s.x1, p.pixel, p.rop);
  } else {
    for (size_t i = 0; i < outline.size(); ++i)
      StyledPixel(t, p, int(outline[i].x), int(outline[i].y), phase ? (*phase)[i] : int64_t(i));
  }
}

// Visible outline pixels only (the others are dropped before painting).
std::vector<Px> VisibleOnly(const DrawTarget& t, const std::vector<Px>& pts, std::vector<int64_t>* phase) {
  std::vector<Px> out;
  std::vector<int64_t> ph;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Px& q = pts[i];
    if (q.x < t.box.left || q.x >= t.box.right || q.y < t.box.top || q.y >= t.box.bottom) continue;
    out.push_back(q);
    ph.push_back(static_cast<int64_t>(i));
  }
  if (phase) *phase = std::move(ph);
  return out;
}

std::vector<P2> PathOf(const std::vector<Px>& ordered, int width) {
  std::vector<P2> path;
  path.reserve(ordered.size());
  for (const Px& q : ordered) path.push_back(P2{PenCentre(q.x, width), PenCentre(q.y, width)});
  return path;
}

// The centre-line box of a PS_INSIDEFRAME pen of the given width.
Box InsetBox(const Box& b, int width) {
  int64_t k = width / 2;
  Box r{b.l + k, b.t + k, b.r - k, b.b - k};
  if (r.r <= r.l) r.l = (b.l + b.r - 1) / 2, r.r = r.l + 1;
  if (r.b <= r.t) r.t = (b.t + b.b - 1) / 2, r.b = r.t + 1;
  return r;
}

enum class Kind { Ellipse, RoundRect };

// Ellipses and rounded rectangles (ew, eh: corner ellipse size).
void CurvedShape(const DrawTarget& t, const PenState& p, Box bx, Kind kind, int64_t ew, int64_t eh) {
  bool full = (bx.r - bx.l) + (bx.b - bx.t) <= kFullShape;
  auto build = [&](const Box& b) {
    if (kind == Kind::Ellipse) return EllipseOutline(t, b, full);
    int64_t w = std::min(ew, b.r - b.l), h = std::min(eh, b.b - b.t);
    return RoundRectOutline(t, b, std::max<int64_t>(w, 1), std::max<int64_t>(h, 1), full);
  };
  Box centre = p.wide && p.inside ? InsetBox(bx, p.width) : bx;
  std::vector<Px> outline = build(centre);
  std::vector<RowSpan> area = AreaFromOutline(t, outline);
  if (p.null) {  // the brush alone: the outline's order plays no part
    PaintShape(t, p, true, area, {}, nullptr, {}, true);
    return;
  }
  SortByAngle(outline, centre.l + centre.r, centre.t + centre.b);
  std::vector<P2> path;
  if (p.wide && !p.null) path = PathOf(outline, p.width);
  std::vector<int64_t> phase;
  std::vector<Px> vis = VisibleOnly(t, outline, &phase);
  PaintShape(t, p, true, area, vis, &phase, path, true);
}

// Polygon interior by the alternate rule: row y (sampled at the pixel's
// top-left corner) covers x with crossing_a <= x < crossing_b.
std::vector<RowSpan> PolygonArea(const DrawTarget& t, const std::vector<Px>& v) {
  std::vector<RowSpan> out;
  if (v.size() < 3) return out;
  int64_t ymin = v[0].y, ymax = v[0].y;
  for (const Px& q : v) ymin = std::min(ymin, q.y), ymax = std::max(ymax, q.y);
  ymin = std::max<int64_t>(ymin, t.box.top), ymax = std::min<int64_t>(ymax, t.box.bottom);
  std::vector<int64_t> xs;
  for (int64_t y = ymin; y < ymax; ++y) {
    xs.clear();
    for (size_t i = 0; i < v.size(); ++i) {
      const Px& a = v[i];
      const Px& b = v[(i + 1) % v.size()];
      if (a.y == b.y) continue;
      if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
      // x = a.x + (y - a.y) (b.x - a.x) / (b.y - a.y), rounded up
      __int128 num = __int128{y - a.y} * (b.x - a.x), den = b.y - a.y;
      if (den < 0) num = -num, den = -den;
      __int128 q = num / den;
      if (num % den != 0 && num > 0) ++q;
      xs.push_back(a.x + static_cast<int64_t>(q));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      int64_t x0 = std::max<int64_t>(xs[i], t.box.left), x1 = std::min<int64_t>(xs[i + 1], t.box.right);
      if (x0 < x1) out.push_back(RowSpan{int(y), int(x0), int(x1)});
    }
  }
  NormaliseSpans(out);
  return out;
}

}  // namespace
}  // namespace plat::gdi::draw

namespace plat {
using namespace plat::gdi;
using namespace plat::gdi::draw;

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DrawTarget t;
  PenState p;
  if (!t.Begin(dc) || !p.Init(t)) return FALSE;
  Box b = Normalise(t, left, top, right, bottom);
  if (b.r <= b.l || b.b <= b.t) return TRUE;
  Box centre = p.wide && p.inside ? InsetBox(b, p.width) : b;
  std::vector<RowSpan> area;
  for (int64_t y = std::max<int64_t>(b.t, t.box.top), ye = std::min<int64_t>(b.b, t.box.bottom); y < ye; ++y) {
    int64_t x0 = std::max<int64_t>(b.l, t.box.left), x1 = std::min<int64_t>(b.r, t.box.right);
    if (x0 < x1) area.push_back(RowSpan{int(y), int(x0), int(x1)});
  }
  std::vector<Px> outline;
  std::vector<int64_t> phase;
  std::vector<P2> path;
  if (p.wide) {
    path = {P2{PenCentre(centre.l, p.width), PenCentre(centre.t, p.width)},
            P2{PenCentre(centre.r - 1, p.width), PenCentre(centre.t, p.width)},
            P2{PenCentre(centre.r - 1, p.width), PenCentre(centre.b - 1, p.width)},
            P2{PenCentre(centre.l, p.width), PenCentre(centre.b - 1, p.width)}};
  } else {
    RectOutline(t, b, outline, phase);
  }
  PaintShape(t, p, true, area, outline, &phase, path, true);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DrawTarget t;
  PenState p;
  if (!t.Begin(dc) || !p.Init(t)) return FALSE;
  Box b = Normalise(t, left, top, right, bottom);
  if (b.r <= b.l || b.b <= b.t) return TRUE;
  CurvedShape(t, p, b, Kind::Ellipse, 0, 0);
  return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  DrawTarget t;
  PenState p;
  if (!t.Begin(dc) || !p.Init(t)) return FALSE;
  Box b = Normalise(t, left, top, right, bottom);
  if (b.r <= b.l || b.b <= b.t) return TRUE;
  // Corner ellipses beyond this are as good as straight sides.
  int64_t ew = std::min<int64_t>(std::llabs(int64_t{width}), kFullShape / 2);
  int64_t eh = std::min<int64_t>(std::llabs(int64_t{height}), kFullShape / 2);
  if (ew <= 1 || eh <= 1) return Rectangle(dc, left, top, right, bottom);
  CurvedShape(t, p, b, Kind::RoundRect, ew, eh);
  return TRUE;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DrawTarget t;
  PenState p;
  if (!t.Begin(dc) || !p.Init(t)) return FALSE;
  Box b = Normalise(t, left, top, right, bottom);
  if (b.r <= b.l || b.b <= b.t || p.null) return TRUE;
  bool full = (b.r - b.l) + (b.b - b.t) <= kFullShape;
  Box centre = p.wide && p.inside ? InsetBox(b, p.width) : b;
  std::vector<Px> outline = EllipseOutline(t, centre, full);
  int64_t cx2 = centre.l + centre.r, cy2 = centre.t + centre.b;
  SortByAngle(outline, cx2, cy2);
  // Radials through the centres of the given pixels, doubled, y pointing up.
  int64_t su = 2 * (int64_t{xStart} + t.off.x) + 1 - cx2, sv = cy2 - 2 * (int64_t{yStart} + t.off.y) - 1;
  int64_t eu = 2 * (int64_t{xEnd} + t.off.x) + 1 - cx2, ev = cy2 - 2 * (int64_t{yEnd} + t.off.y) - 1;
  double as = std::atan2(double(sv), double(su)), ae = std::atan2(double(ev), double(eu));
  const double two = 2 * kPi;
  auto rel = [&](double a) { double r = std::fmod(a - as + 2 * two, two); return r; };
  bool whole = (su == 0 && sv == 0) || (eu == 0 && ev == 0) ||
               (__int128{su} * ev - __int128{sv} * eu == 0 && __int128{su} * eu + __int128{sv} * ev > 0);
  std::vector<std::pair<double, Px>> keep;
  for (const Px& q : outline) {
    double a = std::atan2(double(cy2 - (2 * q.y + 1)), double(2 * q.x + 1 - cx2));
    double r = rel(a);
    if (whole || r <= rel(ae)) keep.push_back({r, q});
  }
  std::stable_sort(keep.begin(), keep.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Px> ordered;
  for (auto& k : keep) ordered.push_back(k.second);
  if (p.wide) {
    std::vector<RowSpan> ring;
    StrokeSpans(t, PathOf(ordered, p.width), whole, p.width, ring);
    for (const RowSpan& s : ring) PaintSpan(t, s.y, s.x0, s.x1, p.pixel, p.rop);
  } else {
    std::vector<int64_t> phase;
    std::vector<Px> vis = VisibleOnly(t, ordered, &phase);
    for (size_t i = 0; i < vis.size(); ++i) StyledPixel(t, p, int(vis[i].x), int(vis[i].y), phase[i]);
  }
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  DrawTarget t;
  PenState p;
  if (!points || count < 2 || !t.Begin(dc) || !p.Init(t)) return FALSE;
  std::vector<Px> v;
  v.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) v.push_back(Px{points[i].x + int64_t{t.off.x}, points[i].y + int64_t{t.off.y}});
  std::vector<RowSpan> area = PolygonArea(t, v);
  BrushPainter bp(t, BrushOf(t.dc->brush));
  int rop = t.dc->rop2;
  if (p.null) {
    for (const RowSpan& s : area) bp.Span(s.y, s.x0, s.x1, rop);
    return TRUE;
  }
  std::vector<RowSpan> ring;
  std::vector<P2> path;
  if (p.wide) {
    for (const Px& q : v) path.push_back(P2{PenCentre(q.x, p.width), PenCentre(q.y, p.width)});
    StrokeSpans(t, path, true, p.width, ring);
  } else {
    int64_t phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const Px& a = v[i];
      const Px& b = v[(i + 1) % v.size()];
      ThinLine(t, p, a.x, a.y, b.x, b.y, phase, &ring);
    }
    NormaliseSpans(ring);
  }
  if (!bp.hollow)
    for (const RowSpan& s : SubtractSpans(area, ring)) bp.Span(s.y, s.x0, s.x1, rop);
  if (p.wide) {
    for (const RowSpan& s : ring) PaintSpan(t, s.y, s.x0, s.x1, p.pixel, p.rop);
  } else {
    int64_t phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const Px& a = v[i];
      const Px& b = v[(i + 1) % v.size()];
      ThinLine(t, p, a.x, a.y, b.x, b.y, phase);
    }
  }
  return TRUE;
}

}  // namespace plat
