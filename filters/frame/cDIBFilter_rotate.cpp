// Rotation: any angle (nearest or bilinear), quarter and half turns, and
// the older rotation members.
#include "filters/frame/cDIBFilter_rotate.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/frame/FilterFrame.h"
#include "platform/base/vbmath.h"

using filt::ClampByte;
using filt::FloorI;
using filt::RoundI;

namespace {

bool RotatableImage(const cDIB& DIB) {
  return filt::HasBits(DIB) && (DIB.ColorBit() == 24 || DIB.ColorBit() == 32);
}

// Quarter turn of src into dst (dst is H x W). Old pixel (k, r) goes to
// (r, W-1-k) clockwise or (H-1-r, k) anticlockwise, in storage coordinates.
// rowDone(r) runs after old row r (in order). Works in tiles so that both
// sides stay in the cache.
template <class RowDone>
void QuarterPixels(const PixelRows& src, const PixelRows& dst, bool CCW, RowDone&& rowDone) {
  const int32_t W = src.width, H = src.height, bits = src.bitCount;
  const int32_t P = src.BytesPerPixel();
  constexpr int32_t Tile = 32;
  for (int32_t r0 = 0; r0 < H; r0 += Tile) {
    const int32_t r1 = std::min(H, r0 + Tile);
    for (int32_t k0 = 0; k0 < W; k0 += Tile) {
      const int32_t k1 = std::min(W, k0 + Tile);
      for (int32_t r = r0; r < r1; ++r) {
        const uint8_t* s = src.Row(r);
        const int32_t dx = CCW ? H - 1 - r : r;
        if (P == 4) {
          for (int32_t k = k0; k < k1; ++k) {
            uint8_t* d = dst.Row(CCW ? k : W - 1 - k) + static_cast<ptrdiff_t>(dx) * 4;
            std::memcpy(d, s + static_cast<ptrdiff_t>(k) * 4, 4);
          }
        } else if (P == 3) {
          for (int32_t k = k0; k < k1; ++k) {
            uint8_t* d = dst.Row(CCW ? k : W - 1 - k) + static_cast<ptrdiff_t>(dx) * 3;
            const uint8_t* p = s + static_cast<ptrdiff_t>(k) * 3;
            d[0] = p[0];
            d[1] = p[1];
            d[2] = p[2];
          }
        } else {
          for (int32_t k = k0; k < k1; ++k)
            filt::CopyPixel(dst.Row(CCW ? k : W - 1 - k), dx, s, k, P, bits);
        }
      }
    }
    for (int32_t r = r0; r < r1; ++r) rowDone(r);
  }
}

// Row s written into d end to end (n pixels of P bytes).
template <int P>
void ReverseRow(uint8_t* d, const uint8_t* s, int32_t n) {
  d += static_cast<ptrdiff_t>(n - 1) * P;
  for (int32_t k = 0; k < n; ++k, s += P, d -= P) std::memcpy(d, s, P);
}

// Exchanges pixel k of row a with pixel W-1-k of row b for k in [0, n).
template <int P>
void SwapReversed(uint8_t* a, uint8_t* b, int32_t W, int32_t n) {
  uint8_t* q = b + static_cast<ptrdiff_t>(W - 1) * P;
  for (int32_t k = 0; k < n; ++k, a += P, q -= P) {
    uint8_t t[P];
    std::memcpy(t, a, P);
    std::memcpy(a, q, P);
    std::memcpy(q, t, P);
  }
}

// One new row of DIBRotate: the position starts at (x, y) for column 0 and
// steps (c, s) per column, in single precision, as the positions are carried.
template <int P>
void RotateRow(const PixelRows src, uint8_t* d, int32_t W2, bool bilinear, float c, float s, float x,
               float y, const uint8_t* bg) {
  const int32_t W = src.width, H = src.height;
  const float fW = static_cast<float>(W), fH = static_cast<float>(H);
  bool inside = false;
  if (!bilinear) {
    for (int32_t x2 = 0; x2 < W2; ++x2, x += c, y += s, d += P) {
      const float u = x + 0.5f, v = y + 0.5f;
      if (u > 0 && v > 0 && u < fW && v < fH) {
        inside = true;
        const uint8_t* p =
            src.Row(static_cast<int32_t>(v)) + static_cast<ptrdiff_t>(static_cast<int32_t>(u)) * P;
        std::memcpy(d, p, P);
      } else if (inside) {
        break;  // a row crosses the picture in one run
      }
    }
    return;
  }
  for (int32_t x2 = 0; x2 < W2; ++x2, x += c, y += s, d += P) {
    if (!(x > -1.0f && y > -1.0f && x < fW && y < fH)) {
      if (inside) break;
      continue;
    }
    inside = true;
    // Floor of values above -1.
    int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
    if (x < static_cast<float>(x0)) --x0;
    if (y < static_cast<float>(y0)) --y0;
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float gx = 1.0f - fx, gy = 1.0f - fy;
    const uint8_t *p00, *p10, *p01, *p11;
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < W && y0 + 1 < H) {
      p00 = src.Row(y0) + static_cast<ptrdiff_t>(x0) * P;
      p10 = p00 + P;
      p01 = p00 + src.stride;
      p11 = p01 + P;
    } else {
      auto at = [&](int32_t xx, int32_t yy) -> const uint8_t* {
        if (xx < 0 || yy < 0 || xx >= W || yy >= H) return bg;
        return src.Row(yy) + static_cast<ptrdiff_t>(xx) * P;
      };
      p00 = at(x0, y0);
      p10 = at(x0 + 1, y0);
      p01 = at(x0, y0 + 1);
      p11 = at(x0 + 1, y0 + 1);
    }
    // All channels at once; each lane does the scalar single-precision
    // sum, and the conversion rounds halves to even.
    const __m128 vgx = _mm_set1_ps(gx), vfx = _mm_set1_ps(fx);
    const __m128 top = _mm_add_ps(_mm_mul_ps(vgx, filt::Lanes<P>(p00)), _mm_mul_ps(vfx, filt::Lanes<P>(p10)));
    const __m128 bot = _mm_add_ps(_mm_mul_ps(vgx, filt::Lanes<P>(p01)), _mm_mul_ps(vfx, filt::Lanes<P>(p11)));
    const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(gy), top), _mm_mul_ps(_mm_set1_ps(fy), bot));
    filt::StoreLanes<P>(d, v);
  }
}

}  // namespace

