/*
 * Counts per-level histograms of red, green, blue, grey and their sum over a rectangle of an 8, 24
 * or 32-bit DIB. It draws one of them, or an RGB composite, into OutputHdc_ and gives statistics
 * from the tables. For 24 and 32 bits, each row is cut into pieces. A key maker chosen once by
 * processor support (scalar, four-lane or eight-lane) turns the pixels into two 16-bit pair keys.
 * The keys are counted in two 65537-slot tallies and folded into the level tables. 8-bit images
 * are counted by index and mapped through the palette. 调整色阶 remaps the RGB tables through levels
 * settings into all_ for a preview.
 */
#include "dialogs/adjust/cDibSectionHistgram.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "image/cDIB.h"
#include "image/mDataPtr.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"

using plat::CLng;

namespace {

// Colours are GDI COLORREFs, whose low byte is red, so red is 0x0000FF.
constexpr uint32_t kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

// Grey = 0.587 G + 0.299 R + 0.114 B in double precision, in that order; the
// products are the same doubles whether tabulated or computed per pixel.
struct GreyTables {
  double g[256], r[256], b[256];
  GreyTables() {
    for (int i = 0; i < 256; ++i) {
      g[i] = 0.587 * i;
      r[i] = 0.299 * i;
      b[i] = 0.114 * i;
    }
  }
  // Halves to even (the rounding mode nothing changes).
  int Grey(int R, int G, int B) const { return static_cast<int>(std::lrint(g[G] + r[R] + b[B])); }
};

const GreyTables& Greys() {
  static const GreyTables t;
  return t;
}

// The count keeps two tables of pairs, (red, green) and (blue, grey): two
// counters a pixel instead of four, folded into the level tables at the end.
// A row is taken in pieces of kPiece pixels: a pass turns a piece's pixels
// into the two keys (kept in the first level cache beside the hot lines of
// the tables), a second pass counts them. A pixel of alpha 0 gets kSkip in
// both.
constexpr uint32_t kSkip = 65536;
constexpr int32_t kPiece = 256;

struct Tally {
  // Slot kSkip (65536) sits past every real key and collects transparent pixels, so the fold never
  // reads it.
  uint32_t rg[kSkip + 1] = {};  // red << 8 | green
  uint32_t by[kSkip + 1] = {};  // blue << 8 | grey
};

// The grey by integers: 1000 x grey is exact there; only a sum that lies
// exactly on a half needs the double computation to decide its rounding.
inline uint32_t GreyScalar(const GreyTables& gt, int R, int G, int B) {
  // For R = 255, G = 0, B = 0, v is 76245 and the grey is (76745) / 1000 = 76. The tabulated
  // doubles are inexact, so an exact integer half is decided by them, matching the double formula.
  const int v = 587 * G + 299 * R + 114 * B;
  return static_cast<uint32_t>(v % 1000 == 500 ? gt.Grey(R, G, B) : (v + 500) / 1000);
}

template <int Bpp, bool Alpha>
inline void KeysScalar(const GreyTables& gt, const uint8_t* p, int32_t x, int32_t n, uint32_t* krg,
                       uint32_t* kby) {
  for (; x < n; ++x) {
    const uint8_t* q = p + x * Bpp;
    if (Alpha && q[3] == 0) {
      krg[x] = kby[x] = kSkip;
    } else {
      // Pixel bytes are B, G, R(, A). For B 10, G 20, R 30, krg is 30 x 256 + 20 = 7700.
      krg[x] = uint32_t{q[2]} << 8 | q[1];
      kby[x] = uint32_t{q[0]} << 8 | GreyScalar(gt, q[2], q[1], q[0]);
    }
  }
}

// The grey of the pixels whose bit is set in `halves` (1000 x grey ends in
// 500), by the double computation; transparent pixels keep kSkip.
template <int Bpp>
void FixHalves(const GreyTables& gt, const uint8_t* p, int32_t x, int halves, uint32_t* kby) {
  // Each step clears the lowest set bit; its position is the lane offset from x.
  for (; halves; halves &= halves - 1) {
    const int32_t i = x + __builtin_ctz(static_cast<unsigned>(halves));
    // A transparent lane can still carry a halves bit from the vector pass, so its kSkip keys are
    // kept.
    if (kby[i] == kSkip) continue;
    const uint8_t* q = p + i * Bpp;
    kby[i] = uint32_t{q[0]} << 8 | static_cast<uint32_t>(gt.Grey(q[2], q[1], q[0]));
  }
}

// Four pixels in 32-bit lanes (B, G, R, A) to their keys; `halves` gets a bit
// for each lane whose 1000 x grey ends in 500.
template <bool Alpha>
inline void Keys4(__m128i px, uint32_t* krg, uint32_t* kby, int& halves) {
  // Masking with 0x00FF00FF leaves blue in each lane's low word and red in its high word. madd
  // against 114 and 299 then gives 114 B + 299 R. Green's high word is 0, so its madd gives 587 G.
  const __m128i br = _mm_and_si128(px, _mm_set1_epi32(0x00FF00FF));
  const __m128i g = _mm_and_si128(_mm_srli_epi32(px, 8), _mm_set1_epi32(0xFF));
  const __m128i v = _mm_add_epi32(_mm_madd_epi16(br, _mm_set1_epi32(299 << 16 | 114)),
                                  _mm_madd_epi16(g, _mm_set1_epi32(587)));
  // (v + 500) / 1000 for v <= 255000: exact in single precision, truncated.
  const __m128 f = _mm_cvtepi32_ps(_mm_add_epi32(v, _mm_set1_epi32(500)));
  const __m128i q = _mm_cvttps_epi32(_mm_mul_ps(f, _mm_set1_ps(0.001f)));
  // q x 1000 equals v + 500 only when v ends in 500: exactly the pixels whose rounding the double
  // computation must decide.
  halves = _mm_movemask_ps(_mm_cmpeq_ps(_mm_mul_ps(_mm_cvtepi32_ps(q), _mm_set1_ps(1000.0f)), f));
  // Shifting out blue leaves green in byte 0 and red in byte 1, which is R << 8 | G.
  __m128i rg = _mm_and_si128(_mm_srli_epi32(px, 8), _mm_set1_epi32(0xFFFF));
  __m128i by = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(px, _mm_set1_epi32(0xFF)), 8), q);
  if (Alpha) {
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(px, 24), _mm_setzero_si128());
    const __m128i skip = _mm_and_si128(clear, _mm_set1_epi32(kSkip));
    rg = _mm_or_si128(_mm_andnot_si128(clear, rg), skip);
    by = _mm_or_si128(_mm_andnot_si128(clear, by), skip);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(krg), rg);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(kby), by);
}

