// The clamped bilinear sample of the distortions (polar coordinates, whirl
// and pinch) over a block of W x H pixels of P bytes (3 or 4), every byte
// treated alike. Not for use outside filters/.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "filters/frame/FilterFrame.h"

namespace filt {

struct SampleBlock {
  const uint8_t* bits = nullptr;  // storage row 0 first
  ptrdiff_t stride = 0;
  int32_t W = 0, H = 0;
};

// One interpolation step per lane: p + f x (q - p) in single precision,
// rounded to the nearest integer, halves to even.
inline __m128 LerpRound(__m128 p, __m128 q, __m128 f) {
  return _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_add_ps(p, _mm_mul_ps(f, _mm_sub_ps(q, p)))));
}

// Samples column u, storage row w into d. Returns false when the position
// had to be clamped (the nearest edge pixel was copied).
template <int P>
inline bool ClampedBilinear(const SampleBlock& s, float u, float w, uint8_t* d) {
  const float fu = std::floor(u), fw = std::floor(w);
  // Positions far outside (or NaN) go to the edge without integer overflow.
  int32_t c0, r0;
  if (fu >= 0.0f && fu < static_cast<float>(s.W)) c0 = static_cast<int32_t>(fu);
  else c0 = fu < 0.0f ? -1 : s.W;
  if (fw >= 0.0f && fw < static_cast<float>(s.H)) r0 = static_cast<int32_t>(fw);
  else r0 = fw < 0.0f ? -1 : s.H;
  if (!(fu == fu)) c0 = -1;
  if (!(fw == fw)) r0 = -1;
  const int32_t c = c0 < 0 ? 0 : (c0 > s.W - 1 ? s.W - 1 : c0);
  const int32_t r = r0 < 0 ? 0 : (r0 > s.H - 1 ? s.H - 1 : r0);
  const uint8_t* p = s.bits + r * s.stride + static_cast<ptrdiff_t>(c) * P;
  if (c != c0 || r != r0) {
    std::memcpy(d, p, P);
    return false;
  }
  const bool lastC = c == s.W - 1, lastR = r == s.H - 1;
  if (lastC && lastR) {
    std::memcpy(d, p, P);
    return true;
  }
  const float fc = u - fu, fr = w - fw;
  __m128 v;
  if (lastC) {
    v = LerpRound(Lanes<P>(p), Lanes<P>(p + s.stride), _mm_set1_ps(fr));
  } else if (lastR) {
    v = LerpRound(Lanes<P>(p), Lanes<P>(p + P), _mm_set1_ps(fc));
  } else {
    const __m128 vf = _mm_set1_ps(fc);
    const __m128 a = LerpRound(Lanes<P>(p), Lanes<P>(p + P), vf);
    const __m128 b = LerpRound(Lanes<P>(p + s.stride), Lanes<P>(p + s.stride + P), vf);
    v = _mm_add_ps(a, _mm_mul_ps(_mm_set1_ps(fr), _mm_sub_ps(b, a)));
  }
  v = _mm_max_ps(v, _mm_setzero_ps());
  StoreLanes<P>(d, v);
  return true;
}

}  // namespace filt
