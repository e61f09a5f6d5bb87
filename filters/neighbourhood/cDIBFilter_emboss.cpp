// Bitwise watercolour, neon and plain emboss: each pixel against one or two
// fixed neighbours.
#include "filters/neighbourhood/cDIBFilter_emboss.h"

#include <cmath>
#include <cstdlib>

#include "filters/neighbourhood/NeighbourFrame.h"

bool cDIBFilter_emboss::水彩2(cDIB& DIB) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  // Rows stop at H - 2 when the rectangle ends on the last row, so row m + 1 always exists. c0
  // skips column 0 for the same reason on the left.
  const int32_t last = a.last == a.H - 1 ? a.H - 2 : a.last;
  const int32_t c0 = a.L == 0 ? 1 : a.L;
  Run run(fr);
  run.Begin(a.first, last);
  const PixelRows rows = DIB.Rows();
  for (int32_t m = a.first; m <= last; ++m) {
    if (c0 <= a.R) {
      // Pixels are overwritten in place, so carried keeps the original bytes of the pixel just to
      // the left. It starts with row m + 1, column c0 - 1, so the first pixel of each row is ANDed
      // with that pixel instead. All P bytes, including alpha, are ANDed.
      uint8_t carried[4];
      std::memcpy(carried, rows.Row(m + 1) + static_cast<ptrdiff_t>(c0 - 1) * P, static_cast<size_t>(P));
      uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(c0) * P;
      for (int32_t x = c0; x <= a.R; ++x, p += P)
        for (int ch = 0; ch < P; ++ch) {
          const uint8_t own = p[ch];
          p[ch] = own & carried[ch];
          carried[ch] = own;
        }
    }
    run.Row(m);
  }
  run.Close(last);
  run.End();
  return true;
}

bool cDIBFilter_emboss::霓虹(cDIB& DIB) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t last = a.last == a.H - 1 ? a.H - 2 : a.last;
  // The last column is left out when the rectangle reaches the right edge, so that the right
  // neighbour p[P + ch] always exists.
  const int32_t c1 = a.R == a.W - 1 ? a.W - 2 : a.R;
  Run run(fr);
  run.Begin(a.first, a.last);
  // 2 sqrt(q) for every sum of two squared differences q.
  constexpr int32_t kMaxQ = 2 * 255 * 255;
  // The index is q = dr * dr + du * du, with each difference in -255 .. 255, which is why the
  // table has 2 * 255 * 255 + 1 entries. For example dr = 3 and du = 4 give q = 25 and the value
  // 10. Every q from 16257 up gives 255.
  std::vector<uint8_t> t(kMaxQ + 1);
  for (int32_t q = 0; q <= kMaxQ; ++q) {
    const float v = static_cast<float>(2.0 * std::sqrt(static_cast<double>(q)));
    t[static_cast<size_t>(q)] = v > 255.0f ? 255 : static_cast<uint8_t>(filt::RoundI(v));
  }
  const PixelRows rows = DIB.Rows();
  for (int32_t m = a.first; m <= last; ++m) {
    uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    const uint8_t* up = rows.Row(m + 1) + static_cast<ptrdiff_t>(a.L) * P;
    // Both neighbours are still unwritten when read: the right pixel comes later in the row, and
    // row m + 1 comes later in the loop. Only the three colour bytes change.
    for (int32_t x = a.L; x <= c1; ++x, p += P, up += P)
      for (int ch = 0; ch < 3; ++ch) {
        const int32_t dr = p[ch] - p[P + ch], du = p[ch] - up[ch];
        p[ch] = t[static_cast<size_t>(dr * dr + du * du)];
      }
    run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}

namespace {
inline uint8_t EmbossGrey(int g, int r, int b) { return filt::ClampByte(0.587 * g + 0.299 * r + 0.114 * b); }
}  // namespace

bool cDIBFilter_emboss::浮雕(cDIB& DIB, int32_t pStyle, int32_t Level) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const int32_t P = bits / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  // When a.T is 0, the loop ends at row H - 2 so that row m + 1 exists. Row H - 1 is then only
  // turned grey from its own colours after the loop.
  const int32_t last = a.T == 0 ? a.H - 2 : a.last;
  const int32_t c1 = a.R == a.W - 1 ? a.W - 2 : a.R;
  Run run(fr);
  run.Begin(a.first, a.last);
  const bool pick[3] = {pStyle % 5 == 0, pStyle % 3 == 0, pStyle % 2 == 0};  // blue, green, red
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const float f = static_cast<float>(Level) / 100.0f;
  // |d f + 128| rounded, at most 255, for every difference d.
  uint8_t t[511];
  for (int32_t d = -255; d <= 255; ++d) {
    const float v = std::fabs(static_cast<float>(d) * f + 128.0f);
    // With Level 100 (f = 1), d = -200 gives 72 and d = 100 gives 228. With Level 200, d = 100
    // gives 328, which is capped to 255.
    t[d + 255] = v > 255.0f ? 255 : static_cast<uint8_t>(filt::RoundI(v));
  }
  const PixelRows src = copy.Rows(), dst = DIB.Rows();
  auto greyOwn = [&](uint8_t* p) { p[0] = p[1] = p[2] = EmbossGrey(p[1], p[2], p[0]); };
  for (int32_t m = a.first; m <= last; ++m) {
    uint8_t* p = dst.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    // The neighbour is the diagonal one at row m + 1, column x + 1, read from the unchanged copy,
    // so earlier writes never feed later pixels.
    const uint8_t* n = src.Row(m + 1) + static_cast<ptrdiff_t>(a.L + 1) * P;
    for (int32_t x = a.L; x <= c1; ++x, p += P, n += P) {
      int v[3];
      for (int ch = 0; ch < 3; ++ch) v[ch] = pick[ch] ? t[p[ch] - n[ch] + 255] : p[ch];
      p[0] = p[1] = p[2] = EmbossGrey(v[1], v[2], v[0]);
    }
    // Column W - 1 has no right neighbour, so there the pixel is only made grey from its own
    // colours.
    if (a.R == a.W - 1) greyOwn(dst.Row(m) + static_cast<ptrdiff_t>(a.W - 1) * P);
    run.Row(m);
  }
  if (a.T == 0) {
    uint8_t* p = dst.Row(a.H - 1) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = a.L; x <= a.R; ++x, p += P) greyOwn(p);
  }
  run.End();
  return true;
}