// ---- DIBRotate ---------------------------------------------------------------------

bool cDIBFilter_rotate::DIBRotate(cDIB& DIB, bool RotateMode, float Angle, uint32_t rBkClr) {
  if (!RotatableImage(DIB)) return false;
  const double t = static_cast<double>(Angle) * plat::kPi14 / 180.0;
  const float s = static_cast<float>(std::sin(t));
  const float c = static_cast<float>(std::cos(t));
  if (!std::isfinite(s) || !std::isfinite(c)) return false;  // NaN or infinite angle
  if (std::fabs(s) < 0.0001f) {
    if (c > 0) return true;
    return DIBRotate180Self(DIB);
  }
  if (std::fabs(c) < 0.0001f) return DIBRotate90(DIB, s <= 0);

  const int32_t W = DIB.Width(), H = DIB.Height();
  if (W < 1 || H < 1) return false;
  filt::NewImage n;
  n.W = static_cast<int64_t>(
      std::floor(std::fabs(static_cast<double>(s)) * H + std::fabs(static_cast<double>(c)) * W + 0.5));
  n.H = static_cast<int64_t>(
      std::floor(std::fabs(static_cast<double>(c)) * H + std::fabs(static_cast<double>(s)) * W + 0.5));
  const int32_t bits = DIB.ColorBit();
  // 24-bit: the background colour; 32-bit: transparent black.
  n.BackColor = bits == 24 ? static_cast<int32_t>(rBkClr & 0xFFFFFF) : -1;
  // Background bytes of bilinear sampling.
  uint8_t bg[4] = {0, 0, 0, 0};
  if (bits == 24) {
    bg[0] = static_cast<uint8_t>((rBkClr >> 16) & 0xFF);
    bg[1] = static_cast<uint8_t>((rBkClr >> 8) & 0xFF);
    bg[2] = static_cast<uint8_t>(rBkClr & 0xFF);
  }
  const float cx = static_cast<float>(W - 1) * 0.5f, cy = static_cast<float>(H - 1) * 0.5f;
  const float cx2 = static_cast<float>(n.W - 1) * 0.5f, cy2 = static_cast<float>(n.H - 1) * 0.5f;
  // Position of new pixel (0, 0); each row steps it by (-s, c).
  float rowX = cx + c * (0.0f - cx2) - s * (0.0f - cy2);
  float rowY = cy + s * (0.0f - cx2) + c * (0.0f - cy2);
  const int32_t W2 = static_cast<int32_t>(n.W);
  return filt::NewImageRows(fr, DIB, n, [&](int32_t, uint8_t* d, const PixelRows& src) {
    if (bits == 32) RotateRow<4>(src, d, W2, RotateMode, c, s, rowX, rowY, bg);
    else RotateRow<3>(src, d, W2, RotateMode, c, s, rowX, rowY, bg);
    rowX -= s;
    rowY += c;
  });
}

