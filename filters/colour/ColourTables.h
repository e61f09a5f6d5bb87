// Byte tables of the colour members and the frame that maps an image
// through them. Not for use outside filters/.
#pragma once

#include <array>
#include <cstdint>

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
inline bool TableFrame(cDIBFilter& f, cDIB& DIB, const Table& r, const Table& g, const Table& b,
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

}  // namespace filt
