// cDIB: the icon (and cursor) reader.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/FileSource.h"
#include "codecs/mCodec.h"
#include "image/cDIB.h"

using mCodec::I16;
using mCodec::I32;
using mCodec::U16;
using mCodec::U32;

namespace {

// Used when the entry's bit count is 0. A colour byte of 0 gives 0, which fails the depth check.
int32_t DepthFromColours(int32_t colours) {
  if (colours >= 1 && colours <= 2) return 1;
  if (colours >= 3 && colours <= 16) return 4;
  if (colours >= 17 && colours <= 255) return 8;
  return 0;
}

}  // namespace

// Returns the entry's depth, or 0 on failure. IcoCount is set from the header even when the load
// later fails.
int32_t cDIB::LoadICO(const std::string& fName, int32_t& IcoCount, cDIBPal& PAL, int32_t IcoIndex,
                      bool IcoForce32) {
  FileSource f(fName);
  uint8_t hd[6];
  if (!f.ok() || !f.ReadAt(0, hd, 6)) return 0;
  const int32_t count = I16(hd + 4);
  IcoCount = count;
  // Reserved word 0, type 1 for icon or 2 for cursor, and at least one entry.
  if (U16(hd) != 0 || (U16(hd + 2) != 1 && U16(hd + 2) != 2) || count < 1) return 0;
  const bool cursor = U16(hd + 2) == 2;
  // One 16-byte directory entry per image, read in full before IcoIndex is checked.
  std::vector<uint8_t> dir(static_cast<size_t>(count) * 16);
  if (!f.ReadAt(6, dir.data(), dir.size())) return 0;
  if (IcoIndex < 0 || IcoIndex >= count) return 0;
  const uint8_t* e = dir.data() + static_cast<size_t>(IcoIndex) * 16;
  const int32_t w = e[0], h = e[1], colours = e[2];
  if (w < 1 || h < 1) return 0;
  // The entry's image data starts at the offset stored in entry bytes 12..15.
  const int64_t at = U32(e + 12);

  uint8_t bih[40];
  if (!f.ReadAt(at, bih, 40)) return 0;
  // PNG-compressed entries are left to the platform's decoders.
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(bih, kPng, 8) == 0) return 0;
  // A header height of twice h means an AND mask follows the colour rows; this is tested below.
  const int32_t hdrHeight = I32(bih + 8), hdrBits = U16(bih + 14);

  // The entry's bit count (a cursor's holds the hot spot: the header's then).
  const int32_t bitCount = cursor ? hdrBits : U16(e + 6);
  const bool derived = bitCount == 0;
  const int32_t depth = derived ? DepthFromColours(colours) : bitCount;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return 0;

  int64_t pos = at + 40;
  uint8_t table[256 * 4] = {};
  int32_t n = 0;
  if (depth <= 8) {
    // At most 2^depth entries, all of which must be there.
    n = derived ? colours : (hdrBits <= 8 ? 1 << hdrBits : 256);
    n = std::min(n, 1 << depth);
    if (!f.ReadAt(pos, table, static_cast<size_t>(n) * 4)) return 0;
    pos += int64_t{n} * 4;
  }
  const int64_t stride = mCodec::Stride(w, depth);
  // The whole pixel block must be present before the image is created.
  if (!f.Holds(pos, stride * h)) return 0;

  cDIB fresh;
  if (!fresh.Create(w, h, depth)) return 0;
  if (depth <= 8) {
    mCodec::SetPalette(fresh.PAL, table, n);
    mCodec::ApplyPalette(fresh);
  }
  if (!f.ReadAt(pos, fresh.lpBits(), static_cast<size_t>(stride * h))) return 0;
  pos += stride * h;

  // The AND mask as alpha: an indexed entry becomes 32 bits (colours from
  // its palette), alpha 0 where a mask bit is set.
  const int64_t maskStride = mCodec::Stride(w, 1);
  std::vector<uint8_t> mask(static_cast<size_t>(maskStride * h));
  cDIB argb;
  // The mask becomes alpha only when it is requested, the entry is indexed and the double height
  // shows the mask exists.
  if (IcoForce32 && depth <= 8 && int64_t{hdrHeight} == 2 * int64_t{h} && f.ReadAt(pos, mask.data(), mask.size()) &&
      argb.Create(w, h, 32)) {
    uint32_t colour[256] = {};
    // Table alpha bytes are dropped; alpha comes from the mask alone.
    for (int32_t i = 0; i < n; ++i) colour[i] = U32(table + 4 * i) & 0xFFFFFF;
    const PixelRows src = fresh.Rows(), dst = argb.Rows();
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* s = src.Row(y);
      const uint8_t* m = mask.data() + y * maskStride;
      auto* d = reinterpret_cast<uint32_t*>(dst.Row(y));
      for (int32_t x = 0; x < w; ++x) {
        uint32_t i;
        if (depth == 8) i = s[x];
        else if (depth == 4) i = (s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        else i = (s[x >> 3] >> (7 - (x & 7))) & 1;
        const bool clear = (m[x >> 3] >> (7 - (x & 7))) & 1;
        // A set mask bit gives alpha 0; a clear bit gives 0xFF000000 | colour.
        d[x] = colour[i] | (clear ? 0u : 0xFF000000u);
      }
    }
    // fresh then holds the 32-bit pixels, and its palette is exchanged with argb's.
    fresh.SwapImage(argb);
    fresh.PAL.SwapPal(argb.PAL);
  }
  mCodec::Adopt(*this, fresh, PAL, depth <= 8);
  // The entry's depth is recorded and returned, even when the pixels were expanded to 32 bits.
  PixelBit(depth);
  return depth;
}

// Icon saving always fails.
bool cDIB::SaveICO(const std::string&, cDIBPal&, int32_t) { return false; }
