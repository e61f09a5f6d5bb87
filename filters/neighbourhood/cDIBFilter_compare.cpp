// Likeness of two images: the share of their common area whose colours lie
// within a U*V*W* distance of 85, scaled by the second image's area.
#include <cmath>

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

struct Uvw {
  float u, v, w;
};

// CIE 1964 U*V*W* on the 0..255 scale.
Uvw ToUvw(uint8_t R, uint8_t G, uint8_t B) {
  const float X = static_cast<float>(0.607 * R + 0.174 * G + 0.201 * B);
  const double Y = 0.299 * R + 0.587 * G + 0.114 * B;
  const double Z = 0.066 * G + 1.117 * B;
  const double q = X + 15 * Y + 3 * Z;
  float u1 = 0, v1 = 0;
  if (q != 0) {
    u1 = static_cast<float>(4 * X / q);
    v1 = static_cast<float>(6 * Y / q);
  }
  const double W = 25 * std::pow(100 * Y, 0.333333333333333) - 17;
  return {static_cast<float>(13 * W * (u1 - 0.210526315789474)), static_cast<float>(13 * W * (v1 - 0.315789473684211)),
          static_cast<float>(W)};
}

float UcsDistance(uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2, uint8_t g2, uint8_t b2) {
  const Uvw a = ToUvw(r1, g1, b1), b = ToUvw(r2, g2, b2);
  const double du = a.u - b.u, dv = a.v - b.v, dw = a.w - b.w;
  return static_cast<float>(std::sqrt(du * du + dv * dv + dw * dw));
}

// The image at 24 bits (unchanged when it already is, or cannot be had).
void To24(cDIB& DIB) {
  if (DIB.ColorBit() == 24) return;
  cDIB t;
  if (t.CreateFromHdc(DIB.hdc(), 24) && t.lpBits()) DIB.SwapImage(t);
}

}  // namespace

float cDIBFilter::比较图像(cDIB& sDIB, cDIB& dDIB) {
  if (!filt::HasBits(sDIB) || !filt::HasBits(dDIB)) return 0;
  const uint32_t t0 = filt::NowMs();
  To24(sDIB);
  To24(dDIB);
  if (sDIB.ColorBit() != 24 || dDIB.ColorBit() != 24) return 0;
  const int32_t w = std::min(sDIB.Width(), dDIB.Width()), h = std::min(sDIB.Height(), dDIB.Height());
  const int32_t common = w * h, area = dDIB.Width() * dDIB.Height();
  const float threshold = 85;
  float matches = 0;  // a float count, as the figure has always been kept
  const PixelRows s = sDIB.Rows(), d = dDIB.Rows();
  for (int32_t m = 0; m < h; ++m) {
    const uint8_t *ps = s.Row(m), *pd = d.Row(m);
    for (int32_t x = 0; x < w; ++x, ps += 3, pd += 3)
      if (UcsDistance(pd[2], pd[1], pd[0], ps[2], ps[1], ps[0]) <= threshold) matches += 1;
  }
  const float ratio = static_cast<float>((static_cast<double>(area) / common) * (matches / static_cast<double>(common)));
  // Only the closing event: no ProgressBegin, and ProgressEnd unless disabled.
  if (!DisableProgress) RaiseProgressEnd(static_cast<int32_t>(filt::NowMs() - t0));
  return ratio * 100;
}
