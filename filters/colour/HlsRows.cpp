// The HLS round trip over a row in 8 lanes (AVX2) and in 4 (SSE2); see
// HlsRows.h. The 8-lane functions carry their instruction set as an
// attribute, so nothing else in the program is built for it.
#include "filters/colour/HlsRows.h"

#include <immintrin.h>

#include "filters/colour/ColourWide.h"
#include "filters/colour/HlsLanes.h"

// GCC 12's vector headers start some operations from an undefined register,
// which its flow analysis reports as uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

namespace filt::wide {

namespace {

// ---- 4 lanes ---------------------------------------------------------------------------

// Not at least 0: 0; above 1: 1.
inline __m128 Unit4(__m128 v) {
  const __m128 one = _mm_set1_ps(1.0f);
  v = _mm_and_ps(_mm_cmpge_ps(v, _mm_setzero_ps()), v);
  return Pick(_mm_cmpgt_ps(v, one), one, v);
}
inline __m128d UnitD2(__m128d v) {
  const __m128d one = _mm_set1_pd(1.0);
  v = _mm_and_pd(_mm_cmpge_pd(v, _mm_setzero_pd()), v);
  const __m128d big = _mm_cmpgt_pd(v, one);
  return _mm_or_pd(_mm_and_pd(big, one), _mm_andnot_pd(big, v));
}

// s as doubles in two halves, f applied, back to singles.
template <class F>
inline __m128 OnDoubles4(__m128 s, F f) {
  const __m128d lo = f(_mm_cvtps_pd(s)), hi = f(_mm_cvtps_pd(_mm_movehl_ps(s, s)));
  return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}

inline void Adjust4(Hls4& c, const HlsAdjust& a) {
  if (a.sat) {
    const __m128d f = _mm_set1_pd(a.factor);
    c.s = OnDoubles4(c.s, [f](__m128d x) { return UnitD2(_mm_mul_pd(x, f)); });
  }
  if (a.raise) {
    const __m128d p = _mm_set1_pd(a.plus);
    c.s = OnDoubles4(c.s, [p](__m128d x) { return UnitD2(_mm_add_pd(x, p)); });
  }
  if (a.light) c.l = Unit4(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(a.gain), c.l), _mm_set1_ps(a.offset)));
}

// ---- 8 lanes ---------------------------------------------------------------------------

#define LUMORA_AVX2 __attribute__((target("avx2")))

// m ? a : b, lane by lane.
LUMORA_AVX2 inline __m256 Sel(__m256 m, __m256 a, __m256 b) { return _mm256_blendv_ps(b, a, m); }

LUMORA_AVX2 inline void ToHls8(__m256 r, __m256 g, __m256 b, __m256& h, __m256& s, __m256& l) {
  const __m256 two = _mm256_set1_ps(2.0f);
  // The members pick the largest and the smallest by comparisons; the
  // values are the same.
  const __m256 mx = _mm256_max_ps(_mm256_max_ps(r, g), b), mn = _mm256_min_ps(_mm256_min_ps(r, g), b);
  const __m256 sum = _mm256_add_ps(mx, mn), d = _mm256_sub_ps(mx, mn);
  l = _mm256_mul_ps(sum, _mm256_set1_ps(0.5f));  // exactly the members' division by 2
  const __m256 grey = _mm256_cmp_ps(mx, mn, _CMP_EQ_OQ);
  const __m256 dark = _mm256_cmp_ps(l, _mm256_set1_ps(0.5f), _CMP_LT_OQ);
  const __m256 den = Sel(dark, sum, _mm256_sub_ps(_mm256_sub_ps(two, mx), mn));
  s = _mm256_andnot_ps(grey, _mm256_div_ps(d, den));
  const __m256 isR = _mm256_cmp_ps(r, mx, _CMP_EQ_OQ), isG = _mm256_cmp_ps(g, mx, _CMP_EQ_OQ);
  const __m256 num = Sel(isR, _mm256_sub_ps(g, b), Sel(isG, _mm256_sub_ps(b, r), _mm256_sub_ps(r, g)));
  const __m256 q = _mm256_div_ps(num, d);
  h = _mm256_andnot_ps(grey, Sel(isR, q, _mm256_add_ps(q, Sel(isG, two, _mm256_set1_ps(4.0f)))));
}

// A channel to a byte: above 1 is 1, times 255 rounded half to even, below
// 0 is 0.
LUMORA_AVX2 inline __m256i ToByte8(__m256 v) {
  const __m256 x = _mm256_mul_ps(_mm256_min_ps(v, _mm256_set1_ps(1.0f)), _mm256_set1_ps(255.0f));
  return _mm256_max_epi32(_mm256_cvtps_epi32(x), _mm256_setzero_si256());
}

