// Zoom and spin blurs sampling along rays and arcs around the rectangle's
// centre, and the running-sum box blur of 32-bit images.
#include "filters/neighbourhood/cDIBFilter_zoomblur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/frame/FilterFrame.h"

namespace {

// Sums of accepted samples; the alpha-weighted mean at 32 bits.
struct Acc {
  // b, g and r sum the channels, weighted by alpha at 32 bits, where a sums the alphas; k counts
  // the accepted samples.
  uint64_t b = 0, g = 0, r = 0, a = 0, k = 0;
  template <int P>
  void Add(const uint8_t* p) {
    if constexpr (P == 4) {
      const uint64_t al = p[3];
      b += p[0] * al;
      g += p[1] * al;
      r += p[2] * al;
      a += al;
    } else {
      b += p[0];
      g += p[1];
      r += p[2];
    }
    ++k;
  }
  template <int P>
  void Put(uint8_t* d) const {
    auto q = [](uint64_t s, uint64_t n) {  // s / n rounded, halves to even
      uint64_t v = s / n;
      const uint64_t rem2 = 2 * (s - v * n);
      // 5 / 2 gives v 2 and rem2 equal to n with v even, so 2; 7 / 2 gives v 3, odd, so 4.
      if (rem2 > n || (rem2 == n && (v & 1))) ++v;
      return static_cast<uint8_t>(v);
    };
    if constexpr (P == 4) {
      // No samples, or only transparent ones, make the pixel all zero, which also keeps a zero a
      // from being used as a divisor.
      if (a == 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        return;
      }
      // Alpha is the plain mean; dividing the colours by the alpha sum undoes the weighting.
      d[3] = q(a, k);
      d[0] = q(b, a);
      d[1] = q(g, a);
      d[2] = q(r, a);
    } else {
      if (k == 0) {
        d[0] = d[1] = d[2] = 0;
        return;
      }
      d[0] = q(b, k);
      d[1] = q(g, k);
      d[2] = q(r, k);
    }
  }
};

struct Geometry {
  int32_t w, h, cx, cy;
};

// Runs the frame of both sampling blurs; sample(A, B, acc) adds the samples
// of the pixel with offset (A, B) from the centre, reading the copy through
// at(I, J).
template <class Sampler>
bool SampleFrame(cDIBFilterBase& f, cDIB& DIB, Sampler&& sampler) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  // The copy is taken before any write, so every sample reads original pixels; take gets
  // coordinates relative to the area and drops those outside it, so nothing beyond the rectangle
  // is read.
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  Geometry g{a.w(), a.h(), filt::RoundI(a.w() / 2.0), filt::RoundI(a.h() / 2.0)};
  const PixelRows rows = DIB.Rows(), src = copy.Rows();
  const int32_t P = bits / 8;
  for (int32_t r = a.first; r <= a.last; ++r) {
    uint8_t* d = rows.Row(r) + static_cast<ptrdiff_t>(a.L) * P;
    const int32_t B = r - a.first - g.cy;
    for (int32_t x = 0; x < g.w; ++x, d += P) {
      const int32_t A = x - g.cx;
      Acc acc;
      if (P == 4) {
        sampler(g, A, B, [&](int32_t I, int32_t J) {
          if (I >= 0 && I < g.w && J >= 0 && J < g.h) acc.Add<4>(src.Row(a.first + J) + (a.L + I) * 4);
        });
        acc.Put<4>(d);
      } else {
        sampler(g, A, B, [&](int32_t I, int32_t J) {
          if (I >= 0 && I < g.w && J >= 0 && J < g.h) acc.Add<3>(src.Row(a.first + J) + (a.L + I) * 3);
        });
        acc.Put<3>(d);
      }
    }
    run.Row(r);
  }
  run.Close(a.last);
  run.End();
  return true;
}

}  // namespace

bool cDIBFilter_zoomblur::BlurZoom(cDIB& DIB, int32_t m_nLength) {
  // Negative lengths count as 0; then no pixel gets a sample and the whole area turns zero.
  const int32_t n = std::max(m_nLength, 0);
  std::vector<double> s(static_cast<size_t>(n));
  // Samples lie on the ray from the centre through the pixel at scales 1, 1.02, 1.04 and so on:
  // with length 3, a pixel 50 right of the centre samples offsets 50, 51 and 52.
  for (int32_t l = 0; l < n; ++l) s[static_cast<size_t>(l)] = 1 + 0.02 * l;
  return SampleFrame(fr, DIB, [&](const Geometry& g, int32_t A, int32_t B, auto&& take) {
    for (int32_t l = 0; l < n; ++l) {
      const double k = s[static_cast<size_t>(l)];
      take(filt::RoundI(g.cx + A * k), filt::RoundI(g.cy + B * k));
    }
  });
}

