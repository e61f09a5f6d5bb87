// The drawing object: state, colours, pens and brushes, lines, shapes,
// crescents, bounding rectangles and styled text.
#include "image/cGDIplus_Draw.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gdi/gdi_core.h"

using namespace plat;

namespace {

constexpr double kPi = 3.14159265358979;

// Nearest integer, halves to even, held inside the 32-bit range (NaN gives 0).
int32_t RoundL(double v) {
  // Only NaN compares unequal to itself, so this test catches NaN before the rounding and the
  // range checks below.
  if (!(v == v)) return 0;
  const double r = std::nearbyint(v);
  // Both bounds are exact doubles, so any result at or beyond them clamps instead of overflowing
  // the cast. For example, 3e9 gives INT32_MAX.
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// A graphics object over a device context, deleted on every way out.
struct Graphics {
  GpGraphics g{};
  // The handle starts null. The destructor releases it only when it is non-null, so a failed
  // creation is never deleted.
  explicit Graphics(HDC dc) { GdipCreateFromHDC(dc, &g); }
  ~Graphics() {
    if (g) GdipDeleteGraphics(g);
  }
};

}  // namespace

cGDIplus_Draw::cGDIplus_Draw() {
  GdiplusStartupInput in;
  ULONG_PTR token = 0;
  // token_ stays 0 unless startup succeeds. The destructor and gIsStarted test that zero.
  if (GdiplusStartup(&token, &in, nullptr) == Ok) token_ = token;
  TextUnit_ = 3;
}

cGDIplus_Draw::~cGDIplus_Draw() {
  // Without a started session nothing is released, not even font, family or format handles.
  if (!token_) return;
  if (gpFont_) GdipDeleteFont(gpFont_);
  if (family_) GdipDeleteFontFamily(family_);
  if (format_) GdipDeleteStringFormat(format_);
  GdiplusShutdown(token_);
}

int32_t cGDIplus_Draw::B2P(int32_t pointSize) const {
  // The engine has no screen DC; every DC of the platform reports the
  // screen's resolution, so a memory DC stands in for it.
  HDC dc = CreateCompatibleDC(HDC());
  const int32_t dpi = GetDeviceCaps(dc, LOGPIXELSY);
  DeleteDC(dc);
  // The product is taken in 64 bits so large point sizes cannot overflow. For example, 12 pt at 96
  // dpi gives 1152 / 72 = 16 pixels.
  const int64_t product = static_cast<int64_t>(pointSize) * dpi;
  return RoundL(static_cast<double>(product) / 72.0);
}

void cGDIplus_Draw::Font(const FontObject& f) {
  font_ = f;
  gCreateFont();
}

void cGDIplus_Draw::gCreateFont() {
  // The old handles are released and reset to null first. A cleared font therefore leaves both
  // null, and gDrawText skips adding text to the path when family_ is null.
  if (gpFont_) GdipDeleteFont(gpFont_);
  if (family_) GdipDeleteFontFamily(family_);
  gpFont_ = GpFont();
  family_ = GpFontFamily();
  if (!font_) return;
  GdipCreateFontFamilyFromName(font_->Name.c_str(), 0, &family_);
  int32_t style = 0;
  if (font_->Bold) style |= FontStyleBold;
  if (font_->Italic) style |= FontStyleItalic;
  if (font_->Underline) style |= FontStyleUnderline;
  if (font_->Strikethrough) style |= FontStyleStrikeout;
  // The size is rounded to whole points before conversion. For example, 10.5 rounds to 10 (half to
  // even), and at 96 dpi that is 10 * 96 / 72 = 13.33, stored as 13.
  TextSize_ = static_cast<float>(B2P(RoundL(font_->Size)));
  GdipCreateFont(family_, TextSize_, style, UnitPixel, &gpFont_);
}

int32_t cGDIplus_Draw::gCreateStringFormat() {
  // The format is rebuilt on every call, so changes to the StringFormat_ properties take effect
  // only at the next measure or draw. The return value is always 0.
  if (format_) GdipDeleteStringFormat(format_);
  format_ = GpStringFormat();
  GdipCreateStringFormat(0, 0, &format_);
  GdipSetStringFormatAlign(format_, StringFormat_Align_);
  GdipSetStringFormatLineAlign(format_, StringFormat_LineAlign_);
  GdipSetStringFormatFlags(format_, StringFormat_Flag_);
  GdipSetStringFormatTrimming(format_, StringFormat_Trimming_);
  return 0;
}

cGDIplus_Draw::ARGB cGDIplus_Draw::GdiColor(int32_t colour, uint8_t dAlpha) {
  // The bytes are taken low to high as red, green, blue and moved into ARGB order. For example,
  // 0x00336699 with alpha 0xAA becomes 0xAA996633.
  const uint32_t red = static_cast<uint32_t>(colour % 256) & 0xFF;
  const uint32_t green = static_cast<uint32_t>((colour / 256) % 256) & 0xFF;
  const uint32_t blue = static_cast<uint32_t>(colour / 65536) & 0xFF;
  return (uint32_t{dAlpha} << 24) | (red << 16) | (green << 8) | blue;
}

cGDIplus_Draw::ARGB cGDIplus_Draw::GdiRGB(uint8_t dR, uint8_t dG, uint8_t dB, uint8_t dAlpha) {
  return (uint32_t{dAlpha} << 24) | (uint32_t{dR} << 16) | (uint32_t{dG} << 8) | dB;
}

GpPen cGDIplus_Draw::gCreatePen(int32_t& width, int32_t& height, int32_t& x, int32_t& y) {
  GpPen pen{};
  GpBrush brush{};
  // The diagonal in 64 bits: no overflow for any pair of 32-bit sides.
  const double diag = std::sqrt(static_cast<double>(int64_t{width} * width + int64_t{height} * height));
  switch (LineType_) {
    // Type 0 is a solid pen of DrawColor1_.
    case 0:
      GdipCreatePen1(DrawColor1_, static_cast<REAL>(DrawWidth_), UnitPixel, &pen);
      break;
    // The gradient runs from (x, y) to (x + diag, y + 1) and tiles. One colour cycle therefore
    // spans the shape's diagonal along a nearly horizontal axis.
    case 1: {
      const GpPointF p1{static_cast<REAL>(x), static_cast<REAL>(y)};
      const GpPointF p2{static_cast<REAL>(x + diag), static_cast<REAL>(y + 1.0)};
      GdipCreateLineBrush(&p1, &p2, DrawColor1_, DrawColor2_, WrapModeTile, &brush);
      GdipSetLineGammaCorrection(brush, GammaCorrection_ ? TRUE : FALSE);
      GdipCreatePen2(brush, static_cast<REAL>(DrawWidth_), UnitPixel, &pen);
      break;
    }
    // Type 2 is a hatch pen of BrushHatchStyle_, with DrawColor1_ and DrawColor2_ as its two
    // colours.
    case 2:
      GdipCreateHatchBrush(BrushHatchStyle_, DrawColor1_, DrawColor2_, &brush);
      GdipCreatePen2(brush, static_cast<REAL>(DrawWidth_), UnitPixel, &pen);
      break;
    // Any other LineType leaves pen null; the setters below still run on it.
    default:
      break;
  }
  // Caps, dash, join and alignment are applied the same way whichever pen type was built.
  GdipSetPenLineCap197819(pen, LineCapStyle1_, LineCapStyle2_, DashCapStyle_);
  GdipSetPenDashStyle(pen, LineDashStyle_);
  GdipSetPenDashOffset(pen, DashOffset_);
  GdipSetPenLineJoin(pen, LineJoinStyle_);
  GdipSetPenMode(pen, LineAlignMode_);
  // The brush is released once the pen exists. Only the pen goes back to the caller, who must
  // delete it.
  if (brush) GdipDeleteBrush(brush);
  return pen;
}

GpBrush cGDIplus_Draw::gCreateBrush(int32_t& width, int32_t& height, int32_t& x, int32_t& y) {
  GpBrush brush{};
  switch (BrushType_) {
    // A 90-percent hatch with both colours equal fills with the single colour FillColor1_.
    case 0:
      GdipCreateHatchBrush(HatchStyle90Percent, FillColor1_, FillColor1_, &brush);
      break;
    case 1: {
      const double diag = std::sqrt(static_cast<double>(int64_t{width} * width + int64_t{height} * height));
      const GpPoint p1{x, y};
      // The diagonal is rounded to whole pixels because this overload takes integer points. For
      // example, a 3 x 4 shape at (10, 20) gives end points (10, 20) and (15, 21).
      const GpPoint p2{RoundL(static_cast<double>(x) + RoundL(diag)), RoundL(static_cast<double>(y) + 1)};
      GdipCreateLineBrushI(&p1, &p2, FillColor1_, FillColor2_, WrapModeTile, &brush);
      GdipSetLineGammaCorrection(brush, GammaCorrection_ ? TRUE : FALSE);
      break;
    }
    // The gradient fills the shape's own rectangle at BrushAngle_. The TRUE flag makes the angle
    // scale with the rectangle.
    case 2: {
      const GpRect r{x, y, width, height};
      GdipCreateLineBrushFromRectWithAngleI(&r, FillColor1_, FillColor2_, BrushAngle_, TRUE, WrapModeTile, &brush);
      break;
    }
    case 3:
      GdipCreateHatchBrush(BrushHatchStyle_, FillColor1_, FillColor2_, &brush);
      break;
    // Any other BrushType returns a null brush, and the callers then fill with it as is.
    default:
      break;
  }
  return brush;
}

// ---- lines and shapes --------------------------------------------------------------

void cGDIplus_Draw::gDrawLine(HDC hdc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Graphics gr(hdc);
  GdipSetSmoothingMode(gr.g, SmoothMode_);
  // The line's extents size the gradient. For example, (10, 10) to (13, 14) gives w 3 and h 4.
  int32_t w = RoundL(std::fabs(static_cast<double>(x2) - x1)), h = RoundL(std::fabs(static_cast<double>(y2) - y1));
  // The origin passed is 0, 0, so a gradient pen starts at the device origin rather than at the
  // line's first point.
  int32_t ox = 0, oy = 0;
  GpPen pen = gCreatePen(w, h, ox, oy);
  GdipDrawLineI(gr.g, pen, x1, y1, x2, y2);
  if (pen) GdipDeletePen(pen);
}

void cGDIplus_Draw::gDrawLineI(HDC hdc, float x1, float y1, float x2, float y2) {
  Graphics gr(hdc);
  GdipSetSmoothingMode(gr.g, SmoothMode_);
  int32_t w = RoundL(std::fabs(static_cast<double>(x2) - x1)), h = RoundL(std::fabs(static_cast<double>(y2) - y1));
  int32_t ox = 0, oy = 0;
  GpPen pen = gCreatePen(w, h, ox, oy);
  GdipDrawLine(gr.g, pen, x1, y1, x2, y2);
  if (pen) GdipDeletePen(pen);
}

void cGDIplus_Draw::gDrawShape(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t dShape,
                               int32_t dDraw) {
  // A negative size is turned into a positive one from the opposite corner. For example, x 50 and
  // width -20 become x 30 and width 20. Negating INT32_MIN would overflow, so it maps to
  // INT32_MAX.
  if (width < 0) {
    x += width;
    width = width == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -width;
  }
  if (height < 0) {
    y += height;
    height = height == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -height;
  }
  Graphics gr(hdc);
  GdipSetSmoothingMode(gr.g, SmoothMode_);
  // The fill comes before the outline, so with dDraw 2 the outline is painted on top. A dShape
  // other than 0 or 1 draws nothing but still builds and frees the brush and pen.
  if (dDraw == 1 || dDraw == 2) {
    GpBrush brush = gCreateBrush(width, height, x, y);
    if (dShape == 0) GdipFillRectangleI(gr.g, brush, x, y, width, height);
    else if (dShape == 1) GdipFillEllipseI(gr.g, brush, x, y, width, height);
    if (brush) GdipDeleteBrush(brush);
  }
  if (dDraw == 0 || dDraw == 2) {
    GpPen pen = gCreatePen(width, height, x, y);
    if (dShape == 0) GdipDrawRectangleI(gr.g, pen, x, y, width, height);
    else if (dShape == 1) GdipDrawEllipseI(gr.g, pen, x, y, width, height);
    if (pen) GdipDeletePen(pen);
  }
}

void cGDIplus_Draw::gDrawShapeI(HDC hdc, float x, float y, float width, float height, int32_t dShape,
                                int32_t dDraw) {
  if (width < 0) {
    x += width;
    width = -width;
  }
  if (height < 0) {
    y += height;
    height = -height;
  }
  Graphics gr(hdc);
  GdipSetSmoothingMode(gr.g, SmoothMode_);
  // The float size is rounded only to size the gradient. Its origin is 0, 0, so gradients are
  // placed from the device origin, not the shape's corner.
  int32_t w = std::abs(RoundL(width)), h = std::abs(RoundL(height)), ox = 0, oy = 0;
  if (dDraw == 1 || dDraw == 2) {
    GpBrush brush = gCreateBrush(w, h, ox, oy);
    if (dShape == 0) GdipFillRectangle(gr.g, brush, x, y, width, height);
    else if (dShape == 1) GdipFillEllipse(gr.g, brush, x, y, width, height);
    if (brush) GdipDeleteBrush(brush);
  }
  if (dDraw == 0 || dDraw == 2) {
    GpPen pen = gCreatePen(w, h, ox, oy);
    if (dShape == 0) GdipDrawRectangle(gr.g, pen, x, y, width, height);
    else if (dShape == 1) GdipDrawEllipse(gr.g, pen, x, y, width, height);
    if (pen) GdipDeletePen(pen);
  }
}

void cGDIplus_Draw::gDrawMoon(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, float dAngle,
                              float dScale, float dScale2) {
  Graphics gr(hdc);
  GdipSetSmoothingMode(gr.g, SmoothMode_);
  // BrushAngle_, BrushType_ and DrawColor1_ are overridden for this call and restored at the end,
  // so the caller's settings survive the crescent.
  const float keepAngle = BrushAngle_;
  const int32_t keepType = BrushType_;
  const ARGB keepColour = DrawColor1_;
  BrushAngle_ = dAngle;
  // BrushType 0 fills the crescent with solid FillColor1_.
  BrushType_ = 0;
  // bw and bh are the far corner (x + width, y + height), not the size. They only size the
  // gradient of a LineType 1 outline.
  int32_t bw = RoundL(static_cast<double>(x) + width), bh = RoundL(static_cast<double>(y) + height), o1 = 0, o2 = 0;
  GpBrush brush = gCreateBrush(bw, bh, o1, o2);

  GpPath outerPath{}, innerPath{};
  GpRegion outer{}, inner{};
  GdipCreatePath(FillModeAlternate, &outerPath);
  GdipAddPathEllipseI(outerPath, x, y, width, height);
  GdipCreateRegionPath(outerPath, &outer);

  const double w1 = static_cast<double>(width) * dScale, h1 = static_cast<double>(height) * dScale;
  const double wo = static_cast<double>(width) * dScale2, ho = static_cast<double>(height) * dScale2;
  const double angle = dAngle / 180.0 * kPi;
  // The inner ellipse is scaled by dScale and shifted by dScale2 along dAngle. For example, a 100
  // x 100 crescent with dScale 0.8, dScale2 0.1 and angle 0 gives an 80 x 80 ellipse at (x + 5, y
  // + 10).
  const double x2 = std::trunc(((width - w1) - ((width - w1) - wo) * std::cos(angle)) / 2) + x;
  const double y2 = std::trunc(((height - h1) - ((height - h1) - ho) * std::sin(angle)) / 2) + y;
  GdipCreatePath(FillModeAlternate, &innerPath);
  GdipAddPathEllipse(innerPath, static_cast<REAL>(x2), static_cast<REAL>(y2), static_cast<REAL>(w1),
                     static_cast<REAL>(h1));
  GdipCreateRegionPath(innerPath, &inner);
  // XOR turns outer into the area covered by exactly one ellipse: the crescent, plus any part of
  // the inner ellipse that lies outside the outer one.
  GdipCombineRegionRegion(outer, inner, CombineModeXor);
  GdipFillRegion(gr.g, brush, outer);

  // Both ellipse outlines are stroked in the fill colour.
  DrawColor1_ = FillColor1_;
  GpPen pen = gCreatePen(bw, bh, o1, o2);
  GdipDrawEllipseI(gr.g, pen, x, y, width, height);
  GdipDrawEllipse(gr.g, pen, static_cast<REAL>(x2), static_cast<REAL>(y2), static_cast<REAL>(w1),
                  static_cast<REAL>(h1));

  BrushAngle_ = keepAngle;
  BrushType_ = keepType;
  DrawColor1_ = keepColour;
  if (outerPath) GdipDeletePath(outerPath);
  if (innerPath) GdipDeletePath(innerPath);
  if (outer) GdipDeleteRegion(outer);
  if (inner) GdipDeleteRegion(inner);
  if (brush) GdipDeleteBrush(brush);
  if (pen) GdipDeletePen(pen);
}

// ---- bounding rectangles and angles ----------------------------------------------------

GpRectF cGDIplus_Draw::gPointGetRECTF(const PointList& POINTs) {
  // An empty list gives an all-zero rectangle.
  if (POINTs.empty()) return GpRectF{};
  float minX = POINTs[0].X, maxX = POINTs[0].X, minY = POINTs[0].Y, maxY = POINTs[0].Y;
  for (const GpPointF& p : POINTs) {
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  // The +1 makes the size inclusive, so a single point gives 1 x 1. For example, points (2, 3) and
  // (5, 7) give {2, 3, 4, 5}.
  return GpRectF{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

GpRectF cGDIplus_Draw::gPathGetRECTF(GpPath& lPath) {
  INT n = 0;
  GdipGetPointCount(lPath, &n);
  // An empty path, or points that cannot be copied, give an all-zero rectangle.
  if (n < 1) return GpRectF{};
  PointList pts(static_cast<size_t>(n));
  if (GdipGetPathPoints(lPath, pts.data(), n) != Ok) return GpRectF{};
  return gPointGetRECTF(pts);
}

GpRect cGDIplus_Draw::gPathGetRECTL(const PointList& POINTs) {
  if (POINTs.size() < 2) return GpRect{};
  double minX = POINTs[0].X, maxX = POINTs[0].X, minY = POINTs[0].Y, maxY = POINTs[0].Y;
  // The scan stops before the last point, which never widens the result.
  for (size_t i = 0; i + 1 < POINTs.size(); ++i) {
    minX = std::min<double>(minX, POINTs[i].X);
    maxX = std::max<double>(maxX, POINTs[i].X);
    minY = std::min<double>(minY, POINTs[i].Y);
    maxY = std::max<double>(maxY, POINTs[i].Y);
  }
  // The corner is truncated toward zero, and 1.4 is added to each span before rounding. For
  // example, x values 1.7 and 4.9 give X 1 and Width round(4.6) = 5, while a span of exactly 3
  // gives round(4.4) = 4.
  return GpRect{RoundL(std::trunc(minX)), RoundL(std::trunc(minY)), RoundL(maxX - minX + 1.4),
                RoundL(maxY - minY + 1.4)};
}

float cGDIplus_Draw::MyAtn(float x, float y) {
  const double q = std::atan(1.0);
  // q is a quarter of pi. When y is 0 the result is plus or minus pi / 2 by the sign of x, or 0
  // when x is also 0.
  if (y == 0) return static_cast<float>((x > 0) - (x < 0)) * static_cast<float>(2 * q);
  // The tangent used is x over y. For example, (1, 1) gives pi / 4, (1, -1) also gives pi / 4, and
  // (-1, 1) gives q - (-pi / 4) = pi / 2.
  const double v = std::atan(static_cast<double>(x) / y);
  if (x >= 0) return static_cast<float>(y >= 0 ? v : -v);
  return static_cast<float>(y >= 0 ? q - v : q + v);
}

float cGDIplus_Draw::MySin(float x, float y) {
  const float s = std::sin(MyAtn(x, y));
  // The sign follows x. For example, (-1, 1) gives -sin(pi / 2) = -1.
  return x < 0 ? -s : s;
}

// ---- text --------------------------------------------------------------------------------

void cGDIplus_Draw::gGetTextWH(HDC hdc, const std::string& dString, float& width, float& height) {
  Graphics gr(hdc);
  gCreateStringFormat();
  // A zero layout box leaves the measurement unbounded in both directions.
  const GpRectF layout{0, 0, 0, 0};
  GpRectF bounds{};
  INT fitted = 0, lines = 0;
  // The measurement uses whatever font the last Font call built.
  GdipMeasureString(gr.g, dString.c_str(), -1, gpFont_, &layout, format_, &bounds, &fitted, &lines);
  width = bounds.Width;
  height = bounds.Height;
}

void cGDIplus_Draw::PaintTextPath(GpGraphics g, GpPath path, GpBrush brush, GpPen pen, const std::string& text,
                                  const GpRectF& layout) {
  switch (TextStyle_) {
    case 1:
      GdipFillPath(g, brush, path);
      break;
    case 2:
      GdipDrawPath(g, pen, path);
      break;
    // The fill comes first, so the outline lies over it.
    case 3:
      GdipFillPath(g, brush, path);
      GdipDrawPath(g, pen, path);
      break;
    case 0:
      if (TextShapeStyle_ == 0) GdipDrawString(g, text.c_str(), -1, gpFont_, &layout, format_, brush);
      else GdipFillPath(g, brush, path);
      break;
    default:
      break;
  }
}

void cGDIplus_Draw::DrawSoftShadow(GpGraphics g, GpPath path, GpBrush brush, GpPen pen) {
  const double S = TextShadowSize_;
  const GpRectF b = gPathGetRECTF(path);
  // The bitmap is padded by 2S on every side, leaving room for a blur of radius S. For example, S
  // 3 and bounds 100 x 20 give a 112 x 32 bitmap.
  const int32_t bw = RoundL(4 * S + b.Width), bh = RoundL(4 * S + b.Height);
  GpBitmap bitmap{};
  if (GdipCreateBitmapFromScan0(bw, bh, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok || !bitmap) return;
  GpGraphics bg{};
  if (GdipGetImageGraphicsContext(bitmap, &bg) != Ok || !bg) {
    GdipDisposeImage(bitmap);
    return;
  }
  // The path's top-left corner lands at (2S, 2S). For example, bounds at (-50, -10) with S 3 are
  // shifted by (56, 16).
  GdipTranslateWorldTransform(bg, static_cast<REAL>(2 * S - b.X), static_cast<REAL>(2 * S - b.Y),
                              MatrixOrderAppend);
  // Style 0 fills the path here even when the text itself is drawn as a string.
  if (TextStyle_ == 1 || TextStyle_ == 3 || TextStyle_ == 0) GdipFillPath(bg, brush, path);
  if (TextStyle_ == 2 || TextStyle_ == 3) GdipDrawPath(bg, pen, path);

  // A shadow whose pixels cannot be locked or blurred is left out; the text
  // is drawn all the same.
  bool blurred = false;
  const GpRect whole{0, 0, bw, bh};
  BitmapData data;
  if (GdipBitmapLockBits(bitmap, &whole, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data) ==
          Ok &&
      data.Scan0) {
    const ARGB colour = TextShadowColor_;
    // The blur radius is TextShadowSize_, and the shadow colour replaces the painted colours.
    blurred = FastBlur(static_cast<uint8_t*>(data.Scan0), static_cast<int32_t>(data.Width),
                       static_cast<int32_t>(data.Height), TextShadowSize_, colour);
    if (blurred)
      AdvanceBlur(static_cast<uint8_t*>(data.Scan0), static_cast<int32_t>(data.Width),
                  static_cast<int32_t>(data.Height), static_cast<uint8_t>(TextShadowAdvance_ & 0xFF), colour);
    GdipBitmapUnlockBits(bitmap, &data);
  }
  // The blurred silhouette goes back where it was taken from: its corner at
  // (X - 2S, Y - 2S) of the path's frame. For a path centred on the origin
  // that is (-W/2 - 2S, -H/2 - 2S); warps that grow to one side (the arcs,
  // the fan) keep their shadow under the text too.
  if (blurred) GdipDrawImage(g, bitmap, static_cast<REAL>(b.X - 2 * S), static_cast<REAL>(b.Y - 2 * S));
  // The bitmap's graphics is deleted before the bitmap it draws on.
  GdipDeleteGraphics(bg);
  GdipDisposeImage(bitmap);
}

void cGDIplus_Draw::gDrawText(HDC hdc, int32_t x1, int32_t y1, std::string dString, int32_t x2, int32_t y2) {
  Graphics gr(hdc);
  GpGraphics g = gr.g;
  GdipSetTextRenderingHint(g, TextRenderingHintMode_ ? TextRenderingHintAntiAlias : TextRenderingHintSystemDefault);
  gCreateStringFormat();

  // The box is inclusive, so x1 10 and x2 109 give a width of 100. A far corner not beyond the
  // start gives 0, which leaves that direction unbounded. Both sizes are then replaced by the
  // measured ones.
  float W = x2 > x1 ? static_cast<float>(static_cast<double>(x2) - x1 + 1) : 0.f;
  float H = y2 > y1 ? static_cast<float>(static_cast<double>(y2) - y1 + 1) : 0.f;
  const GpRectF layout{0, 0, W, H};
  GpRectF measured{};
  INT fitted = 0, lines = 0;
  GdipMeasureString(g, dString.c_str(), -1, gpFont_, &layout, format_, &measured, &fitted, &lines);
  W = measured.Width;
  H = measured.Height;

  // Rotation is appended before translation, so the text turns about its own centre, and that
  // centre then moves to (x1 + W / 2, y1 + H / 2).
  GdipRotateWorldTransform(g, TextAngle_, MatrixOrderAppend);
  GdipTranslateWorldTransform(g, static_cast<REAL>(x1 + W / 2.0), static_cast<REAL>(y1 + H / 2.0), MatrixOrderAppend);
  GdipSetSmoothingMode(g, TextRenderingHintMode_ ? SmoothingModeHighQuality : SmoothingModeDefault);

  GpPath path{};
  GdipCreatePath(FillModeAlternate, &path);
  // The path is laid out in a box centred on the origin so that the rotation pivots on it.
  const GpRectF box{-W / 2, -H / 2, W, H};
  // Path text always uses the regular style. Bold, italic, underline and strikeout reach only the
  // style-0 string drawing, through gpFont_.
  if (family_) GdipAddPathString(path, dString.c_str(), -1, family_, FontStyleRegular, TextSize_, &box, format_);
  gPath(path);
  // The bounds are taken after gPath, so TextWidth and TextHeight report the path as gPath left
  // it, in untransformed path units.
  textBounds_ = gPathGetRECTF(path);

  if (TextShadowSize_ >= 1 && TextShadowStyle_ != 0) {
    // The shadow moves by distance along the angle. For example, 45 degrees and 10 give about
    // (7.07, 7.07).
    const double a = TextShadowAngle_ / 180.0 * kPi;
    GpPen spen{};
    GpBrush sbrush{};
    // The shadow outline uses the text outline width but the shadow colour.
    GdipCreatePen1(TextShadowColor_, static_cast<REAL>(TextOutSize_), UnitPixel, &spen);
    GdipCreateHatchBrush(HatchStyle90Percent, TextShadowColor_, TextShadowColor_, &sbrush);
    const double dx = std::cos(a) * TextShadowDistance_, dy = std::sin(a) * TextShadowDistance_;
    GdipTranslateWorldTransform(g, static_cast<REAL>(dx), static_cast<REAL>(dy), MatrixOrderAppend);
    if (TextShadowStyle_ == 1) PaintTextPath(g, path, sbrush, spen, dString, box);
    else if (TextShadowStyle_ == 2) DrawSoftShadow(g, path, sbrush, spen);
    // The equal and opposite translation undoes the shadow offset, so the text itself lands at its
    // own place.
    GdipTranslateWorldTransform(g, static_cast<REAL>(-dx), static_cast<REAL>(-dy), MatrixOrderAppend);
    if (spen) GdipDeletePen(spen);
    if (sbrush) GdipDeleteBrush(sbrush);
  }

  GpBrush brush{};
  GpPen pen{};
  GdipCreateHatchBrush(HatchStyle90Percent, TextColor_, TextColor_, &brush);
  GdipCreatePen1(TextOutColor_, static_cast<REAL>(TextOutSize_), UnitPixel, &pen);
  PaintTextPath(g, path, brush, pen, dString, box);

  // The transform is reset before the objects are freed; the graphics object itself is released
  // when gr goes out of scope.
  GdipResetWorldTransform(g);
  if (brush) GdipDeleteBrush(brush);
  if (pen) GdipDeletePen(pen);
  if (path) GdipDeletePath(path);
  // The event is raised only when a handler is set.
  if (events.TextPainted) events.TextPainted();
}