// ---- quarter and half turns --------------------------------------------------------------

bool cDIBFilter_rotate::DIBRotate90(cDIB& DIB, bool CCW) {
  if (!RotatableImage(DIB)) return false;
  const int32_t W = DIB.Width(), H = DIB.Height();
  filt::NewImage n;
  n.W = H;
  n.H = W;
  n.events = filt::kBeginAfter | filt::kClose | filt::kEnd;
  n.range = {1, H};
  n.inPlace = true;  // a square image is rewritten in place from a private copy
  return filt::NewImageFrame(fr, DIB, n, [&](const filt::OldPicture& old, cDIB& out, Run& run) {
    QuarterPixels(old.rows, out.Rows(), CCW, [&](int32_t r) { run.Row(r + 1); });
  });
}

bool cDIBFilter_rotate::DIBRotate180Self(cDIB& DIB) {
  if (!RotatableImage(DIB)) return false;
  const int32_t W = DIB.Width(), H = DIB.Height();
  Run run(fr);
  run.Begin(1, H / 2);
  mDataPtr::MapDataPointers();
  const PixelRows rows = DIB.Rows();
  const bool p4 = DIB.ColorBit() == 32;
  for (int32_t i = 1; i <= H / 2; ++i) {
    uint8_t* a = rows.Row(i - 1);
    uint8_t* b = rows.Row(H - i);
    if (p4) SwapReversed<4>(a, b, W, W);
    else SwapReversed<3>(a, b, W, W);
    run.Row(i);
  }
  if (H % 2 == 1) {
    uint8_t* m = rows.Row(H / 2);
    if (p4) SwapReversed<4>(m, m, W, W / 2);
    else SwapReversed<3>(m, m, W, W / 2);
  }
  run.Close(H / 2);
  run.End();
  return true;
}

// ---- picRotate ---------------------------------------------------------------------------

void cDIBFilter_rotate::picRotate(cDIB& DIB, int32_t Degrees) {
  if (Degrees != 90 && Degrees != 180 && Degrees != 270) return;
  const int32_t W = DIB.Width(), H = DIB.Height();
  filt::NewImage n;
  n.events = 0;
  if (Degrees == 180) {
    n.W = W;
    n.H = H;
    filt::NewImageRows(fr, DIB, n, [W, H](int32_t y, uint8_t* d, const PixelRows& src) {
      const uint8_t* s = src.Row(H - 1 - y);
      const int32_t w = W, P = src.BytesPerPixel(), bits = src.bitCount;
      if (P == 3) ReverseRow<3>(d, s, w);
      else if (P == 4) ReverseRow<4>(d, s, w);
      else
        for (int32_t k = 0; k < w; ++k) filt::CopyPixel(d, w - 1 - k, s, k, P, bits);
    });
    return;
  }
  n.W = H;
  n.H = W;
  // 90 turns anticlockwise, 270 clockwise.
  filt::NewImageFrame(fr, DIB, n, [&](const filt::OldPicture& old, cDIB& out, Run&) {
    QuarterPixels(old.rows, out.Rows(), Degrees == 90, [](int32_t) {});
  });
}

