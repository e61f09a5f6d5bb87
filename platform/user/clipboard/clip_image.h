// Conversions between the clipboard's formats (D19): packed DIBs, bitmaps,
// the pixels published to other programs, and the two text formats. Every
// function that returns a handle allocates it (the clipboard owns it
// afterwards) and returns 0 on failure. No Qt here: the system clipboard's Qt
// side (platform/backend) wraps these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plat::clip {

// A packed DIB (40-byte header, bottom-up, BI_RGB) of 24 bits, or 32 bits
// when alpha, from top-down rows of B, G, R, A bytes rowBytes apart.
HGLOBAL DIBFromRows(int width, int height, const uint8_t* rows, size_t rowBytes, bool alpha);
// Another program's packed DIB in the canonical form above, at its depth and
// with its colour table; 0 when the block is invalid or its bit fields are
// not BI_RGB's (the caller decodes those otherwise).
HGLOBAL CanonicalDIB(const void* data, size_t size);
// A picture file another program offers, as a packed DIB in the canonical
// form, the content deciding its kind: a BMP file's packed DIB checked as a
// CF_DIB block is, at its depth (bit fields other than BI_RGB's decoded to 24
// bits); the first frame or page of a PNG, JPEG, GIF or TIFF decoded by the
// codec back ends with the bounds they keep for files, 24 bits, or 32 when a
// pixel is not opaque. 0 for anything else and for data that does not
// decode, which costs no more than it does as a file.
HGLOBAL DIBFromImageFile(const void* data, size_t size);
// 24 bits, or 32 bits when the bitmap's fourth bytes carry alpha (neither all
// 0 nor all 255).
HGLOBAL DIBFromBitmap(HBITMAP bitmap);
// A DIB section of the packed DIB's depth and colour table (24 bits, colours
// decoded, for bit fields other than BI_RGB's).
HBITMAP BitmapFromDIB(HGLOBAL dib);

// The picture of a packed DIB as top-down 0xAARRGGBB pixels. 32-bit pixels
// whose fourth bytes are all 0 are opaque (alpha 255), as are all others but
// 32-bit BI_RGB pixels with alpha. False for an invalid block and for one
// over 2^31 - 1 bytes of pixels.
struct Picture {
  int width = 0, height = 0;
  bool alpha = false;
  std::vector<uint32_t> pixels;
};
bool PictureFromDIB(HGLOBAL dib, Picture& out);

// CF_TEXT holds GBK bytes, CF_UNICODETEXT UTF-16 code units, each ended by a
// zero (or by the end of the block).
bool TextFromGlobal(HGLOBAL mem, UINT format, std::string& utf8);
HGLOBAL GlobalFromText(const std::string& utf8, UINT format);

}  // namespace plat::clip
