// Running-sum means along rows and columns, shared by the one-direction
// blurs.
#include "filters/neighbourhood/NeighbourFrame.h"

namespace filt {

namespace {

// Sums each of the three colour bytes over a window that slides along the row, so each column
// costs one removal and one addition whatever r is; S must hold 255 times the window count.
template <class S>
void RowMeansT(const PixelRows& src, const PixelRows& dst, int32_t first, int32_t last, int32_t L, int32_t R,
               int64_t r, int32_t P) {
  const int64_t W = src.width;
  // Quotients for full windows of 2r + 1 columns; empty when 2r + 1 exceeds 4001, and every column
  // then goes through its own Divisor.
  const std::vector<uint8_t> q = QuotientTable(2 * r + 1);
  std::vector<Divisor> div(static_cast<size_t>(R - L + 1));
  // A column's window count depends only on x, so one Divisor per column serves every row; e.g. r
  // = 2, W = 10, x = 0 covers columns 0 .. 2, a count of 3.
  for (int32_t x = L; x <= R; ++x) div[static_cast<size_t>(x - L)] = Divisor(WindowCount(x, r, W));
  const uint8_t* qt = q.empty() ? nullptr : q.data();
  for (int32_t m = first; m <= last; ++m) {
    const uint8_t* s = src.Row(m);
    uint8_t* d = dst.Row(m);
    S s0 = 0, s1 = 0, s2 = 0;
    // The window of column L, cut to the row.
    for (int64_t x = std::max<int64_t>(L - r, 0); x <= std::min<int64_t>(L + r, W - 1); ++x) {
      s0 += s[x * P];
      s1 += s[x * P + 1];
      s2 += s[x * P + 2];
    }
    for (int64_t x = L; x <= R; ++x) {
      if (x > L) {
        // Moving right by one drops column x - r - 1 and takes in x + r, each only when it lies
        // inside the row.
        const int64_t out = x - r - 1, in = x + r;
        if (out >= 0) {
          s0 -= s[out * P];
          s1 -= s[out * P + 1];
          s2 -= s[out * P + 2];
        }
        if (in < W) {
          s0 += s[in * P];
          s1 += s[in * P + 1];
          s2 += s[in * P + 2];
        }
      }
      uint8_t* o = d + x * P;
      // Only windows of the full width 2r + 1 may use the table, whose quotients divide by that
      // count.
      if (qt && x >= r && x + r < W) {
        o[0] = qt[s0];
        o[1] = qt[s1];
        o[2] = qt[s2];
      } else {
        const Divisor& dv = div[static_cast<size_t>(x - L)];
        o[0] = dv(s0);
        o[1] = dv(s1);
        o[2] = dv(s2);
      }
    }
  }
}

// Keeps one running sum per byte of columns L .. R (alpha slots summed but never written) and
// slides it down the rows.
template <class S>
bool ColumnMeansT(const PixelRows& src, const PixelRows& dst, int32_t first, int32_t last, int32_t L, int32_t R,
                  int64_t r, int32_t P) {
  const int64_t H = src.height, n = static_cast<int64_t>(R - L + 1) * P;
  // Zero-filled, so the first window can be added straight in.
  auto sums = TryAlloc<S>(static_cast<size_t>(n));
  if (!sums) return false;
  S* sm = sums.get();
  const std::vector<uint8_t> q = QuotientTable(2 * r + 1);
  auto row = [&](int64_t m) { return src.Row(static_cast<int32_t>(m)) + static_cast<int64_t>(L) * P; };
  for (int64_t m = std::max<int64_t>(first - r, 0); m <= std::min<int64_t>(first + r, H - 1); ++m) {
    const uint8_t* p = row(m);
    for (int64_t k = 0; k < n; ++k) sm[k] += p[k];
  }
  for (int64_t m = first; m <= last; ++m) {
    if (m > first) {
      const int64_t out = m - r - 1, in = m + r;
      // When both rows lie in the image they are swapped in one pass; near the top or bottom only
      // one side of the window moves.
      if (out >= 0 && in < H) {
        const uint8_t* po = row(out);
        const uint8_t* pi = row(in);
        for (int64_t k = 0; k < n; ++k) sm[k] += static_cast<S>(pi[k] - po[k]);
      } else if (out >= 0) {
        const uint8_t* po = row(out);
        for (int64_t k = 0; k < n; ++k) sm[k] -= po[k];
      } else if (in < H) {
        const uint8_t* pi = row(in);
        for (int64_t k = 0; k < n; ++k) sm[k] += pi[k];
      }
    }
    // E.g. r = 1, H = 5, m = 0 covers rows 0 .. 1, a count of 2, so the Divisor is used rather
    // than the table.
    const int64_t count = WindowCount(m, r, H);
    uint8_t* o = dst.Row(static_cast<int32_t>(m)) + static_cast<int64_t>(L) * P;
    if (!q.empty() && count == 2 * r + 1) {
      const uint8_t* qt = q.data();
      for (int64_t k = 0; k < n; k += P) {
        o[k] = qt[sm[k]];
        o[k + 1] = qt[sm[k + 1]];
        o[k + 2] = qt[sm[k + 2]];
      }
    } else {
      const Divisor d(count);
      for (int64_t k = 0; k < n; k += P) {
        o[k] = d(sm[k]);
        o[k + 1] = d(sm[k + 1]);
        o[k + 2] = d(sm[k + 2]);
      }
    }
  }
  return true;
}

}  // namespace

void RowMeans(const PixelRows& src, const PixelRows& dst, int32_t first, int32_t last, int32_t L, int32_t R,
              int64_t r, int32_t P) {
  // A window sum reaches 255 times its count, which is at most min(2r + 1, width); 32-bit sums
  // serve while that product fits, e.g. r = 4 gives 9 × 255 = 2295.
  if (std::min<int64_t>(2 * r + 1, src.width) <= INT32_MAX / 255)
    RowMeansT<int32_t>(src, dst, first, last, L, R, r, P);
  else
    RowMeansT<int64_t>(src, dst, first, last, L, R, r, P);
}

bool ColumnMeans(const PixelRows& src, const PixelRows& dst, int32_t first, int32_t last, int32_t L, int32_t R,
                 int64_t r, int32_t P) {
  // The same choice, bounded by the height.
  if (std::min<int64_t>(2 * r + 1, src.height) <= INT32_MAX / 255)
    return ColumnMeansT<int32_t>(src, dst, first, last, L, R, r, P);
  return ColumnMeansT<int64_t>(src, dst, first, last, L, R, r, P);
}

}  // namespace filt
