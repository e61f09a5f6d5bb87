// Edge detection and enhancement with 24 fixed 3 x 3 operators.
#include "filters/neighbourhood/cDIBFilter_edges.h"

#include <cmath>
#include <cstdlib>

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

// Neighbourhood of one channel: n[3 r + c], row r = 0 the storage row below
// (m - 1), 1 the pixel's own, 2 the row above (m + 1); column c = 0 left.
using N9 = int32_t[9];

// K weight grids, each laid out in the same order as N9.
template <size_t K>
using Masks = std::array<std::array<int32_t, 9>, K>;

// The weighted sum of the nine bytes under one grid.
inline int32_t Resp(const std::array<int32_t, 9>& w, const N9& n) {
  int32_t s = 0;
  for (int i = 0; i < 9; ++i) s += w[static_cast<size_t>(i)] * n[i];
  return s;
}
template <size_t K>
inline int32_t MaxAbs(const Masks<K>& m, const N9& n) {
  int32_t best = 0;
  for (const auto& w : m) best = std::max(best, std::abs(Resp(w, n)));
  return best;
}
template <size_t K>
inline int32_t SumAbs(const Masks<K>& m, const N9& n) {
  int32_t s = 0;
  for (const auto& w : m) s += std::abs(Resp(w, n));
  return s;
}

constexpr std::array<int32_t, 9> kSobelH{-1, 0, 1, -2, 0, 2, -1, 0, 1}, kSobelV{-1, -2, -1, 0, 0, 0, 1, 2, 1},
    kSobelD{-2, -1, 0, -1, 0, 1, 0, 1, 2}, kSobelA{0, -1, -2, 1, 0, -1, 2, 1, 0};
constexpr std::array<int32_t, 9> kPrewH{-1, 0, 1, -1, 0, 1, -1, 0, 1}, kPrewV{-1, -1, -1, 0, 0, 0, 1, 1, 1},
    kPrewD{-1, -1, 0, -1, 0, 1, 0, 1, 1}, kPrewA{0, -1, -1, 1, 0, -1, 1, 1, 0};
// The index is EdgeType - 4; the trailing numbers give the EdgeType of each entry.
constexpr Masks<1> kSingle[] = {
    {{{1, 1, 1, 1, -2, 1, -1, -1, -1}}},    // 4 North
    {{{1, 1, 1, -1, -2, 1, -1, -1, 1}}},    // 5 NorthEast
    {{{-1, 1, 1, -1, -2, 1, -1, 1, 1}}},    // 6 East
    {{{-1, -1, -1, 1, -2, 1, 1, 1, 1}}},    // 7 South
    {{{-1, -1, 1, -1, -2, 1, 1, 1, 1}}},    // 8 SouthEast
    {{{1, -1, -1, 1, -2, -1, 1, 1, 1}}},    // 9 SouthWest
    {{{1, 1, -1, 1, -2, -1, 1, 1, -1}}},    // 10 West
    {{{1, 1, 1, 1, -2, -1, 1, -1, -1}}},    // 11 NorthWest
    {{{0, 1, 0, 1, -4, 1, 0, 1, 0}}},       // 12 Laplace1
    {{{-1, -1, -1, -1, 8, -1, -1, -1, -1}}},  // 13 Laplace2
    {{{-1, -1, -1, -1, 9, -1, -1, -1, -1}}},  // 14 Laplace3
    {{{1, -2, 1, -2, 4, -2, 1, -2, 1}}},    // 15 Laplace4
};
constexpr Masks<4> kSobel4{kSobelH, kSobelV, kSobelD, kSobelA};
constexpr Masks<4> kPrewitt4{kPrewH, kPrewV, kPrewD, kPrewA};
// The two grids give n[5] - n[7] and n[4] - n[8].
constexpr Masks<2> kRoberts{{{0, 0, 0, 0, 0, 1, 0, -1, 0}, {0, 0, 0, 0, 1, 0, 0, 0, -1}}};
constexpr Masks<2> kSobel2{kSobelV, kSobelH};
constexpr Masks<2> kPrewitt2{kPrewV, kPrewH};
constexpr Masks<8> kKirsch{{{5, 5, 5, -3, 0, -3, -3, -3, -3},
                            {-3, 5, 5, -3, 0, 5, -3, -3, -3},
                            {-3, -3, 5, -3, 0, 5, -3, -3, 5},
                            {-3, -3, -3, -3, 0, 5, -3, 5, 5},
                            {-3, -3, -3, -3, 0, -3, 5, 5, 5},
                            {-3, -3, -3, 5, 0, -3, 5, 5, -3},
                            {5, -3, -3, 5, 0, -3, 5, -3, -3},
                            {5, 5, -3, 5, 0, -3, -3, -3, -3}}};

