// The drawing object's path transforms: stretching, shear, the fold and the
// warp shapes over densified outlines.
#include <cmath>

#include "image/cGDIplus_Draw.h"

using namespace plat;

namespace {

using PointList = cGDIplus_Draw::PointList;

// Gives -1, 0 or 1 as a double, with 0 for zero, so a zero bend or offset carries no direction.
double Sign(double v) { return static_cast<double>((v > 0) - (v < 0)); }

// Bounds of a point list: minimum corner, extent max - min + 1.
struct Bounds {
  // Minimum corner and extents of a point list, all taken from gPointGetRECTF.
  double X = 0, Y = 0, W = 0, H = 0;
};
Bounds BoundsOf(const PointList& pts) {
  const GpRectF r = cGDIplus_Draw::gPointGetRECTF(pts);
  return Bounds{r.X, r.Y, r.Width, r.Height};
}

// The circle through a chord's ends (half-chord d) with height |s| at its
// middle: its height above the chord at offset t from the middle.
struct Arc {
  // r is the circle's radius and s the signed bend; only |s| shapes the curve, and its sign is
  // left to the callers.
  double r = 0, s = 0;
  // From r² = d² + (r - |s|)², r = (d² + s²) / (2|s|), which is never below d; s must not be zero.
  // Example: d = 100, s = 50 gives r = 100 + 25 = 125.
  Arc(double d, double bend) : s(bend) { r = d * d / (2 * std::fabs(s)) + std::fabs(s) / 2; }
  // At t = 0 this is |s|, and at t = ±d it is 0. Example: r = 125, s = 50, t = 100 gives
  // sqrt(15625 - 10000) - 75 = 0.
  double operator()(double t) const { return std::sqrt(r * r - t * t) - std::fabs(r - std::fabs(s)); }
};

// Replaces the path behind lPath by the points and types given.
void Rebuild(GpPath& lPath, const PointList& pts, const std::vector<uint8_t>& types) {
  // The old path is deleted and the handle cleared before the new path is created, so lPath never
  // keeps the deleted handle.
  GdipDeletePath(lPath);
  lPath = GpPath();
  GdipCreatePath2(pts.data(), types.data(), static_cast<INT>(pts.size()), FillModeAlternate, &lPath);
}

// std::nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEvenL(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Shared frame of the four arcs that move points across the text (lower,
// upper, arch, bulge): calls f(point, arc(t), sigma) with t taken along the
// direction.
template <class F>
void ArcWarp(PointList& pts, float a, uint8_t b, F f) {
  // b = 0 bends along the width and b = 1 along the height; any other value leaves the points as
  // they are.
  if (b > 1) return;
  const Bounds bb = BoundsOf(pts);
  const double d = b == 0 ? bb.W / 2 : bb.H / 2;
  // a is the bend as a fraction of the half-chord. Example: a width of 200 and a = 0.5 give d =
  // 100 and s = 50.
  const double s = a * d;
  // A zero bend would divide by zero in Arc.
  if (s == 0) return;
  const Arc arc(d, s);
  const double sigma = Sign(s);
  for (GpPointF& p : pts) {
    // t is the point's offset from the middle of the span, so arc(t) is largest in the middle and
    // falls to 0 at the edges.
    const double t = b == 0 ? p.X - (bb.X + d) : p.Y - (bb.Y + d);
    f(p, bb, arc(t), sigma);
  }
}

}  // namespace

// Scales each coordinate by (1 + factor) about the coordinate origin, not about the bounds.
// Example: sx = 0.5 moves x = 10 to 15. The factors are not changed.
void cGDIplus_Draw::gPathStretching(PointList& POINTs, float& sx, float& sy) {
  for (GpPointF& p : POINTs) {
    p.X = static_cast<float>(p.X + static_cast<double>(p.X) * sx);
    p.Y = static_cast<float>(p.Y + static_cast<double>(p.Y) * sy);
  }
}

