// Graphics objects: creation over DCs and bitmaps, state, transforms, shapes,
// paths, regions and images.
#include <algorithm>
#include <cmath>

#include "platform/base/trace.h"
#include "platform/gdi/pixel_format.h"
#include "platform/gdi/qt_app.h"
#include "platform/gdiplus/gp_internal.h"

namespace plat {
namespace {

// Everything one drawing call needs: the graphics object, the target it draws into and the
// world-to-device transform; Begin fills it and the shape helpers read it.
struct Ctx {
  gp::GraphicsObj* g = nullptr;
  gp::Target t;
  QTransform dev;
};

// Opens the handle, then builds the target, then computes the device transform, in that order
// because DeviceTransform needs both; a target that cannot be made reports ObjectBusy for a
// graphics over an image and Win32Error for one over a DC.
Status Begin(GpGraphics h, Ctx& c) {
  auto g = gp::Open(h);
  if (!g) return g.Fail();
  c.g = g;
  if (!gp::MakeTarget(*c.g, c.t)) return c.g->image ? ObjectBusy : Win32Error;
  c.dev = gp::DeviceTransform(*c.g, c.t, gp::SmoothingOn(c.g->smoothing));
  return Ok;
}

// One integer property of a graphics object: set when valid, or read.
Status SetProperty(GpGraphics g, int32_t v, bool valid, int gp::GraphicsObj::*property) {
  auto o = gp::Open(g);
  // A bad handle or an invalid value leaves the object unchanged; the member pointer lets every
  // mode setter below share this path.
  if (!o || !valid) return o.Fail();
  o.obj->*property = v;
  return Ok;
}
Status GetProperty(GpGraphics g, int32_t* v, int gp::GraphicsObj::*property) {
  auto o = gp::Open(g);
  if (!o || !v) return o.Fail();
  *v = o.obj->*property;
  return Ok;
}

void FillWorld(Ctx& c, const QPainterPath& world, const gp::BrushObj& brush) {
  // The colour source uses the same device transform and the target's pattern origin, while the
  // path itself is mapped into device space before it is filled.
  gp::ColorSource src = gp::MakeSource(brush, c.dev, c.t.patternOrigin);
  gp::FillDevicePath(c.t, c.dev.map(world), gp::SmoothingOn(c.g->smoothing), false, src);
}

void StrokeWorld(Ctx& c, const gp::PathObj& path, const gp::PenObj& pen) {
  // The stroke outline is handed on as a world-space path and filled with the pen's brush, so it
  // passes through c.dev again in FillWorld.
  QPainterPath outline = gp::StrokeOutline(pen, path, c.dev);
  FillWorld(c, outline, pen.brush);
}

// Corners run (x, y), (x + w, y), (x + w, y + h), (x, y + h), and the close flag on the last point
// shuts the figure.
gp::PathObj RectPath(double x, double y, double w, double h) {
  gp::PathObj p;
  const GpPointF pts[4] = {{static_cast<REAL>(x), static_cast<REAL>(y)},
                           {static_cast<REAL>(x + w), static_cast<REAL>(y)},
                           {static_cast<REAL>(x + w), static_cast<REAL>(y + h)},
                           {static_cast<REAL>(x), static_cast<REAL>(y + h)}};
  for (int i = 0; i < 4; ++i) {
    p.points.push_back(pts[i]);
    p.types.push_back(i == 0 ? PathPointTypeStart : PathPointTypeLine);
  }
  p.types.back() |= PathPointTypeCloseSubpath;
  return p;
}

gp::PathObj EllipsePath(double x, double y, double w, double h) {
  gp::PathObj p;
  gp::AddEllipse(p, x, y, w, h);
  return p;
}

// True for an empty list; a single NaN or infinity makes it false.
bool Finite(std::initializer_list<double> v) {
  for (double d : v)
    if (!std::isfinite(d)) return false;
  return true;
}

}  // namespace

// ---- creation and state ------------------------------------------------------------

Status GdipCreateFromHDC(HDC dc, GpGraphics* graphics) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!graphics) return InvalidParameter;
  if (!gdi::GetDCObj(dc)) return OutOfMemory;  // what the interface reports for a bad DC
  auto g = std::make_unique<gp::GraphicsObj>();
  // Only the raw handle value is kept; the DC is looked up once, here.
  g->dc = dc.v;
  return gp::AddObject(std::move(g), graphics);
}

