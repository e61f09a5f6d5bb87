// Conversions between the clipboard's formats and what Qt exchanges with
// other programs. Every function allocates what it returns (the clipboard
// owns it afterwards) and returns 0 / a null image on failure.
#pragma once

#include <string>

#include <QImage>

#include "platform/base/types.h"

class QMimeData;

namespace plat::clip {

// A packed DIB (40-byte header, bottom-up, BI_RGB) of another program's
// image: a valid BMP is kept at its depth; anything else Qt reads becomes 24
// bits, or 32 bits when it has alpha.
HGLOBAL DIBFromMime(const QMimeData& mime);
HGLOBAL DIBFromQImage(const QImage& image);
// 24 bits, or 32 bits when the bitmap's fourth bytes carry alpha (neither all
// 0 nor all 255).
HGLOBAL DIBFromBitmap(HBITMAP bitmap);
// A DIB section of the packed DIB's depth and colour table.
HBITMAP BitmapFromDIB(HGLOBAL dib);
// The picture of a packed DIB; 32-bit pixels whose fourth bytes are all 0
// are opaque.
QImage QImageFromDIB(HGLOBAL dib);

// CF_TEXT holds GBK bytes, CF_UNICODETEXT UTF-16 code units, each ended by a
// zero (or by the end of the block).
bool TextFromGlobal(HGLOBAL mem, UINT format, std::string& utf8);
HGLOBAL GlobalFromText(const std::string& utf8, UINT format);

}  // namespace plat::clip
