// Table lookups over pixel rows with 64-byte vector permutes, on processors
// that have them (checked at run time); the callers finish every row with
// their plain loops, which give the same bytes.
#include "filters/colour/ColourWide.h"

#include "filters/colour/HlsRows.h"

#include <immintrin.h>

#include <algorithm>

// GCC 12's vector headers start unmasked operations from an undefined
// register, which its flow analysis reports as uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

namespace filt::wide {

namespace {

// The widest lane count the wide paths may use. At 16 the 64-byte paths are allowed; below 16 they
// are off. HlsLanes also checks this value against 8 and 4.
int32_t limit = 16;

bool Supported() {
  // The static local asks the processor once, on the first call. All four feature sets are needed
  // because the wide functions are built for exactly these instructions.
  static const bool s = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
                        __builtin_cpu_supports("avx512vbmi");
  return s;
}

// The wide functions use these instructions without the rest of the program being built for them.
// They are reached only through entry points that first check Supported() (via Available or
// HlsLanes).
#define LUMORA_WIDE __attribute__((target("avx512f,avx512bw,avx512dq,avx512vbmi")))

// A 256-entry byte table as four 64-byte quarters.
struct Table {
  // q[0] holds entries 0..63, q[1] 64..127, q[2] 128..191 and q[3] 192..255.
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
  // Each permute looks up among 128 bytes using the low seven bits of every index byte: lo covers
  // entries 0..127 and hi covers 128..255. The byte's top bit then picks between them. For
  // example, v = 200 has low bits 72, so hi gives q[2..3] byte 72, which is entry 128 + 72 = 200.
  const __m512i lo = _mm512_permutex2var_epi8(t.q[0], v, t.q[1]);
  const __m512i hi = _mm512_permutex2var_epi8(t.q[2], v, t.q[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), lo, hi);
}

// Lanes of channel c (0 blue, 1 green, 2 red) in the 64 bytes that start at
// byte offset `start` of a run of P-byte pixels.
uint64_t ChannelMask(int P, int start, int c) {
  // Example: with P = 3, start = 64 and c = 1, (64 + i) % 3 == 1 holds for i = 0, 3, 6 …, so those
  // bits are set.
  uint64_t m = 0;
  for (int i = 0; i < 64; ++i)
    if ((start + i) % P == c) m |= uint64_t{1} << i;
  return m;
}

LUMORA_WIDE int32_t Lut24(uint8_t* px, int32_t n, const uint8_t* tr, const uint8_t* tg, const uint8_t* tb) {
  const Table R = Load(tr), G = Load(tg), B = Load(tb);
  // The three vectors of a 192-byte block start at offsets 0, 64 and 128. Since 64 and 128 are not
  // multiples of 3, each vector needs its own green and red masks.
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
      // Every byte is looked up in all three tables. Blue is the default, and the masks then put
      // green and red into their byte positions.
      __m512i o = Look(B, v);
      o = _mm512_mask_mov_epi8(o, kg[j], Look(G, v));
      o = _mm512_mask_mov_epi8(o, kr[j], Look(R, v));
      _mm512_storeu_si512(p, o);
    }
  }
  // Only whole 64-pixel blocks are done. The caller maps the last n % 64 pixels.
  return blocks * 64;
}

LUMORA_WIDE int32_t Lut32(uint8_t* px, int32_t n, bool keepClear, const uint8_t* tr, const uint8_t* tg,
                          const uint8_t* tb) {
  const Table R = Load(tr), G = Load(tg), B = Load(tb);
  // ka marks the alpha bytes, which are restored from v so alpha is never changed.
  const __mmask64 kg = ChannelMask(4, 0, 1), kr = ChannelMask(4, 0, 2), ka = ChannelMask(4, 0, 3);
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const int32_t blocks = n / 16;  // 16 pixels = 64 bytes
  for (int32_t k = 0; k < blocks; ++k, px += 64) {
    const __m512i v = _mm512_loadu_si512(px);
    __m512i o = Look(B, v);
    o = _mm512_mask_mov_epi8(o, kg, Look(G, v));
    o = _mm512_mask_mov_epi8(o, kr, Look(R, v));
    o = _mm512_mask_mov_epi8(o, ka, v);
    // testn against 0xFF000000 picks the lanes whose alpha byte is 0. Those whole pixels are put
    // back as they were.
    if (keepClear) o = _mm512_mask_mov_epi32(o, _mm512_testn_epi32_mask(v, alpha), v);
    _mm512_storeu_si512(px, o);
  }
  // Example: n = 37 gives 2 blocks, and 32 is returned.
  return blocks * 16;
}

