#include "platform/user/clipboard/packed_dib.h"

#include <cstring>

namespace plat::clip {
namespace {

uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

bool StandardMasks(int bpp, const uint8_t* masks) {
  uint32_t r = ReadU32(masks), g = ReadU32(masks + 4), b = ReadU32(masks + 8);
  if (bpp == 16) return r == 0x7C00 && g == 0x03E0 && b == 0x001F;
  if (bpp == 32) return r == 0xFF0000 && g == 0x00FF00 && b == 0x0000FF;
  return false;
}

}  // namespace

bool ParsePackedDIB(const void* data, size_t size, PackedDIBLayout& out) {
  if (!data || size < sizeof(BITMAPINFOHEADER)) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  BITMAPINFOHEADER h;
  std::memcpy(&h, p, sizeof h);
  if (h.biSize != 40 && h.biSize != 108 && h.biSize != 124) return false;
  if (size < h.biSize) return false;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1) return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

  uint64_t offset = h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    // The masks follow a 40-byte header; the V4/V5 headers hold them.
    const uint8_t* masks = p + 40;
    if (h.biSize == 40) {
      if (size < 52) return false;
      offset += 12;
    }
    if (!StandardMasks(bpp, masks)) return false;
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
  return true;
}

}  // namespace plat::clip
