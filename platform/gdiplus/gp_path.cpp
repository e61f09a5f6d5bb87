// Paths in the GDI+ point-type encoding, regions, and the pen's outline.
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/gp_internal.h"

namespace plat {
namespace gp {

// Translates the GDI+ point-type encoding into a Qt path: a Start point begins a subpath, a Bezier
// point takes itself and the next two points as one cubic segment, and any other type draws a
// line. FillModeWinding maps to Qt's winding rule and every other value to odd-even.
QPainterPath ToQPath(const PathObj& p) {
  QPainterPath q;
  q.setFillRule(p.fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  const size_t n = p.points.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t t = p.types[i];
    const QPointF pt(p.points[i].X, p.points[i].Y);
    switch (t & PathPointTypePathTypeMask) {
      case PathPointTypeStart:
        q.moveTo(pt);
        break;
      case PathPointTypeBezier:
        // A cubic needs three points from i on; for example, with n = 5 and i = 2, 2 + 2 < 5, so
        // points 2, 3 and 4 form the curve. A Bezier run cut short near the end falls back to a
        // line to this point.
        if (i + 2 < n) {
          q.cubicTo(pt, QPointF(p.points[i + 1].X, p.points[i + 1].Y), QPointF(p.points[i + 2].X, p.points[i + 2].Y));
          i += 2;
        } else {
          q.lineTo(pt);
        }
        break;
      default:
        q.lineTo(pt);
        break;
    }
    // After a curve, i has moved to the curve's last point, so the close flag is read from the
    // point that ends the segment.
    if (p.types[i] & PathPointTypeCloseSubpath) q.closeSubpath();
  }
  return q;
}

// Qt's MoveTo starts a figure, and CurveTo with its two CurveToData elements become three Bezier
// points. LineTo becomes a line point. Each figure is finished, and so closed, before the next one
// starts and again at the end.
void AppendQPath(PathObj& p, const QPainterPath& q) {
  size_t figureStart = p.points.size();
  auto finish = [&]() {
    // A figure with no points has nothing to close, and this return also keeps types.back() away
    // from an empty vector.
    if (p.points.size() <= figureStart) return;
    // Drop an explicit closing line back to the start; the close flag stands for it.
    if (p.points.size() - figureStart > 2 && (p.types.back() & 7) == PathPointTypeLine &&
        p.points.back().X == p.points[figureStart].X && p.points.back().Y == p.points[figureStart].Y) {
      p.points.pop_back();
      p.types.pop_back();
    }
    p.types.back() |= PathPointTypeCloseSubpath;
  };
  for (int i = 0; i < q.elementCount(); ++i) {
    const QPainterPath::Element e = q.elementAt(i);
    uint8_t t = PathPointTypeLine;
    if (e.type == QPainterPath::MoveToElement) {
      finish();
      figureStart = p.points.size();
      t = PathPointTypeStart;
    } else if (e.type == QPainterPath::CurveToElement || e.type == QPainterPath::CurveToDataElement) {
      t = PathPointTypeBezier;
    }
    p.points.push_back(GpPointF{static_cast<REAL>(e.x), static_cast<REAL>(e.y)});
    p.types.push_back(t);
  }
  finish();
  // The next GdipAddPathLine then opens a new figure with a Start point instead of extending a
  // glyph figure.
  p.newFigure = true;
}


namespace {

// One figure of a path as a Qt path, with its end points and their nearest distinct neighbours,
// which give the directions of the caps.
struct Figure {
  QPainterPath path;
  bool closed = false;
  QPointF first, second, beforeLast, last;
};

// Splits the path at each Start point, so every figure holds at least one point and m - 1 is a
// valid index.
std::vector<Figure> Figures(const PathObj& p) {
  std::vector<Figure> out;
  const size_t n = p.points.size();
  size_t i = 0;
  while (i < n) {
    size_t j = i + 1;
    while (j < n && (p.types[j] & 7) != PathPointTypeStart) ++j;
    PathObj one;
    one.points.assign(p.points.begin() + static_cast<ptrdiff_t>(i), p.points.begin() + static_cast<ptrdiff_t>(j));
    one.types.assign(p.types.begin() + static_cast<ptrdiff_t>(i), p.types.begin() + static_cast<ptrdiff_t>(j));
    // Forces the figure's first type to Start so that ToQPath begins it with moveTo, even if the
    // first point of the path carried another type.
    one.types[0] = static_cast<uint8_t>((one.types[0] & ~7) | PathPointTypeStart);
    Figure f;
    f.path = ToQPath(one);
    f.closed = (one.types.back() & PathPointTypeCloseSubpath) != 0;
    auto at = [&](size_t k) { return QPointF(one.points[k].X, one.points[k].Y); };
    const size_t m = one.points.size();
    f.first = at(0);
    f.last = at(m - 1);
    // Neighbouring distinct points give the end directions.
    f.second = f.first;
    for (size_t k = 1; k < m; ++k)
      if (at(k) != f.first) {
        f.second = at(k);
        break;
      }
    f.beforeLast = f.last;
    // The loop runs k from m - 2 down to 0, and the post-decrement test keeps the unsigned k from
    // wrapping when m is 1.
    for (size_t k = m - 1; k-- > 0;)
      if (at(k) != f.last) {
        f.beforeLast = at(k);
        break;
      }
    out.push_back(std::move(f));
    i = j;
  }
  return out;
}

// Builds a cap at end that points away from from: u is the outward unit direction, nrm the
// perpendicular, h half the width. Plain caps scale with h and anchors with the full width w. For
// example, w = 4, end (10,0), from (0,0) gives a square cap of (10,2), (10,-2), (12,-2), (12,2).
// Flat and unknown caps return an empty path.
QPainterPath CapShape(int cap, QPointF end, QPointF from, double w) {
  QPainterPath s;
  QPointF d = end - from;
  const double len = std::hypot(d.x(), d.y());
  if (len <= 0) return s;
  const QPointF u = d / len;
  const QPointF nrm(-u.y(), u.x());
  const double h = w / 2;
  auto poly = [&](std::initializer_list<QPointF> pts) {
    QPolygonF pg(pts);
    s.addPolygon(pg);
    s.closeSubpath();
  };
  switch (cap) {
    case LineCapSquare:
      poly({end + nrm * h, end - nrm * h, end - nrm * h + u * h, end + nrm * h + u * h});
      break;
    case LineCapRound:
      s.addEllipse(end, h, h);
      break;
    case LineCapTriangle:
      poly({end + nrm * h, end + u * h, end - nrm * h});
      break;
    case LineCapSquareAnchor:
      poly({end + (nrm + u) * w * 0.75, end + (nrm - u) * w * 0.75, end - (nrm + u) * w * 0.75,
            end - (nrm - u) * w * 0.75});
      break;
    case LineCapRoundAnchor:
      s.addEllipse(end, w, w);
      break;
    case LineCapDiamondAnchor:
      poly({end + u * w, end + nrm * w, end - u * w, end - nrm * w});
      break;
    case LineCapArrowAnchor:
      poly({end + u * w, end - u * w + nrm * w, end - u * w - nrm * w});
      break;
    default:
      break;
  }
  // Winding fill makes overlapping subpaths, such as a round anchor drawn over the line, fill as
  // one area.
  s.setFillRule(Qt::WindingFill);
  return s;
}

}  // namespace

// The stroker draws every line end flat, and the pen's start and end caps are added as separate
// shapes, only on open figures.
QPainterPath StrokeOutline(const PenObj& pen, const PathObj& path, const QTransform& world) {
  // Widths below one device pixel (hairlines included) draw one pixel wide.
  const double scale = std::sqrt(std::fabs(world.determinant()));
  double w = pen.width;
  if (scale > 0 && w * scale < 1) w = 1 / scale;
  QPainterPathStroker st;
  st.setMiterLimit(10);
  switch (pen.join) {
    case LineJoinBevel: st.setJoinStyle(Qt::BevelJoin); break;
    case LineJoinRound: st.setJoinStyle(Qt::RoundJoin); break;
    case LineJoinMiterClipped: st.setJoinStyle(Qt::MiterJoin); break;
    default: st.setJoinStyle(Qt::SvgMiterJoin); break;
  }
  // Dash styles 1 to 4 index the pattern table directly. The range check keeps the index inside
  // it, and other styles draw solid. Qt measures dash lengths in pen widths, so {3, 1} is a dash
  // of 3w and a gap of w.
  const bool dashed = pen.dashStyle >= DashStyleDash && pen.dashStyle <= DashStyleDashDotDot;
  st.setCapStyle(Qt::FlatCap);
  if (dashed) {
    static const std::vector<qreal> patterns[] = {{}, {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
    st.setDashPattern(QList<qreal>(patterns[pen.dashStyle].begin(), patterns[pen.dashStyle].end()));
    st.setDashOffset(pen.dashOffset);
    if (pen.dashCap == DashCapRound) st.setCapStyle(Qt::RoundCap);
  }
  QPainterPath out;
  out.setFillRule(Qt::WindingFill);
  for (const Figure& f : Figures(path)) {
    // An inset pen on a closed figure strokes at twice the width, centred on the outline, then
    // keeps only the part inside the figure: a band w wide on the inner side.
    const bool inset = pen.alignment == PenAlignmentInset && f.closed;
    st.setWidth(inset ? 2 * w : w);
    QPainterPath o = st.createStroke(f.path);
    if (inset) {
      QPainterPath inside = f.path;
      inside.setFillRule(Qt::WindingFill);
      o = o.intersected(inside);
    }
    if (!f.closed) {
      QPainterPath caps = CapShape(pen.startCap, f.first, f.second, w);
      caps.addPath(CapShape(pen.endCap, f.last, f.beforeLast, w));
      if (!caps.isEmpty()) o = o.united(caps);
    }
    out.addPath(o);
  }
  return out;
}

// k is the usual constant for approximating a quarter circle with one cubic. The 13 points are a
// start plus four three-point curves through the right point, the +y point, the left point and the
// -y point, and back to the start.
void AddEllipse(PathObj& p, double x, double y, double w, double h) {
  const double k = 0.5522847498307936;
  const double cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
  const double pts[13][2] = {
      {cx + rx, cy},          {cx + rx, cy + ry * k}, {cx + rx * k, cy + ry}, {cx, cy + ry},
      {cx - rx * k, cy + ry}, {cx - rx, cy + ry * k}, {cx - rx, cy},          {cx - rx, cy - ry * k},
      {cx - rx * k, cy - ry}, {cx, cy - ry},          {cx + rx * k, cy - ry}, {cx + rx, cy - ry * k},
      {cx + rx, cy}};
  for (int i = 0; i < 13; ++i) {
    p.points.push_back(GpPointF{static_cast<REAL>(pts[i][0]), static_cast<REAL>(pts[i][1])});
    p.types.push_back(i == 0 ? PathPointTypeStart : PathPointTypeBezier);
  }
  p.types.back() |= PathPointTypeCloseSubpath;
  p.newFigure = true;
}

}  // namespace gp

// ---- the calls ------------------------------------------------------------------

namespace {


// A square from -4194304 to +4194304 on each axis stands for the infinite region, so that Qt's
// path operations have a finite shape to work on.
QPainterPath Infinite() {
  QPainterPath p;
  p.addRect(QRectF(-4194304, -4194304, 8388608, 8388608));
  return p;
}


}  // namespace

// The session check comes before the argument checks, so a call without a session reports
// GdiplusNotInitialized even when path is null.
Status GdipCreatePath(int32_t fillMode, GpPath* path) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!path || (fillMode != FillModeAlternate && fillMode != FillModeWinding)) return InvalidParameter;
  auto p = std::make_unique<gp::PathObj>();
  p->fillMode = fillMode;
  return gp::AddObject(std::move(p), path);
}

Status GdipCreatePath2(const GpPointF* points, const uint8_t* types, INT count, int32_t fillMode, GpPath* path) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!path || count < 0 || (count > 0 && (!points || !types)) ||
      (fillMode != FillModeAlternate && fillMode != FillModeWinding))
    return InvalidParameter;
  auto p = std::make_unique<gp::PathObj>();
  p->fillMode = fillMode;
  p->points.assign(points, points + count);
  p->types.assign(types, types + count);
  // Clears the first point's type bits and keeps its flags, so the path starts with a Start point.
  if (count > 0) p->types[0] = static_cast<uint8_t>(p->types[0] & ~7);
  // The next added line begins a new figure when the path is empty or its last point closes a
  // figure.
  p->newFigure = count == 0 || (p->types.back() & PathPointTypeCloseSubpath);
  return gp::AddObject(std::move(p), path);
}