// The same for eight pixels at once, where the processor has AVX2: `raw`
// holds pixels 0-3 from byte 0 of its low half and 4-7 from byte 0 of its
// high half, Bpp bytes each. Byte shuffles lay out the madd operands (blue
// and red words; green and 1 against 587 and 500, the rounding term) and the
// two keys straight from the pixel bytes.
template <int Bpp>
__attribute__((target("avx2"))) inline void Keys8(__m256i raw, uint32_t* krg, uint32_t* kby, int& halves) {
  // _mm256_shuffle_epi8 indexes within each 128-bit half, so both halves use the same offsets 0,
  // Bpp, 2 Bpp and 3 Bpp. A -1 index yields a zero byte.
  constexpr int B0 = 0, B1 = Bpp, B2 = 2 * Bpp, B3 = 3 * Bpp;
  const __m256i toBR = _mm256_setr_epi8(B0, -1, B0 + 2, -1, B1, -1, B1 + 2, -1, B2, -1, B2 + 2, -1, B3, -1, B3 + 2, -1,
                                        B0, -1, B0 + 2, -1, B1, -1, B1 + 2, -1, B2, -1, B2 + 2, -1, B3, -1, B3 + 2, -1);
  const __m256i toG = _mm256_setr_epi8(B0 + 1, -1, -1, -1, B1 + 1, -1, -1, -1, B2 + 1, -1, -1, -1, B3 + 1, -1, -1, -1,
                                       B0 + 1, -1, -1, -1, B1 + 1, -1, -1, -1, B2 + 1, -1, -1, -1, B3 + 1, -1, -1, -1);
  const __m256i toRG = _mm256_setr_epi8(B0 + 1, B0 + 2, -1, -1, B1 + 1, B1 + 2, -1, -1, B2 + 1, B2 + 2, -1, -1, B3 + 1,
                                        B3 + 2, -1, -1, B0 + 1, B0 + 2, -1, -1, B1 + 1, B1 + 2, -1, -1, B2 + 1, B2 + 2,
                                        -1, -1, B3 + 1, B3 + 2, -1, -1);
  const __m256i toB = _mm256_setr_epi8(-1, B0, -1, -1, -1, B1, -1, -1, -1, B2, -1, -1, -1, B3, -1, -1,
                                       -1, B0, -1, -1, -1, B1, -1, -1, -1, B2, -1, -1, -1, B3, -1, -1);
  const __m256i br = _mm256_shuffle_epi8(raw, toBR);
  // The 1 in each high word is multiplied by 500 in the madd, so v already includes the rounding
  // term.
  const __m256i g1 = _mm256_or_si256(_mm256_shuffle_epi8(raw, toG), _mm256_set1_epi32(1 << 16));
  // 1000 x grey + 500 = 114 B + 299 R + 587 G + 500.
  const __m256i v = _mm256_add_epi32(_mm256_madd_epi16(br, _mm256_set1_epi32(299 << 16 | 114)),
                                     _mm256_madd_epi16(g1, _mm256_set1_epi32(500 << 16 | 587)));
  const __m256 f = _mm256_cvtepi32_ps(v);
  const __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(f, _mm256_set1_ps(0.001f)));
  halves = _mm256_movemask_ps(
      _mm256_cmp_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(q), _mm256_set1_ps(1000.0f)), f, _CMP_EQ_OQ));
  __m256i rg = _mm256_shuffle_epi8(raw, toRG);
  __m256i by = _mm256_or_si256(_mm256_shuffle_epi8(raw, toB), q);
  // Only with four bytes a pixel does each 32-bit lane hold one whole pixel, with alpha in its top
  // byte.
  if (Bpp == 4) {
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(raw, 24), _mm256_setzero_si256());
    const __m256i skip = _mm256_set1_epi32(kSkip);
    rg = _mm256_blendv_epi8(rg, skip, clear);
    by = _mm256_blendv_epi8(by, skip, clear);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(krg), rg);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(kby), by);
}

