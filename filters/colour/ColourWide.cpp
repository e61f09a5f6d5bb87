// Table lookups over pixel rows with 64-byte vector permutes, on processors
// that have them (checked at run time); the callers finish every row with
// their plain loops, which give the same bytes.
#include "filters/colour/ColourWide.h"

#include <immintrin.h>

// GCC 12's vector headers start unmasked operations from an undefined
// register, which its flow analysis reports as uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace filt::wide {

namespace {

bool enabled = true;

bool Supported() {
  static const bool s = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
                        __builtin_cpu_supports("avx512vbmi");
  return s;
}

#define LUMORA_WIDE __attribute__((target("avx512f,avx512bw,avx512dq,avx512vbmi")))

// A 256-entry byte table as four 64-byte quarters.
struct Table {
  __m512i q[4];
};

LUMORA_WIDE inline Table Load(const uint8_t* t) {
  Table r;
  for (int i = 0; i < 4; ++i) r.q[i] = _mm512_loadu_si512(t + 64 * i);
  return r;
}

// t[v] for every byte v: the low seven bits pick within the lower or the
// upper half, the top bit picks the half.
LUMORA_WIDE inline __m512i Look(const Table& t, __m512i v) {
  const __m512i lo = _mm512_permutex2var_epi8(t.q[0], v, t.q[1]);
  const __m512i hi = _mm512_permutex2var_epi8(t.q[2], v, t.q[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), lo, hi);
}

// Lanes of channel c (0 blue, 1 green, 2 red) in the 64 bytes that start at
// byte offset `start` of a run of P-byte pixels.
uint64_t ChannelMask(int P, int start, int c) {
  uint64_t m = 0;
  for (int i = 0; i < 64; ++i)
    if ((start + i) % P == c) m |= uint64_t{1} << i;
  return m;
}

LUMORA_WIDE int32_t Lut24(uint8_t* px, int32_t n, const uint8_t* tr, const uint8_t* tg, const uint8_t* tb) {
  const Table R = Load(tr), G = Load(tg), B = Load(tb);
  __mmask64 kg[3], kr[3];
  for (int j = 0; j < 3; ++j) {
    kg[j] = ChannelMask(3, 64 * j, 1);
    kr[j] = ChannelMask(3, 64 * j, 2);
  }
  const int32_t blocks = n / 64;  // 64 pixels = 192 bytes = three vectors
  for (int32_t k = 0; k < blocks; ++k, px += 192) {
    for (int j = 0; j < 3; ++j) {
      uint8_t* p = px + 64 * j;
      const __m512i v = _mm512_loadu_si512(p);
      __m512i o = Look(B, v);
      o = _mm512_mask_mov_epi8(o, kg[j], Look(G, v));
      o = _mm512_mask_mov_epi8(o, kr[j], Look(R, v));
      _mm512_storeu_si512(p, o);
    }
  }
  return blocks * 64;
}

LUMORA_WIDE int32_t Lut32(uint8_t* px, int32_t n, bool keepClear, const uint8_t* tr, const uint8_t* tg,
                          const uint8_t* tb) {
  const Table R = Load(tr), G = Load(tg), B = Load(tb);
  const __mmask64 kg = ChannelMask(4, 0, 1), kr = ChannelMask(4, 0, 2), ka = ChannelMask(4, 0, 3);
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const int32_t blocks = n / 16;  // 16 pixels = 64 bytes
  for (int32_t k = 0; k < blocks; ++k, px += 64) {
    const __m512i v = _mm512_loadu_si512(px);
    __m512i o = Look(B, v);
    o = _mm512_mask_mov_epi8(o, kg, Look(G, v));
    o = _mm512_mask_mov_epi8(o, kr, Look(R, v));
    o = _mm512_mask_mov_epi8(o, ka, v);
    if (keepClear) o = _mm512_mask_mov_epi32(o, _mm512_testn_epi32_mask(v, alpha), v);
    _mm512_storeu_si512(px, o);
  }
  return blocks * 16;
}

// ---- HLS ----------------------------------------------------------------------------

// Lanes of 16 pixels: each channel as one byte in each 32-bit lane.
LUMORA_WIDE inline __m512i PixelIndex(int P, int c) {
  alignas(64) uint8_t idx[64];
  for (int i = 0; i < 64; ++i) idx[i] = static_cast<uint8_t>((i / 4) * P + c);
  return _mm512_load_si512(idx);
}

constexpr __mmask64 kLowBytes = 0x1111111111111111ull;  // byte 0 of each 32-bit lane

LUMORA_WIDE inline __m512 Channel(__m512i v, __m512i idx) {
  return _mm512_cvtepi32_ps(_mm512_maskz_permutexvar_epi8(kLowBytes, idx, v));
}

// The scalar conversions' operations, lane by lane, in the same order.
LUMORA_WIDE inline void ToHls(__m512 r, __m512 g, __m512 b, __m512& h, __m512& s, __m512& l) {
  const __m512 one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f);
  const __m512 mx = _mm512_max_ps(_mm512_max_ps(r, g), b);
  const __m512 mn = _mm512_min_ps(_mm512_min_ps(r, g), b);
  l = _mm512_div_ps(_mm512_add_ps(mx, mn), two);
  const __mmask16 grey = _mm512_cmp_ps_mask(mx, mn, _CMP_EQ_OQ);
  const __mmask16 dark = _mm512_cmp_ps_mask(l, _mm512_set1_ps(0.5f), _CMP_LT_OQ);
  const __m512 d = _mm512_sub_ps(mx, mn);
  const __m512 den = _mm512_mask_mov_ps(_mm512_sub_ps(_mm512_sub_ps(two, mx), mn), dark, _mm512_add_ps(mx, mn));
  s = _mm512_maskz_mov_ps(static_cast<__mmask16>(~grey), _mm512_div_ps(d, den));
  const __m512 hr = _mm512_div_ps(_mm512_sub_ps(g, b), d);
  const __m512 hg = _mm512_add_ps(_mm512_div_ps(_mm512_sub_ps(b, r), d), two);
  const __m512 hb = _mm512_add_ps(_mm512_div_ps(_mm512_sub_ps(r, g), d), _mm512_set1_ps(4.0f));
  const __mmask16 isR = _mm512_cmp_ps_mask(r, mx, _CMP_EQ_OQ), isG = _mm512_cmp_ps_mask(g, mx, _CMP_EQ_OQ);
  __m512 hh = _mm512_mask_mov_ps(hb, isG, hg);
  hh = _mm512_mask_mov_ps(hh, isR, hr);
  h = _mm512_maskz_mov_ps(static_cast<__mmask16>(~grey), hh);
  (void)one;
}