// ---- 16 pixels at a time in 32-bit lanes ------------------------------------------------

// Calls fn(v, i) for every 16 pixels of the row's leading whole blocks, v
// holding pixels i .. i + 15 as blue, green, red (and alpha) in its 32-bit
// lanes; in 24-bit rows the fourth byte of a lane is the next pixel's blue.
// With Write the lanes fn returns go back in place (their fourth byte only
// in 32-bit rows). 32-bit rows go 16 pixels at a time, 24-bit rows 64 (three
// whole vectors, so that no load or store is partial).
template <bool Write, class Fn>
LUMORA_WIDE int32_t Groups(uint8_t* px, int32_t n, int32_t P, Fn&& fn) {
  if (P == 4) {
    const int32_t blocks = n / 16;
    for (int32_t j = 0; j < blocks; ++j, px += 64) {
      const __m512i o = fn(_mm512_loadu_si512(px), j * 16);
      if constexpr (Write) _mm512_storeu_si512(px, o);
    }
    return blocks * 16;
  }
  // Group g of a block starts at byte 48 g: in the pair (v0, v1) at 0 and
  // 48, in the pair (v1, v2) at 32 and 80.
  alignas(64) uint8_t sp[4][64], bk[3][64];
  // A group is 16 three-byte pixels (48 bytes) spread into 16 four-byte lanes. Group 2 starts at
  // block byte 96, which is byte 32 of the pair (v1, v2). Group 3 starts at block byte 144, which
  // is byte 80 of that pair.
  const int base[4] = {0, 48, 32, 80};
  for (int g = 0; g < 4; ++g)
    for (int i = 0; i < 64; ++i) sp[g][i] = static_cast<uint8_t>((base[g] + (i / 4) * 3 + i % 4) & 127);
  // Output byte j of vector w comes from group lane byte (k / 3) * 4 + k % 3
  // of the first or (plus 64) the second of two neighbouring groups.
  auto lane = [](int k) { return (k / 3) * 4 + k % 3; };
  // The way back drops each lane's fourth byte. Block byte 50 is pixel 16's red; it is bk[0][50] =
  // 64 + lane(2), which is byte 2 of group 1's lane 0.
  for (int j = 0; j < 64; ++j) {
    bk[0][j] = static_cast<uint8_t>(j < 48 ? lane(j) : 64 + lane(j - 48));
    // Bytes 64..95 of the block are group 1's packed bytes 16..47, because group 1 starts at byte
    // 48. Bytes 96..127 are group 2's packed bytes 0..31.
    bk[1][j] = static_cast<uint8_t>(j < 32 ? lane(16 + j) : 64 + lane(j - 32));
    bk[2][j] = static_cast<uint8_t>(j < 16 ? lane(32 + j) : 64 + lane(j - 16));
  }
  __m512i S[4], B[3];
  // The index tables are declared alignas(64), so aligned loads can be used on them.
  for (int g = 0; g < 4; ++g) S[g] = _mm512_load_si512(sp[g]);
  for (int w = 0; w < 3; ++w) B[w] = _mm512_load_si512(bk[w]);
  const int32_t blocks = n / 64;
  for (int32_t j = 0; j < blocks; ++j, px += 192) {
    const __m512i v0 = _mm512_loadu_si512(px), v1 = _mm512_loadu_si512(px + 64), v2 = _mm512_loadu_si512(px + 128);
    // Group g of block j holds pixels 64 j + 16 g onward, which is the index fn receives.
    const __m512i o0 = fn(_mm512_permutex2var_epi8(v0, S[0], v1), j * 64);
    const __m512i o1 = fn(_mm512_permutex2var_epi8(v0, S[1], v1), j * 64 + 16);
    const __m512i o2 = fn(_mm512_permutex2var_epi8(v1, S[2], v2), j * 64 + 32);
    const __m512i o3 = fn(_mm512_permutex2var_epi8(v1, S[3], v2), j * 64 + 48);
    // Only the three channel bytes of each lane reach the row, so in 24-bit rows whatever fn puts
    // in a lane's fourth byte is not stored.
    if constexpr (Write) {
      _mm512_storeu_si512(px, _mm512_permutex2var_epi8(o0, B[0], o1));
      _mm512_storeu_si512(px + 64, _mm512_permutex2var_epi8(o1, B[1], o2));
      _mm512_storeu_si512(px + 128, _mm512_permutex2var_epi8(o2, B[2], o3));
    }
  }
  // Like the 32-bit branch, this returns whole blocks only. For example, n = 130 gives 128.
  return blocks * 64;
}