Status GdipGetImageGraphicsContext(GpImage image, GpGraphics* graphics) {
  auto b = gp::Open(image);
  if (!b || !graphics) return b.Fail();
  if (b->Bpp() != 32 && b->Bpp() != 24) return OutOfMemory;  // indexed images have no graphics
  auto g = std::make_unique<gp::GraphicsObj>();
  // The graphics refers to the image by handle value; Begin later reports ObjectBusy when no
  // target can be made over it.
  g->image = image.v;
  return gp::AddObject(std::move(g), graphics);
}

Status GdipSetSmoothingMode(GpGraphics g, int32_t mode) {
  return SetProperty(g, mode, mode >= SmoothingModeDefault && mode <= SmoothingModeAntiAlias,
                     &gp::GraphicsObj::smoothing);
}
Status GdipGetSmoothingMode(GpGraphics g, int32_t* mode) { return GetProperty(g, mode, &gp::GraphicsObj::smoothing); }
Status GdipSetTextRenderingHint(GpGraphics g, int32_t hint) {
  return SetProperty(g, hint, hint >= TextRenderingHintSystemDefault && hint <= TextRenderingHintClearTypeGridFit,
                     &gp::GraphicsObj::textHint);
}
Status GdipGetTextRenderingHint(GpGraphics g, int32_t* hint) { return GetProperty(g, hint, &gp::GraphicsObj::textHint); }
Status GdipSetInterpolationMode(GpGraphics g, int32_t mode) {
  return SetProperty(g, mode, mode >= InterpolationModeDefault && mode <= InterpolationModeHighQualityBicubic,
                     &gp::GraphicsObj::interpolation);
}
Status GdipGetInterpolationMode(GpGraphics g, int32_t* mode) {
  return GetProperty(g, mode, &gp::GraphicsObj::interpolation);
}
Status GdipSetPixelOffsetMode(GpGraphics g, int32_t mode) {
  return SetProperty(g, mode, mode >= PixelOffsetModeDefault && mode <= PixelOffsetModeHalf,
                     &gp::GraphicsObj::pixelOffset);
}
Status GdipGetPixelOffsetMode(GpGraphics g, int32_t* mode) { return GetProperty(g, mode, &gp::GraphicsObj::pixelOffset); }

Status GdipSetPageUnit(GpGraphics g, int32_t unit) {
  auto o = gp::Open(g);
  if (!o) return o.Fail();
  // Pixels only: world and pixel units are the same here.
  if (unit == UnitPixel || unit == UnitWorld || unit == UnitDisplay) return Ok;
  // Any other unit is traced as unbuilt and refused, leaving the graphics unchanged.
  NotBuilt("GdipSetPageUnit with units other than pixels");
  return NotImplemented;
}

namespace {
// Qt maps points as row vectors, so m * world applies m before the existing world transform
// (prepend) and world * m applies it after (append); any other order fails without change.
Status Compose(GpGraphics g, const QTransform& m, int32_t order) {
  auto o = gp::Open(g);
  if (!o || (order != MatrixOrderPrepend && order != MatrixOrderAppend)) return o.Fail();
  o->world = order == MatrixOrderPrepend ? m * o->world : o->world * m;
  return Ok;
}
}  // namespace

