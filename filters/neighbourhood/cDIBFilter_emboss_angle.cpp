// Emboss at an angle: each selected channel against its neighbour in the
// light's direction (two neighbours mixed inside a 45-degree sector), then
// turned to grey.
#include "filters/neighbourhood/cDIBFilter_emboss_angle.h"

#include <cmath>

#include "filters/frame/FilterFrame.h"

bool cDIBFilter_emboss_angle::浮雕_角度(cDIB& DIB, int32_t pStyle, int32_t iRotateAngle, int32_t Level) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  // X0 .. X1 and Y0 .. Y1 stay one pixel away from every image edge, so all eight neighbours
  // exist. first .. last are the same rows counted in storage order.
  const int32_t X0 = a.L == 0 ? 1 : a.L, Y0 = a.T == 0 ? 1 : a.T;
  const int32_t X1 = a.R == a.W - 1 ? a.W - 2 : a.R, Y1 = a.B == a.H - 1 ? a.H - 2 : a.B;
  const int32_t first = a.H - Y1 - 1, last = a.H - Y0 - 1;
  Run run(fr);
  run.Begin(Y0, Y1);
  const bool selR = pStyle % 2 == 0, selG = pStyle % 3 == 0, selB = pStyle % 5 == 0;
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const PixelRows rows = DIB.Rows(), src = copy.Rows();
  const ptrdiff_t S = rows.stride, P = bits / 8;
  // Neighbours as displayed; storage rows run upwards.
  const ptrdiff_t nS = -S, nN = S, nE = P, nW = -P;
  const ptrdiff_t ring[9] = {nS, nS + nE, nE, nN + nE, nN, nN + nW, nW, nS + nW, nS};
  ptrdiff_t o1 = 0, o2 = 0;
  float f = 0;
  // Angle 0 points south, 90 east, 180 north and 270 west as displayed. Inside a sector the two
  // ring neighbours are mixed with weights 1 - f and f; for example 100 degrees gives sector 2,
  // east and north-east, with f = 10/45. An angle outside 0 .. 359 leaves both offsets 0, so each
  // selected channel is compared with itself and becomes 128.
  if (iRotateAngle >= 0 && iRotateAngle <= 359) {
    const int sec = iRotateAngle / 45;
    o1 = ring[sec];
    o2 = ring[sec + 1];
    f = static_cast<float>((iRotateAngle - sec * 45) / 45.0);
  }
  const float gw = 1 - f;
  int T1[256], T2[256];
  uint8_t T3b[511];
  const uint8_t* T3 = T3b + 255;
  for (int v = 0; v < 256; ++v) {
    T1[v] = filt::RoundI(static_cast<double>(gw) * v);
    T2[v] = filt::RoundI(static_cast<double>(f) * v);
  }
  const double k = static_cast<float>(Level / 100.0);
  for (int d = -255; d <= 255; ++d) {
    const double v = std::fabs(k * d + 128);
    T3b[d + 255] = static_cast<uint8_t>(v >= 255 ? 255 : filt::RoundI(v));
  }
  const bool sel[3] = {selB, selG, selR};
  if (X0 <= X1 && Y0 <= Y1)
    for (int32_t r = first, j = 0; r <= last; ++r, ++j) {
      uint8_t* drow = rows.Row(r);
      const uint8_t* srow = src.Row(r);
      for (int32_t x = X0; x <= X1; ++x) {
        uint8_t* px = drow + x * P;
        // On 32 bits, pixels with alpha below 170 are left as they are.
        if (P == 4 && px[3] < 170) continue;
        const uint8_t* s = srow + x * P;
        int v[3];
        for (int ch = 0; ch < 3; ++ch) {
          const int c = px[ch];
          // The neighbours come from the copy, so pixels already written never feed their
          // neighbours. With Level 100, c = 200 and a mix of 120 give 208.
          v[ch] = sel[ch] ? T3[c - T1[s[ch + o1]] - T2[s[ch + o2]]] : c;
        }
        const uint8_t grey = static_cast<uint8_t>(filt::RoundI(0.299 * v[2] + 0.587 * v[1] + 0.114 * v[0]));
        px[0] = px[1] = px[2] = grey;
      }
      if (fr.ProMod > 0 && (Y0 + j) % fr.ProMod == 0) fr.RaiseProgress(Y0 + j);
    }
  fr.RaiseProgress(Y1);
  run.End();
  return true;
}