// ---- 旋转 and 旋转_双线性插值 ---------------------------------------------------------------

namespace {

struct OldTurn {
  double c = 0, s = 0, x0 = 0, y0 = 0;
  int32_t W2 = 0, H2 = 0;
};

// Size and mapping shared by both members.
OldTurn OldTurnGeometry(int32_t W, int32_t H, int16_t angle) {
  OldTurn g;
  const double t = angle * plat::kPi7 / 180.0;
  g.s = std::sin(t);
  g.c = std::cos(t);
  const double cx = (W - 1) / 2.0, cy = (H - 1) / 2.0;
  const double a = g.c * (W - 1), b = g.s * (H - 1);
  const double e = g.s * (W - 1), f = g.c * (H - 1);
  const double wx = cDIBFilter_rotate::Max(std::fabs(a - b), std::fabs(a + b));
  const double hy = cDIBFilter_rotate::Max(std::fabs(e + f), std::fabs(e - f));
  g.W2 = RoundI(0.5 + wx);
  g.H2 = RoundI(0.5 + hy);
  g.x0 = cx - 0.5 * (g.W2 - 1) * g.c - 0.5 * (g.H2 - 1) * g.s;
  g.y0 = cy + 0.5 * (g.W2 - 1) * g.s - 0.5 * (g.H2 - 1) * g.c;
  return g;
}

// The frame both members share: the new size, the rebuilt image filled with
// the background, and for every destination pixel whose source position
// (X, Y) rounds to (E, F) inside the picture, sample(d, src, P, X, Y, E, F).
// Progress per row and ProgressEnd, no ProgressBegin, no closing Progress.
template <class Sample>
bool OldTurnRun(cDIBFilterBase& f, cDIB& DIB, int16_t iRotateAngle, uint32_t iBkClr, Sample sample) {
  if (!filt::HasImage(DIB) || !DIB.lpBits()) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t W = DIB.Width(), H = DIB.Height();
  const OldTurn g = OldTurnGeometry(W, H, iRotateAngle);
  filt::NewImage n;
  n.W = g.W2;
  n.H = g.H2;
  n.BackColor = static_cast<int32_t>(iBkClr);
  n.events = filt::kRows | filt::kEnd;
  const int32_t P = bits / 8;
  return filt::NewImageRows(f, DIB, n, [g, P, W, H, sample](int32_t j, uint8_t* d, const PixelRows& rows) {
    // Locals, so that the byte stores do not make the loop read them again.
    const OldTurn t = g;
    const PixelRows src = rows;
    const int32_t p = P, w = W, h = H;
    for (int32_t i = 0; i < t.W2; ++i, d += p) {
      const double X = t.c * i + t.s * j + t.x0;
      const double Y = t.c * j - t.s * i + t.y0;
      if (!(X > -1e9 && X < 1e9 && Y > -1e9 && Y < 1e9)) continue;
      const int32_t E = RoundI(X), F = RoundI(Y);
      if (E < 0 || F < 0 || E >= w || F >= h) continue;
      sample(d, src, p, X, Y, E, F);
    }
  });
}

}  // namespace

bool cDIBFilter_rotate::旋转(cDIB& DIB, int16_t iRotateAngle, uint32_t iBkClr) {
  return OldTurnRun(fr, DIB, iRotateAngle, iBkClr,
                    [](uint8_t* d, const PixelRows& src, int32_t P, double, double, int32_t E, int32_t F) {
                      const uint8_t* p = src.Row(F) + static_cast<ptrdiff_t>(E) * P;
                      d[0] = p[0];
                      d[1] = p[1];
                      d[2] = p[2];
                    });
}

