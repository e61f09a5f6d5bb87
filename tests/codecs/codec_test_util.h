// Helpers of the file codec tests: a private temporary folder, files as bytes,
// hand-made BMP files, pictures as RGBA lists, PPM/PAM files, and
// ImageMagick's compare.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "image/cDIB.h"

namespace ctest {

using Bytes = std::vector<uint8_t>;

// A folder of its own for this test program (removed at exit).
const std::string& TempDir();
// TempDir() + "/" + name.
std::string TempPath(const std::string& name);
// The committed fixture `name`.
std::string Fixture(const std::string& name);

Bytes ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const Bytes& data);

// Little-endian writers for hand-made files.
void Put8(Bytes& b, uint32_t v);
void Put16(Bytes& b, uint32_t v);
void Put32(Bytes& b, uint32_t v);
uint32_t Get16(const Bytes& b, size_t at);
uint32_t Get32(const Bytes& b, size_t at);

// A BMP file with a 40-byte header; `table` entries as 0xRRGGBB (reserved
// 0). The file-size field says `sizeDelta` bytes more than the file holds;
// the data-size field is the data's size unless `sizeImage` is given.
struct Bmp {
  int32_t w = 1, h = 1, bits = 24, compression = 0, colorsUsed = -1, sizeImage = -1, sizeDelta = 0;
  std::vector<uint32_t> table;
  std::vector<uint32_t> masks;  // written after the header (3 or 4)
  Bytes pixels;
  Bytes Make() const;
};

// Pixels top row first, 0xAARRGGBB.
struct Picture {
  int32_t w = 0, h = 0;
  std::vector<uint32_t> px;
  bool operator==(const Picture&) const = default;
};
// For test failures: the size and the pixels in hex.
void PrintTo(const Picture& p, std::ostream* os);
// The picture an image shows: indexed pixels through its palette (alpha 255),
// 24-bit with alpha 255, 32-bit with its fourth byte (or 255 with opaque).
Picture Shown(const cDIB& dib, bool opaque = false);
// A P6 PPM (alpha 255) or P7 PAM with RGB or RGB_ALPHA.
bool ReadPNM(const std::string& path, Picture& p);
// P7 PAM, RGB_ALPHA when `alpha`, else RGB.
bool WritePAM(const std::string& path, const Picture& p, bool alpha);

// True when ImageMagick's convert and compare can be run.
bool HaveImageMagick();
// ImageMagick's count of differing pixels between `file` and `expected`
// (compare -metric AE); -1 when it could not compare.
int64_t CompareAE(const std::string& file, const Picture& expected, bool alpha);

// ImageMagick's decoding of a file (its first frame) in sRGB, 8 bits per
// channel; without `alpha` the alpha channel is dropped. Empty on failure.
Picture ImDecode(const std::string& file, bool alpha = false);
// The largest difference of one channel (alpha too) between two pictures;
// 999 for different sizes.
int MaxDiff(const Picture& a, const Picture& b);

}  // namespace ctest