// A channel 0..1 to a byte: above 1 is 1; times 255, at most 255, rounded
// half to even, below 0 is 0.
LUMORA_WIDE inline __m512i ToByte(__m512 v) {
  const __m512 one = _mm512_set1_ps(1.0f), top = _mm512_set1_ps(255.0f);
  v = _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(v, one, _CMP_GT_OQ), one);
  __m512 x = _mm512_mul_ps(v, top);
  x = _mm512_mask_mov_ps(top, _mm512_cmp_ps_mask(x, top, _CMP_LT_OQ), x);
  return _mm512_max_epi32(_mm512_cvtps_epi32(x), _mm512_setzero_si512());
}

LUMORA_WIDE inline void FromHls(__m512 h, __m512 s, __m512 l, __m512i& R, __m512i& G, __m512i& B) {
  const __m512 one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f), zero = _mm512_setzero_ps();
  const __mmask16 dark = _mm512_cmp_ps_mask(l, _mm512_set1_ps(0.5f), _CMP_LT_OQ);
  const __m512 m1 = _mm512_mask_mov_ps(_mm512_sub_ps(l, _mm512_mul_ps(s, _mm512_sub_ps(one, l))), dark,
                                       _mm512_mul_ps(l, _mm512_sub_ps(one, s)));
  const __m512 m2 = _mm512_sub_ps(_mm512_mul_ps(two, l), m1);
  const __m512 e = _mm512_sub_ps(m2, m1);
  // The six sextants, lowest first; each later test overrides.
  __m512 r = m2, g = m1, b = _mm512_sub_ps(m1, _mm512_mul_ps(h, e));  // h < 0
  __mmask16 k = _mm512_cmp_ps_mask(h, zero, _CMP_GE_OQ);
  r = _mm512_mask_mov_ps(r, k, m2);
  g = _mm512_mask_mov_ps(g, k, _mm512_add_ps(m1, _mm512_mul_ps(h, e)));
  b = _mm512_mask_mov_ps(b, k, m1);
  k = _mm512_cmp_ps_mask(h, one, _CMP_GE_OQ);
  r = _mm512_mask_mov_ps(r, k, _mm512_add_ps(m1, _mm512_mul_ps(_mm512_sub_ps(two, h), e)));
  g = _mm512_mask_mov_ps(g, k, m2);
  k = _mm512_cmp_ps_mask(h, two, _CMP_GE_OQ);
  r = _mm512_mask_mov_ps(r, k, m1);
  b = _mm512_mask_mov_ps(b, k, _mm512_add_ps(m1, _mm512_mul_ps(_mm512_sub_ps(h, two), e)));
  const __m512 three = _mm512_set1_ps(3.0f), four = _mm512_set1_ps(4.0f);
  k = _mm512_cmp_ps_mask(h, three, _CMP_GE_OQ);
  g = _mm512_mask_mov_ps(g, k, _mm512_add_ps(m1, _mm512_mul_ps(_mm512_sub_ps(four, h), e)));
  b = _mm512_mask_mov_ps(b, k, m2);
  k = _mm512_cmp_ps_mask(h, four, _CMP_GE_OQ);
  r = _mm512_mask_mov_ps(r, k, _mm512_add_ps(m1, _mm512_mul_ps(_mm512_sub_ps(h, four), e)));
  g = _mm512_mask_mov_ps(g, k, m1);
  // A grey: every channel l.
  const __mmask16 grey = _mm512_cmp_ps_mask(s, zero, _CMP_EQ_OQ);
  R = ToByte(_mm512_mask_mov_ps(r, grey, l));
  G = ToByte(_mm512_mask_mov_ps(g, grey, l));
  B = ToByte(_mm512_mask_mov_ps(b, grey, l));
}

