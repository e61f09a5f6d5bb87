// The box blur: a vertical and a horizontal pass of running sums, so that
// the cost per pixel does not grow with the radius.
#include "filters/neighbourhood/cDIBFilter_blur.h"

#include <emmintrin.h>

#include <algorithm>
#include <memory>
#include <new>

#include "filters/frame/FilterFrame.h"

namespace {

// s / c rounded half to even, for 0 <= s <= 255 c. Counts up to kFastCount
// use one multiplication (2s + c < 2^32; floor by the multiplier of the
// divisor 2c, exact for 32-bit numerators), larger ones a double quotient
// whose exact halves are told apart in integers.
constexpr int64_t kFastCount = 8000000;

struct Divisor {
  int64_t c = 1;
  uint64_t M = 0;  // ceil(2^64 / 2c), fast counts only
  double inv = 1;
  explicit Divisor(int64_t count = 1) : c(count), inv(1.0 / static_cast<double>(count)) {
    if (c <= kFastCount) M = UINT64_MAX / static_cast<uint64_t>(2 * c) + 1;
  }
  template <class S>
  uint8_t operator()(S s) const {
    if (M != 0) {
      const uint64_t n = static_cast<uint64_t>(2 * static_cast<int64_t>(s) + c);
      const unsigned __int128 p = static_cast<unsigned __int128>(M) * n;
      uint64_t q = static_cast<uint64_t>(p >> 64);
      // n a multiple of 2c: s / c lies halfway; floor((2s + c) / 2c) went up.
      if ((q & 1) && static_cast<uint64_t>(p) < M) --q;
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

// How many of the positions p - r .. p + r lie in 0 .. n - 1.
inline int64_t WindowCount(int64_t p, int64_t r, int64_t n) {
  return std::min(p + r, n - 1) - std::max<int64_t>(p - r, 0) + 1;
}

// Windows of the full size 2r + 1 (away from the image's edges) share one
// divisor: their quotients come from a table of every possible sum when it
// is small enough to stay in the cache.
constexpr int64_t kMaxTableCount = 2001;

// False when the running sums cannot be had (the image is then untouched).
template <class S>
bool BlurPasses(const PixelRows& rows, const cDIBFilterBase::Area& a, int64_t r, int32_t P, uint8_t* inter,
                const uint8_t* q) {
  const int64_t W = a.W, H = a.H, full = 2 * r + 1;
  const int64_t cs = std::max<int64_t>(a.L - r, 0), ce = std::min<int64_t>(a.R + r, W - 1);
  const int64_t band = ce - cs + 1, n = band * P;  // sums kept per byte, alpha slots unused
  std::unique_ptr<S[]> sum(new (std::nothrow) S[static_cast<size_t>(n)]());
  std::unique_ptr<Divisor[]> div(new (std::nothrow) Divisor[static_cast<size_t>(a.w())]);
  if (!sum || !div) return false;
  S* sm = sum.get();

  // Vertical pass: image rows into the intermediate rows, band columns only.
  auto add = [&](int64_t m) {
    const uint8_t* p = rows.Row(static_cast<int32_t>(m)) + cs * P;
    for (int64_t k = 0; k < n; ++k) sm[k] += p[k];
  };
  for (int64_t m = std::max<int64_t>(a.first - r, 0); m <= std::min<int64_t>(a.first + r, H - 1); ++m) add(m);
  for (int64_t m = a.first; m <= a.last; ++m) {
    if (m > a.first) {
      const int64_t out = m - r - 1, in = m + r;
      if (out >= 0 && in <= H - 1) {
        const uint8_t* po = rows.Row(static_cast<int32_t>(out)) + cs * P;
        const uint8_t* pi = rows.Row(static_cast<int32_t>(in)) + cs * P;
        for (int64_t k = 0; k < n; ++k) sm[k] += static_cast<S>(pi[k] - po[k]);
      } else if (out >= 0) {
        const uint8_t* po = rows.Row(static_cast<int32_t>(out)) + cs * P;
        for (int64_t k = 0; k < n; ++k) sm[k] -= po[k];
      } else if (in <= H - 1) {
        add(in);
      }
    }
    const int64_t count = WindowCount(m, r, H);
    uint8_t* o = inter + (m - a.first) * n;
    if (q && count == full) {
      for (int64_t k = 0; k < n; k += P) {
        o[k] = q[sm[k]];
        o[k + 1] = q[sm[k + 1]];
        o[k + 2] = q[sm[k + 2]];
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

  // Horizontal pass: intermediate rows back into the image, rectangle only.
  for (int32_t x = a.L; x <= a.R; ++x) div[static_cast<size_t>(x - a.L)] = Divisor(WindowCount(x, r, W));
  for (int64_t m = a.first; m <= a.last; ++m) {
    const uint8_t* row = inter + (m - a.first) * n;
    auto src = [&](int64_t x, int ch) { return row[(x - cs) * P + ch]; };  // by image column
    uint8_t* dst = rows.Row(static_cast<int32_t>(m));
    S s0 = 0, s1 = 0, s2 = 0;
    for (int64_t x = std::max<int64_t>(a.L - r, 0); x <= std::min<int64_t>(a.L + r, W - 1); ++x) {
      s0 += src(x, 0);
      s1 += src(x, 1);
      s2 += src(x, 2);
    }
    for (int64_t x = a.L; x <= a.R; ++x) {
      if (x > a.L) {
        const int64_t out = x - r - 1, in = x + r;
        if (out >= 0) {
          s0 -= src(out, 0);
          s1 -= src(out, 1);
          s2 -= src(out, 2);
        }
        if (in <= W - 1) {
          s0 += src(in, 0);
          s1 += src(in, 1);
          s2 += src(in, 2);
        }
      }
      uint8_t* o = dst + x * P;
      if (q && x >= r && x + r <= W - 1) {  // a full window
        o[0] = q[s0];
        o[1] = q[s1];
        o[2] = q[s2];
      } else {
        const Divisor& d = div[static_cast<size_t>(x - a.L)];
        o[0] = d(s0);
        o[1] = d(s1);
        o[2] = d(s2);
      }
    }
  }
  return true;
}

}  // namespace

bool cDIBFilter_blur::模糊(cDIB& DIB, int32_t pStyle) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  if (pStyle < 1) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.first + 2 * (a.last - a.first));
  const int32_t P = bits / 8;
  const int64_t r = pStyle;
  const int64_t band = std::min<int64_t>(a.R + r, a.W - 1) - std::max<int64_t>(a.L - r, 0) + 1;
  const size_t bytes = static_cast<size_t>(band) * P * static_cast<size_t>(a.last - a.first + 1);
  std::unique_ptr<uint8_t[]> inter(new (std::nothrow) uint8_t[bytes]);
  if (!inter) return false;  // the image is untouched; the run raises ProgressEnd
  // Quotients of full windows, when any window is full.
  std::unique_ptr<uint8_t[]> q;
  const int64_t full = 2 * r + 1;
  if (full <= kMaxTableCount && (a.W > 2 * r || a.H > 2 * r)) {
    q.reset(new (std::nothrow) uint8_t[static_cast<size_t>(255 * full + 1)]);
    if (q) {
      const Divisor d(full);
      for (int64_t v = 0; v <= 255 * full; ++v) q[static_cast<size_t>(v)] = d(v);
    }
  }
  // Sums of a window reach 255 x its count.
  const int64_t most = std::min<int64_t>(2 * r + 1, std::max(a.W, a.H));
  const bool ok = most <= INT32_MAX / 255 ? BlurPasses<int32_t>(DIB.Rows(), a, r, P, inter.get(), q.get())
                                          : BlurPasses<int64_t>(DIB.Rows(), a, r, P, inter.get(), q.get());
  if (!ok) return false;
  run.End();
  return true;
}
