// Byte tables of the colour members and the frame that maps an image
// through them. Not for use outside filters/.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "filters/colour/ColourFrame.h"
#include "filters/frame/FilterFrame.h"

namespace filt {

using Table = std::array<uint8_t, 256>;

inline Table IdentityTable() {
  Table t;
  for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
  return t;
}

// A byte from an integer: below 0 gives 0, above 255 gives 255.
inline uint8_t HoldByte(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Maps n pixels of P bytes (blue, green, red[, alpha]) through the red,
// green and blue tables; with keepTransparent 32-bit pixels whose alpha is
// 0 stay as they are.
inline void MapPixels(uint8_t* px, int32_t n, int32_t P, const Table& r, const Table& g,
                      const Table& b, bool keepTransparent) {
  if (P == 3) {
    for (int32_t k = 0; k < n; ++k, px += 3) {
      px[0] = b[px[0]];
      px[1] = g[px[1]];
      px[2] = r[px[2]];
    }
  } else if (keepTransparent) {
    for (int32_t k = 0; k < n; ++k, px += 4) {
      if (px[3] == 0) continue;
      px[0] = b[px[0]];
      px[1] = g[px[1]];
      px[2] = r[px[2]];
    }
  } else {
    for (int32_t k = 0; k < n; ++k, px += 4) {
      px[0] = b[px[0]];
      px[1] = g[px[1]];
      px[2] = r[px[2]];
    }
  }
}

// The member frame with a table per channel: palette entries (1 and 8
// bits) or the pixels of the rectangle (24 and 32 bits) go through the
// tables; other depths stay as they are.
inline bool TableFrame(cDIBFilterBase& f, cDIB& DIB, const Table& r, const Table& g, const Table& b,
                       bool keepTransparent) {
  return RowFrame(
      f, DIB,
      [&](uint8_t& R, uint8_t& G, uint8_t& B) {
        R = r[R];
        G = g[G];
        B = b[B];
      },
      [&](uint8_t* px, int32_t n, int32_t P) { MapPixels(px, n, P, r, g, b, keepTransparent); });
}

// ---- YUV -------------------------------------------------------------------------------
// The conversion pair of the luminance curves (members qRGBtoYUV and
// qYUVtoRGB): u and v carry an offset of 0.5, which the way back removes.
inline void RGBtoYUV(int R, int G, int B, float& Y, float& u, float& v) {
  const double y = 0.299 * R + 0.587 * G + 0.114 * B;
  Y = static_cast<float>(y);
  u = static_cast<float>((B - y) * 0.565 + 0.5);
  v = static_cast<float>((R - static_cast<double>(Y)) * 0.713 + 0.5);
}
// A float formula's byte: below 0 (and not a number) 0, above 255 255,
// otherwise rounded, halves to even.
inline uint8_t FloatByte(double v) {
  if (!(v >= 0.0)) return 0;
  if (v > 255.0) return 255;
  return static_cast<uint8_t>(std::nearbyint(v));
}
inline void YUVtoRGB(float Y, float u, float v, uint8_t& R, uint8_t& G, uint8_t& B) {
  const double U = u - 0.5, V = v - 0.5;
  R = FloatByte(static_cast<float>(Y + 1.403 * V));
  G = FloatByte(static_cast<float>(Y - 0.344 * U - 0.714 * V));
  B = FloatByte(static_cast<float>(Y + 1.77 * U));
}
// Luminance 0.299 R + 0.587 G + 0.114 B, rounded (halves to even).
inline int Luminance(int R, int G, int B) {
  return static_cast<int>(std::nearbyint(0.299 * R + 0.587 * G + 0.114 * B));
}

// ---- two-pass members ------------------------------------------------------------------
// The rows of the rectangle, fn(first pixel, pixel count) per storage row m,
// then Progress(m + offset) when m is a multiple of mod.
template <class Fn>
void ForRows(cDIBFilterBase& f, const cDIBFilterBase::Area& a, const PixelRows& rows, int32_t P,
             int32_t mod, int32_t offset, Fn&& fn) {
  for (int32_t m = a.first; m <= a.last; ++m) {
    fn(rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P, a.w());
    if (mod > 0 && m % mod == 0) f.RaiseProgress(m + offset);
  }
}

// Histograms of what a member measures, added to h: red, green and blue in
// h[0..2] and, with Luma, the luminance (Luminance) in h[3]. 24- and 32-bit
// images count the pixels of the rectangle, 32-bit pixels whose alpha is 0
// left out, with Progress (m) after each storage row m that is a multiple of
// ProMod, as ForRows reports; an 8-bit image counts its palette entries by
// the pixels of the whole image that use them (IndexHistogram, reported to
// report). Other depths count nothing. Returns how many pixels were counted.
template <bool Luma>
int64_t ChannelHistograms(cDIBFilterBase& f, const cDIBFilterBase::Area& a, const cDIB& DIB,
                          cDIBFilterBase* report, int64_t (*h)[256]) {
  constexpr int kCounts = Luma ? 4 : 3;
  const int32_t bits = DIB.ColorBit();
  int64_t N = 0;
  if ((bits == 24 || bits == 32) && DIB.lpBits() != nullptr) {
    // Counted in this frame, the rows walked here rather than through a row
    // function: the compiler then knows that no count lies under the pixels
    // and reads each pixel once. Neighbouring pixels go to two sets of
    // counts, summed at the end, so that a run of equal pixels does not wait
    // on its own last count.
    int64_t c[2][kCounts][256] = {};
    const PixelRows rows = DIB.Rows();
    const int32_t P = bits / 8, mod = f.ProMod;
    auto count = [&](int64_t (&to)[kCounts][256], const uint8_t* px) {
      ++to[0][px[2]];
      ++to[1][px[1]];
      ++to[2][px[0]];
      if constexpr (Luma) ++to[3][Luminance(px[2], px[1], px[0])];
    };
    for (int32_t m = a.first; m <= a.last; ++m) {
      const uint8_t* px = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
      const int32_t n = a.w();
      int32_t k = 0;
      if (P == 4) {
        for (; k + 1 < n; k += 2, px += 8) {
          if (px[3] != 0) {
            count(c[0], px);
            ++N;
          }
          if (px[7] != 0) {
            count(c[1], px + 4);
            ++N;
          }
        }
        if (k < n && px[3] != 0) {
          count(c[0], px);
          ++N;
        }
      } else {
        for (; k + 1 < n; k += 2, px += 6) {
          count(c[0], px);
          count(c[1], px + 3);
        }
        if (k < n) count(c[0], px);
        N += n;
      }
      if (mod > 0 && m % mod == 0) f.RaiseProgress(m);
    }
    for (int k = 0; k < kCounts; ++k)
      for (int v = 0; v < 256; ++v) h[k][v] += c[0][k][v] + c[1][k][v];
  } else if (bits == 8) {
    const std::array<int64_t, 256> count = IndexHistogram(DIB, report);
    const cDIBPal& pal = DIB.PAL;
    for (int32_t i = 0; i < std::min(pal.Count(), 256); ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      const int r = pal.rgbR(e), g = pal.rgbG(e), b = pal.rgbB(e);
      h[0][r] += count[static_cast<size_t>(i)];
      h[1][g] += count[static_cast<size_t>(i)];
      h[2][b] += count[static_cast<size_t>(i)];
      if constexpr (Luma) h[3][Luminance(r, g, b)] += count[static_cast<size_t>(i)];
    }
    N = int64_t{DIB.Width()} * DIB.Height();
  }
  return N;
}

}  // namespace filt