LUMORA_WIDE inline __m512i Chan(__m512i v, int c) {
  // c is 0 for blue, 1 for green and 2 for red. The result is a whole number 0..255 in each lane.
  return _mm512_and_si512(_mm512_srli_epi32(v, 8 * c), _mm512_set1_epi32(0xFF));
}
LUMORA_WIDE inline __m512i AlphaOf(__m512i v) {
  // This keeps the alpha byte in its place for putting the pixel back together.
  return _mm512_and_si512(v, _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
}
// Lanes of 32-bit pixels whose alpha is 0 (none in 24-bit rows).
LUMORA_WIDE inline __mmask16 ClearLanes(__m512i v, int P, bool keepClear) {
  // 24-bit rows have no alpha, and their fourth lane byte belongs to a neighbouring pixel, so no
  // lane counts as clear there.
  if (P == 4 && keepClear) return _mm512_testn_epi32_mask(v, _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
  return 0;
}

// ---- HLS ----------------------------------------------------------------------------

// The scalar conversions' operations, lane by lane, in the same order.
LUMORA_WIDE inline void ToHls(__m512 r, __m512 g, __m512 b, __m512& h, __m512& s, __m512& l) {
  const __m512 one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f);
  const __m512 mx = _mm512_max_ps(_mm512_max_ps(r, g), b);
  const __m512 mn = _mm512_min_ps(_mm512_min_ps(r, g), b);
  l = _mm512_div_ps(_mm512_add_ps(mx, mn), two);
  // In grey lanes mx equals mn, so d is 0 and the divisions below give no usable number. The
  // zero-masked moves set s and h to 0 in those lanes.
  const __mmask16 grey = _mm512_cmp_ps_mask(mx, mn, _CMP_EQ_OQ);
  const __mmask16 dark = _mm512_cmp_ps_mask(l, _mm512_set1_ps(0.5f), _CMP_LT_OQ);
  const __m512 d = _mm512_sub_ps(mx, mn);
  // The denominator is mx + mn when l < 0.5, and 2 − mx − mn otherwise.
  const __m512 den = _mm512_mask_mov_ps(_mm512_sub_ps(_mm512_sub_ps(two, mx), mn), dark, _mm512_add_ps(mx, mn));
  s = _mm512_maskz_mov_ps(static_cast<__mmask16>(~grey), _mm512_div_ps(d, den));
  const __m512 hr = _mm512_div_ps(_mm512_sub_ps(g, b), d);
  const __m512 hg = _mm512_add_ps(_mm512_div_ps(_mm512_sub_ps(b, r), d), two);
  const __m512 hb = _mm512_add_ps(_mm512_div_ps(_mm512_sub_ps(r, g), d), _mm512_set1_ps(4.0f));
  // The later masked move wins, so red takes ties over green, and green over blue. For example, r
  // = g = mx uses hr.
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
  // cvtps rounds by the current rounding mode, which is halves to even by default. For example,
  // 0.5 gives 127.5 and then 128.
  v = _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(v, one, _CMP_GT_OQ), one);
  __m512 x = _mm512_mul_ps(v, top);
  x = _mm512_mask_mov_ps(top, _mm512_cmp_ps_mask(x, top, _CMP_LT_OQ), x);
  // Negative values convert to negative integers, which the maximum with 0 raises to 0.
  return _mm512_max_epi32(_mm512_cvtps_epi32(x), _mm512_setzero_si512());
}