namespace {

// Channels 0..3 of a pixel of P bytes as two pairs of doubles (a fourth
// channel of a 3-byte pixel is 0).
template <int P>
inline void ChannelPairs(const uint8_t* p, __m128d& lo, __m128d& hi) {
  uint32_t v;
  if constexpr (P == 4) std::memcpy(&v, p, 4);
  else v = p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), zero), zero);
  lo = _mm_cvtepi32_pd(w);
  hi = _mm_cvtepi32_pd(_mm_shuffle_epi32(w, _MM_SHUFFLE(1, 0, 3, 2)));
}

// Rounded to integers (halves to even, as RoundI) and back to doubles.
inline __m128d RoundPair(__m128d x) { return _mm_cvtepi32_pd(_mm_cvtpd_epi32(x)); }

// The row-then-column interpolation of 旋转_双线性插值 for a pixel with a
// right and a lower neighbour, on all channels at once: each lane takes the
// scalar steps (a = RoundI(p (P10 - P00) + P00), the same below, then
// RoundI((b - a) q + a)), and the packs clamp to bytes as ClampByte does.
template <int P>
inline void BilinearInside(uint8_t* d, const uint8_t* p00, const uint8_t* p01, double p, double q) {
  __m128d a0, a1, b0, b1, c0, c1, e0, e1;
  ChannelPairs<P>(p00, a0, a1);
  ChannelPairs<P>(p00 + P, b0, b1);
  ChannelPairs<P>(p01, c0, c1);
  ChannelPairs<P>(p01 + P, e0, e1);
  const __m128d vp = _mm_set1_pd(p), vq = _mm_set1_pd(q);
  const __m128d top0 = RoundPair(_mm_add_pd(_mm_mul_pd(vp, _mm_sub_pd(b0, a0)), a0));
  const __m128d top1 = RoundPair(_mm_add_pd(_mm_mul_pd(vp, _mm_sub_pd(b1, a1)), a1));
  const __m128d bot0 = RoundPair(_mm_add_pd(_mm_mul_pd(vp, _mm_sub_pd(e0, c0)), c0));
  const __m128d bot1 = RoundPair(_mm_add_pd(_mm_mul_pd(vp, _mm_sub_pd(e1, c1)), c1));
  const __m128i v0 = _mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(bot0, top0), vq), top0));
  const __m128i v1 = _mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(bot1, top1), vq), top1));
  const __m128i v = _mm_unpacklo_epi64(v0, v1);
  const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, v), v)));
  d[0] = static_cast<uint8_t>(packed);
  d[1] = static_cast<uint8_t>(packed >> 8);
  d[2] = static_cast<uint8_t>(packed >> 16);
}

}  // namespace

bool cDIBFilter_rotate::旋转_双线性插值(cDIB& DIB, int16_t iRotateAngle, uint32_t iBkClr) {
  return OldTurnRun(fr, DIB, iRotateAngle, iBkClr,
                    [](uint8_t* d, const PixelRows& src, int32_t P, double X, double Y, int32_t E, int32_t F) {
                      const double p = X - E, q = Y - F;
                      const bool lastX = E == src.width - 1, lastY = F == src.height - 1;
                      if (!lastX && !lastY) {
                        const uint8_t* p00 = src.Row(F) + static_cast<ptrdiff_t>(E) * P;
                        if (P == 4) BilinearInside<4>(d, p00, p00 + src.stride, p, q);
                        else BilinearInside<3>(d, p00, p00 + src.stride, p, q);
                        return;
                      }
                      auto px = [&](int32_t x, int32_t y, int ch) -> double {
                        return src.Row(y)[static_cast<ptrdiff_t>(x) * P + ch];
                      };
                      for (int ch = 0; ch < 3; ++ch) {
                        double v;
                        if (lastX && lastY) v = px(E, F, ch);
                        else if (lastX) v = RoundI((px(E, F + 1, ch) - px(E, F, ch)) * q + px(E, F, ch));
                        else v = RoundI(p * (px(E + 1, F, ch) - px(E, F, ch)) + px(E, F, ch));
                        d[ch] = ClampByte(v);
                      }
                    });
}