using KeysFn = void (*)(const GreyTables&, const uint8_t*, int32_t, uint32_t*, uint32_t*);

void Keys32Sse2(const GreyTables& gt, const uint8_t* p, int32_t n, uint32_t* krg, uint32_t* kby) {
  int32_t x = 0;
  for (; x + 4 <= n; x += 4) {
    int h;
    Keys4<true>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * x)), krg + x, kby + x, h);
    // Only pixels whose grey was an exact half are recomputed; the rest keep the vector result.
    if (h) FixHalves<4>(gt, p, x, h, kby);
  }
  KeysScalar<4, true>(gt, p, x, n, krg, kby);
}

__attribute__((target("avx2"))) void Keys32Avx2(const GreyTables& gt, const uint8_t* p, int32_t n, uint32_t* krg,
                                                uint32_t* kby) {
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    int h;
    Keys8<4>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4 * x)), krg + x, kby + x, h);
    if (h) FixHalves<4>(gt, p, x, h, kby);
  }
  KeysScalar<4, true>(gt, p, x, n, krg, kby);
}

void Keys24Scalar(const GreyTables& gt, const uint8_t* p, int32_t n, uint32_t* krg, uint32_t* kby) {
  KeysScalar<3, false>(gt, p, 0, n, krg, kby);
}

// A 16-byte load reads five and a third pixels: the loops stop while the
// load still ends inside the piece's bytes.
__attribute__((target("ssse3"))) void Keys24Ssse3(const GreyTables& gt, const uint8_t* p, int32_t n,
                                                   uint32_t* krg, uint32_t* kby) {
  // Twelve bytes (four pixels) are spread into four lanes with a zero fourth byte. Alpha is then
  // ignored, since Keys4 runs without it.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int32_t x = 0;
  // The 16-byte load at byte 3x must end within 3n bytes, so x + 6 <= n. With n = 8, only x = 0
  // runs, and pixels 4..7 go to the scalar tail.
  for (; x + 6 <= n; x += 4) {
    int h;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * x));
    Keys4<false>(_mm_shuffle_epi8(a, spread), krg + x, kby + x, h);
    if (h) FixHalves<3>(gt, p, x, h, kby);
  }
  KeysScalar<3, false>(gt, p, x, n, krg, kby);
}

// Eight pixels are 24 bytes: two 16-byte loads at 0 and 12, one for each
// half of the register.
__attribute__((target("avx2"))) void Keys24Avx2(const GreyTables& gt, const uint8_t* p, int32_t n, uint32_t* krg,
                                                uint32_t* kby) {
  int32_t x = 0;
  // The second load at 3x + 12 reads through byte 3x + 27, so x + 10 <= n keeps it inside 3n.
  for (; x + 10 <= n; x += 8) {
    int h;
    // The low half receives pixels 0-3 and the high half pixels 4-7, each starting at its own byte
    // 0, as Keys8 expects.
    const __m256i a = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 3 * x + 12),
                                          reinterpret_cast<const __m128i*>(p + 3 * x));
    Keys8<3>(a, krg + x, kby + x, h);
    if (h) FixHalves<3>(gt, p, x, h, kby);
  }
  KeysScalar<3, false>(gt, p, x, n, krg, kby);
}

void Keys32Scalar(const GreyTables& gt, const uint8_t* p, int32_t n, uint32_t* krg, uint32_t* kby) {
  KeysScalar<4, true>(gt, p, 0, n, krg, kby);
}

// Key makers by width: 0 one pixel at a time, 1 four (SSE2, and SSSE3 at 24
// bits), 2 eight (AVX2).
int32_t WidestKeys() {
  __builtin_cpu_init();
  // AVX2 gives 2, SSSE3 without it gives 1, otherwise 0. At level 1 the 32-bit maker uses only
  // SSE2 instructions.
  if (__builtin_cpu_supports("avx2")) return 2;
  return __builtin_cpu_supports("ssse3") ? 1 : 0;
}