LUMORA_WIDE inline void FromHls(__m512 h, __m512 s, __m512 l, __m512i& R, __m512i& G, __m512i& B) {
  const __m512 one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f), zero = _mm512_setzero_ps();
  const __mmask16 dark = _mm512_cmp_ps_mask(l, _mm512_set1_ps(0.5f), _CMP_LT_OQ);
  // m1 is l(1 − s) below l = 0.5 and l − s(1 − l) otherwise. m2 = 2l − m1 is the larger of the
  // pair.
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
  // GE_OQ is false for NaN, so NaN becomes 0 along with negatives.
  v = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_GE_OQ), v);
  return _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(v, one, _CMP_GT_OQ), one);
}
LUMORA_WIDE inline __m512d UnitD(__m512d v) {
  const __m512d one = _mm512_set1_pd(1.0);
  v = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_GE_OQ), v);
  return _mm512_mask_mov_pd(v, _mm512_cmp_pd_mask(v, one, _CMP_GT_OQ), one);
}

LUMORA_WIDE int32_t Hls(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a) {
  const __m512 div = _mm512_set1_ps(255.0f);
  const __m512 gain = _mm512_set1_ps(a.gain), offset = _mm512_set1_ps(a.offset);
  const __m512d factor = _mm512_set1_pd(a.factor), plus = _mm512_set1_pd(a.plus);
  const HlsTables* t = a.tables;
  Table TR{}, TG{}, TB{};
  // With tables, each channel first goes through its byte table and the converted colour comes
  // from the looked-up bytes. Without tables, the pixel's own bytes are used.
  if (t) TR = Load(t->r), TG = Load(t->g), TB = Load(t->b);
  const __mmask64 kg = ChannelMask(4, 0, 1), kr = ChannelMask(4, 0, 2);
  // s as doubles in two halves, f applied, back to singles.
  auto wide = [](__m512 s, auto f) LUMORA_WIDE {
    const __m512d lo = f(_mm512_cvtps_pd(_mm512_castps512_ps256(s)));
    const __m512d hi = f(_mm512_cvtps_pd(_mm512_extractf32x8_ps(s, 1)));
    return _mm512_insertf32x8(_mm512_castps256_ps512(_mm512_cvtpd_ps(lo)), _mm512_cvtpd_ps(hi), 1);
  };
  return Groups<true>(px, n, P, [&](__m512i v, int32_t) LUMORA_WIDE {
    __m512i c = v;
    if (t) {
      c = Look(TB, v);
      c = _mm512_mask_mov_epi8(c, kg, Look(TG, v));
      c = _mm512_mask_mov_epi8(c, kr, Look(TR, v));
    }
    __m512 h, s, l;
    ToHls(_mm512_div_ps(_mm512_cvtepi32_ps(Chan(c, 2)), div), _mm512_div_ps(_mm512_cvtepi32_ps(Chan(c, 1)), div),
          _mm512_div_ps(_mm512_cvtepi32_ps(Chan(c, 0)), div), h, s, l);
    // The adjustments apply in a fixed order: saturation factor, then saturation offset, then
    // lightness gain and offset.
    if (a.sat) s = wide(s, [&](__m512d x) LUMORA_WIDE { return UnitD(_mm512_mul_pd(x, factor)); });
    if (a.raise) s = wide(s, [&](__m512d x) LUMORA_WIDE { return UnitD(_mm512_add_pd(x, plus)); });
    if (a.light) l = Unit(_mm512_add_ps(_mm512_mul_ps(gain, l), offset));
    __m512i R, G, B;
    FromHls(h, s, l, R, G, B);
    const __m512i o = _mm512_or_si512(_mm512_or_si512(B, _mm512_slli_epi32(G, 8)),
                                      _mm512_or_si512(_mm512_slli_epi32(R, 16), AlphaOf(v)));
    // Clear 32-bit pixels go back whole; the other lanes take the new channels and keep their own
    // alpha.
    return _mm512_mask_mov_epi32(o, ClearLanes(v, P, keepClear), v);
  });
}