// Blue | green << 8 | red << 16 in each lane.
LUMORA_AVX2 inline __m256i FromHls8(__m256 h, __m256 s, __m256 l) {
  const __m256 one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f), three = _mm256_set1_ps(3.0f),
               four = _mm256_set1_ps(4.0f), zero = _mm256_setzero_ps();
  const __m256 dark = _mm256_cmp_ps(l, _mm256_set1_ps(0.5f), _CMP_LT_OQ);
  const __m256 m1 = Sel(dark, _mm256_mul_ps(l, _mm256_sub_ps(one, s)),
                        _mm256_sub_ps(l, _mm256_mul_ps(s, _mm256_sub_ps(one, l))));
  const __m256 m2 = _mm256_sub_ps(_mm256_mul_ps(two, l), m1);
  const __m256 e = _mm256_sub_ps(m2, m1);
  // The six sextants, lowest first; each later test overrides.
  __m256 r = m2, g = m1, b = _mm256_sub_ps(m1, _mm256_mul_ps(h, e));  // h < 0
  __m256 k = _mm256_cmp_ps(h, zero, _CMP_GE_OQ);
  g = Sel(k, _mm256_add_ps(m1, _mm256_mul_ps(h, e)), g);
  b = Sel(k, m1, b);
  k = _mm256_cmp_ps(h, one, _CMP_GE_OQ);
  r = Sel(k, _mm256_add_ps(m1, _mm256_mul_ps(_mm256_sub_ps(two, h), e)), r);
  g = Sel(k, m2, g);
  k = _mm256_cmp_ps(h, two, _CMP_GE_OQ);
  r = Sel(k, m1, r);
  b = Sel(k, _mm256_add_ps(m1, _mm256_mul_ps(_mm256_sub_ps(h, two), e)), b);
  k = _mm256_cmp_ps(h, three, _CMP_GE_OQ);
  g = Sel(k, _mm256_add_ps(m1, _mm256_mul_ps(_mm256_sub_ps(four, h), e)), g);
  b = Sel(k, m2, b);
  k = _mm256_cmp_ps(h, four, _CMP_GE_OQ);
  r = Sel(k, _mm256_add_ps(m1, _mm256_mul_ps(_mm256_sub_ps(h, four), e)), r);
  g = Sel(k, m1, g);
  // A grey: every channel l.
  const __m256 grey = _mm256_cmp_ps(s, zero, _CMP_EQ_OQ);
  const __m256i R = ToByte8(Sel(grey, l, r)), G = ToByte8(Sel(grey, l, g)), B = ToByte8(Sel(grey, l, b));
  return _mm256_or_si256(B, _mm256_or_si256(_mm256_slli_epi32(G, 8), _mm256_slli_epi32(R, 16)));
}

LUMORA_AVX2 inline __m256d UnitD4(__m256d v) {
  const __m256d one = _mm256_set1_pd(1.0);
  v = _mm256_and_pd(_mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_GE_OQ), v);
  return _mm256_blendv_pd(v, one, _mm256_cmp_pd(v, one, _CMP_GT_OQ));
}

// The channels of the 8 pixels at p (P bytes each) through the tables, as
// the members' v / 255.0f: loads one by one (faster than gathers).
LUMORA_AVX2 inline __m256 Through(const float* f, const uint8_t* p, int32_t P) {
  return _mm256_setr_ps(f[p[0]], f[p[P]], f[p[2 * P]], f[p[3 * P]], f[p[4 * P]], f[p[5 * P]], f[p[6 * P]],
                        f[p[7 * P]]);
}

// The pixels of 8 lanes (blue, green, red in the low three bytes; with
// tables, read again from p) through the tables, the round trip and the
// adjustments.
struct Lanes8 {
  const HlsAdjust& a;
  LUMORA_AVX2 __m256i operator()(__m256i v, const uint8_t* p, int32_t P) const {
    __m256 rf, gf, bf;
    if (const HlsTables* t = a.tables) {
      rf = Through(t->fr, p + 2, P);
      gf = Through(t->fg, p + 1, P);
      bf = Through(t->fb, p, P);
    } else {
      const __m256i low = _mm256_set1_epi32(0xFF);
      const __m256i b = _mm256_and_si256(v, low), g = _mm256_and_si256(_mm256_srli_epi32(v, 8), low),
                    r = _mm256_and_si256(_mm256_srli_epi32(v, 16), low);
      const __m256 k255 = _mm256_set1_ps(255.0f);
      rf = _mm256_div_ps(_mm256_cvtepi32_ps(r), k255);
      gf = _mm256_div_ps(_mm256_cvtepi32_ps(g), k255);
      bf = _mm256_div_ps(_mm256_cvtepi32_ps(b), k255);
    }
    __m256 h, s, l;
    ToHls8(rf, gf, bf, h, s, l);
    if (a.sat || a.raise) {
      __m256d lo = _mm256_cvtps_pd(_mm256_castps256_ps128(s)), hi = _mm256_cvtps_pd(_mm256_extractf128_ps(s, 1));
      if (a.sat) {
        const __m256d f = _mm256_set1_pd(a.factor);
        lo = UnitD4(_mm256_mul_pd(lo, f));
        hi = UnitD4(_mm256_mul_pd(hi, f));
      }
      if (a.raise) {
        const __m256d p = _mm256_set1_pd(a.plus);
        lo = UnitD4(_mm256_add_pd(lo, p));
        hi = UnitD4(_mm256_add_pd(hi, p));
      }
      s = _mm256_set_m128(_mm256_cvtpd_ps(hi), _mm256_cvtpd_ps(lo));
    }
    if (a.light) {
      const __m256 one = _mm256_set1_ps(1.0f);
      __m256 x = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(a.gain), l), _mm256_set1_ps(a.offset));
      x = _mm256_and_ps(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GE_OQ), x);
      l = Sel(_mm256_cmp_ps(x, one, _CMP_GT_OQ), one, x);
    }
    return FromHls8(h, s, l);
  }
};

