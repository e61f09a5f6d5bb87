// Repair channel: one explicit step of curvature flow per channel, from
// central differences over the 3 x 3 neighbourhood.
#include "filters/neighbourhood/cDIBFilter_channel_repair.h"

#include "filters/frame/FilterFrame.h"

bool cDIBFilter_channel_repair::RepairChannel(cDIB& DIB, int32_t lRadius) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  // The step size is lRadius / 100, rounded through float, so the default 25 gives k = 0.25.
  const double k = static_cast<float>(lRadius / 100.0);
  const PixelRows rows = DIB.Rows(), src = copy.Rows();
  const ptrdiff_t S = rows.stride, P = bits / 8;
  // The loops cover every row and column except the image's outermost ones, so each read at ±S and
  // ±P stays inside the image. Reads come from the copy, so pixels already written never feed
  // their neighbours.
  for (int32_t r = 1; r <= a.H - 2; ++r) {
    uint8_t* d = rows.Row(r);
    const uint8_t* s = src.Row(r);
    // Only channels 0 to 2 change; a 32-bit pixel's fourth byte keeps its value.
    for (int32_t x = 1; x <= a.W - 2; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        const ptrdiff_t o = x * P + ch;
        const double c = s[o], n = s[o + S], so = s[o - S], e = s[o + P], w = s[o - P];
        const double ne = s[o + S + P], nw = s[o + S - P], se = s[o - S + P], sw = s[o - S - P];
        const double Ix = (e - w) / 2, Iy = (n - so) / 2, Ixx = e + w - 2 * c, Iyy = n + so - 2 * c;
        const double Ixy = (ne + sw - nw - se) / 4;
        // Where the slopes Ix and Iy are 0, this reduces to c + k (Ixx + Iyy). For example, with c
        // = 100, its four side neighbours at 110 and k = 0.25, Ixx = Iyy = 20 and v = 110.
        const double v =
            c + k * (Ixx * (1 + Iy * Iy) - Ixy * Ix * Iy + Iyy * (1 + Ix * Ix)) / (1 + Ix * Ix + Iy * Iy);
        d[o] = filt::ClampByte(static_cast<float>(v));
      }
  }
  run.End();
  return true;
}