Status GdipAddPathLine(GpPath path, REAL x1, REAL y1, REAL x2, REAL y2) {
  auto p = gp::Open(path);
  if (!p) return p.Fail();
  p->points.push_back(GpPointF{x1, y1});
  // When a figure is open, the first point continues it with a line from its last point, and the
  // figure stays open afterwards.
  p->types.push_back(p->newFigure ? PathPointTypeStart : PathPointTypeLine);
  p->points.push_back(GpPointF{x2, y2});
  p->types.push_back(PathPointTypeLine);
  p->newFigure = false;
  return Ok;
}

Status GdipAddPathRectangle(GpPath path, REAL x, REAL y, REAL w, REAL h) {
  auto p = gp::Open(path);
  if (!p) return p.Fail();
  // The rectangle is always its own closed figure. Negative w or h is not rejected and only
  // reverses the direction of the corners.
  const GpPointF pts[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  for (int i = 0; i < 4; ++i) {
    p->points.push_back(pts[i]);
    p->types.push_back(i == 0 ? PathPointTypeStart : PathPointTypeLine);
  }
  p->types.back() |= PathPointTypeCloseSubpath;
  p->newFigure = true;
  return Ok;
}

Status GdipAddPathEllipse(GpPath path, REAL x, REAL y, REAL w, REAL h) {
  auto p = gp::Open(path);
  if (!p) return p.Fail();
  gp::AddEllipse(*p, x, y, w, h);
  return Ok;
}

Status GdipAddPathEllipseI(GpPath path, INT x, INT y, INT w, INT h) {
  return GdipAddPathEllipse(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w),
                            static_cast<REAL>(h));
}