LUMORA_WIDE int32_t Keys(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys) {
  // Each key is max << 8 | min of the pixel's channels. For example, blue 10, green 200 and red 50
  // give 200 × 256 + 10. Clear lanes get kClearKey.
  const __m512i low = _mm512_set1_epi32(0xFF), clear = _mm512_set1_epi32(kClearKey);
  return Groups<false>(const_cast<uint8_t*>(px), n, P, [&](__m512i v, int32_t i) LUMORA_WIDE {
    const __m512i g = _mm512_srli_epi32(v, 8), r = _mm512_srli_epi32(v, 16);
    // After the shifts, byte 0 of each lane holds blue, green and red in the three vectors. The
    // byte-wise max and min over them are right in that byte, and the 0xFF mask drops the rest.
    const __m512i mx = _mm512_and_si512(_mm512_max_epu8(_mm512_max_epu8(v, g), r), low);
    const __m512i mn = _mm512_and_si512(_mm512_min_epu8(_mm512_min_epu8(v, g), r), low);
    __m512i key = _mm512_or_si512(_mm512_slli_epi32(mx, 8), mn);
    key = _mm512_mask_mov_epi32(key, ClearLanes(v, P, keepClear), clear);
    // The keys fit in 16 bits, so narrowing stores 16 keys at keys + i.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i), _mm512_cvtepi32_epi16(key));
    return v;
  });
}

// ---- pixels as 32-bit lanes ---------------------------------------------------------------

// 16 pixels: blue, green and red as whole numbers in 32-bit lanes.
struct Lanes {
  __m512i b, g, r;
};

// Runs K::Apply on every 16 pixels of the row; lanes it leaves out keep
// their pixels.
template <class K>
LUMORA_WIDE int32_t Loop(uint8_t* px, int32_t n, int32_t P, bool keepClear, const K& k) {
  return Groups<true>(px, n, P, [&](__m512i v, int32_t) LUMORA_WIDE {
    // Apply sees the channels as whole numbers and returns a mask of the lanes it changed.
    Lanes c{Chan(v, 0), Chan(v, 1), Chan(v, 2)};
    const __mmask16 done = k.Apply(c);
    const __m512i o = _mm512_or_si512(_mm512_or_si512(c.b, _mm512_slli_epi32(c.g, 8)),
                                      _mm512_or_si512(_mm512_slli_epi32(c.r, 16), AlphaOf(v)));
    // Lanes that Apply did not mark, and clear 32-bit pixels, keep their original pixel.
    return _mm512_mask_mov_epi32(o, static_cast<__mmask16>(~done | ClearLanes(v, P, keepClear)), v);
  });
}

// Rounded half to even and clamped to 0..255, of 16 doubles in two halves.
LUMORA_WIDE inline __m512i Bytes(__m512d lo, __m512d hi) {
  // cvtpd rounds by the current mode (halves to even by default), and the result is then clamped
  // to 0..255.
  const __m512i v = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtpd_epi32(lo)), _mm512_cvtpd_epi32(hi), 1);
  return _mm512_min_epi32(_mm512_max_epi32(v, _mm512_setzero_si512()), _mm512_set1_epi32(255));
}
LUMORA_WIDE inline __m512d Lo(__m512i v) { return _mm512_cvtepi32_pd(_mm512_castsi512_si256(v)); }
LUMORA_WIDE inline __m512d Hi(__m512i v) { return _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(v, 1)); }

// (x + y) / 2 rounded half to even.
LUMORA_WIDE inline __m512i Avg(__m512i x, __m512i y) {
  const __m512i s = _mm512_add_epi32(x, y), one = _mm512_set1_epi32(1);
  const __m512i h = _mm512_srli_epi32(s, 1);
  // Adding the low bit of h only when both s and h are odd rounds halves to even. Example: 3 + 4
  // gives 3.5, rounded to 4; 1 + 4 gives 2.5, rounded to 2.
  return _mm512_add_epi32(h, _mm512_and_si512(_mm512_and_si512(s, one), _mm512_and_si512(h, one)));
}

struct LumaK {
  Table r, g, b;
  LUMORA_WIDE __mmask16 Apply(Lanes& c) const {
    const __m512d wr = _mm512_set1_pd(0.299), wg = _mm512_set1_pd(0.587), wb = _mm512_set1_pd(0.114);
    auto y = [&](__m512d R, __m512d G, __m512d B) LUMORA_WIDE {
      return _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(R, wr), _mm512_mul_pd(G, wg)), _mm512_mul_pd(B, wb));
    };
    // k holds the luminance 0..255 in each lane's low byte, with zeros above. Look maps every
    // byte, so the 0xFF masks below keep only the low byte's result.
    const __m512i k = Bytes(y(Lo(c.r), Lo(c.g), Lo(c.b)), y(Hi(c.r), Hi(c.g), Hi(c.b)));
    const __m512i low = _mm512_set1_epi32(0xFF);
    c.r = _mm512_and_si512(Look(r, k), low);
    c.g = _mm512_and_si512(Look(g, k), low);
    c.b = _mm512_and_si512(Look(b, k), low);
    return 0xFFFF;
  }
};