void cGDIplus_Draw::gPathShear(PointList& POINTs, float& shx, float& shy) {
  for (GpPointF& p : POINTs) {
    p.X = static_cast<float>(p.X + static_cast<double>(p.Y) * shx);
    // Y is sheared by the X already updated on the line before, so with both factors set the new Y
    // is y + (x + y·shx)·shy.
    p.Y = static_cast<float>(p.Y + static_cast<double>(p.X) * shy);
  }
}

// Inserts points about one unit apart along every straight line segment so that the later warps
// bend edges instead of only moving their ends; points of any other type are copied as they are.
// types must be as long as points.
void cGDIplus_Draw::Densify(const PointList& points, const std::vector<uint8_t>& types, PointList& outPoints,
                            std::vector<uint8_t>& outTypes) {
  outPoints.clear();
  outTypes.clear();
  if (points.empty()) return;
  outPoints.reserve(points.size() * 4);
  outTypes.reserve(points.size() * 4);
  // p is the previous input point and s the start of the current subpath.
  GpPointF p = points[0], s = points[0];
  // Unit steps from a towards b: the step vector and the edge length.
  auto step = [](GpPointF a, GpPointF b, double& ux, double& uy) {
    const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
    // The direction comes from the angle to the vertical. Example: dx = 3, dy = 4 gives sin 0.6
    // and cos 0.8, so the step is (0.6, 0.8) and the length is 5. If dx = dy = 0, both step parts
    // are 0.
    const double f = dy == 0 ? 1.5707963267948966 : std::atan(std::fabs(dx / dy));
    ux = Sign(dx) * std::fabs(std::sin(f));
    uy = Sign(dy) * std::fabs(std::cos(f));
    return std::sqrt(dx * dx + dy * dy);
  };
  for (size_t i = 0; i < points.size(); ++i) {
    const GpPointF q = points[i];
    const uint8_t t = types[i];
    // For type values of 32 and above, the marker and close flags are masked off to leave the base
    // type.
    const uint8_t base = t >= 32 ? static_cast<uint8_t>(t & ~(PathPointTypePathMarker | PathPointTypeCloseSubpath)) : t;
    if (base == PathPointTypeLine) {
      double ux = 0, uy = 0;
      const double L = step(p, q, ux, uy);
      // This is the count of inner points. Example: L = 5 gives 4.5, which rounds to 4, so points
      // go at 1 to 4 and q follows at 5. L = 0.4 gives none.
      const int32_t n = RoundEvenL(L - 0.5);
      for (int32_t k = 1; k <= n; ++k) {
        outPoints.push_back(GpPointF{static_cast<float>(p.X + k * ux), static_cast<float>(p.Y + k * uy)});
        outTypes.push_back(PathPointTypeLine);
      }
      // The end point is written as a plain line, so its marker and close flags are not carried
      // into the output.
      outPoints.push_back(q);
      outTypes.push_back(PathPointTypeLine);
      // Any type above 32, which includes a closed line (129) and also a marked line (33), adds
      // the closing edge back to s as explicit points.
      if (t > 32) {
        const double Lc = step(q, s, ux, uy);
        // Here one less is taken before rounding. Example: Lc = 5 gives 4 inner points, and then s
        // itself is added.
        const int32_t m = RoundEvenL(Lc - 1);
        for (int32_t k = 1; k <= m; ++k) {
          outPoints.push_back(GpPointF{static_cast<float>(q.X + k * ux), static_cast<float>(q.Y + k * uy)});
          outTypes.push_back(PathPointTypeLine);
        }
        outPoints.push_back(s);
        outTypes.push_back(PathPointTypeLine);
      }
    } else {
      // Only a plain start point (type 0) begins a new subpath for the closing edge. Curve points
      // and flagged starts keep their types.
      if (t == 0) s = q;
      outPoints.push_back(q);
      outTypes.push_back(t);
    }
    p = q;
  }
}

