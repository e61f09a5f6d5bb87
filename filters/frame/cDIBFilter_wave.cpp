// Wave and ripple: each output pixel copied from a position displaced by a
// periodic function, without interpolation.
#include "filters/frame/cDIBFilter_wave.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "filters/frame/FilterFrame.h"

namespace {

constexpr double kTwoPi = 6.28318530717959;

inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Source column or row of a displaced position, clamped to lo..hi without
// overflow for any float.
inline int32_t ClampRound(float v, int32_t lo, int32_t hi) {
  if (!(v >= static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  return Clamp(filt::RoundI(v), lo, hi);
}

}  // namespace

bool cDIBFilter_wave::Wave(cDIB& DIB, int32_t nWavelength, int32_t nAmplitude, float fPhase) {
  const int32_t P = DIB.ColorBit() / 8;
  const double period = nWavelength >= 1 ? 2.0 * nWavelength : 2.0;
  const double A = nAmplitude >= 1 ? nAmplitude : 1;
  std::vector<float> G;  // offsets of one row, by column
  float sx = 1, sy = 1, cx = 0, cy = 0;
  int32_t L = 0, R = 0, first = 0, last = 0;
  bool setUp = false;
  return filt::CopyFrame(fr, DIB, [&](int32_t i, uint8_t* d, const PixelRows& src) {
    if (!setUp) {
      setUp = true;
      L = fr.rLeft;
      R = fr.rRight;
      first = DIB.Height() - fr.rBottom - 1;
      last = DIB.Height() - fr.rTop - 1;
      const float W = static_cast<float>(R - L + 1), H = static_cast<float>(last - first + 1);
      sx = W < H ? H / W : 1.0f;
      sy = H < W ? W / H : 1.0f;
      cx = static_cast<float>(L) + W / 2.0f;
      cy = static_cast<float>(first) + H / 2.0f;
      G.resize(static_cast<size_t>(R - L + 1));
    }
    const int32_t n = R - L + 1;
    const float dy = (static_cast<float>(i) - cy) * sy;
    // The offset depends on the distance only: the column mirrored about cx
    // (2 cx - x, when it is a whole column) has the same one.
    const float mirror2 = 2.0f * cx;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t x = L + k;
      const float mx = mirror2 - static_cast<float>(x);
      const int32_t mk = static_cast<int32_t>(mx) - L;
      if (mx == std::floor(mx) && mk >= 0 && mk < k) {
        G[k] = G[mk];
        continue;
      }
      const float dx = (static_cast<float>(x) - cx) * sx;
      const float dist = std::sqrt(dx * dx + dy * dy);
      G[k] = static_cast<float>(A * std::sin(static_cast<double>(dist) * kTwoPi / period + static_cast<double>(fPhase)));
    }
    for (int32_t k = 0; k < n; ++k, d += P) {
      const float dx = (static_cast<float>(L + k) - cx) * sx;
      const int32_t c = ClampRound(cx + (dx + G[k]) / sx, L, R);
      const int32_t r = ClampRound(cy + (dy + G[k]) / sy, first, last);
      std::memcpy(d, src.Row(r) + static_cast<ptrdiff_t>(c) * P, static_cast<size_t>(P));
    }
  });
}

bool cDIBFilter_wave::Ripple(cDIB& DIB, int32_t nWavelength, int32_t nAmplitude, bool bSinType) {
  const int32_t P = DIB.ColorBit() / 8;
  const int32_t Lw = nWavelength > 0 ? nWavelength : 1;
  const double A = nAmplitude > 0 ? nAmplitude : 1;
  return filt::CopyFrame(fr, DIB, [&](int32_t i, uint8_t* d, const PixelRows& src) {
    const int32_t L = fr.rLeft, R = fr.rRight, W = R - L + 1;
    double off;
    if (bSinType) off = A * std::sin(static_cast<double>(i) * kTwoPi / Lw);
    else off = (std::fabs(static_cast<double>(i % Lw) / Lw * 4.0 - 2.0) - 1.0) * A;
    const uint8_t* s = src.Row(i);
    // The wrap is counted from the rectangle's left edge (the same as from
    // column 0 when the rectangle starts there).
    const double base = static_cast<double>(W) + off;
    for (int32_t k = L; k <= R; ++k, d += P) {
      const double v = static_cast<double>(k - L) + base;  // |v| < 2^33: exact
      const int64_t m = std::llrint(v) % W;
      const int32_t c = Clamp(static_cast<int32_t>(L + m), L, R);
      std::memcpy(d, s + static_cast<ptrdiff_t>(c) * P, static_cast<size_t>(P));
    }
  });
}
