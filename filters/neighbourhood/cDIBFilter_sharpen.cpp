// Sharpening against three neighbours, and the custom 5 x 5 kernel.
#include "filters/neighbourhood/NeighbourFrame.h"

bool cDIBFilter::锐化(cDIB& DIB, float pDV) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  const int32_t lastRow = a.last == a.H - 1 ? a.H - 2 : a.last;
  const int32_t lastCol = a.R == a.W - 1 ? a.W - 2 : a.R;
  Run run(*this);
  run.Begin(a.first, a.last);
  const float f = pDV / 100.0f;
  const float k1 = 1.0f + f, k2 = f / 3.0f;
  // v k1 and s k2 for every value v and neighbour sum s.
  double t1[256], t2[766];
  for (int v = 0; v < 256; ++v) t1[v] = v * static_cast<double>(k1);
  for (int s = 0; s < 766; ++s) t2[s] = s * static_cast<double>(k2);
  const PixelRows rows = DIB.Rows();
  for (int32_t m = a.first; m <= lastRow; ++m) {
    uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    const uint8_t* up = rows.Row(m + 1) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = a.L; x <= lastCol; ++x, p += P, up += P) {
      if (P == 4 && p[3] == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const int s = p[P + c] + up[c] + up[P + c];
        p[c] = filt::ClampByte(t1[p[c]] - t2[s]);
      }
    }
    run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}

bool cDIBFilter::自定(cDIB& DIB, const Kernel5x5& InArr, int16_t iScale, int32_t iOffset) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  Run run(*this);
  run.Begin(a.first, a.last);
  const int32_t scale = std::clamp<int32_t>(iScale, 1, 9999);
  const int32_t offset = std::clamp<int32_t>(iOffset, -9999, 9999);
  struct Tap {
    int32_t l, k, w;
  };
  std::vector<Tap> taps;
  for (int32_t k = -2; k <= 2; ++k)
    for (int32_t l = -2; l <= 2; ++l) {
      const int16_t w = InArr[static_cast<size_t>(5 * (k + 2) + (l + 2))];
      if (w != 0) taps.push_back({l, k, w});
    }
  if (taps.empty()) return false;  // nothing to apply; the run raises ProgressEnd
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const PixelRows src = copy.Rows(), dst = DIB.Rows();
  const double dscale = scale;
  std::vector<Tap> rowTaps;
  std::vector<const uint8_t*> tapRow;
  for (int32_t m = a.first; m <= a.last; ++m) {
    rowTaps.clear();
    tapRow.clear();
    for (const Tap& t : taps)
      if (m + t.k >= 0 && m + t.k < a.H) {
        rowTaps.push_back(t);
        tapRow.push_back(src.Row(m + t.k));
      }
    uint8_t* o = dst.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = a.L; x <= a.R; ++x, o += P) {
      const bool inner = x >= 2 && x + 2 < a.W;
      int32_t S[4] = {0, 0, 0, 0};
      for (size_t t = 0; t < rowTaps.size(); ++t) {
        const int32_t xx = x + rowTaps[t].l;
        if (!inner && (xx < 0 || xx >= a.W)) continue;
        const uint8_t* p = tapRow[t] + static_cast<ptrdiff_t>(xx) * P;
        const int32_t w = rowTaps[t].w;
        for (int c = 0; c < P; ++c) S[c] += w * p[c];
      }
      for (int c = 0; c < P; ++c) o[c] = filt::ClampByte(offset + S[c] / dscale);
    }
    run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}