Status GdipClosePathFigure(GpPath path) {
  auto p = gp::Open(path);
  if (!p) return p.Fail();
  // On an empty path this only makes the next addition start a figure.
  if (!p->types.empty()) p->types.back() |= PathPointTypeCloseSubpath;
  p->newFigure = true;
  return Ok;
}

Status GdipGetPointCount(GpPath path, INT* count) {
  auto p = gp::Open(path);
  if (!p || !count) return p.Fail();
  *count = static_cast<INT>(p->points.size());
  return Ok;
}

// A count of zero or less is rejected even for an empty path, and a count below the number of
// points gives InsufficientBuffer with nothing copied.
Status GdipGetPathPoints(GpPath path, GpPointF* points, INT count) {
  auto p = gp::Open(path);
  if (!p || !points || count <= 0) return p.Fail();
  if (static_cast<size_t>(count) < p->points.size()) return InsufficientBuffer;
  std::copy(p->points.begin(), p->points.end(), points);
  return Ok;
}

Status GdipGetPathTypes(GpPath path, uint8_t* types, INT count) {
  auto p = gp::Open(path);
  if (!p || !types || count <= 0) return p.Fail();
  if (static_cast<size_t>(count) < p->types.size()) return InsufficientBuffer;
  std::copy(p->types.begin(), p->types.end(), types);
  return Ok;
}