// Not at least 0: 0; above 1: 1.
LUMORA_WIDE inline __m512 Unit(__m512 v) {
  const __m512 one = _mm512_set1_ps(1.0f);
  v = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_GE_OQ), v);
  return _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(v, one, _CMP_GT_OQ), one);
}
LUMORA_WIDE inline __m512d UnitD(__m512d v) {
  const __m512d one = _mm512_set1_pd(1.0);
  v = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_GE_OQ), v);
  return _mm512_mask_mov_pd(v, _mm512_cmp_pd_mask(v, one, _CMP_GT_OQ), one);
}

LUMORA_WIDE int32_t Hls(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a) {
  const __m512i iR = PixelIndex(P, 2), iG = PixelIndex(P, 1), iB = PixelIndex(P, 0);
  // Back from lanes (B | G << 8 | R << 16) to P-byte pixels.
  alignas(64) uint8_t back[64];
  for (int i = 0; i < 64; ++i) back[i] = static_cast<uint8_t>((i / P) * 4 + i % P);
  const __m512i iBack = _mm512_load_si512(back);
  const __mmask64 used = P == 4 ? ~0ull : (1ull << 48) - 1;
  const __m512 div = _mm512_set1_ps(255.0f);
  const __m512 gain = _mm512_set1_ps(a.gain), offset = _mm512_set1_ps(a.offset);
  const __m512d factor = _mm512_set1_pd(a.factor);
  const int32_t blocks = n / 16;
  for (int32_t k = 0; k < blocks; ++k, px += 16 * P) {
    const __m512i v = _mm512_maskz_loadu_epi8(used, px);
    __m512 h, s, l;
    ToHls(_mm512_div_ps(Channel(v, iR), div), _mm512_div_ps(Channel(v, iG), div), _mm512_div_ps(Channel(v, iB), div),
          h, s, l);
    if (a.sat) {
      const __m512d lo = UnitD(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_castps512_ps256(s)), factor));
      const __m512d hi = UnitD(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_extractf32x8_ps(s, 1)), factor));
      s = _mm512_insertf32x8(_mm512_castps256_ps512(_mm512_cvtpd_ps(lo)), _mm512_cvtpd_ps(hi), 1);
    }
    if (a.light) l = Unit(_mm512_add_ps(_mm512_mul_ps(gain, l), offset));
    __m512i R, G, B;
    FromHls(h, s, l, R, G, B);
    __m512i o = _mm512_or_si512(_mm512_or_si512(B, _mm512_slli_epi32(G, 8)), _mm512_slli_epi32(R, 16));
    if (P == 4) {
      o = _mm512_or_si512(o, _mm512_and_si512(v, _mm512_set1_epi32(static_cast<int>(0xFF000000u))));
      if (keepClear) o = _mm512_mask_mov_epi32(o, _mm512_testn_epi32_mask(v, _mm512_set1_epi32(static_cast<int>(0xFF000000u))), v);
      _mm512_storeu_si512(px, o);
    } else {
      _mm512_mask_storeu_epi8(px, used, _mm512_permutexvar_epi8(iBack, o));
    }
  }
  return blocks * 16;
}

