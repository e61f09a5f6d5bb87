// Decoders and the encoder behind LoadPicture, LoadResPicture and the
// pictures of property-bag text: BMP (every depth, bit fields, RLE4 and
// RLE8), icons and cursors, and PNG. Pixels are top-down 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat::rt::codec {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

// A packed DIB (header, colour table, rows); heightOverride (icons) gives the
// number of rows to decode when not 0. False for a block that does not decode.
bool DecodeDIB(std::span<const uint8_t> dib, Pixels& out, int heightOverride = 0,
               size_t* rowsEnd = nullptr);
// A .bmp file (the 14-byte file header, then a packed DIB).
bool DecodeBmpFile(std::span<const uint8_t> file, Pixels& out);

// An icon or cursor file: the entry nearest 32 x 32 at the highest depth.
struct IconImage {
  Pixels color;                 // alpha from the AND mask where the entry has none
  std::vector<uint8_t> mask;    // 1 = transparent, one byte per pixel, top-down
  bool cursor = false;
  int hotX = 0, hotY = 0;
};
bool DecodeIconFile(std::span<const uint8_t> file, IconImage& out);

// PNG: greyscale, RGB, palette and RGBA at 8 bits (and 1, 2, 4-bit grey and
// palette), every filter, not interlaced. monochrome tells a 1-bit grey image.
bool DecodePng(std::span<const uint8_t> file, Pixels& out, bool* monochrome = nullptr);
enum class PngKind { Grey1, Rgb, Rgba };
std::vector<uint8_t> EncodePng(const Pixels& p, PngKind kind);

// What a file's first bytes say it is: "bmp", "png", "ico", "cur", "gif",
// "jpeg", "tiff", "wmf", "emf" or "".
std::string Sniff(std::span<const uint8_t> file);

// The size a picture's decoder reads, from the headers alone: a bitmap's
// header, a PNG's IHDR, the icon entry DecodeIconFile picks, a GIF's screen
// and its first frame (each side the larger), a JPEG's frame header, the
// first page of a TIFF as libtiff reads it (or its tiles, where larger).
// Where a header repeats or contradicts a size, the one the decoder takes:
// the first of repeated TIFF tags; a second IHDR or frame header, or a bitmap
// header the decoder does not read, refuses the file here as there. False
// when the headers do not tell (or the kind is none of these).
bool DeclaredSize(std::span<const uint8_t> file, int64_t& width, int64_t& height);

std::string Base64Encode(std::span<const uint8_t> bytes);
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace plat::rt::codec