Status GdipGetPathWorldBounds(GpPath path, GpRectF* bounds, const void* /*matrix*/, GpPen /*pen*/) {
  auto p = gp::Open(path);
  if (!p || !bounds) return p.Fail();
  // The rectangle bounds the path as converted by ToQPath, in the path's own coordinates.
  QRectF r = gp::ToQPath(*p).boundingRect();
  *bounds = GpRectF{static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
                    static_cast<REAL>(r.height())};
  return Ok;
}

Status GdipCreateRegion(GpRegion* region) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!region) return InvalidParameter;
  auto r = std::make_unique<gp::RegionObj>();
  // The flag records the infinite state exactly, while the large square stands in for it in the
  // path arithmetic.
  r->infinite = true;
  r->path = Infinite();
  return gp::AddObject(std::move(r), region);
}

Status GdipCreateRegionPath(GpPath path, GpRegion* region) {
  auto p = gp::Open(path);
  if (!p || !region) return p.Fail();
  auto r = std::make_unique<gp::RegionObj>();
  // The region takes the path's fill mode through ToQPath and is never infinite.
  r->path = gp::ToQPath(*p);
  return gp::AddObject(std::move(r), region);
}

Status GdipCreateRegionRect(const GpRectF* rect, GpRegion* region) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!rect || !region) return InvalidParameter;
  auto r = std::make_unique<gp::RegionObj>();
  r->path.addRect(QRectF(rect->X, rect->Y, rect->Width, rect->Height));
  return gp::AddObject(std::move(r), region);
}