int32_t& KeysInUse() {
  // The level is detected on first use; PixelWidth may overwrite it later.
  static int32_t w = WidestKeys();
  return w;
}

// 24 picks the three-byte makers. Any other depth reaching here gets the four-byte makers with the
// alpha test.
KeysFn KeyMaker(int32_t bits) {
  switch (KeysInUse()) {
    case 2:
      return bits == 24 ? Keys24Avx2 : Keys32Avx2;
    case 1:
      return bits == 24 ? Keys24Ssse3 : Keys32Sse2;
    default:
      return bits == 24 ? Keys24Scalar : Keys32Scalar;
  }
}

// Eight pixels a step: sixteen independent increments for the processor to
// overlap.
void CountKeys(const uint32_t* krg, const uint32_t* kby, int32_t n, Tally& t) {
  uint32_t* rg = t.rg;
  uint32_t* by = t.by;
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    ++rg[krg[x]], ++by[kby[x]];
    ++rg[krg[x + 1]], ++by[kby[x + 1]];
    ++rg[krg[x + 2]], ++by[kby[x + 2]];
    ++rg[krg[x + 3]], ++by[kby[x + 3]];
    ++rg[krg[x + 4]], ++by[kby[x + 4]];
    ++rg[krg[x + 5]], ++by[kby[x + 5]];
    ++rg[krg[x + 6]], ++by[kby[x + 6]];
    ++rg[krg[x + 7]], ++by[kby[x + 7]];
  }
  for (; x < n; ++x) ++rg[krg[x]], ++by[kby[x]];
}

int32_t MaxOf(const cDibSectionHistgram::Counts& a) { return *std::max_element(a.begin(), a.end()); }

// A count too large for 32 bits (only a sum over more than 715 million pixels
// of one level) stays at the largest count.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A coordinate far outside the drawing is clipped by the DC anyway; keep it
// inside the 32-bit range before rounding.
int32_t Coord(double v) { return CLng(std::clamp(v, -1.0e9, 1.0e9)); }

}  // namespace

// The five tables start zeroed. Each map call here is paired with the unmap in the destructor.
cDibSectionHistgram::cDibSectionHistgram() {
  Reallocate();
  mDataPtr::MapDataPointers();
}

cDibSectionHistgram::~cDibSectionHistgram() { mDataPtr::UnmapDataPointers(); }

// New zeroed arrays replace the old ones, which are freed. Pointers taken earlier from Table or
// OutputPtr refer to the freed arrays.
void cDibSectionHistgram::Reallocate() {
  r_ = std::make_unique<Counts>();
  g_ = std::make_unique<Counts>();
  b_ = std::make_unique<Counts>();
  all_ = std::make_unique<Counts>();
  grey_ = std::make_unique<Counts>();
  r_->fill(0), g_->fill(0), b_->fill(0), all_->fill(0), grey_->fill(0);
}

void cDibSectionHistgram::RecomputeMaxima() {
  maxR_ = MaxOf(*r_);
  maxG_ = MaxOf(*g_);
  maxB_ = MaxOf(*b_);
  maxAll_ = MaxOf(*all_);
  maxGrey_ = MaxOf(*grey_);
}

void cDibSectionHistgram::CopyHistData(bool cpPro_Mode, bool cpColorFul, bool cpLine_Mode, const Counts& cpPtrR,
                                       const Counts& cpPtrG, const Counts& cpPtrB, const Counts& cpPtrAll,
                                       const Counts& cpPtrGrey, int32_t cpCount) {
  Pro_Mode_ = cpPro_Mode;
  ColorFulLine_ = cpColorFul;
  Line_Mode_ = cpLine_Mode;
  // Both counts take cpCount, and the maxima are recomputed from the copies, so any earlier cap is
  // gone.
  PointCount_ = TotalColor_ = cpCount;
  // The sources may be this engine's own tables: copy before they go.
  auto r = std::make_unique<Counts>(cpPtrR), g = std::make_unique<Counts>(cpPtrG),
       b = std::make_unique<Counts>(cpPtrB), all = std::make_unique<Counts>(cpPtrAll),
       grey = std::make_unique<Counts>(cpPtrGrey);
  r_ = std::move(r), g_ = std::move(g), b_ = std::move(b), all_ = std::move(all), grey_ = std::move(grey);
  RecomputeMaxima();
}

// Channels 0 and 5 both read the sum table, 1-3 red, green and blue, and 4 grey; any other channel
// gives null.
const cDibSectionHistgram::Counts* cDibSectionHistgram::Table(int32_t inChanel) const {
  switch (inChanel) {
    case 0:
    case 5:
      return all_.get();
    case 1:
      return r_.get();
    case 2:
      return g_.get();
    case 3:
      return b_.get();
    case 4:
      return grey_.get();
    default:
      return nullptr;
  }
}