bool cDIBFilter_zoomblur::BlurRadian(cDIB& DIB, int32_t nAngle) {
  // The magnitude is taken in 64 bits so INT32_MIN negates without overflow, then reduced modulo
  // 360 degrees and converted to radians.
  const int64_t absA = nAngle < 0 ? -static_cast<int64_t>(nAngle) : nAngle;
  const double theta = static_cast<double>(absA % 360) / 180 * 3.14159265358979;
  std::vector<float> cs, sn;
  int32_t t = 0;
  double R = 0;
  return SampleFrame(fr, DIB, [&](const Geometry& g, int32_t A, int32_t B, auto&& take) {
    // Built on the first call, since R needs the area size from Geometry.
    if (cs.empty()) {  // the tables, once per call
      R = filt::RoundI(std::sqrt(static_cast<double>(g.w) * g.w + static_cast<double>(g.h) * g.h));
      // t + 1 angles spread evenly from -theta/2 to theta/2; nAngle 0 gives N 2, t 1 and both
      // angles 0, so each pixel samples itself twice.
      const int32_t N = filt::RoundI(std::sqrt(R) * 4 * theta + 2);
      t = N - 1;
      const double u = theta / t, v = u * t / 2;
      for (int32_t i = 0; i <= t; ++i) {
        cs.push_back(static_cast<float>(std::cos(u * i - v)));
        sn.push_back(static_cast<float>(std::sin(u * i - v)));
      }
    }
    const int32_t D = filt::RoundI(std::sqrt(static_cast<double>(A) * A + static_cast<double>(B) * B));
    int32_t E = 1;
    // Step E = R / D thins the angles for pixels near the centre, whose arcs are short, clamped to
    // 1 through t; at the centre D is 0 and every angle is used.
    if (D != 0) E = std::clamp(filt::RoundI(R / D), 1, t);
    for (int32_t i = 0; i <= t; i += E) {
      const double c = cs[static_cast<size_t>(i)], sv = sn[static_cast<size_t>(i)];
      take(filt::RoundI(A * c + g.cx - B * sv), filt::RoundI(A * sv + g.cy + B * c));
    }
  });
}

bool cDIBFilter_zoomblur::FastBlur(cDIB& DIB, int32_t Radius) {
  if (!filt::HasBits(DIB) || DIB.ColorBit() != 32) return false;
  // Averages each byte, alpha included without weighting, over a square box of side 2r + 1 clipped
  // at the image edges; sums stay under 255 x 1001 x 1001, below 2^32.
  const int32_t r = std::clamp(Radius, 1, 500);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const int32_t W = DIB.Width(), H = DIB.Height();
  const PixelRows rows = DIB.Rows(), src = copy.Rows();
  // Column sums of the rows within r of the current row, then a sliding sum
  // along the row.
  std::unique_ptr<uint32_t[]> col(new (std::nothrow) uint32_t[static_cast<size_t>(W) * 4]);
  if (!col) return false;
  std::fill(col.get(), col.get() + static_cast<size_t>(W) * 4, 0u);
  uint32_t* cs = col.get();
  auto addRow = [&](int32_t m, int sign) {
    const uint8_t* p = src.Row(m);
    if (sign > 0)
      for (int64_t k = 0; k < static_cast<int64_t>(W) * 4; ++k) cs[k] += p[k];
    else
      for (int64_t k = 0; k < static_cast<int64_t>(W) * 4; ++k) cs[k] -= p[k];
  };
  // Primes the column sums with rows 0 to min(r, H - 1), the window of row 0.
  for (int32_t m = 0; m <= std::min(r, H - 1); ++m) addRow(m, 1);
  for (int32_t i = 0; i < H; ++i) {
    if (i > 0) {
      if (i + r < H) addRow(i + r, 1);
      if (i - r - 1 >= 0) addRow(i - r - 1, -1);
    }
    // With H 10 and r 3, row 1 covers rows 0 to 4, so rowsIn is 5.
    const uint32_t rowsIn = static_cast<uint32_t>(std::min(i + r, H - 1) - std::max(i - r, 0) + 1);
    uint32_t s[4] = {0, 0, 0, 0};
    for (int32_t x = 0; x <= std::min(r, W - 1); ++x)
      for (int c = 0; c < 4; ++c) s[c] += cs[x * 4 + c];
    // Windows of the full width share one count: their quotients come from
    // one multiplication by M = floor(2^64 / n) + 1, exact for sums below 2^32.
    const uint64_t nFull = uint64_t{rowsIn} * static_cast<uint64_t>(2 * r + 1);
    const uint64_t M = UINT64_MAX / nFull + 1;
    uint8_t* d = rows.Row(i);
    for (int32_t x = 0; x < W; ++x) {
      if (x > 0) {
        if (x + r < W)
          for (int c = 0; c < 4; ++c) s[c] += cs[(x + r) * 4 + c];
        if (x - r - 1 >= 0)
          for (int c = 0; c < 4; ++c) s[c] -= cs[(x - r - 1) * 4 + c];
      }
      // Only windows lying fully inside the row use M; near the edges the clipped count is divided
      // directly, truncating: x 0 with r 2 gives n = rowsIn x 3.
      if (x >= r && x + r < W) {
        for (int c = 0; c < 4; ++c)
          d[x * 4 + c] = static_cast<uint8_t>((static_cast<unsigned __int128>(s[c]) * M) >> 64);
        continue;
      }
      const uint32_t n = rowsIn * static_cast<uint32_t>(std::min(x + r, W - 1) - std::max(x - r, 0) + 1);
      for (int c = 0; c < 4; ++c) d[x * 4 + c] = static_cast<uint8_t>(s[c] / n);
    }
  }
  return true;
}