namespace {
// Applies a combine mode to region a in place and keeps the infinite flag in step: Intersect stays
// infinite only if both regions are, Union if either is, and the other modes drop the flag. Xor is
// built as (a - b) united with (b - a). An unknown mode returns InvalidParameter and leaves a
// unchanged.
Status Combine(gp::RegionObj& a, const QPainterPath& b, bool bInfinite, int32_t mode) {
  QPainterPath pa = a.path, pb = b;
  pa.setFillRule(pa.fillRule());
  switch (mode) {
    case CombineModeReplace: a.path = pb; a.infinite = bInfinite; break;
    case CombineModeIntersect: a.path = pa.intersected(pb); a.infinite = a.infinite && bInfinite; break;
    case CombineModeUnion: a.path = pa.united(pb); a.infinite = a.infinite || bInfinite; break;
    case CombineModeXor: a.path = pa.subtracted(pb).united(pb.subtracted(pa)); a.infinite = false; break;
    case CombineModeExclude: a.path = pa.subtracted(pb); a.infinite = false; break;
    case CombineModeComplement: a.path = pb.subtracted(pa); a.infinite = false; break;
    default: return InvalidParameter;
  }
  return Ok;
}
}  // namespace

Status GdipCombineRegionRegion(GpRegion region, GpRegion other, int32_t mode) {
  auto a = gp::Open(region);
  auto* b = gp::Find(other);
  if (!a || !b) return a.Fail();
  // Copying b's path first means that combining a region with itself reads the original path even
  // though Combine writes a.path.
  QPainterPath pb = b->path;
  return Combine(*a, pb, b->infinite, mode);
}

Status GdipCombineRegionPath(GpRegion region, GpPath path, int32_t mode) {
  auto a = gp::Open(region);
  auto* p = gp::Find(path);
  if (!a || !p) return a.Fail();
  // A path is never infinite, so Replace, Intersect and the remaining modes clear the flag, while
  // Union keeps it only if the region was already infinite.
  return Combine(*a, gp::ToQPath(*p), false, mode);
}

}  // namespace plat