LUMORA_WIDE int32_t Keys(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys) {
  // 16 pixels as B, G, R, (A) in the 32-bit lanes.
  alignas(64) uint8_t spread[64];
  for (int i = 0; i < 64; ++i) spread[i] = static_cast<uint8_t>((i / 4) * P + i % 4);
  const __m512i iSpread = _mm512_load_si512(spread);
  const __mmask64 used = P == 4 ? ~0ull : (1ull << 48) - 1;
  const __m512i low = _mm512_set1_epi32(0xFF), alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i clear = _mm512_set1_epi32(kClearKey);
  const int32_t blocks = n / 16;
  for (int32_t k = 0; k < blocks; ++k, px += 16 * P, keys += 16) {
    __m512i v = _mm512_maskz_loadu_epi8(used, px);
    if (P == 3) v = _mm512_permutexvar_epi8(iSpread, v);
    const __m512i g = _mm512_srli_epi32(v, 8), r = _mm512_srli_epi32(v, 16);
    const __m512i mx = _mm512_and_si512(_mm512_max_epu8(_mm512_max_epu8(v, g), r), low);
    const __m512i mn = _mm512_and_si512(_mm512_min_epu8(_mm512_min_epu8(v, g), r), low);
    __m512i key = _mm512_or_si512(_mm512_slli_epi32(mx, 8), mn);
    if (P == 4 && keepClear) key = _mm512_mask_mov_epi32(key, _mm512_testn_epi32_mask(v, alpha), clear);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys), _mm512_cvtepi32_epi16(key));
  }
  return blocks * 16;
}

}  // namespace

bool Available() { return enabled && Supported(); }

void SetEnabled(bool on) { enabled = on; }

int32_t LutRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
               const uint8_t* tb) {
  if (!Available() || n <= 0) return 0;
  return P == 4 ? Lut32(px, n, keepClear, tr, tg, tb) : Lut24(px, n, tr, tg, tb);
}

int32_t PairKeys(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys) {
  if (!Available() || n <= 0) return 0;
  return Keys(px, n, P, keepClear, keys);
}

int32_t HlsRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a) {
  if (!Available() || n <= 0) return 0;
  return Hls(px, n, P, keepClear, a);
}

}  // namespace filt::wide
