// Whirl and pinch: the ellipse inscribed in the process rectangle twisted
// about its centre and pulled in or pushed out, with the clamped bilinear
// sample of the rectangle as drawn before the call.
#include "filters/frame/cDIBFilter_whirl.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "filters/frame/ClampedSample.h"
#include "filters/frame/FilterFrame.h"

namespace {

constexpr double kPi = 3.14159265358979;

// What a pixel's distance from the centre decides: the factor and the angle.
struct Twist {
  bool skip;
  double cosA, sinA;
  double Cd;
};

template <int P>
void WhirlRows(cDIBFilterBase::Run& run, const PixelRows& rows, const cDIBFilterBase::Area& a,
               const filt::SampleBlock& src, double w, double p) {
  const int32_t W = a.w(), H = a.h();
  const float fW = static_cast<float>(W), fH = static_cast<float>(H);
  const float sx = W < H ? fH / fW : 1.0f;
  const float sy = H < W ? fW / fH : 1.0f;
  const float cx = fW / 2.0f, cy = fH / 2.0f;
  const float R = cx > cy ? cx : cy;
  std::vector<Twist> tw(static_cast<size_t>(W));
  for (int32_t ly = 0; ly < H; ++ly) {
    const float dy = (static_cast<float>(ly) - cy) * sy;
    uint8_t* d = rows.Row(a.first + ly) + static_cast<ptrdiff_t>(a.L) * P;
    // Column lx and its mirror W' - lx lie at the same distance.
    for (int32_t lx = 0; lx < W; ++lx) {
      const int32_t m = W - lx;
      if (m < lx) {
        tw[lx] = tw[m];
        continue;
      }
      Twist& t = tw[lx];
      const float dx = (static_cast<float>(lx) - cx) * sx;
      const float dist = std::sqrt(dx * dx + dy * dy);
      t.skip = dist >= R || dist <= 1e-7f;
      if (t.skip) continue;
      const double tt = static_cast<double>(dist) / static_cast<double>(R);
      const double s = std::sin(tt * kPi / 2.0);
      t.Cd = s == 0.0 ? 0.0 : std::pow(s, -p);
      const double ang = w * (1.0 - tt) * (1.0 - tt);
      t.cosA = std::cos(ang);
      t.sinA = std::sin(ang);
    }
    for (int32_t lx = 0; lx < W; ++lx, d += P) {
      const Twist& t = tw[lx];
      if (t.skip) continue;
      const float dx = (static_cast<float>(lx) - cx) * sx;
      const float ex = static_cast<float>(static_cast<double>(dx) * t.Cd);
      const float ey = static_cast<float>(static_cast<double>(dy) * t.Cd);
      const float u = static_cast<float>((ex * t.cosA - ey * t.sinA) / sx + cx);
      const float v = static_cast<float>(cy + (ex * t.sinA + ey * t.cosA) / sy);
      if constexpr (P == 4) {
        uint8_t px[4];
        if (filt::ClampedBilinear<4>(src, u, v, px)) std::memcpy(d, px, 4);
        else std::memcpy(d, px, 3);  // clamped: the pixel keeps its alpha
      } else {
        filt::ClampedBilinear<3>(src, u, v, d);
      }
    }
    run.Row(a.first + ly);
  }
}

}  // namespace

bool cDIBFilter_whirl::WhirlPinch(cDIB& DIB, int32_t fWhirl, int32_t fPinch) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  mDataPtr::MapDataPointers();
  const double w = fWhirl < -360 ? -6.28318530717959
                   : fWhirl > 360 ? 6.28318530717959
                                  : fWhirl / 180.0 * kPi;
  const double p = fPinch < -100 ? -1.0 : fPinch > 100 ? 1.0 : fPinch / 100.0;
  // The rectangle drawn into a picture of its own: all samples come from it.
  cDIB src;
  if (!src.Create(a.w(), a.h(), bits) || !src.lpBits()) return false;
  DIB.Paint(src.hdc(), 0, 0, a.L, a.T, a.w(), a.h(), 100);
  const PixelRows sr = src.Rows();
  filt::SampleBlock block;
  block.bits = sr.bits;
  block.stride = static_cast<ptrdiff_t>(sr.stride);
  block.W = a.w();
  block.H = a.h();
  if (bits == 32) WhirlRows<4>(run, DIB.Rows(), a, block, w, p);
  else WhirlRows<3>(run, DIB.Rows(), a, block, w, p);
  run.Close(a.last);
  run.End();
  return true;
}