Status GdipRotateWorldTransform(GpGraphics g, REAL angle, int32_t order) {
  // Arguments are checked before the handle is opened, so a non-finite angle reports
  // InvalidParameter even with a bad handle.
  if (!std::isfinite(angle)) return InvalidParameter;
  QTransform r;
  // QTransform::rotate takes degrees, the unit the angle arrives in.
  r.rotate(angle);
  return Compose(g, r, order);
}
Status GdipTranslateWorldTransform(GpGraphics g, REAL dx, REAL dy, int32_t order) {
  if (!Finite({dx, dy})) return InvalidParameter;
  return Compose(g, QTransform::fromTranslate(dx, dy), order);
}
Status GdipScaleWorldTransform(GpGraphics g, REAL sx, REAL sy, int32_t order) {
  if (!Finite({sx, sy})) return InvalidParameter;
  return Compose(g, QTransform::fromScale(sx, sy), order);
}
Status GdipResetWorldTransform(GpGraphics g) {
  auto o = gp::Open(g);
  if (!o) return o.Fail();
  o->world.reset();
  return Ok;
}

Status GdipGraphicsClear(GpGraphics g, ARGB color) {
  Ctx c;
  if (Status s = Begin(g, c); s != Ok) return s;
  const gdi::Surface& s = c.t.surf;
  // Only pixels inside the clip are written: rows run over the clip's bounding box and ForEachSpan
  // yields the covered [xa, xb) runs of each row.
  const RECT box = gdi::RegionBox(c.t.clip);
  const int a = color >> 24;
  for (int y = box.top; y < box.bottom; ++y)
    gdi::ForEachSpan(c.t.clip, y, box.left, box.right, [&](int xa, int xb) {
      for (int x = xa; x < xb; ++x) {
        // The colour replaces the pixel; nothing is blended with what was there.
        if (s.bpp == 32) {
          uint8_t* p = s.Row(y) + static_cast<ptrdiff_t>(x) * 4;
          int r = (color >> 16) & 0xFF, gg = (color >> 8) & 0xFF, b = color & 0xFF;
          if (c.t.rule == gp::Rule::Premultiplied) {
            // Rounded premultiplication: red 200 at alpha 128 gives (200 * 128 + 127) / 255 = 100.
            r = (r * a + 127) / 255;
            gg = (gg * a + 127) / 255;
            b = (b * a + 127) / 255;
          }
          // Bytes go out in memory order B, G, R, A.
          p[0] = static_cast<uint8_t>(b);
          p[1] = static_cast<uint8_t>(gg);
          p[2] = static_cast<uint8_t>(r);
          // Under the Opaque rule the alpha byte ignores the colour and is 255 or 0 by
          // keepAlphaFF; the other rules store the colour's own alpha.
          p[3] = static_cast<uint8_t>(c.t.rule == gp::Rule::Opaque ? (c.t.keepAlphaFF ? 255 : 0) : a);
        } else {
          // Other depths go through the surface's own colour-to-pixel conversion, with no alpha
          // handling here.
          gdi::WritePixel(s, x, y, gdi::ColorToPixel(s, pixel::BgraToColor(color)));
        }
      }
    });
  return Ok;
}

// ---- shapes ----------------------------------------------------------------------------
namespace {

// Strokes the world-space path that path() makes with pen (valid: the call's
// own arguments are good).
template <class MakePath>
Status Stroke(GpGraphics g, GpPen pen, bool valid, MakePath&& path) {
  // Begin runs first, so a bad graphics or a busy target is reported before the pen or arguments
  // are looked at; a missing pen and bad arguments both give InvalidParameter.
  Ctx c;
  if (Status s = Begin(g, c); s != Ok) return s;
  auto* p = gp::Find(pen);
  if (!p || !valid) return InvalidParameter;
  // path() runs only after valid has passed; GdipDrawPath depends on this, because its lambda
  // dereferences a path pointer that valid checked for null.
  StrokeWorld(c, path(), *p);
  return Ok;
}
// Fills the world-space outline that outline() makes with brush.
template <class MakeOutline>
Status Fill(GpGraphics g, GpBrush brush, bool valid, MakeOutline&& outline) {
  Ctx c;
  if (Status s = Begin(g, c); s != Ok) return s;
  auto* b = gp::Find(brush);
  if (!b || !valid) return InvalidParameter;
  // As in Stroke, the outline is built only once brush and arguments have passed.
  FillWorld(c, outline(), *b);
  return Ok;
}

// An open polyline: the first point starts the figure, each later point is a line, and no close
// flag is set.
gp::PathObj LinePath(const GpPointF* points, INT count) {
  gp::PathObj path;
  for (INT i = 0; i < count; ++i) {
    path.points.push_back(points[i]);
    path.types.push_back(i == 0 ? PathPointTypeStart : PathPointTypeLine);
  }
  return path;
}

REAL R(INT v) { return static_cast<REAL>(v); }

}  // namespace