const cDibSectionHistgram::Counts* cDibSectionHistgram::OutputPtr(int32_t OutputChanel) const {
  // Only 0..3 are offered here, so grey and channel 5 give null.
  return OutputChanel >= 0 && OutputChanel <= 3 ? Table(OutputChanel) : nullptr;
}

// The drawing caps these values in place, so after a capped draw this returns the capped maximum.
// Channel 5 gives 0.
int32_t cDibSectionHistgram::Maximum(int32_t inChanel) const {
  switch (inChanel) {
    case 0:
      return maxAll_;
    case 1:
      return maxR_;
    case 2:
      return maxG_;
    case 3:
      return maxB_;
    case 4:
      return maxGrey_;
    default:
      return 0;
  }
}

// ---- statistics ----------------------------------------------------------------

int64_t cDibSectionHistgram::ToTal(int32_t inChanel) const {
  const Counts* a = Table(inChanel);
  if (!a) return 0;
  int64_t s = 0;
  // The level-weighted sum in 64 bits: two pixels at level 10 and one at 200 give 220.
  for (int i = 0; i < 256; ++i) s += static_cast<int64_t>(i) * (*a)[i];
  return s;
}

float cDibSectionHistgram::Average(int32_t inChanel) const {
  if (!Table(inChanel) || TotalColor_ == 0) return 0.0f;
  double v = static_cast<double>(ToTal(inChanel)) / TotalColor_;
  // The sum table holds three counts a pixel, hence the division by 3: a single pixel (30, 60, 90)
  // gives 180 / 1 / 3 = 60.
  if (inChanel == 0 || inChanel == 5) v /= 3;
  return static_cast<float>(v);
}

uint8_t cDibSectionHistgram::Middle(int32_t inChanel) const {
  const Counts* a = Table(inChanel);
  if (!a) return 0;
  // This returns the first level at which the running count reaches half of TotalColor_, tripled
  // for the sum table. Counts of 1 at level 0 and 3 at level 5 with a total of 4 give 5. A total
  // of 0 gives level 0.
  float threshold = static_cast<float>(TotalColor_ / 2.0);
  if (inChanel == 0 || inChanel == 5) threshold = static_cast<float>(3.0 * threshold);
  double running = 0;
  for (int i = 0; i < 256; ++i) {
    running += (*a)[i];
    if (running >= threshold) return static_cast<uint8_t>(i);
  }
  return 0;
}

float cDibSectionHistgram::StandardDeviation(int32_t inChanel) const {
  const Counts* a = Table(inChanel);
  if (!a || TotalColor_ == 0) return 0.0f;
  const double m = Average(inChanel);
  float sum = 0;
  for (int i = 0; i < 256; ++i) {
    const double d = i - m;
    // The running sum is rounded to float at every step, not only at the end.
    sum = static_cast<float>(sum + d * d * (*a)[i]);
  }
  if (inChanel == 0 || inChanel == 5) sum = static_cast<float>(sum / 3.0);
  return static_cast<float>(std::sqrt(static_cast<double>(sum) / TotalColor_));
}

int32_t cDibSectionHistgram::CurrentLevel(int32_t inChanel, int32_t X) const {
  const Counts* a = Table(inChanel);
  if (!a || OutWidth_ <= 0) return 0;
  // X is scaled so that OutWidth_ spans 256 levels, then rounded and held to 0..255. With a width
  // of 512, X = 300 reads level 150.
  const double v = std::clamp(static_cast<double>(X) / OutWidth_ * 256, -1.0, 256.0);
  return (*a)[std::clamp(CLng(v), 0, 255)];
}

// ---- counting ------------------------------------------------------------------

void cDibSectionHistgram::InputDIB(const cDIB& dib) {
  // Only the pointer and the sizes are kept; GetHistgramData reads the rows from the DIB it is
  // given.
  bits_ = dib.ColorBit();
  lpBits_ = dib.lpBits();
  width_ = dib.Width();
  height_ = dib.Height();
}

void cDibSectionHistgram::SetProcessArea(int32_t proLeft, int32_t proRight, int32_t proTop, int32_t proBottom) {
  left_ = proLeft;
  right_ = proRight;
  top_ = proTop;
  bottom_ = proBottom;
}

// A negative right or bottom means the full extent. Reversed edges are swapped and then clamped
// again. With W = 100, left 150 and right 20 become 20 and 99.
void cDibSectionHistgram::Normalise() {
  const int32_t W = width_, H = height_;
  if (left_ < 0) left_ = 0;
  if (right_ > W - 1 || right_ < 0) right_ = W - 1;
  if (top_ < 0) top_ = 0;
  if (bottom_ > H - 1 || bottom_ < 0) bottom_ = H - 1;
  if (left_ > right_) std::swap(left_, right_);
  if (top_ > bottom_) std::swap(top_, bottom_);
  if (left_ < 0) left_ = 0;
  if (right_ > W - 1) right_ = W - 1;
  if (top_ < 0) top_ = 0;
  if (bottom_ > H - 1) bottom_ = H - 1;
}