// Reads the path, applies stretching and then shear, and rebuilds the path even when neither is
// set. The fold works on the raw points, while the other shapes work on the densified outline. Any
// other style number still replaces the path with its densified form.
void cGDIplus_Draw::gPath(GpPath& lPath) {
  INT n = 0;
  GdipGetPointCount(lPath, &n);
  if (n < 1) return;
  PointList pts(static_cast<size_t>(n));
  std::vector<uint8_t> types(static_cast<size_t>(n));
  // If either read fails, the path is left untouched.
  if (GdipGetPathPoints(lPath, pts.data(), n) != Ok || GdipGetPathTypes(lPath, types.data(), n) != Ok) return;
  if (TextStretchingX_ != 0 || TextStretchingY_ != 0) gPathStretching(pts, TextStretchingX_, TextStretchingY_);
  if (TextShearX_ != 0 || TextShearY_ != 0) gPathShear(pts, TextShearX_, TextShearY_);
  Rebuild(lPath, pts, types);
  if (TextShapeParam1_ == 0 || TextShapeStyle_ == 0) return;
  const float a = TextShapeParam1_;
  const double rb = std::nearbyint(static_cast<double>(TextShapeParam2_));
  // Param2 is rounded to the nearest integer; values outside 0 to 255, and NaN, become 255, which
  // every shape then ignores.
  const uint8_t b = rb >= 0 && rb <= 255 ? static_cast<uint8_t>(rb) : uint8_t{255};
  if (TextShapeStyle_ == 1) {
    gPath折叠(pts, a, b);
    Rebuild(lPath, pts, types);
    return;
  }
  PointList np;
  std::vector<uint8_t> nt;
  Densify(pts, types, np, nt);
  switch (TextShapeStyle_) {
    case 2: gPath扇形(np, a, b); break;
    case 3: gPath下弧(np, a, b); break;
    case 4: gPath上弧(np, a, b); break;
    case 5: gPath拱形(np, a, b); break;
    case 6: gPath凸起(np, a, b); break;
    case 9: gPath旗帜(np, a, b); break;
    case 11: gPath鱼形(np, a, b); break;
    default: break;
  }
  Rebuild(lPath, np, nt);
}

// Turns the offset along the span into an angle and the distance from one edge into a radius about
// a centre outside the text, so the outline fans out along a circle. theta is the half-angle that
// the chord spans. Example: d = 100 and s = 50 give r = 125 and theta = atan(100/75) ≈ 0.927.
void cGDIplus_Draw::gPath扇形(PointList& POINTs, float a, uint8_t b) {
  if (b > 1) return;
  const Bounds bb = BoundsOf(POINTs);
  const double d = b == 0 ? bb.W / 2 : bb.H / 2;
  const double s = a * d;
  if (s == 0) return;
  const Arc arc(d, s);
  const double r = arc.r, as = std::fabs(s);
  const double theta = r == as ? 1.5707964 : std::atan(d / (r - as));
  const double g = theta / d;
  for (GpPointF& p : POINTs) {
    const double x = p.X, y = p.Y;
    if (b == 0) {
      const double phi = g * (x - (bb.X + d));
      if (a > 0) {
        // With a > 0, the top edge maps onto the circle: at phi = ±theta, r·cos(theta) = r - |s|
        // puts its ends back at bb.Y, while its middle drops by |s|. Lower points get larger
        // radii.
        const double rho = r + std::fabs(y - bb.Y);
        p.X = static_cast<float>(bb.X + d + rho * std::sin(phi));
        p.Y = static_cast<float>(rho * std::cos(phi) - (r - as) + bb.Y);
      } else {
        // With a < 0, the mirror image is formed about the bottom edge, whose middle rises by |s|.
        const double rho = r + std::fabs(y - (bb.Y + bb.H));
        p.X = static_cast<float>(bb.X + d + rho * std::sin(phi));
        p.Y = static_cast<float>(r - rho * std::cos(phi) - as + bb.Y + bb.H);
      }
    } else {
      const double phi = g * (y - (bb.Y + d));
      if (a > 0) {
        // With b = 1, the roles of X and Y swap, and distances are measured from the left edge (a
        // > 0) or the right edge.
        const double rho = r + std::fabs(x - bb.X);
        p.X = static_cast<float>(bb.X + rho * std::cos(phi) - (r - as));
        p.Y = static_cast<float>(bb.Y + d + rho * std::sin(phi));
      } else {
        const double rho = r + std::fabs(x - (bb.X + bb.W));
        p.X = static_cast<float>(r - rho * std::cos(phi) - as + bb.X + bb.W);
        p.Y = static_cast<float>(bb.Y + d + rho * std::sin(phi));
      }
    }
  }
}

