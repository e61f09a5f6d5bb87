// qRGBtoHLS and qHLStoRGB on four colours at once: each lane takes the
// members' single-precision steps in their order, so every lane's result is
// the members' to the last bit. SSE2 only.
#pragma once

#include <emmintrin.h>

namespace filt {

struct Hls4 {
  __m128 h, s, l;
};

// m ? a : b, lane by lane.
inline __m128 Pick(__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }

// Channels as the members' R / 255.0f, G / 255.0f, B / 255.0f.
inline Hls4 RGBtoHLS4(__m128 r, __m128 g, __m128 b) {
  // The members pick the largest and the smallest by comparisons; the
  // values are the same.
  const __m128 mx = _mm_max_ps(r, _mm_max_ps(g, b)), mn = _mm_min_ps(r, _mm_min_ps(g, b));
  const __m128 sum = _mm_add_ps(mx, mn), d = _mm_sub_ps(mx, mn);
  Hls4 o;
  o.l = _mm_mul_ps(sum, _mm_set1_ps(0.5f));  // exactly the members' division by 2
  const __m128 den = Pick(_mm_cmplt_ps(o.l, _mm_set1_ps(0.5f)), sum, _mm_sub_ps(_mm_sub_ps(_mm_set1_ps(2.0f), mx), mn));
  const __m128 grey = _mm_cmpeq_ps(mx, mn);
  const __m128 rMax = _mm_cmpeq_ps(r, mx), gMax = _mm_cmpeq_ps(g, mx);
  const __m128 num = Pick(rMax, _mm_sub_ps(g, b), Pick(gMax, _mm_sub_ps(b, r), _mm_sub_ps(r, g)));
  const __m128 q = _mm_div_ps(num, d);
  const __m128 h = Pick(rMax, q, _mm_add_ps(q, Pick(gMax, _mm_set1_ps(2.0f), _mm_set1_ps(4.0f))));
  o.h = _mm_andnot_ps(grey, h);
  o.s = _mm_andnot_ps(grey, _mm_div_ps(d, den));
  return o;
}

// Channel values 0..255 in 32-bit lanes.
inline Hls4 RGBtoHLS4(__m128i R, __m128i G, __m128i B) {
  const __m128 k255 = _mm_set1_ps(255.0f);
  return RGBtoHLS4(_mm_div_ps(_mm_cvtepi32_ps(R), k255), _mm_div_ps(_mm_cvtepi32_ps(G), k255),
                   _mm_div_ps(_mm_cvtepi32_ps(B), k255));
}

// Each lane's R, G, B as bytes in its low 24 bits (R low).
inline __m128i HLStoRGB4(const Hls4& c) {
  const __m128 one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f), four = _mm_set1_ps(4.0f);
  const __m128 h = c.h, s = c.s, l = c.l;
  const __m128 m1 = Pick(_mm_cmplt_ps(l, _mm_set1_ps(0.5f)), _mm_mul_ps(l, _mm_sub_ps(one, s)),
                         _mm_sub_ps(l, _mm_mul_ps(s, _mm_sub_ps(one, l))));
  const __m128 m2 = _mm_sub_ps(_mm_mul_ps(two, l), m1);
  const __m128 e = _mm_sub_ps(m2, m1);
  const __m128 lt0 = _mm_cmplt_ps(h, _mm_setzero_ps()), lt1 = _mm_cmplt_ps(h, one), lt2 = _mm_cmplt_ps(h, two),
               lt3 = _mm_cmplt_ps(h, _mm_set1_ps(3.0f)), lt4 = _mm_cmplt_ps(h, four);
  // The weight of the middle channel: m1 + w e (m1 - h e below 0 is the
  // same sum with -h).
  const __m128 w =
      Pick(lt0, _mm_sub_ps(_mm_setzero_ps(), h),
           Pick(lt1, h,
                Pick(lt2, _mm_sub_ps(two, h),
                     Pick(lt3, _mm_sub_ps(h, two), Pick(lt4, _mm_sub_ps(four, h), _mm_sub_ps(h, four))))));
  const __m128 mid = _mm_add_ps(m1, _mm_mul_ps(w, e));
  __m128 r = Pick(lt1, m2, Pick(lt2, mid, Pick(lt4, m1, mid)));
  __m128 g = Pick(lt0, m1, Pick(lt1, mid, Pick(lt3, m2, Pick(lt4, mid, m1))));
  __m128 b = Pick(lt0, mid, Pick(lt2, m1, Pick(lt3, mid, m2)));
  const __m128 grey = _mm_cmpeq_ps(s, _mm_setzero_ps());
  r = Pick(grey, l, r);
  g = Pick(grey, l, g);
  b = Pick(grey, l, b);
  // Above 1 is 1, then x 255 rounded (halves to even); below 0 is 0.
  const __m128 k255 = _mm_set1_ps(255.0f);
  const __m128i R = _mm_cvtps_epi32(_mm_mul_ps(_mm_min_ps(r, one), k255));
  const __m128i G = _mm_cvtps_epi32(_mm_mul_ps(_mm_min_ps(g, one), k255));
  const __m128i B = _mm_cvtps_epi32(_mm_mul_ps(_mm_min_ps(b, one), k255));
  const __m128i zero = _mm_setzero_si128();
  const __m128i Rc = _mm_and_si128(R, _mm_cmpgt_epi32(R, zero)), Gc = _mm_and_si128(G, _mm_cmpgt_epi32(G, zero)),
                Bc = _mm_and_si128(B, _mm_cmpgt_epi32(B, zero));
  return _mm_or_si128(Rc, _mm_or_si128(_mm_slli_epi32(Gc, 8), _mm_slli_epi32(Bc, 16)));
}

}  // namespace filt