bool cDibSectionHistgram::GetHistgramData(const cDIB& iDIB) {
  InputDIB(iDIB);
  if (!lpBits_) return false;
  Normalise();
  // Unsupported depths return before the tables are touched, though the area has already been
  // normalised.
  if (bits_ != 8 && bits_ != 24 && bits_ != 32) return false;
  // Without a set output size, it is taken from the bitmap selected into OutputHdc_. Its height is
  // made positive, since a top-down bitmap stores it negative.
  if (OutWidth_ <= 0 || OutHeight_ <= 0) {
    plat::BITMAP bm;
    plat::HGDIOBJ bmp = OutputHdc_ ? plat::GetCurrentObject(OutputHdc_, plat::OBJ_BITMAP) : plat::HGDIOBJ();
    if (bmp && plat::GetObject(bmp, sizeof bm, &bm) > 0) {
      OutWidth_ = bm.bmWidth;
      OutHeight_ = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    } else {
      OutWidth_ = OutHeight_ = 0;
    }
  }
  // An empty image (no rows or columns) leaves an inverted rectangle.
  const int64_t cols = right_ >= left_ ? int64_t{right_} - left_ + 1 : 0;
  const int64_t rows = bottom_ >= top_ ? int64_t{bottom_} - top_ + 1 : 0;
  PointCount_ = TotalColor_ = static_cast<int32_t>(cols * rows);

  mDataPtr::MapDataPointers();
  // Every table is zeroed before counting, so nothing from a previous image remains.
  Reallocate();
  const PixelRows px = iDIB.Rows();
  const int32_t bpp = bits_ / 8;
  const int32_t n = static_cast<int32_t>(cols);
  if (bits_ == 8) {
    int64_t t[256] = {};
    // Area rows top_..bottom_ are read as buffer rows height_-1-bottom_..height_-1-top_. With H =
    // 100, top 10 and bottom 19, j runs from 80 to 89.
    for (int32_t j = height_ - 1 - bottom_; rows > 0 && j <= height_ - 1 - top_; ++j) {
      const uint8_t* p = px.Row(j) + left_;
      for (int32_t x = 0; x < n; ++x) ++t[p[x]];
    }
    const cDIBPal& pal = iDIB.PAL;
    const GreyTables& gt = Greys();
    int64_t r[256] = {}, g[256] = {}, b[256] = {}, y[256] = {};
    // Only entries within the palette's count are mapped. Pixels with a higher index count toward
    // TotalColor_ but reach no channel.
    for (int32_t e = 0; e < pal.Count() && e < 256; ++e) {
      const uint8_t R = pal.rgbR(static_cast<uint8_t>(e)), G = pal.rgbG(static_cast<uint8_t>(e)),
                    B = pal.rgbB(static_cast<uint8_t>(e));
      // An entry (255, 0, 0) used by 10 pixels adds 10 to red 255, green 0, blue 0 and grey 76.
      r[R] += t[e], g[G] += t[e], b[B] += t[e], y[gt.Grey(R, G, B)] += t[e];
    }
    for (int i = 0; i < 256; ++i) {
      (*r_)[i] = Saturate(r[i]), (*g_)[i] = Saturate(g[i]), (*b_)[i] = Saturate(b[i]);
      (*grey_)[i] = Saturate(y[i]);
    }
  } else {
    // Two tallies of 65537 32-bit counters each are too large for the stack.
    auto t = std::make_unique<Tally>();
    const GreyTables& gt = Greys();
    const KeysFn keys = KeyMaker(bits_);
    alignas(64) uint32_t krg[kPiece], kby[kPiece];
    for (int32_t j = height_ - 1 - bottom_; rows > 0 && j <= height_ - 1 - top_; ++j) {
      const uint8_t* p = px.Row(j) + static_cast<int64_t>(left_) * bpp;
      for (int32_t x = 0; x < n; x += kPiece) {
        // The last piece of a row is shorter when the width is not a multiple of 256.
        const int32_t m = std::min(kPiece, n - x);
        keys(gt, p + static_cast<int64_t>(x) * bpp, m, krg, kby);
        CountKeys(krg, kby, m, *t);
      }
    }
    int64_t r[256] = {}, g[256] = {}, b[256] = {}, y[256] = {};
    // Key R << 8 | G adds its count to red R and green G, and B << 8 | grey likewise. The kSkip
    // slot is outside 0..65535 and drops out here.
    for (int hi = 0; hi < 256; ++hi)
      for (int lo = 0; lo < 256; ++lo) {
        const uint32_t rg = t->rg[hi << 8 | lo], by = t->by[hi << 8 | lo];
        r[hi] += rg, g[lo] += rg, b[hi] += by, y[lo] += by;
      }
    for (int i = 0; i < 256; ++i) {
      (*r_)[i] = Saturate(r[i]), (*g_)[i] = Saturate(g[i]), (*b_)[i] = Saturate(b[i]);
      (*grey_)[i] = Saturate(y[i]);
    }
    // Transparent pixels leave TotalColor_. PointCount_ keeps the full area, which the caps use.
    TotalColor_ = static_cast<int32_t>(TotalColor_ - int64_t{t->rg[kSkip]});
  }
  mDataPtr::UnmapDataPointers();
  for (int i = 0; i < 256; ++i) (*all_)[i] = Saturate(int64_t{(*r_)[i]} + (*g_)[i] + (*b_)[i]);
  RecomputeMaxima();
  return true;
}

