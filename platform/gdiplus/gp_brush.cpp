// Pens and brushes.
#include <cmath>

#include "platform/base/vbmath.h"
#include "platform/gdiplus/gp_internal.h"

namespace plat {
namespace {

// Copy-constructs a heap BrushObj from b and registers it, so the caller's local object may go out
// of scope once this returns.
Status AddBrush(const gp::BrushObj& b, GpBrush* out) { return gp::AddObject(std::make_unique<gp::BrushObj>(b), out); }

bool ValidWrap(int32_t w) { return w >= WrapModeTile && w <= WrapModeClamp; }
// Two separate ranges pass: the plain caps up to LineCapTriangle and the anchor caps from
// LineCapNoAnchor to LineCapArrowAnchor; any value lying between the two ranges is refused.
bool ValidCap(int32_t c) {
  return (c >= LineCapFlat && c <= LineCapTriangle) || (c >= LineCapNoAnchor && c <= LineCapArrowAnchor);
}
// Only these three values pass; the test is by equality, not by range.
bool ValidDashCap(int32_t c) { return c == DashCapFlat || c == DashCapRound || c == DashCapTriangle; }

// Sets one integer property of a pen to v when valid.
Status SetPenProperty(GpPen pen, int32_t v, bool valid, int gp::PenObj::*property) {
  auto p = gp::Open(pen);
  // A bad handle and an invalid value both leave the pen untouched and return Fail()'s status; the
  // member pointer lets every integer setter below share this one path.
  if (!p || !valid) return p.Fail();
  p.obj->*property = v;
  return Ok;
}

}  // namespace

Status GdipCreatePen1(ARGB color, REAL width, int32_t /*unit*/, GpPen* pen) {
  if (!gp::Live()) return GdiplusNotInitialized;
  // !(width >= 0) also rejects NaN, since every comparison with NaN is false, and isfinite then
  // rejects infinity; a zero width is allowed and the unit is ignored.
  if (!pen || !(width >= 0) || !std::isfinite(width)) return InvalidParameter;
  auto p = std::make_unique<gp::PenObj>();
  p->width = width;
  // The pen carries its own solid BrushObj by value, not a brush handle.
  p->brush.type = gp::BrushObj::Solid;
  p->brush.color = color;
  return gp::AddObject(std::move(p), pen);
}

Status GdipCreatePen2(GpBrush brush, REAL width, int32_t /*unit*/, GpPen* pen) {
  auto b = gp::Open(brush);
  // Any failed check, including a null output or a NaN, negative or infinite width, returns
  // through the brush handle's Fail().
  if (!b || !pen || !(width >= 0) || !std::isfinite(width)) return b.Fail();
  auto p = std::make_unique<gp::PenObj>();
  p->width = width;
  // Copies the brush's current state into the pen, so later changes to the brush, or deleting it,
  // do not reach the pen.
  p->brush = *b;
  return gp::AddObject(std::move(p), pen);
}

Status GdipSetPenDashStyle(GpPen pen, int32_t style) {
  return SetPenProperty(pen, style, style >= DashStyleSolid && style <= DashStyleDashDotDot, &gp::PenObj::dashStyle);
}
Status GdipSetPenDashCap197819(GpPen pen, int32_t cap) {
  return SetPenProperty(pen, cap, ValidDashCap(cap), &gp::PenObj::dashCap);
}
Status GdipSetPenStartCap(GpPen pen, int32_t cap) { return SetPenProperty(pen, cap, ValidCap(cap), &gp::PenObj::startCap); }
Status GdipSetPenEndCap(GpPen pen, int32_t cap) { return SetPenProperty(pen, cap, ValidCap(cap), &gp::PenObj::endCap); }
Status GdipSetPenLineJoin(GpPen pen, int32_t join) {
  return SetPenProperty(pen, join, join >= LineJoinMiter && join <= LineJoinMiterClipped, &gp::PenObj::join);
}
Status GdipSetPenMode(GpPen pen, int32_t alignment) {
  return SetPenProperty(pen, alignment, alignment == PenAlignmentCenter || alignment == PenAlignmentInset,
                        &gp::PenObj::alignment);
}

Status GdipSetPenDashOffset(GpPen pen, REAL offset) {
  auto p = gp::Open(pen);
  // A non-finite offset is refused; any finite value, negative included, is stored as given.
  if (!p || !std::isfinite(offset)) return p.Fail();
  p->dashOffset = offset;
  return Ok;
}

Status GdipSetPenLineCap197819(GpPen pen, int32_t startCap, int32_t endCap, int32_t dashCap) {
  auto p = gp::Open(pen);
  // All three caps are checked before any is written, so one bad value leaves all of the pen's
  // caps unchanged.
  if (!p || !ValidCap(startCap) || !ValidCap(endCap) || !ValidDashCap(dashCap)) return p.Fail();
  p->startCap = startCap;
  p->endCap = endCap;
  p->dashCap = dashCap;
  return Ok;
}

Status GdipGetPenWidth(GpPen pen, REAL* width) {
  auto p = gp::Open(pen);
  if (!p || !width) return p.Fail();
  *width = p->width;
  return Ok;
}

Status GdipCreateSolidFill(ARGB color, GpBrush* brush) {
  // Initialization is checked before the output pointer, so a null output before startup still
  // reports GdiplusNotInitialized.
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!brush) return InvalidParameter;
  gp::BrushObj b;
  b.type = gp::BrushObj::Solid;
  b.color = color;
  return AddBrush(b, brush);
}

