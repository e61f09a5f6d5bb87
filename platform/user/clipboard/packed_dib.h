// Packed device-independent bitmaps as the clipboard carries them (CF_DIB):
// a BITMAPINFOHEADER (or a longer header that begins with one: the 52/56-byte
// forms, the 64-byte one, V4 108, V5 124), the bit-field masks or colour
// table, then the rows. Blocks come from other programs, so every size is
// checked against the block before anything is read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi_core.h"

namespace plat::clip {

// Where the parts of a valid block lie.
struct PackedDIBLayout {
  BITMAPINFOHEADER header;  // the first 40 bytes as stored (biHeight sign kept)
  uint32_t headerSize = 0;  // 40 or more
  int32_t width = 0;
  int32_t height = 0;       // rows, always > 0
  bool topDown = false;     // biHeight < 0
  int bpp = 0;              // 1, 4, 8, 16, 24, 32
  uint32_t tableEntries = 0;  // colour-table entries stored in the block
  size_t tableOffset = 0;     // offset of the colour table
  size_t bitsOffset = 0;      // offset of the first stored row
  size_t stride = 0;          // ((width * bpp + 31) / 32) * 4
  size_t bitsSize = 0;        // stride * height
  // 16- and 32-bit pixels: the red, green and blue masks (BI_RGB: 5-5-5 and
  // 8-8-8), and whether they are those of BI_RGB, so that the rows read as a
  // BI_RGB section of the same depth would read them.
  uint32_t masks[3] = {};
  bool rgbLayout = true;
};

// The colour of a 16- or 32-bit pixel value under the block's masks, as a
// B, G, R memory value (fourth byte 0): a channel of fewer than 8 bits is
// shifted up (5 bits: v << 3, as D8), a longer one keeps its top 8 bits.
uint32_t MaskedColor(const PackedDIBLayout& l, uint32_t v);

// Checks a packed DIB of `size` bytes (D19): header size 40 or more; width
// > 0, height != 0, planes 1, 1/4/8/16/24/32 bits; BI_RGB, or BI_BITFIELDS at
// 16 or 32 bits with masks that are runs of bits within the pixel and do not
// overlap (5-6-5 for instance; after a 40-byte header they follow it, longer
// headers hold them); a colour table of biClrUsed entries (at most 2^bits; 0
// means 2^bits at 8 bits and fewer); stride x height at most 2^31 - 1; and a
// block long enough for header, masks, table and rows. False for anything
// else.
bool ParsePackedDIB(const void* data, size_t size, PackedDIBLayout& out);

}  // namespace plat::clip