struct SumK {
  double base[3], step[3];
  LUMORA_WIDE __mmask16 Apply(Lanes& c) const {
    // S runs 0..765, as in the SumRamps tables, but base + S step is computed directly here.
    const __m512i S = _mm512_add_epi32(_mm512_add_epi32(c.r, c.g), c.b);
    const __m512d lo = Lo(S), hi = Hi(S);
    __m512i* out[3] = {&c.r, &c.g, &c.b};
    for (int i = 0; i < 3; ++i) {
      const __m512d bs = _mm512_set1_pd(base[i]), st = _mm512_set1_pd(step[i]);
      *out[i] = Bytes(_mm512_add_pd(bs, _mm512_mul_pd(lo, st)), _mm512_add_pd(bs, _mm512_mul_pd(hi, st)));
    }
    return 0xFFFF;
  }
};

struct DesatK {
  LUMORA_WIDE __mmask16 Apply(Lanes& c) const {
    const __m512i mx = _mm512_max_epi32(_mm512_max_epi32(c.r, c.g), c.b);
    const __m512i mn = _mm512_min_epi32(_mm512_min_epi32(c.r, c.g), c.b);
    // All three channels become (max + min) / 2, rounded half to even.
    c.r = c.g = c.b = Avg(mx, mn);
    return 0xFFFF;
  }
};

struct ReplaceK {
  int32_t p[3], b[3], tol;
  LUMORA_WIDE __mmask16 Apply(Lanes& c) const {
    __m512i* ch[3] = {&c.r, &c.g, &c.b};
    const __m512i t = _mm512_set1_epi32(tol), zero = _mm512_setzero_si512(), top = _mm512_set1_epi32(255);
    __mmask16 match = 0xFFFF;
    __m512i to[3];
    for (int i = 0; i < 3; ++i) {
      // d is the channel minus p. A lane matches only when |d| ≤ tol in all three channels, and
      // gets b + d clamped. Example: p 100, tol 5, channel 103 and b 50 give 53.
      const __m512i d = _mm512_sub_epi32(*ch[i], _mm512_set1_epi32(p[i]));
      match &= _mm512_cmp_epi32_mask(_mm512_abs_epi32(d), t, _MM_CMPINT_LE);
      to[i] = _mm512_min_epi32(_mm512_max_epi32(_mm512_add_epi32(_mm512_set1_epi32(b[i]), d), zero), top);
    }
    for (int i = 0; i < 3; ++i) *ch[i] = to[i];
    return match;
  }
};

struct SoftK {
  int32_t style;
  LUMORA_WIDE __mmask16 Apply(Lanes& c) const {
    const __m512i zero = _mm512_setzero_si512();
    switch (style) {
      // Styles 1..4 are listed and the default serves 5, since SoftRow passes only 1..5. Example
      // for style 3: blue becomes green/2 and green becomes red/2, both rounded half to even.
      case 1: c.g = c.b = Avg(c.g, c.b); break;
      case 2: c.r = c.g = Avg(c.r, c.g); break;
      case 3: c.b = Avg(c.g, zero); c.g = Avg(c.r, zero); break;
      case 4: c.b = Avg(c.g, zero); c.r = c.g = Avg(c.r, zero); break;
      default: c.r = c.b = Avg(c.r, c.b); break;
    }
    return 0xFFFF;
  }
};

struct HardK {
  int32_t style;
  const double* k;
  LUMORA_WIDE __mmask16 Apply(Lanes& c) const {
    __m512i *x, *y, *boost;
    // Style 1 averages green and blue and scales red, style 2 averages red and blue and scales
    // green, and other styles average red and green and scale blue.
    if (style == 1) x = &c.g, y = &c.b, boost = &c.r;
    else if (style == 2) x = &c.r, y = &c.b, boost = &c.g;
    else x = &c.r, y = &c.g, boost = &c.b;
    const __m512i a = Avg(*x, *y);
    // Each lane's average 0..255 indexes k with an 8-byte stride, so k must hold 256 doubles.
    const __m512d klo = _mm512_i32gather_pd(_mm512_castsi512_si256(a), k, 8);
    const __m512d khi = _mm512_i32gather_pd(_mm512_extracti64x4_epi64(a, 1), k, 8);
    *boost = Bytes(_mm512_mul_pd(klo, Lo(*boost)), _mm512_mul_pd(khi, Hi(*boost)));
    *x = *y = a;
    return 0xFFFF;
  }
};

