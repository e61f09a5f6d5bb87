// Sketch, watercolour, colour outline, charcoal and black-and-white outline:
// looks from the four opposite neighbour pairs of each pixel.
#include "filters/neighbourhood/cDIBFilter_sketch.h"

#include <cstdlib>

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

// Rec. 601 luma weights; callers pass v[2], v[1], v[0] because pixels are stored B, G, R.
inline uint8_t Grey(uint8_t r, uint8_t g, uint8_t b) { return filt::ClampByte(0.299 * r + 0.587 * g + 0.114 * b); }

// The four opposite pairs around offset b of the copy rows lo (m - 1), mid,
// hi (m + 1), one channel: fn(a1, b1, a2, b2, a3, b3, a4, b4).
template <class Fn>
inline auto Pairs(const uint8_t* lo, const uint8_t* mid, const uint8_t* hi, ptrdiff_t b, int32_t P, Fn&& fn) {
  // The pairs are left/right, the pixels in the rows above and below, and the two diagonals; each
  // pair straddles the centre pixel.
  return fn(mid[b - P], mid[b + P], hi[b], lo[b], hi[b - P], lo[b + P], hi[b + P], lo[b - P]);
}

}  // namespace

bool cDIBFilter_sketch::素描(cDIB& DIB, int32_t pDV) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const int32_t k = std::max(pDV, 1);
  std::vector<uint8_t> table(511 * 256, 0);
  // Row S is the smallest pair sum, from 0 to 510. A centre value c no brighter than S / 2 maps to
  // white; above that it maps to 255 - k(2c - S) up to top, and beyond top it stays 0: k = 2, S =
  // 100, c = 60 gives 255 - 2 * 20 = 215.
  for (int32_t S = 0; S <= 510; ++S) {
    uint8_t* t = table.data() + S * 256;
    const int32_t top = std::min<int32_t>(255, static_cast<int32_t>((255.0 / k + S) / 2.0));
    for (int32_t c = 0; c <= std::min(255, S / 2); ++c) t[c] = 255;
    for (int32_t c = S / 2 + 1; c <= top; ++c) t[c] = static_cast<uint8_t>(std::clamp(255 - k * (2 * c - S), 0, 255));
  }
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const PixelRows src = copy.Rows(), dst = DIB.Rows();
  for (int32_t m = a.first; m <= a.last; ++m) {
    uint8_t* o = dst.Row(m);
    const bool edgeRow = m == 0 || m == a.H - 1;
    for (int32_t x = a.L; x <= a.R; ++x) {
      uint8_t* p = o + static_cast<ptrdiff_t>(x) * P;
      // Pixels with alpha below 170 keep their colour.
      if (P == 4 && p[3] < 170) continue;
      // Pixels on the image's outer rows and columns turn white, because their neighbours would
      // fall outside the copy.
      if (edgeRow || x == 0 || x == a.W - 1) {
        p[0] = p[1] = p[2] = 255;
        continue;
      }
      uint8_t v[3];
      for (int ch = 0; ch < 3; ++ch) {
        const int32_t S = Pairs(src.Row(m - 1), src.Row(m), src.Row(m + 1), static_cast<ptrdiff_t>(x) * P + ch, P,
                                [](int a1, int b1, int a2, int b2, int a3, int b3, int a4, int b4) {
                                  return std::min(std::min(a1 + b1, a2 + b2), std::min(a3 + b3, a4 + b4));
                                });
        v[ch] = table[static_cast<size_t>(S * 256 + p[ch])];
      }
      p[0] = p[1] = p[2] = Grey(v[2], v[1], v[0]);
    }
    // The image's first and last rows are not reported to the run.
    if (!edgeRow) run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}

namespace {

bool OutlineLook(cDIBFilterBase& f, cDIB& DIB, int32_t pDV, uint8_t pStyle, bool grey) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  // Rows and columns are pulled one in from the image edge so that Pairs stays inside the copy;
  // edge pixels are left unchanged.
  const int32_t r0 = a.first == 0 ? 1 : a.first, r1 = a.last == a.H - 1 ? a.H - 2 : a.last;
  const int32_t c0 = a.L == 0 ? 1 : a.L, c1 = a.R == a.W - 1 ? a.W - 2 : a.R;
  cDIBFilterBase::Run run(f);
  run.Begin(r0, r1);
  const int32_t k = std::max(pDV, 1);
  // Darkening: (D, c) -> max(0, c - k D); outline: D -> max(0, 255 - k D).
  std::vector<uint8_t> table(pStyle == 1 ? 256 * 256 : 256, 0);
  // Style 1 darkens by the largest pair difference D: k = 3, D = 40, c = 200 gives 80. Any other
  // style is a pure outline where D above lim keeps the table's zero: for k = 3, lim is 85 and D =
  // 40 gives 135.
  if (pStyle == 1) {
    for (int32_t D = 0; D < 256; ++D)
      for (int32_t c = 0; c < 256; ++c) table[static_cast<size_t>(D * 256 + c)] = static_cast<uint8_t>(std::max(0, c - k * D));
  } else {
    const int32_t lim = std::min(255, filt::RoundI(255.0 / k));
    for (int32_t D = 0; D <= lim; ++D) table[static_cast<size_t>(D)] = static_cast<uint8_t>(std::clamp(255 - k * D, 0, 255));
  }
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const PixelRows src = copy.Rows(), dst = DIB.Rows();
  for (int32_t m = r0; m <= r1; ++m) {
    const uint8_t *lo = src.Row(m - 1), *mid = src.Row(m), *hi = src.Row(m + 1);
    uint8_t* o = dst.Row(m);
    for (int32_t x = c0; x <= c1; ++x) {
      uint8_t* p = o + static_cast<ptrdiff_t>(x) * P;
      if (P == 4 && p[3] < 170) continue;
      uint8_t v[3];
      for (int ch = 0; ch < 3; ++ch) {
        // D is the largest absolute difference across the four opposite pairs, from 0 to 255.
        const int32_t D = Pairs(lo, mid, hi, static_cast<ptrdiff_t>(x) * P + ch, P,
                                [](int a1, int b1, int a2, int b2, int a3, int b3, int a4, int b4) {
                                  return std::max(std::max(std::abs(a1 - b1), std::abs(a2 - b2)),
                                                  std::max(std::abs(a3 - b3), std::abs(a4 - b4)));
                                });
        v[ch] = pStyle == 1 ? table[static_cast<size_t>(D * 256 + p[ch])] : table[static_cast<size_t>(D)];
      }
      // The charcoal look collapses the three results to their luma; the watercolour look keeps
      // them per channel.
      if (grey) {
        p[0] = p[1] = p[2] = Grey(v[2], v[1], v[0]);
      } else {
        p[0] = v[0], p[1] = v[1], p[2] = v[2];
      }
    }
    run.Row(m);
  }
  run.Close(r1);
  run.End();
  return true;
}

}  // namespace

// The two looks share OutlineLook and differ only in the grey flag.
bool cDIBFilter_sketch::轮廓线_水彩(cDIB& DIB, int32_t pDV, uint8_t pStyle) { return OutlineLook(fr, DIB, pDV, pStyle, false); }
bool cDIBFilter_sketch::轮廓线_炭笔画(cDIB& DIB, int32_t pDV, uint8_t pStyle) { return OutlineLook(fr, DIB, pDV, pStyle, true); }