// Gives the largest value each EdgeType's operator can return on bytes, which sets the size of the
// mag table: 255 times the sum of the positive weights, summed over the grids for the sum
// operators. For example, one Sobel grid gives 4 × 255 = 1020, and type 21 (two grids) gives 2040.
// Type 22 gives 2 × (255 + 361 + 255) = 1742. A type with no operator (18, or one outside 1 to 25)
// gives -1.
int32_t MaxMagnitude(int32_t t) {
  if (t >= 1 && t <= 3) return 255;
  if (t >= 4 && t <= 11) return 1275;
  switch (t) {
    case 12: case 23: case 16: return 1020;
    case 13: case 15: case 21: return 2040;
    case 14: return 2295;
    case 17: return 765;
    case 19: return 4080;
    case 20: return 510;
    case 22: return 1742;
    case 24: return 1530;
    case 25: return 3825;
    default: return -1;
  }
}

// Carries the copy and output rows, bytes per pixel, columns c0 to c1 and the two lookup tables
// shared by the per-operator walks.
struct EdgeWalk {
  PixelRows src, dst;
  int32_t P, c0, c1;
  const int32_t* mag;
  const int32_t* keep;
  cDIBFilterBase::Run* run;

  uint8_t Out(int32_t m, int32_t c) const {
    // m must not exceed the mag table's last index, which MaxMagnitude's bound guarantees. The sum
    // of the scaled magnitude and the kept original is clamped to a byte.
    const int32_t v = mag[m] + keep[c];
    return static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
  }

  // op(n) for operators read from the copy.
  template <class Op>
  void Walk(int32_t r0, int32_t r1, Op&& op) const {
    // Neighbours come from the copy, so results never feed neighbouring pixels.
    for (int32_t m = r0; m <= r1; ++m) {
      const uint8_t* lo = src.Row(m - 1);
      const uint8_t* mid = src.Row(m);
      const uint8_t* hi = src.Row(m + 1);
      uint8_t* o = dst.Row(m);
      for (int32_t x = c0; x <= c1; ++x) {
        const ptrdiff_t b = static_cast<ptrdiff_t>(x) * P;
        if (P == 4 && mid[b + 3] == 0) continue;
        for (int ch = 0; ch < 3; ++ch) {
          const ptrdiff_t l = b - P + ch, c = b + ch, r = b + P + ch;
          const N9 n = {lo[l], lo[c], lo[r], mid[l], mid[c], mid[r], hi[l], hi[c], hi[r]};
          o[c] = Out(op(n), mid[c]);
        }
      }
      run->Row(m);
    }
  }