void cGDIplus_Draw::gPath下弧(PointList& POINTs, float a, uint8_t b) {
  ArcWarp(POINTs, a, b, [b](GpPointF& p, const Bounds& bb, double h, double sigma) {
    // The top edge stays fixed while each point's depth below it is scaled by (H + sigma·h) / H.
    // Example: H = 50 and h = 20 in the middle give 1.4. With b = 1, the left edge stays fixed
    // instead.
    if (b == 0) p.Y = static_cast<float>(bb.Y + (p.Y - bb.Y) * (bb.H + sigma * h) / bb.H);
    else p.X = static_cast<float>(bb.X + (p.X - bb.X) * (bb.W + sigma * h) / bb.W);
  });
}

void cGDIplus_Draw::gPath上弧(PointList& POINTs, float a, uint8_t b) {
  ArcWarp(POINTs, a, b, [b](GpPointF& p, const Bounds& bb, double h, double sigma) {
    // The bottom edge (or, with b = 1, the right edge) stays fixed, and the far side follows the
    // arc.
    if (b == 0) p.Y = static_cast<float>(bb.Y + bb.H + (p.Y - bb.Y - bb.H) * (bb.H + sigma * h) / bb.H);
    else p.X = static_cast<float>(bb.X + bb.W + (p.X - bb.X - bb.W) * (bb.W + sigma * h) / bb.W);
  });
}

void cGDIplus_Draw::gPath拱形(PointList& POINTs, float a, uint8_t b) {
  ArcWarp(POINTs, a, b, [b](GpPointF& p, const Bounds&, double h, double sigma) {
    // Moves every point by the arc height at its position, so the outline bends without changing
    // its thickness.
    if (b == 0) p.Y = static_cast<float>(p.Y + sigma * h);
    else p.X = static_cast<float>(p.X + sigma * h);
  });
}

void cGDIplus_Draw::gPath凸起(PointList& POINTs, float a, uint8_t b) {
  ArcWarp(POINTs, a, b, [b](GpPointF& p, const Bounds& bb, double h, double sigma) {
    // Scales about the centre line by (H + 2·sigma·h) / H, so both sides move out by h.
    if (b == 0) p.Y = static_cast<float>(bb.Y + bb.H / 2 + (p.Y - bb.Y - bb.H / 2) * (bb.H + 2 * sigma * h) / bb.H);
    else p.X = static_cast<float>(bb.X + bb.W / 2 + (p.X - bb.X - bb.W / 2) * (bb.W + 2 * sigma * h) / bb.W);
  });
}

void cGDIplus_Draw::gPath旗帜(PointList& POINTs, float a, uint8_t b) {
  if (b > 1) return;
  const Bounds bb = BoundsOf(POINTs);
  // Each half of the span holds its own arc whose middle lies a quarter of the span from the
  // centre. Example: W = 400 and a = 1 give d = 100 and s = 25.
  const double d = b == 0 ? bb.W / 4 : bb.H / 4;
  const double s = (a / 4.0) * d;
  if (s == 0) return;
  const Arc arc(d, s);
  const double sigma = Sign(s);
  for (GpPointF& p : POINTs) {
    const double l = b == 0 ? p.X - (bb.X + bb.W / 2) : p.Y - (bb.Y + bb.H / 2);
    if (l == 0) continue;
    const double lp = l > 0 ? l - d : l + d;
    // tau has opposite signs in the two halves, so one half rises and the other falls by up to
    // 2|s|, which makes a wave. A point exactly on the centre line is skipped.
    const double tau = l > 0 ? sigma : -sigma;
    if (b == 0) p.Y = static_cast<float>(p.Y - 2 * tau * arc(lp));
    else p.X = static_cast<float>(p.X - 2 * tau * arc(lp));
  }
}

