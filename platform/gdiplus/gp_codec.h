// Private to platform/gdiplus: the codec back ends (libjpeg-turbo, libpng,
// giflib, libtiff, libexif) behind GdipLoadImageFrom*, the frame and
// property-item calls and the encoders. Every decoder bounds the image size
// (stride x height <= 2^31 - 1), checks what it reads against the data and
// returns false on any damage, leaving nothing half made (but the caller's
// memory of GdipLoadImageFromFileInto, which may hold the rows read so far).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_pixelmem.h"

namespace plat::gp {

enum class Raw { Undefined, MemoryBMP, BMP, JPEG, PNG, GIF, TIFF, Icon };

struct PropItem {
  uint32_t id = 0;
  uint16_t type = 0;
  std::vector<uint8_t> value;  // little-endian
};

// Where the caller of GdipLoadImageFromFileInto wants the rows.
struct UserTarget {
  DecodeTarget fn = nullptr;
  void* context = nullptr;
  DecodeProgress progress = nullptr;  // JPEG only
  double started = -1;  // ThreadNs() when the load began (the file read counts in the progress)
};

// The processor time this thread has used, in ns.
double ThreadNs();

// One decoded picture, rows top-down, in its own memory or the caller's.
struct Decoded {
  int width = 0, height = 0;
  PixelFormat format = PixelFormat24bppRGB;
  int stride = 0;            // negative for bottom-up caller memory
  PixelVec pixels;           // own memory; empty with the caller's
  uint8_t* user = nullptr;   // the top row of the caller's memory
  const UserTarget* target = nullptr;  // asked by Allocate when set
  std::vector<ARGB> palette;  // set before Allocate, so that the target sees it
  uint32_t paletteFlags = 0;
  bool zeroed = false;  // the pixels read zero: own memory, or the target said so
  // Takes the target's rows when it gives them; else allocates stride x
  // height zero bytes, mapped only as rows are written. False beyond the size
  // limit or when the memory cannot be had.
  bool Allocate(int w, int h, PixelFormat f);
  uint8_t* Row(int y) { return (user ? user : pixels.data()) + static_cast<ptrdiff_t>(y) * stride; }
  // Rows in memory order: the lowest address and the positive step.
  uint8_t* Lowest() { return stride < 0 ? Row(height - 1) : Row(0); }
  int Pitch() const { return stride < 0 ? -stride : stride; }
};

struct CodecState {
  Raw raw = Raw::Undefined;
  ByteVec source;  // the encoded file (frames are decoded again from it)
  bool time = false;            // GIF: the time dimension; else pages
  uint32_t frames = 1;
  uint32_t active = 0;
  std::vector<PropItem> props;
  bool propsChanged = false;    // set by GdipSetPropertyItem / GdipRemovePropertyItem
  bool decoded = false;         // pixels came from a decoder (drawn premultiplied, D3)
};

inline constexpr int64_t kMaxBytes = 0x7FFFFFFF;

// Detection by content.
Raw Sniff(std::span<const uint8_t> data);

bool DecodeJPEG(std::span<const uint8_t> data, Decoded& out, std::vector<PropItem>* props);
bool DecodePNG(std::span<const uint8_t> data, Decoded& out);
// Frame `frame` composed on the logical screen (frame 0 when there is no
// such frame); *count gets the frame count. Into memory that reads zero only
// the frames' pixels and a background other than zero are written.
bool DecodeGIF(std::span<const uint8_t> data, uint32_t frame, Decoded& out, uint32_t* count);
// Page `page` with its rows as stored; *count gets the page count, *props
// (when given) the tags of the page and of its EXIF and GPS IFDs.
bool DecodeTIFF(std::span<const uint8_t> data, uint32_t page, Decoded& out, uint32_t* count,
                std::vector<PropItem>* props = nullptr);

// The size of the first page as DecodeTIFF reads it (libtiff's first
// directory: the first of repeated tags), and of its tiles (0 x 0 in strips),
// read before any strip or tile; false when libtiff does not open the file.
bool TiffPageSize(std::span<const uint8_t> data, uint32_t& width, uint32_t& height, uint32_t& tileWidth,
                  uint32_t& tileHeight);

// EXIF (the APP1 payload after "Exif\0\0", starting at the TIFF header) to
// property items; unknown tags kept as UNDEFINED bytes. False when libexif
// cannot read it (the items are then left empty).
bool ParseExif(std::span<const uint8_t> tiff, std::vector<PropItem>& props);
// An APP1 marker segment (FF E1, length, "Exif\0\0", little-endian TIFF)
// holding the items; empty when there is nothing to write.
std::vector<uint8_t> BuildExifApp1(const std::vector<PropItem>& props);

// A view of a bitmap's pixels for the encoders (rows top-down).
struct Source {
  int width = 0, height = 0;
  PixelFormat format = 0;
  const uint8_t* scan0 = nullptr;
  ptrdiff_t stride = 0;
  std::vector<ARGB> palette;
  const uint8_t* Row(int y) const { return scan0 + y * stride; }
  // Straight ARGB of pixel x of row y.
  ARGB Pixel(int x, int y) const;
};

bool EncodeJPEG(const Source& src, int quality, const std::vector<PropItem>& props, std::vector<uint8_t>& out);
bool EncodePNG(const Source& src, std::vector<uint8_t>& out);
bool EncodeGIF(const Source& src, std::vector<uint8_t>& out);
// depth 24 or 32 (0: by the source's format); compression None 6 or LZW 2.
bool EncodeTIFF(const Source& src, int depth, int compression, std::vector<uint8_t>& out);
// Lossless transform (EncoderValue 13..17) of a JPEG file; false when it is
// not perfect (partial edge blocks would be dropped) or the data is damaged.
// With `props` the EXIF segment is replaced by one built from them.
bool TransformJPEG(std::span<const uint8_t> jpeg, int transform, const std::vector<PropItem>* props,
                   std::vector<uint8_t>& out);

}  // namespace plat::gp