LUMORA_AVX2 int32_t Row8(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a) {
  const Lanes8 lanes{a};
  int32_t x = 0;
  if (P == 4) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 8 <= n; x += 8) {
      __m256i* p = reinterpret_cast<__m256i*>(px + 4 * x);
      const __m256i v = _mm256_loadu_si256(p);
      const __m256i a8 = _mm256_and_si256(v, alpha);
      __m256i o = _mm256_or_si256(lanes(v, px + 4 * x, 4), a8);
      if (keepClear) o = _mm256_blendv_epi8(o, v, _mm256_cmpeq_epi32(a8, _mm256_setzero_si256()));
      _mm256_storeu_si256(p, o);
    }
    return x;
  }
  // Eight pixels are 24 bytes: 16-byte loads at 0 and 12, one for each half
  // of the register; the loads must stay inside the row's pixels. Masked
  // stores write the 12 bytes of each half and nothing after them, so the
  // next block's loads never wait on a store that covers them in part.
  const __m256i spread =
      _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9,
                       10, 11, -1);
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
                                        9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m128i twelve = _mm_setr_epi32(-1, -1, -1, 0);
  for (; x + 10 <= n; x += 8) {
    uint8_t* p = px + 3 * x;
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    const __m256i o = _mm256_shuffle_epi8(lanes(_mm256_shuffle_epi8(_mm256_set_m128i(hi, lo), spread), p, 3), pack);
    _mm_maskstore_epi32(reinterpret_cast<int*>(p), twelve, _mm256_castsi256_si128(o));
    _mm_maskstore_epi32(reinterpret_cast<int*>(p + 12), twelve, _mm256_extracti128_si256(o, 1));
  }
  return x;
}

}  // namespace

bool HasAvx2() {
  static const bool s = __builtin_cpu_supports("avx2");
  return s;
}

int32_t HlsRow8(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a) {
  return Row8(px, n, P, keepClear, a);
}

int32_t HlsRow4(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a) {
  const HlsTables* t = a.tables;
  int32_t k = 0;
  for (; k + 4 <= n; k += 4) {
    uint8_t* p = px + static_cast<ptrdiff_t>(k) * P;
    Hls4 c;
    if (t) {
      c = RGBtoHLS4(_mm_setr_ps(t->fr[p[2]], t->fr[p[P + 2]], t->fr[p[2 * P + 2]], t->fr[p[3 * P + 2]]),
                    _mm_setr_ps(t->fg[p[1]], t->fg[p[P + 1]], t->fg[p[2 * P + 1]], t->fg[p[3 * P + 1]]),
                    _mm_setr_ps(t->fb[p[0]], t->fb[p[P]], t->fb[p[2 * P]], t->fb[p[3 * P]]));
    } else {
      c = RGBtoHLS4(_mm_setr_epi32(p[2], p[P + 2], p[2 * P + 2], p[3 * P + 2]),
                    _mm_setr_epi32(p[1], p[P + 1], p[2 * P + 1], p[3 * P + 1]),
                    _mm_setr_epi32(p[0], p[P], p[2 * P], p[3 * P]));
    }
    Adjust4(c, a);
    alignas(16) uint32_t out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), HLStoRGB4(c));
    for (int j = 0; j < 4; ++j, p += P) {
      if (P == 4 && keepClear && p[3] == 0) continue;
      p[2] = static_cast<uint8_t>(out[j]);
      p[1] = static_cast<uint8_t>(out[j] >> 8);
      p[0] = static_cast<uint8_t>(out[j] >> 16);
    }
  }
  return k;
}

}  // namespace filt::wide
