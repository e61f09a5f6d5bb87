// Small helpers shared by the own file readers and writers: little-endian
// fields, row sizes, zero-filled scratch memory, and the hand-over of a newly
// read picture to the image (which stays untouched until a read succeeded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "image/cDIB.h"

namespace mCodec {

inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline int16_t I16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
inline uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Encoded data goes to the file in pieces of about this size.
inline constexpr size_t kChunk = size_t{64} << 10;

// ((w x bits + 31) \ 32) x 4 in 64 bits.
inline int64_t Stride(int64_t w, int32_t bits) { return (w * bits + 31) / 32 * 4; }

// Whether an image of w x h at bits of storage stays inside the image size limit.
inline bool FitsImage(int64_t w, int64_t h, int32_t bits) {
  return w >= 1 && h >= 1 && w <= 0x7FFFFFFF && h <= 0x7FFFFFFF && Stride(w, bits) * h <= cDIB::MaxPixelBytes;
}

// Zero-filled scratch memory; empty when it cannot be had.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t[], FreeDeleter>;
inline Buffer Alloc(size_t n) { return Buffer(static_cast<uint8_t*>(std::calloc(n ? n : 1, 1))); }

// Sets the palette to n entries of 4 bytes (blue, green, red, reserved) and
// rebuilds its logical palette.
void SetPalette(cDIBPal& pal, const uint8_t* entries, int32_t n);
// Loads dib's palette into its section's colour table and derives its colour mode.
void ApplyPalette(cDIB& dib);

// Moves the picture read into `fresh` into `image`. With a palette, `PAL`
// receives it (the image's own PAL when the caller passed that); without one
// the image keeps the palette object it had.
void Adopt(cDIB& image, cDIB& fresh, cDIBPal& PAL, bool withPalette);

// Reverses the order of the rows of an image's pixel memory.
void FlipRows(const cDIB& dib);

}  // namespace mCodec