int32_t cDibSectionHistgram::PixelWidth(int32_t width) {
  // The requested level is held to what the processor offers: asking for 2 on an SSSE3-only
  // processor gives 1. 0 forces the scalar makers.
  KeysInUse() = std::clamp(width, 0, WidestKeys());
  return KeysInUse();
}

bool cDibSectionHistgram::Process(const cDIB& iDIB) {
  if (!GetHistgramData(iDIB)) return false;
  DrawHistgram();
  return true;
}

// ---- drawing -------------------------------------------------------------------

void cDibSectionHistgram::ApplyCap(int32_t& m, double cap) const {
  // In Pro_Mode_ a maximum above the cap is lowered, so taller peaks run off the top. The stored
  // maximum stays lowered until the next recount.
  if (Pro_Mode_ && cap < m) m = CLng(cap);
}

void cDibSectionHistgram::Plot(plat::HDC dc, const Counts& a, int32_t M, uint32_t penColour) const {
  plat::HPEN pen = plat::CreatePen(plat::PS_SOLID, 1, penColour);
  plat::HGDIOBJ old = plat::SelectObject(dc, pen);
  if (M != 0) {
    // With OutHeight_ 100 and M 50, a count of 25 is drawn at y = 50. A count above M gives a
    // negative y, which the DC clips.
    const double sy = static_cast<double>(OutHeight_) / M;
    const double sx = static_cast<double>(OutWidth_) / 256;
    if (Line_Mode_) {
      // Line mode draws a polyline from the bottom-left corner through each level's height. Bar
      // mode draws a vertical line from each level's height to the bottom.
      plat::MoveToEx(dc, 0, OutHeight_, nullptr);
      for (int i = 0; i < 256; ++i) plat::LineTo(dc, Coord(i * sx), Coord(OutHeight_ - a[i] * sy));
    } else {
      for (int i = 0; i < 256; ++i) {
        const int32_t x = Coord(i * sx);
        plat::MoveToEx(dc, x, Coord(OutHeight_ - a[i] * sy), nullptr);
        plat::LineTo(dc, x, OutHeight_);
      }
    }
  }
  plat::SelectObject(dc, old);
  plat::DeleteObject(pen);
}

void cDibSectionHistgram::DrawHistgram() {
  const plat::HDC dc = OutputHdc_;
  const plat::RECT rc{0, 0, OutWidth_, OutHeight_};
  // The area is filled with the DC's background colour before any drawing, even when nothing is
  // then plotted.
  plat::HBRUSH brush = plat::CreateSolidBrush(plat::GetBkColor(dc));
  plat::FillRect(dc, &rc, brush);
  plat::DeleteObject(brush);

  // The cap is 1.5 % of the points: 10000 points cap a channel at 150. The sum table uses three
  // times that, 450.
  const double cap = PointCount_ * 0.015;
  switch (OutChanel_) {
    case 0:
      ApplyCap(maxAll_, 3 * PointCount_ * 0.015);
      // Only the sum channel returns early when empty; the others rely on Plot drawing nothing
      // when the maximum is 0.
      if (PointCount_ == 0 || maxAll_ == 0) return;
      Plot(dc, *all_, maxAll_, kBlack);
      break;
    case 1:
      ApplyCap(maxR_, cap);
      Plot(dc, *r_, maxR_, ColorFulLine_ ? kRed : kBlack);
      break;
    case 2:
      ApplyCap(maxG_, cap);
      Plot(dc, *g_, maxG_, ColorFulLine_ ? kGreen : kBlack);
      break;
    case 3:
      ApplyCap(maxB_, cap);
      Plot(dc, *b_, maxB_, ColorFulLine_ ? kBlue : kBlack);
      break;
    case 4:
      ApplyCap(maxGrey_, cap);
      Plot(dc, *grey_, maxGrey_, ColorFulLine_ ? kGrey : kBlack);
      break;
    case 5:
      DrawComposite();
      break;
    default:
      break;
  }
}

