/*
 * Builds the star's vertices around the origin, then fills them through GDI+ with world transforms
 * that turn the star by StarAngel degrees and move it to (X, Y). GDI+ is started and shut down
 * around each paint.
 */
#include "Controls/widgets/clsStar.h"

#include <cmath>

using namespace plat;

int32_t clsStar::GdiColor(int32_t InColor, uint8_t dAlpha) {
  uint32_t R = static_cast<uint32_t>(InColor) & 0xFF, G = static_cast<uint32_t>(InColor / 256) & 0xFF,
           B = static_cast<uint32_t>(InColor / 65536) & 0xFF;
  // Red and blue swap places: 0x0000FF with alpha 255 gives 0xFFFF0000.
  return static_cast<int32_t>(static_cast<uint32_t>(dAlpha) << 24 | R << 16 | G << 8 | B);
}

int32_t clsStar::GdiRGB(uint8_t dR, uint8_t dG, uint8_t dB, uint8_t dAlpha) {
  return static_cast<int32_t>(static_cast<uint32_t>(dAlpha) << 24 | static_cast<uint32_t>(dR) << 16 |
                              static_cast<uint32_t>(dG) << 8 | dB);
}

std::vector<GpPointF> clsStar::Vertices(float R1, float R2) const {
  std::vector<GpPointF> pts;
  const int32_t N = StarPointCount_;
  if (N <= 0 || StarType_ < 0 || StarType_ > 2) return pts;
  // One point's share of the circle in radians: 72 degrees for 5 points.
  const double s = 360.0 / N / 180.0 * 3.14159265358979;
  auto at = [&](double r, double a) {
    return GpPointF{static_cast<REAL>(r * std::cos(a)), static_cast<REAL>(r * std::sin(a))};
  };
  for (int32_t k = 0; k < N; ++k) {
    double t = k * s;
    pts.push_back(at(R1, t));
    // Type 1 puts one R2 point halfway to the next outer point (10 vertices for 5 points); type 2
    // adds another at the next outer point's angle.
    if (StarType_ >= 1) pts.push_back(at(R2, t + s / 2));
    if (StarType_ == 2) pts.push_back(at(R2, t + s));
  }
  return pts;
}

void clsStar::PaintStar(HDC hDC, int32_t& X, int32_t& Y, float& R1, float& R2) {
  if (!(R1 > 0.0f) || !hDC || StarPointCount_ <= 0) return;
  // An R2 in (0, 1] is a fraction of R1 (R1 20 with R2 0.4 gives 8); zero or less falls back to
  // half of R1.
  if (R2 > 0.0f && R2 <= 1.0f)
    R2 = R2 * R1;
  else if (R2 <= 0.0f)
    R2 = R1 / 2.0f;
  std::vector<GpPointF> pts = Vertices(R1, R2);
  if (pts.size() < 2) return;
  std::vector<uint8_t> types(pts.size(), PathPointTypeLine);
  types.front() = PathPointTypeStart;
  types.back() = PathPointTypeLine | PathPointTypeCloseSubpath;

  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  GdiplusStartup(&token, &in, nullptr);
  GpGraphics g{};
  if (GdipCreateFromHDC(hDC, &g) == Ok) {
    // Both are appended, so the star turns about its own centre before it is moved.
    GdipRotateWorldTransform(g, StarAngel_, MatrixOrderAppend);
    GdipTranslateWorldTransform(g, static_cast<REAL>(X), static_cast<REAL>(Y), MatrixOrderAppend);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GpPath path{};
    GpBrush brush{};
    ARGB c = static_cast<ARGB>(StarColor_);
    // The hatch's fore and back colours are the same, so the fill is solid.
    if (GdipCreatePath2(pts.data(), types.data(), static_cast<INT>(pts.size()), FillModeAlternate, &path) == Ok &&
        GdipCreateHatchBrush(HatchStyle90Percent, c, c, &brush) == Ok)
      GdipFillPath(g, brush, path);
    GdipResetWorldTransform(g);
    if (brush) GdipDeleteBrush(brush);
    if (path) GdipDeletePath(path);
    GdipDeleteGraphics(g);
  }
  GdiplusShutdown(token);
}
