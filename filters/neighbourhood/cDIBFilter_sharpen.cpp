// Sharpening against three neighbours, and the custom 5 x 5 kernel.
#include "filters/neighbourhood/cDIBFilter_sharpen.h"

#include <type_traits>

#include "filters/neighbourhood/NeighbourFrame.h"

bool cDIBFilter_sharpen::锐化(cDIB& DIB, float pDV) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t lastRow = a.last == a.H - 1 ? a.H - 2 : a.last;
  const int32_t lastCol = a.R == a.W - 1 ? a.W - 2 : a.R;
  Run run(fr);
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

bool cDIBFilter_sharpen::自定(cDIB& DIB, const Kernel5x5& InArr, int16_t iScale, int32_t iOffset) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const int32_t scale = std::clamp<int32_t>(iScale, 1, 9999);
  const int32_t offset = std::clamp<int32_t>(iOffset, -9999, 9999);
  struct Tap {
    int32_t l, k, w;
  };
  std::vector<Tap> taps;  // the non-zero weights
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
  auto quotient = [&](int32_t s) { return filt::ClampByte(offset + s / dscale); };
  // Every byte of the rectangle's rows (alpha too) gets the weighted sum of
  // the bytes the taps reach inside the image, a row at a time: each tap
  // adds its weight times a shifted source row to the row's sums.
  int32_t lowest = 0, highest = 0;  // bounds of a sum
  for (const Tap& t : taps) (t.w < 0 ? lowest : highest) += 255 * t.w;
  const size_t n = static_cast<size_t>(a.R - a.L + 1) * static_cast<size_t>(P);
  // Quotients of every possible sum when the table stays small.
  std::vector<uint8_t> table;
  const int64_t span = int64_t{highest} - lowest + 1;
  if (span <= (int64_t{1} << 20) && filt::Allocate(table, static_cast<size_t>(span)))
    for (int64_t s = 0; s < span; ++s) table[static_cast<size_t>(s)] = quotient(static_cast<int32_t>(s + lowest));
  const bool narrow = lowest >= INT16_MIN && highest <= INT16_MAX;
  std::vector<int16_t> s16;
  std::vector<int32_t> s32;
  if (!(narrow ? filt::Allocate(s16, n) : filt::Allocate(s32, n))) return false;
  auto rowSums = [&](auto* S, int32_t m) {
    using T = std::remove_pointer_t<decltype(S)>;
    std::fill(S, S + n, T{0});
    for (const Tap& t : taps) {
      if (m + t.k < 0 || m + t.k >= a.H) continue;
      const int32_t xs = std::max(a.L, -t.l), xe = std::min(a.R, a.W - 1 - t.l);
      if (xs > xe) continue;
      const uint8_t* in = src.Row(m + t.k) + static_cast<ptrdiff_t>(xs + t.l) * P;
      T* out = S + static_cast<ptrdiff_t>(xs - a.L) * P;
      const ptrdiff_t len = static_cast<ptrdiff_t>(xe - xs + 1) * P;
      const T w = static_cast<T>(t.w);
      for (ptrdiff_t k = 0; k < len; ++k) out[k] = static_cast<T>(out[k] + w * in[k]);
    }
    uint8_t* o = dst.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    if (!table.empty()) {
      const uint8_t* q = table.data() - lowest;
      for (size_t k = 0; k < n; ++k) o[k] = q[S[k]];
    } else {
      for (size_t k = 0; k < n; ++k) o[k] = quotient(S[k]);
    }
  };
  for (int32_t m = a.first; m <= a.last; ++m) {
    if (narrow) rowSums(s16.data(), m);
    else rowSums(s32.data(), m);
    run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}