// Each channel is plotted in its own colour on a separate 32-bit layer. An output pixel takes blue
// from the blue layer, green from the green and red from the red, so where red and green lines
// meet the pixel is yellow.
void cDibSectionHistgram::DrawComposite() {
  const plat::COLORREF bk = plat::GetBkColor(OutputHdc_);
  const double cap = PointCount_ * 0.015;
  ApplyCap(maxR_, cap);
  ApplyCap(maxG_, cap);
  ApplyCap(maxB_, cap);
  cDIB layer[3];
  const Counts* tables[3] = {r_.get(), g_.get(), b_.get()};
  const int32_t maxima[3] = {maxR_, maxG_, maxB_};
  const uint32_t pens[3] = {kRed, kGreen, kBlue};
  for (int k = 0; k < 3; ++k) {
    if (layer[k].Create(OutWidth_, OutHeight_, 32, 0)) Plot(layer[k].hdc(), *tables[k], maxima[k], pens[k]);
  }
  cDIB out;
  // If any layer or the output cannot be made, only the background fill from DrawHistgram remains.
  if (!layer[0].lpBits() || !layer[1].lpBits() || !layer[2].lpBits() || !out.Create(OutWidth_, OutHeight_, 32))
    return;
  const PixelRows pr = layer[0].Rows(), pg = layer[1].Rows(), pb = layer[2].Rows(), po = out.Rows();
  const uint8_t bkR = bk & 0xFF, bkG = (bk >> 8) & 0xFF, bkB = (bk >> 16) & 0xFF;
  for (int32_t j = 0; j < po.height; ++j) {
    const Bgra32 *r = pr.Row<Bgra32>(j), *g = pg.Row<Bgra32>(j), *b = pb.Row<Bgra32>(j);
    Bgra32* o = po.Row<Bgra32>(j);
    for (int32_t x = 0; x < po.width; ++x) {
      Bgra32 c{b[x].b, g[x].g, r[x].r, 255};
      // A pixel where all three picked channels are 0 takes the DC background. Where all three are
      // 255 (every line overlaps), it becomes grey 150.
      if (c.r == 0 && c.g == 0 && c.b == 0)
        c = Bgra32{bkB, bkG, bkR, 255};
      else if (c.r == 255 && c.g == 255 && c.b == 255)
        c = Bgra32{150, 150, 150, 255};
      o[x] = c;
    }
  }
  out.Paint(OutputHdc_, 0, 0, 0, 0, 0, 0, 100);
}

// ---- levels preview ------------------------------------------------------------

namespace {

// Output level of every input level under one channel's levels settings.
std::array<uint8_t, 256> LevelsTable(int32_t L, int32_t C, int32_t H, int32_t OL, int32_t OH) {
  std::array<uint8_t, 256> T{};
  const float half = static_cast<float>((OH - OL) / 2.0);
  auto put = [&T](int32_t i, double v) { T[i] = static_cast<uint8_t>(std::clamp(CLng(std::clamp(v, -1e9, 1e9)), 0, 255)); };
  // Bounds are held to 0..256 so every level is written. Equal bounds give an empty segment, so
  // its division never runs.
  auto from = [](int32_t v) { return std::clamp(v, 0, 256); };
  for (int32_t i = 0; i < from(L); ++i) put(i, OL);
  for (int32_t i = from(L); i < from(C); ++i) put(i, double{half} * (i - L) / (C - L) + OL);
  for (int32_t i = from(C); i < from(H); ++i) put(i, double{half} * (i - C) / (H - C) + half + OL);
  for (int32_t i = from(H); i < 256; ++i) put(i, OH);
  return T;
}

}  // namespace

int32_t cDibSectionHistgram::调整色阶(int32_t InputLeftLimitR, int32_t InputMidR, int32_t InputRightLimitR,
                                     int32_t OutLeftLimitR, int32_t OutRightLimitR, int32_t InputLeftLimitG,
                                     int32_t InputMidG, int32_t InputRightLimitG, int32_t OutLeftLimitG,
                                     int32_t OutRightLimitG, int32_t InputLeftLimitB, int32_t InputMidB,
                                     int32_t InputRightLimitB, int32_t OutLeftLimitB, int32_t OutRightLimitB) {
  // Each channel's counts are moved to the output level its table gives, and the three results are
  // summed into all_. Forty red pixels at 100 mapped to 150 add 40 to all_[150].
  const auto tr = LevelsTable(InputLeftLimitR, InputMidR, InputRightLimitR, OutLeftLimitR, OutRightLimitR);
  const auto tg = LevelsTable(InputLeftLimitG, InputMidG, InputRightLimitG, OutLeftLimitG, OutRightLimitG);
  const auto tb = LevelsTable(InputLeftLimitB, InputMidB, InputRightLimitB, OutLeftLimitB, OutRightLimitB);
  int64_t sum[256] = {};
  for (int i = 0; i < 256; ++i) {
    sum[tr[i]] += (*r_)[i];
    sum[tg[i]] += (*g_)[i];
    sum[tb[i]] += (*b_)[i];
  }
  // Only the sum table changes: the red, green, blue and grey tables and the maxima keep their
  // counted values.
  for (int i = 0; i < 256; ++i) (*all_)[i] = Saturate(sum[i]);
  return 0;
}
