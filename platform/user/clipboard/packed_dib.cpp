/*
 * Checks a packed DIB block that comes from another program and records where its header, masks,
 * colour table and rows lie, for MaskedColor and its callers to read. Every offset and size is
 * computed in 64-bit arithmetic and checked against the block before anything past the header is
 * read. A false return leaves the layout untouched.
 */
#include "platform/user/clipboard/packed_dib.h"

#include <bit>
#include <cstring>

namespace plat::clip {
namespace {

uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// A run of set bits (or none) inside the low `bits` bits.
bool RunOfBits(uint32_t m, int bits) {
  // The bits < 32 test keeps the shift defined at 32 bits; a mask that reaches above the pixel
  // fails.
  if (bits < 32 && (m >> bits) != 0) return false;
  if (m == 0) return true;
  // With trailing zeros shifted out, a single run of bits is 2^k - 1. For example, 0x03E0 gives
  // 0x1F, and 0x1F & 0x20 is 0; 0x0500 gives 5, and 5 & 6 is 4, so it fails.
  const uint32_t low = m >> std::countr_zero(m);
  return (low & (low + 1)) == 0;
}

bool UsableMasks(int bpp, const uint32_t m[3]) {
  if (bpp != 16 && bpp != 32) return false;
  for (int i = 0; i < 3; ++i)
    if (!RunOfBits(m[i], bpp)) return false;
  // Zero masks pass, but no bit may belong to two channels.
  return (m[0] & m[1]) == 0 && (m[0] & m[2]) == 0 && (m[1] & m[2]) == 0;
}

bool RgbMasks(int bpp, const uint32_t m[3]) {
  if (bpp == 16) return m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F;
  return m[0] == 0xFF0000 && m[1] == 0x00FF00 && m[2] == 0x0000FF;
}

uint32_t Channel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  const int shift = std::countr_zero(mask), bits = std::popcount(mask);
  const uint32_t c = (v & mask) >> shift;
  // Example: mask 0x7C00 on 0x7FFF gives 0x1F, which is shifted up 3 to 0xF8; a 10-bit channel
  // drops its low 2 bits.
  return bits >= 8 ? c >> (bits - 8) : c << (8 - bits);
}

}  // namespace

bool ParsePackedDIB(const void* data, size_t size, PackedDIBLayout& out) {
  if (!data || size < sizeof(BITMAPINFOHEADER)) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  BITMAPINFOHEADER h;
  std::memcpy(&h, p, sizeof h);
  if (h.biSize < 40) return false;
  if (size < h.biSize) return false;
  // INT32_MIN is refused because its magnitude would not fit the int32 height stored in the
  // layout.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1) return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

  uint64_t offset = h.biSize;
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  if (h.biCompression == BI_BITFIELDS) {
    // Headers of 52 bytes and more hold the masks; shorter ones are
    // followed by them.
    uint64_t at = 40;
    if (h.biSize < 52) {
      at = h.biSize;
      // Masks that follow a short header push the colour table and the rows 12 bytes further on.
      offset += 12;
    }
    if (size < at + 12) return false;
    for (int i = 0; i < 3; ++i) masks[i] = ReadU32(p + at + 4 * i);
    if (!UsableMasks(bpp, masks)) return false;
  } else if (h.biCompression != BI_RGB) {
    return false;
  }

  uint64_t entries = h.biClrUsed;
  if (bpp <= 8) {
    uint64_t full = uint64_t{1} << bpp;
    if (entries == 0) entries = full;
    if (entries > full) return false;
  }
  uint64_t tableOffset = offset;
  offset += entries * 4;

  uint64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  // Rows are padded to 4 bytes: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12.
  uint64_t stride = ((static_cast<uint64_t>(h.biWidth) * bpp + 31) / 32) * 4;
  uint64_t bits = stride * height;
  if (bits > 0x7FFFFFFFu) return false;
  if (offset + bits > size) return false;

  out.header = h;
  out.headerSize = h.biSize;
  out.width = h.biWidth;
  out.height = static_cast<int32_t>(height);
  out.topDown = h.biHeight < 0;
  out.bpp = bpp;
  out.tableEntries = static_cast<uint32_t>(entries);
  out.tableOffset = static_cast<size_t>(tableOffset);
  out.bitsOffset = static_cast<size_t>(offset);
  out.stride = static_cast<size_t>(stride);
  out.bitsSize = static_cast<size_t>(bits);
  for (int i = 0; i < 3; ++i) out.masks[i] = masks[i];
  out.rgbLayout = (bpp != 16 && bpp != 32) || RgbMasks(bpp, masks);
  return true;
}

uint32_t MaskedColor(const PackedDIBLayout& l, uint32_t v) {
  return Channel(v, l.masks[2]) | (Channel(v, l.masks[1]) << 8) | (Channel(v, l.masks[0]) << 16);
}

}  // namespace plat::clip
