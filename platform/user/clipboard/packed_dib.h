// Packed device-independent bitmaps as the clipboard carries them (CF_DIB):
// a BITMAPINFOHEADER (or the 108/124-byte V4/V5 forms), the bit-field masks
// or colour table, then the rows. Blocks come from other programs, so every
// size is checked against the block before anything is read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi_core.h"

namespace plat::clip {

// Where the parts of a valid block lie.
struct PackedDIBLayout {
  BITMAPINFOHEADER header;  // the first 40 bytes as stored (biHeight sign kept)
  uint32_t headerSize = 0;  // 40, 108 or 124
  int32_t width = 0;
  int32_t height = 0;       // rows, always > 0
  bool topDown = false;     // biHeight < 0
  int bpp = 0;              // 1, 4, 8, 16, 24, 32
  uint32_t tableEntries = 0;  // colour-table entries stored in the block
  size_t tableOffset = 0;     // offset of the colour table
  size_t bitsOffset = 0;      // offset of the first stored row
  size_t stride = 0;          // ((width * bpp + 31) / 32) * 4
  size_t bitsSize = 0;        // stride * height
};

// Checks a packed DIB of `size` bytes: header size 40, 108 or 124; width > 0,
// height != 0, planes 1, 1/4/8/16/24/32 bits; BI_RGB, or BI_BITFIELDS at 16
// bits with the 5-5-5 masks or at 32 bits with the 8-8-8 masks; a colour
// table of biClrUsed entries (at most 2^bits; 0 means 2^bits at 8 bits and
// fewer); stride x height at most 2^31 - 1; and a block long enough for
// header, masks, table and rows. False for anything else.
bool ParsePackedDIB(const void* data, size_t size, PackedDIBLayout& out);

}  // namespace plat::clip