Status GdipCreateHatchBrush(int32_t style, ARGB fore, ARGB back, GpBrush* brush) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!brush || style < HatchStyleHorizontal || style > HatchStyleMax) return InvalidParameter;
  gp::BrushObj b;
  b.type = gp::BrushObj::Hatch;
  b.hatch = style;
  b.fore = fore;
  b.back = back;
  return AddBrush(b, brush);
}

Status GdipCreateLineBrush(const GpPointF* p1, const GpPointF* p2, ARGB c1, ARGB c2, int32_t wrap, GpBrush* brush) {
  if (!gp::Live()) return GdiplusNotInitialized;
  // The wrap mode is checked before the equal-points test, so a bad wrap with equal points reports
  // InvalidParameter.
  if (!p1 || !p2 || !brush || !ValidWrap(wrap)) return InvalidParameter;
  if (p1->X == p2->X && p1->Y == p2->Y) return OutOfMemory;  // as the interface reports it
  gp::BrushObj b;
  b.type = gp::BrushObj::Linear;
  b.p1 = QPointF(p1->X, p1->Y);
  b.p2 = QPointF(p2->X, p2->Y);
  b.c1 = c1;
  b.c2 = c2;
  b.wrap = wrap;
  return AddBrush(b, brush);
}

Status GdipCreateLineBrushI(const GpPoint* p1, const GpPoint* p2, ARGB c1, ARGB c2, int32_t wrap, GpBrush* brush) {
  // Null points are caught here because they must be read for the conversion; the not-initialized
  // status still comes first, as in the float version.
  if (!p1 || !p2) return gp::Live() ? InvalidParameter : GdiplusNotInitialized;
  GpPointF a{static_cast<REAL>(p1->X), static_cast<REAL>(p1->Y)};
  GpPointF b{static_cast<REAL>(p2->X), static_cast<REAL>(p2->Y)};
  return GdipCreateLineBrush(&a, &b, c1, c2, wrap, brush);
}

Status GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB c1, ARGB c2, REAL angle, BOOL isAngleScalable,
                                            int32_t wrap, GpBrush* brush) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!rect || !brush || !ValidWrap(wrap) || rect->Width == 0 || rect->Height == 0) return InvalidParameter;
  const double th = angle * plat::kPi / 180.0;
  double phi = th;
  // With isAngleScalable the direction is stretched by the rectangle's aspect: 45 degrees on a 10
  // x 5 rectangle gives atan2(5 sin 45, 10 cos 45) = atan2(5, 10), about 26.57 degrees, the
  // direction of the diagonal.
  if (isAngleScalable) phi = std::atan2(rect->Height * std::sin(th), rect->Width * std::cos(th));
  const double ux = std::cos(phi), uy = std::sin(phi);
  // The gradient runs between the corners of least and greatest projection.
  const double xs[4] = {rect->X, rect->X + rect->Width, rect->X, rect->X + rect->Width};
  const double ys[4] = {rect->Y, rect->Y, rect->Y + rect->Height, rect->Y + rect->Height};
  double lo = 1e300, hi = -1e300;
  int ilo = 0;
  for (int i = 0; i < 4; ++i) {
    const double pr = xs[i] * ux + ys[i] * uy;
    // The strict less-than keeps the first corner among equal projections: for angle 0 on (0, 0,
    // 10, 5) corners 0 and 2 both project to 0 and corner 0 wins.
    if (pr < lo) {
      lo = pr;
      ilo = i;
    }
    hi = std::max(hi, pr);
  }
  gp::BrushObj b;
  b.type = gp::BrushObj::Linear;
  b.p1 = QPointF(xs[ilo], ys[ilo]);
  // p2 lies along the unit direction at the projected extent from p1: for angle 0 on (0, 0, 10,
  // 5), lo = 0 and hi = 10, so p1 = (0, 0) and p2 = (10, 0).
  b.p2 = b.p1 + QPointF(ux, uy) * (hi - lo);
  b.c1 = c1;
  b.c2 = c2;
  b.wrap = wrap;
  return AddBrush(b, brush);
}

Status GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB c1, ARGB c2, REAL angle, BOOL isAngleScalable,
                                             int32_t wrap, GpBrush* brush) {
  if (!rect) return gp::Live() ? InvalidParameter : GdiplusNotInitialized;
  GpRectF r{static_cast<REAL>(rect->X), static_cast<REAL>(rect->Y), static_cast<REAL>(rect->Width),
            static_cast<REAL>(rect->Height)};
  return GdipCreateLineBrushFromRectWithAngle(&r, c1, c2, angle, isAngleScalable, wrap, brush);
}

Status GdipSetLineGammaCorrection(GpBrush brush, BOOL useGamma) {
  auto b = gp::Open(brush);
  // Only linear brushes take the gamma flag; a brush of any other type fails without change.
  if (!b || b->type != gp::BrushObj::Linear) return b.Fail();
  b->gamma = useGamma != 0;
  return Ok;
}

}  // namespace plat