LUMORA_WIDE int32_t Sums(const uint8_t* px, int32_t n, int32_t P, bool keepClear, int64_t* sums, int64_t& counted) {
  __m512i acc[3] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
  int64_t c = 0, groups = 0;
  const int32_t did = Groups<false>(const_cast<uint8_t*>(px), n, P, [&](__m512i v, int32_t) LUMORA_WIDE {
    const __mmask16 k = static_cast<__mmask16>(~ClearLanes(v, P, keepClear));
    // The popcount counts the pixels that are not clear, which are the only ones added.
    c += __builtin_popcount(k);
    for (int ch = 0; ch < 3; ++ch) acc[ch] = _mm512_mask_add_epi32(acc[ch], k, acc[ch], Chan(v, ch));
    // A lane gains at most 255 per group, so 65536 groups give at most 16,711,680. The sums are
    // moved into the 64-bit totals then, before a lane could approach 2^31.
    if (++groups == 65536) {  // lanes stay far below 2^31
      for (int ch = 0; ch < 3; ++ch) {
        sums[ch] += _mm512_reduce_add_epi32(acc[ch]);
        acc[ch] = _mm512_setzero_si512();
      }
      groups = 0;
    }
    return v;
  });
  // This adds the sums from the groups gathered since the last move.
  for (int ch = 0; ch < 3; ++ch) sums[ch] += _mm512_reduce_add_epi32(acc[ch]);
  counted += c;
  return did;
}

LUMORA_WIDE int32_t Extremes(const uint8_t* px, int32_t n, int32_t P, bool keepClear, int* mx, int* mn) {
  return Groups<false>(const_cast<uint8_t*>(px), n, P, [&](__m512i v, int32_t) LUMORA_WIDE {
    const __mmask16 k = static_cast<__mmask16>(~ClearLanes(v, P, keepClear));
    // When every lane is clear, the extremes stay as they are.
    if (k == 0) return v;
    for (int ch = 0; ch < 3; ++ch) {
      const __m512i c = Chan(v, ch);
      // When no lane exceeds the current maximum, one masked reduce updates the minimum. Only
      // otherwise are the lanes walked one by one.
      if (_mm512_mask_reduce_max_epi32(k, c) <= mx[ch]) {
        // Nothing here raises the maximum: every value meets the minimum.
        mn[ch] = std::min(mn[ch], _mm512_mask_reduce_min_epi32(k, c));
        continue;
      }
      alignas(64) int32_t lane[16];
      _mm512_store_si512(lane, c);
      for (int i = 0; i < 16; ++i) {
        if (!(k >> i & 1)) continue;
        if (lane[i] > mx[ch]) mx[ch] = lane[i];
        else if (lane[i] < mn[ch]) mn[ch] = lane[i];
      }
    }
    return v;
  });
}

LUMORA_WIDE int32_t Lumas(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys) {
  // Clear lanes get kClearLuma in place of a luminance.
  const __m512i clear = _mm512_set1_epi32(kClearLuma);
  const __m512d wr = _mm512_set1_pd(0.299), wg = _mm512_set1_pd(0.587), wb = _mm512_set1_pd(0.114);
  return Groups<false>(const_cast<uint8_t*>(px), n, P, [&](__m512i v, int32_t i) LUMORA_WIDE {
    const __m512i b = Chan(v, 0), g = Chan(v, 1), r = Chan(v, 2);
    const __m512d ylo = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(Lo(r), wr), _mm512_mul_pd(Lo(g), wg)),
                                      _mm512_mul_pd(Lo(b), wb));
    const __m512d yhi = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(Hi(r), wr), _mm512_mul_pd(Hi(g), wg)),
                                      _mm512_mul_pd(Hi(b), wb));
    // The luminance is 0.299 R + 0.587 G + 0.114 B in doubles, rounded and clamped by Bytes.
    const __m512i y = _mm512_mask_mov_epi32(Bytes(ylo, yhi), ClearLanes(v, P, keepClear), clear);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i), _mm512_cvtepi32_epi16(y));
    return v;
  });
}

}  // namespace