  // Operator 21 (|vertical| + |horizontal| Sobel) a row at a time: the
  // three rows' weighted sums and differences per byte, then the step
  // across, in 16-bit lanes the compiler vectorises.
  bool WalkSobel(int32_t r0, int32_t r1) const {
    const ptrdiff_t from = static_cast<ptrdiff_t>(c0 - 1) * P;  // bytes of columns c0 - 1 .. c1 + 1
    // n covers the bytes of columns c0 - 1 to c1 + 1; inner covers c0 to c1.
    const ptrdiff_t n = static_cast<ptrdiff_t>(c1 - c0 + 3) * P, inner = n - 2 * P;
    std::vector<int16_t> sums, diffs, resp;
    // On allocation failure the caller falls back to Walk with kSobel2, which yields the same sum.
    if (!filt::Allocate(sums, static_cast<size_t>(n)) || !filt::Allocate(diffs, static_cast<size_t>(n)) ||
        !filt::Allocate(resp, static_cast<size_t>(inner)))
      return false;
    int16_t* A = sums.data();
    int16_t* D = diffs.data();
    int16_t* T = resp.data();
    for (int32_t m = r0; m <= r1; ++m) {
      const uint8_t* lo = src.Row(m - 1) + from;
      const uint8_t* mid = src.Row(m) + from;
      const uint8_t* hi = src.Row(m + 1) + from;
      for (ptrdiff_t k = 0; k < n; ++k) {
        // A is each column's 1-2-1 smoothed sum (at most 1020) and D is its difference between the
        // rows above and below; both fit in 16 bits.
        A[k] = static_cast<int16_t>(lo[k] + 2 * mid[k] + hi[k]);
        D[k] = static_cast<int16_t>(hi[k] - lo[k]);
      }
      for (ptrdiff_t k = 0; k < inner; ++k) {
        // h is the horizontal Sobel response (right column minus left) and v is the vertical one
        // from D weighted 1, 2, 1. Their absolute sum is at most 2040.
        const int h = A[k + 2 * P] - A[k];
        const int v = D[k] + 2 * D[k + P] + D[k + 2 * P];
        T[k] = static_cast<int16_t>((h < 0 ? -h : h) + (v < 0 ? -v : v));
      }
      // own points at column c0 of the copy's middle row.
      const uint8_t* own = mid + P;
      uint8_t* o = dst.Row(m) + static_cast<ptrdiff_t>(c0) * P;
      for (ptrdiff_t k = 0; k < inner; k += P) {
        if (P == 4 && own[k + 3] == 0) continue;
        for (int ch = 0; ch < 3; ++ch) o[k + ch] = Out(T[k + ch], own[k + ch]);
      }
      run->Row(m);
    }
    return true;
  }

  // Operator 1: the left neighbour carried along the row from the image.
  void WalkVert(int32_t r0, int32_t r1) const {
    // This walk works on the image itself. prev holds each pixel's value from before it was
    // overwritten, so every pixel is compared with its left neighbour's original. Column c0 - 1 is
    // never written. A skipped pixel leaves prev unchanged.
    for (int32_t m = r0; m <= r1; ++m) {
      uint8_t* o = dst.Row(m);
      uint8_t prev[3];
      for (int ch = 0; ch < 3; ++ch) prev[ch] = o[static_cast<ptrdiff_t>(c0 - 1) * P + ch];
      for (int32_t x = c0; x <= c1; ++x) {
        uint8_t* p = o + static_cast<ptrdiff_t>(x) * P;
        if (P == 4 && p[3] == 0) continue;
        for (int ch = 0; ch < 3; ++ch) {
          const uint8_t c = p[ch];
          p[ch] = Out(std::abs(int32_t{prev[ch]} - c), c);
          prev[ch] = c;
        }
      }
      run->Row(m);
    }
  }
};

}  // namespace