void cGDIplus_Draw::gPath鱼形(PointList& POINTs, float a, uint8_t b) {
  if (b > 1) return;
  const Bounds bb = BoundsOf(POINTs);
  const double d = b == 0 ? bb.W / 4 : bb.H / 4;
  // For b = 1, the bend is taken from half the width rather than from d.
  const double s = b == 0 ? (a / 2.0) * d : (a / 2.0) * (bb.W / 2);
  if (s == 0) return;
  const Arc arc(d, s);
  const double sigma = Sign(s);
  for (GpPointF& p : POINTs) {
    const double l = b == 0 ? p.X - (bb.X + bb.W / 2) : p.Y - (bb.Y + bb.H / 2);
    if (l == 0) continue;
    const double lp = l > 0 ? l - d : l + d;
    const double tau = l > 0 ? sigma : -sigma;
    if (b == 0) {
      const double v = p.Y - (bb.Y + bb.H / 2);
      // Scales the distance from the centre line, thinning one half and thickening the other by up
      // to 2|s|.
      p.Y = static_cast<float>(bb.Y + bb.H / 2 + v * (bb.H - 2 * tau * arc(lp)) / bb.H);
    } else {
      const double v = p.X - (bb.X + bb.W / 2);
      p.X = static_cast<float>(bb.X + bb.W / 2 + v * (bb.W - 2 * tau * arc(lp)) / bb.W);
    }
  }
}

void cGDIplus_Draw::gPath折叠(PointList& POINTs, float a, uint8_t b) {
  if (a == 0 || b > 1) return;
  double h;
  // For 0 < a < 1, h = a - 1 is negative; for -1 < a < 0, h = a + 1 is positive; for |a| ≥ 1, h =
  // 1e-15. Example: a = 0.5 gives -0.5, and a = 2 gives 1e-15.
  if (a > 0) h = a >= 1 ? 1e-15 : a - 1.0;
  else h = a <= -1 ? 1e-15 : a + 1.0;
  const Bounds bb = BoundsOf(POINTs);
  for (GpPointF& p : POINTs) {
    const double x = p.X, y = p.Y;
    if (b == 0) {
      // Polar coordinates are taken about a pole at y = bb.Y - bb.H (h > 0) or its mirror image,
      // with x measured from the coordinate origin, not from the bounds. Then the angle is scaled
      // by |h|. With h = 1e-15, points collapse to x ≈ 0 at their distance rho.
      const double c = h > 0 ? y - bb.Y + bb.H : bb.Y + y - bb.H;
      const double rho = std::sqrt(c * c + x * x);
      // A zero c gives the angle 0 instead of dividing by zero.
      const double phi = c == 0 ? 0 : std::atan(x / c);
      if (h > 0) {
        const double pp = phi * h;
        p.X = static_cast<float>(rho * std::sin(pp));
        p.Y = static_cast<float>(rho * std::cos(pp) + bb.Y - bb.H);
      } else {
        const double pp = -phi * h;
        p.X = static_cast<float>(-rho * std::sin(pp));
        p.Y = static_cast<float>(-rho * std::cos(pp) - bb.Y + bb.H);
      }
    } else {
      const double c = h > 0 ? x - bb.X + bb.W : bb.X + x - bb.W;
      const double rho = std::sqrt(c * c + y * y);
      const double phi = c == 0 ? 0 : std::atan(y / c);
      if (h > 0) {
        const double pp = phi * h;
        p.X = static_cast<float>(rho * std::cos(pp) + bb.X - bb.W);
        p.Y = static_cast<float>(rho * std::sin(pp));
      } else {
        const double pp = -phi * h;
        p.X = static_cast<float>(-rho * std::cos(pp) - bb.X + bb.W);
        p.Y = static_cast<float>(-rho * std::sin(pp));
      }
    }
  }
}
