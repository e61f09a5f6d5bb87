/*
 * Sets up palettes, hands a freshly read picture over to an image, and reverses row order. Each
 * function works only on the cDIB and cDIBPal objects passed to it.
 */
#include "codecs/mCodec.h"

#include <algorithm>
#include <cstring>

namespace mCodec {

void SetPalette(cDIBPal& pal, const uint8_t* entries, int32_t n) {
  plat::RGBQUAD* p = pal.InitializePalette(static_cast<int16_t>(n));
  // Each entry is 4 bytes, so n entries copy 4n bytes. The logical palette is rebuilt even when n
  // is 0 or nothing was allocated.
  if (p && n > 0) std::memcpy(p, entries, static_cast<size_t>(n) * 4);
  pal.pvBuildLogicalPalette();
}

void ApplyPalette(cDIB& dib) {
  plat::HDC dc = dib.hdc();
  dib.PAL.SetToHDC(dc);
  dib.UpdateColorMode();
}

void Adopt(cDIB& image, cDIB& fresh, cDIBPal& PAL, bool withPalette) {
  image.SwapImage(fresh);
  if (!withPalette) {
    image.PAL.SwapPal(fresh.PAL);
    return;
  }
  // When PAL is a separate object, the three palettes rotate: PAL gets the image's previous
  // palette, the image gets fresh's, and fresh gets PAL's old one.
  if (&PAL != &image.PAL) {
    PAL.SwapPal(image.PAL);
    image.PAL.SwapPal(fresh.PAL);
  }
}

void FlipRows(const cDIB& dib) {
  const PixelRows rows = dib.Rows();
  if (!rows || rows.height < 2) return;
  const size_t n = static_cast<size_t>(rows.stride);
  Buffer tmp = Alloc(n);
  // Without scratch memory, the rows are swapped in place.
  if (!tmp) {
    for (int32_t a = 0, b = rows.height - 1; a < b; ++a, --b)
      std::swap_ranges(rows.Row(a), rows.Row(a) + n, rows.Row(b));
    return;
  }
  for (int32_t a = 0, b = rows.height - 1; a < b; ++a, --b) {
    std::memcpy(tmp.get(), rows.Row(a), n);
    std::memcpy(rows.Row(a), rows.Row(b), n);
    std::memcpy(rows.Row(b), tmp.get(), n);
  }
}

}  // namespace mCodec