Status GdipDrawLine(GpGraphics g, GpPen pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  const GpPointF pts[2] = {{x1, y1}, {x2, y2}};
  return Stroke(g, pen, Finite({x1, y1, x2, y2}), [&] { return LinePath(pts, 2); });
}
Status GdipDrawLineI(GpGraphics g, GpPen pen, INT x1, INT y1, INT x2, INT y2) {
  return GdipDrawLine(g, pen, R(x1), R(y1), R(x2), R(y2));
}
Status GdipDrawLines(GpGraphics g, GpPen pen, const GpPointF* points, INT count) {
  // Only the pointer and the count are checked here; a count below 2 draws nothing and reports
  // InvalidParameter.
  return Stroke(g, pen, points && count >= 2, [&] { return LinePath(points, count); });
}
Status GdipDrawRectangle(GpGraphics g, GpPen pen, REAL x, REAL y, REAL w, REAL h) {
  return Stroke(g, pen, Finite({x, y, w, h}), [&] { return RectPath(x, y, w, h); });
}
Status GdipDrawRectangleI(GpGraphics g, GpPen pen, INT x, INT y, INT w, INT h) {
  return GdipDrawRectangle(g, pen, R(x), R(y), R(w), R(h));
}
Status GdipFillRectangle(GpGraphics g, GpBrush brush, REAL x, REAL y, REAL w, REAL h) {
  return Fill(g, brush, Finite({x, y, w, h}), [&] { return gp::ToQPath(RectPath(x, y, w, h)); });
}
Status GdipFillRectangleI(GpGraphics g, GpBrush brush, INT x, INT y, INT w, INT h) {
  return GdipFillRectangle(g, brush, R(x), R(y), R(w), R(h));
}
Status GdipDrawEllipse(GpGraphics g, GpPen pen, REAL x, REAL y, REAL w, REAL h) {
  return Stroke(g, pen, Finite({x, y, w, h}), [&] { return EllipsePath(x, y, w, h); });
}
Status GdipDrawEllipseI(GpGraphics g, GpPen pen, INT x, INT y, INT w, INT h) {
  return GdipDrawEllipse(g, pen, R(x), R(y), R(w), R(h));
}
Status GdipFillEllipse(GpGraphics g, GpBrush brush, REAL x, REAL y, REAL w, REAL h) {
  return Fill(g, brush, Finite({x, y, w, h}), [&] { return gp::ToQPath(EllipsePath(x, y, w, h)); });
}
Status GdipFillEllipseI(GpGraphics g, GpBrush brush, INT x, INT y, INT w, INT h) {
  return GdipFillEllipse(g, brush, R(x), R(y), R(w), R(h));
}
Status GdipDrawPath(GpGraphics g, GpPen pen, GpPath path) {
  const gp::PathObj* pa = gp::Find(path);
  // Returning a const reference lets StrokeWorld use the stored path without copying it.
  return Stroke(g, pen, pa != nullptr, [&]() -> const gp::PathObj& { return *pa; });
}
Status GdipFillPath(GpGraphics g, GpBrush brush, GpPath path) {
  const gp::PathObj* pa = gp::Find(path);
  return Fill(g, brush, pa != nullptr, [&] { return gp::ToQPath(*pa); });
}
Status GdipFillRegion(GpGraphics g, GpBrush brush, GpRegion region) {
  const gp::RegionObj* r = gp::Find(region);
  // The region's stored path is filled directly, by reference.
  return Fill(g, brush, r != nullptr, [&]() -> const QPainterPath& { return r->path; });
}

}  // namespace plat
