// Pixel formats of DIB memory, shared by GDI, GDI+, the clipboard and the
// engine: sub-byte pixels (1, 2 and 4 bits, most significant bits first),
// 16-bit 5-5-5 pixels (D8: 5 -> 8 bits is v << 3, 8 -> 5 bits is v >> 3) and
// the two colour orders: COLORREF 0x00BBGGRR and the memory order of a 32-bit
// pixel, bytes B, G, R, A, read as one value 0xAARRGGBB ("BGRA" below).
// Header only, no dependency beyond the basic types.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

namespace plat::pixel {

// ---- sub-byte pixels -------------------------------------------------------------
// Pixel x of a row of 1-, 2- or 4-bit pixels; the leftmost pixel of a byte
// is in its most significant bits.
inline uint32_t GetSub(const uint8_t* row, int64_t x, int bits) {
  const int64_t bit = x * bits;
  return (row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}
inline void SetSub(uint8_t* row, int64_t x, int bits, uint32_t v) {
  const int64_t bit = x * bits;
  const int shift = 8 - bits - static_cast<int>(bit & 7);
  const uint32_t mask = ((1u << bits) - 1) << shift;
  uint8_t& b = row[bit >> 3];
  b = static_cast<uint8_t>((b & ~mask) | ((v << shift) & mask));
}

// ---- 16-bit pixels (5-5-5, the top bit unused) --------------------------------------
// A 5-5-5 value as a BGRA value (fourth byte 0): each channel v << 3.
inline uint32_t Expand555(uint32_t v) {
  return ((v & 0x7C00) << 9) | ((v & 0x03E0) << 6) | ((v & 0x001F) << 3);
}
// A BGRA value as 5-5-5: the top five bits of each channel.
inline uint32_t Pack555(uint32_t bgra) {
  return ((bgra >> 9) & 0x7C00) | ((bgra >> 6) & 0x03E0) | ((bgra >> 3) & 0x001F);
}
inline uint32_t Pack555(int r, int g, int b) {
  return static_cast<uint32_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// ---- colour orders ------------------------------------------------------------------
// BGRA value <-> COLORREF (the fourth byte is dropped, the high byte of a
// COLORREF ignored).
constexpr COLORREF BgraToColor(uint32_t v) { return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16); }
constexpr uint32_t ColorToBgra(COLORREF c) { return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16); }
// A colour-table entry as a BGRA value (fourth byte 0).
constexpr uint32_t QuadToBgra(const RGBQUAD& q) {
  return uint32_t{q.rgbBlue} | (uint32_t{q.rgbGreen} << 8) | (uint32_t{q.rgbRed} << 16);
}
// Three stored bytes B, G, R as a BGRA value (fourth byte 0).
inline uint32_t Load24(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16); }
inline void Store24(uint8_t* p, uint32_t bgra) {
  p[0] = static_cast<uint8_t>(bgra);
  p[1] = static_cast<uint8_t>(bgra >> 8);
  p[2] = static_cast<uint8_t>(bgra >> 16);
}

}  // namespace plat::pixel