bool cDIBFilter_edges::边缘增强(cDIB& DIB, int32_t EdgeType, uint8_t EdgeV, uint8_t Strength) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  // Sides on the image border move in by one. Storage row first = 0 is the picture's bottom row,
  // so r0 and r1 keep a row either side of each processed row.
  const int32_t c0 = a.L == 0 ? 1 : a.L;
  const int32_t c1 = a.R == a.W - 1 ? a.W - 2 : a.R;
  const int32_t r0 = a.first == 0 ? 1 : a.first;
  const int32_t r1 = a.T == 0 ? a.H - 2 : a.last;
  Run run(fr);
  run.Begin(a.first, a.last);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;

  // With EdgeV 1, the share of the original kept is 1 - Strength/100; with EdgeV 2 it is all;
  // otherwise none. For example, Strength 30 and c = 200 keep 140.
  int32_t keep[256];
  for (int c = 0; c < 256; ++c) {
    if (EdgeV == 1) keep[c] = filt::RoundI((1.0 - Strength * 0.01) * c);
    else if (EdgeV == 2) keep[c] = c;
    else keep[c] = 0;
  }
  const int32_t mmax = MaxMagnitude(EdgeType);
  // Without an operator or any column, the image is left as it was, yet the run is still closed
  // and true is returned.
  if (mmax > 0 && c0 <= c1) {
    std::vector<int32_t> mag(static_cast<size_t>(mmax + 1));
    // EdgeV 0 uses the raw magnitude, EdgeV 1 and 2 scale it by Strength/100, and other values
    // give 0. For example, EdgeV 1 with Strength 30 turns a response of 200 into 60, and 60 plus
    // the kept 140 gives 200.
    for (int32_t i = 0; i <= mmax; ++i) {
      if (EdgeV == 0) mag[static_cast<size_t>(i)] = i;
      else if (EdgeV == 1 || EdgeV == 2) mag[static_cast<size_t>(i)] = filt::RoundI(static_cast<int32_t>(Strength) * i * 0.01);
      else mag[static_cast<size_t>(i)] = 0;
    }
    const EdgeWalk w{copy.Rows(), DIB.Rows(), bits / 8, c0, c1, mag.data(), keep, &run};
    switch (EdgeType) {
      case 1: w.WalkVert(r0, r1); break;
      // Type 2 compares a pixel with the one below it in storage; type 3 compares it with the
      // lower-left one.
      case 2: w.Walk(r0, r1, [](const N9& n) { return std::abs(n[1] - n[4]); }); break;
      case 3: w.Walk(r0, r1, [](const N9& n) { return std::abs(n[0] - n[4]); }); break;
      case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 23: {
        // Type 23 reuses entry 8, the same grid as type 12.
        const Masks<1>& k = kSingle[EdgeType == 23 ? 8 : EdgeType - 4];
        w.Walk(r0, r1, [&](const N9& n) { return std::abs(Resp(k[0], n)); });
        break;
      }
      case 16: w.Walk(r0, r1, [](const N9& n) { return MaxAbs(kSobel4, n); }); break;
      case 17: w.Walk(r0, r1, [](const N9& n) { return MaxAbs(kPrewitt4, n); }); break;
      case 19: w.Walk(r0, r1, [](const N9& n) { return SumAbs(kSobel4, n); }); break;
      case 20: w.Walk(r0, r1, [](const N9& n) { return SumAbs(kRoberts, n); }); break;
      case 21:
        if (!w.WalkSobel(r0, r1)) w.Walk(r0, r1, [](const N9& n) { return SumAbs(kSobel2, n); });
        break;
      case 22: {
        int32_t rt[256];
        const float root2 = 1.41421354f;
        // rt holds v × √2 rounded, so type 22 weights the middle neighbours by √2 through the
        // table; for example, rt[255] = 361.
        for (int v = 0; v < 256; ++v) rt[v] = filt::RoundI(v * static_cast<double>(root2));
        w.Walk(r0, r1, [&](const N9& n) {
          const int32_t a1 = -n[0] - rt[n[1]] - n[2] + n[6] + rt[n[7]] + n[8];
          const int32_t a2 = -n[0] + n[2] - rt[n[3]] + rt[n[5]] - n[6] + n[8];
          return std::abs(a1) + std::abs(a2);
        });
        break;
      }
      case 24: w.Walk(r0, r1, [](const N9& n) { return SumAbs(kPrewitt2, n); }); break;
      case 25: w.Walk(r0, r1, [](const N9& n) { return MaxAbs(kKirsch, n); }); break;
      default: break;
    }
  }
  run.Close(a.last);
  run.End();
  return true;
}
