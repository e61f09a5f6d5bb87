// Helpers of the neighbourhood filters: exact rounded quotients of window
// sums, running-sum line means and checked buffers. Not for use outside
// filters/.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "filters/frame/FilterFrame.h"

namespace filt {

// s / c rounded half to even, for 0 <= s <= 255 c: one multiplication for
// counts up to 8 000 000, a double quotient with exact halves told apart in
// integers above.
struct Divisor {
  int64_t c = 1;
  uint64_t M = 0;
  double inv = 1;
  explicit Divisor(int64_t count = 1) : c(count), inv(1.0 / static_cast<double>(count)) {
    if (c <= 8000000) M = UINT64_MAX / static_cast<uint64_t>(2 * c) + 1;
  }
  template <class S>
  uint8_t operator()(S s) const {
    if (M != 0) {
      const uint64_t n = static_cast<uint64_t>(2 * static_cast<int64_t>(s) + c);
      const unsigned __int128 p = static_cast<unsigned __int128>(M) * n;
      uint64_t q = static_cast<uint64_t>(p >> 64);
      if ((q & 1) && static_cast<uint64_t>(p) < M) --q;  // exactly halfway: to even
      return static_cast<uint8_t>(q);
    }
    const double x = static_cast<double>(s) * inv;
    int64_t k = _mm_cvtsd_si64(_mm_set_sd(x));
    const int64_t t = 2 * (static_cast<int64_t>(s) - k * c);
    if (t == c) k += k & 1;
    else if (t == -c) k -= k & 1;
    return static_cast<uint8_t>(k);
  }
};

// Quotients of every sum 0 .. 255 c by c, rounded half to even; empty when
// the table would not stay small.
inline std::vector<uint8_t> QuotientTable(int64_t c) {
  std::vector<uint8_t> q;
  if (c < 1 || c > 4001) return q;
  q.resize(static_cast<size_t>(255 * c + 1));
  const Divisor d(c);
  for (int64_t v = 0; v <= 255 * c; ++v) q[static_cast<size_t>(v)] = d(v);
  return q;
}

// How many of the positions p - r .. p + r lie in 0 .. n - 1.
inline int64_t WindowCount(int64_t p, int64_t r, int64_t n) {
  return std::min(p + r, n - 1) - std::max<int64_t>(p - r, 0) + 1;
}

// A zero-filled buffer of n elements, empty when the memory cannot be had.
template <class T>
std::unique_ptr<T[]> TryAlloc(size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n == 0 ? 1 : n]());
}

// Means along the rows: for each storage row m of rows first .. last, the
// three colour bytes of columns L .. R of dst become the rounded mean of the
// columns x - r .. x + r (cut to 0 .. W - 1) of the same row of src. The
// alpha byte of dst keeps its value. src and dst may not be the same rows.
void RowMeans(const PixelRows& src, const PixelRows& dst, int32_t first, int32_t last, int32_t L, int32_t R,
              int64_t r, int32_t P);
// Means along the columns: the same with the rows m - r .. m + r (cut to
// 0 .. H - 1) of the same column. Reads only columns L .. R of src.
// False when its running sums cannot be had (dst unchanged).
bool ColumnMeans(const PixelRows& src, const PixelRows& dst, int32_t first, int32_t last, int32_t L, int32_t R,
                 int64_t r, int32_t P);

}  // namespace filt