// Both the limit and the processor must allow the 64-byte paths.
bool Available() { return limit >= 16 && Supported(); }

void SetEnabled(bool on) { limit = on ? 16 : 0; }

// Example: Limit(8) turns off every 16-lane path but leaves the 8-lane HLS path, on processors
// that HasAvx2 reports.
void Limit(int32_t n) { limit = n; }

int32_t HlsLanes() {
  // The lane count falls from 16 to 8 to 4. The 4-lane choice checks no processor feature, and a
  // limit below 4 gives 0.
  if (limit >= 16 && Supported()) return 16;
  if (limit >= 8 && HasAvx2()) return 8;
  return limit >= 4 ? 4 : 0;
}

// fr, fg and fb hold the table bytes as 0..1 floats, each byte divided by 255.
HlsTables::HlsTables(const uint8_t* tr, const uint8_t* tg, const uint8_t* tb) {
  for (int v = 0; v < 256; ++v) {
    r[v] = tr[v], g[v] = tg[v], b[v] = tb[v];
    fr[v] = r[v] / 255.0f, fg[v] = g[v] / 255.0f, fb[v] = b[v] / 255.0f;
  }
}

int32_t LutRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
               const uint8_t* tb) {
  // Returning 0 leaves the whole row to the caller's plain loop. This holds for every entry point
  // below.
  if (!Available() || n <= 0) return 0;
  return P == 4 ? Lut32(px, n, keepClear, tr, tg, tb) : Lut24(px, n, tr, tg, tb);
}

int32_t PairKeys(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys) {
  if (!Available() || n <= 0) return 0;
  return Keys(px, n, P, keepClear, keys);
}

int32_t LumaRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
                const uint8_t* tb) {
  if (!Available() || n <= 0) return 0;
  return Loop(px, n, P, keepClear, LumaK{Load(tr), Load(tg), Load(tb)});
}

int32_t SumRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const double* base, const double* step) {
  if (!Available() || n <= 0) return 0;
  return Loop(px, n, P, keepClear, SumK{{base[0], base[1], base[2]}, {step[0], step[1], step[2]}});
}

int32_t DesatRow(uint8_t* px, int32_t n, int32_t P) {
  if (!Available() || n <= 0) return 0;
  return Loop(px, n, P, false, DesatK{});
}

int32_t ReplaceRow(uint8_t* px, int32_t n, int32_t P, const int32_t* p, const int32_t* b, int32_t tol) {
  if (!Available() || n <= 0) return 0;
  return Loop(px, n, P, false, ReplaceK{{p[0], p[1], p[2]}, {b[0], b[1], b[2]}, tol});
}

int32_t SoftRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, int32_t style) {
  // Styles outside 1..5 return 0, so the caller's plain loop handles them.
  if (!Available() || n <= 0 || style < 1 || style > 5) return 0;
  return Loop(px, n, P, keepClear, SoftK{style});
}

int32_t HardRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, int32_t style, const double* k256) {
  // Only styles 1..3 take this path; other styles return 0.
  if (!Available() || n <= 0 || style < 1 || style > 3) return 0;
  return Loop(px, n, P, keepClear, HardK{style, k256});
}

int32_t SumsRow(const uint8_t* px, int32_t n, int32_t P, bool keepClear, int64_t* sums, int64_t& counted) {
  if (!Available() || n <= 0) return 0;
  return Sums(px, n, P, keepClear, sums, counted);
}

int32_t ExtremesRow(const uint8_t* px, int32_t n, int32_t P, bool keepClear, int* mx, int* mn) {
  if (!Available() || n <= 0) return 0;
  return Extremes(px, n, P, keepClear, mx, mn);
}

int32_t LumaKeys(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys) {
  if (!Available() || n <= 0) return 0;
  return Lumas(px, n, P, keepClear, keys);
}

int32_t HlsRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a) {
  if (n <= 0) return 0;
  // Lane counts without a case here return 0.
  switch (HlsLanes()) {
    case 16:
      return Hls(px, n, P, keepClear, a);
    case 8:
      return HlsRow8(px, n, P, keepClear, a);
    case 4:
      return HlsRow4(px, n, P, keepClear, a);
    default:
      return 0;
  }
}

}  // namespace filt::wide
