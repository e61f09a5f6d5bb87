// cDIB: the BMP readers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/FileSource.h"
#include "codecs/mBmpRLE.h"
#include "codecs/mCodec.h"
#include "codecs/mPixel16.h"
#include "image/cDIB.h"

using mCodec::I32;
using mCodec::U16;
using mCodec::U32;

namespace {

// The fields of a BMP file both readers use, checked against the file.
struct BmpInfo {
  int64_t fileSize = 0;
  int64_t offset = 0;      // pixel data
  int64_t tableOffset = 0; // colour table
  uint32_t headerSize = 0;
  int32_t width = 0;
  int64_t height = 0;  // rows
  bool topDown = false;
  int32_t bits = 0;
  int32_t compression = 0;  // low 16 bits of the field
  uint32_t colorsUsed = 0;
  uint32_t imageSize = 0;
};

// Signature, file size, sizes and depth. False declines the file.
bool ReadInfo(FileSource& f, BmpInfo& in) {
  uint8_t h[54];
  if (!f.ok() || f.Size() < 54 || !f.ReadAt(0, h, 54)) return false;
  if (h[0] != 'B' || h[1] != 'M') return false;
  if (U32(h + 2) != static_cast<uint64_t>(f.Size())) return false;
  in.fileSize = f.Size();
  in.offset = U32(h + 10);
  in.headerSize = U32(h + 14);
  in.width = I32(h + 18);
  const int32_t height = I32(h + 22);
  in.bits = U16(h + 28);
  in.compression = U16(h + 30);
  in.colorsUsed = U32(h + 46);
  in.imageSize = U32(h + 34);
  if (in.width < 1 || height == 0) return false;
  in.topDown = height < 0;
  in.height = height < 0 ? -static_cast<int64_t>(height) : height;
  switch (in.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  // The colour table follows the information header, whatever its size.
  in.tableOffset = (in.headerSize >= 40 && in.headerSize <= in.fileSize - 14) ? 14 + int64_t{in.headerSize} : 54;
  return true;
}

// Colour-table entries of a 1, 4 or 8-bit file: the colours used when below
// 2^bits and not 0, else 2^bits.
int32_t TableCount(const BmpInfo& in) {
  const uint32_t full = 1u << in.bits;
  return static_cast<int32_t>(in.colorsUsed >= 1 && in.colorsUsed < full ? in.colorsUsed : full);
}

// The 16-bit masks (red, green, blue, alpha) of the file, or false when they
// cannot be used.
bool Masks16(FileSource& f, const BmpInfo& in, uint32_t m[4], int32_t* mode) {
  if (in.compression == 0) {
    m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F, m[3] = 0;
    if (mode) *mode = 0;
    return true;
  }
  if (in.compression != 3) return false;
  uint8_t b[16] = {};
  // Three masks after a 40-byte header; the alpha mask only where the header holds it.
  const size_t n = in.headerSize >= 56 ? 16 : 12;
  if (!f.ReadAt(54, b, n)) return false;
  for (int i = 0; i < 4; ++i) m[i] = U32(b + 4 * i);
  if (mode) {
    if (m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F) *mode = 1;
    else if (m[0] == 0x0F00 && m[1] == 0x00F0 && m[2] == 0x000F) *mode = 2;
  }
  return true;
}

// Reads `rows` rows of `rowBytes` bytes starting at `offset` in pieces of
// about 1 MB and hands each to fn(file row, bytes).
template <class Fn>
bool ForRows(FileSource& f, int64_t offset, int64_t rowBytes, int64_t rows, Fn fn) {
  const int64_t per = std::max<int64_t>(1, (int64_t{1} << 20) / std::max<int64_t>(rowBytes, 1));
  mCodec::Buffer buf = mCodec::Alloc(static_cast<size_t>(std::min(per, rows) * rowBytes));
  if (!buf) return false;
  for (int64_t r = 0; r < rows; r += per) {
    const int64_t k = std::min(per, rows - r);
    if (!f.ReadAt(offset + r * rowBytes, buf.get(), static_cast<size_t>(k * rowBytes))) return false;
    for (int64_t j = 0; j < k; ++j) fn(r + j, buf.get() + j * rowBytes);
  }
  return true;
}

// The memory row of file row j.
inline int32_t MemRow(const BmpInfo& in, int64_t j) {
  return static_cast<int32_t>(in.topDown ? in.height - 1 - j : j);
}

// 4-bit indices to 8-bit ones, one row.
void Expand4(const uint8_t* src, uint8_t* dst, int32_t w) {
  int32_t x = 0;
  for (; x + 1 < w; x += 2) {
    const uint8_t b = src[x >> 1];
    dst[x] = b >> 4;
    dst[x + 1] = b & 15;
  }
  if (x < w) dst[x] = src[x >> 1] >> 4;
}

// Most writers leave the fourth byte of 32-bit pixels 0: when every pixel's
// is, the picture has no alpha and is opaque.
void OpaqueWithoutAlpha(const cDIB& dib) {
  const PixelRows rows = dib.Rows();
  const int32_t w = dib.Width();
  for (int32_t y = 0; y < rows.height; ++y) {
    const uint8_t* p = rows.Row(y);
    for (int32_t x = 0; x < w; ++x)
      if (p[4 * x + 3]) return;
  }
  for (int32_t y = 0; y < rows.height; ++y) {
    uint8_t* p = rows.Row(y);
    for (int32_t x = 0; x < w; ++x) p[4 * x + 3] = 255;
  }
}

int32_t ReadBMP(cDIB& image, FileSource& f) {
  BmpInfo in;
  if (!ReadInfo(f, in)) return 0;
  const int32_t w = in.width, b = in.bits;
  const int64_t h = in.height;
  const int64_t stride = mCodec::Stride(w, b);
  const int64_t size = stride * h;
  const int32_t storage = b == 4 ? 8 : b == 16 ? 32 : b;
  if (!mCodec::FitsImage(w, h, storage)) return 0;

  cDIB fresh;
  if (b >= 24) {
    if (!f.Holds(in.offset, size)) return 0;
    if (!fresh.Create(w, static_cast<int32_t>(h), b)) return 0;
    if (!f.ReadAt(in.offset, fresh.lpBits(), static_cast<size_t>(size))) return 0;
    if (in.topDown) mCodec::FlipRows(fresh);
    if (b == 32) OpaqueWithoutAlpha(fresh);
    mCodec::Adopt(image, fresh, image.PAL, false);
    image.PixelBit(b);
    return b;
  }

  if (b == 16) {
    uint32_t m[4];
    int32_t mode = image.BMP16Mode;
    std::vector<uint32_t> own;
    if (!Masks16(f, in, m, &mode)) return 0;
    const bool plain = m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F && m[3] == 0;
    if (!plain && !mPixel16::BuildExpandTable(m[0], m[1], m[2], m[3], own)) return 0;
    const std::vector<uint32_t>& table = plain ? mPixel16::Table555() : own;
    if (!f.Holds(in.offset, size)) return 0;
    if (!fresh.Create(w, static_cast<int32_t>(h), 32)) return 0;
    const PixelRows rows = fresh.Rows();
    const bool ok = ForRows(f, in.offset, stride, h, [&](int64_t j, const uint8_t* src) {
      auto* dst = reinterpret_cast<uint32_t*>(rows.Row(MemRow(in, j)));
      for (int32_t x = 0; x < w; ++x) dst[x] = table[U16(src + 2 * x)];
    });
    if (!ok) return 0;
    mCodec::Adopt(image, fresh, image.PAL, false);
    image.BMP16Mode = mode;
    image.PixelBit(16);
    return 16;
  }

  // 1, 4 and 8 bits: uncompressed, RLE8 (8 bits) or RLE4 (4 bits).
  const int32_t n = TableCount(in);
  const bool rle = in.compression != 0;
  if (rle && !((in.compression == 1 && b == 8) || (in.compression == 2 && b == 4))) return 0;
  uint8_t table[256 * 4];
  if (!f.ReadAt(in.tableOffset, table, static_cast<size_t>(n) * 4)) return 0;
  mCodec::Buffer packed;
  if (rle) {
    if (in.offset > in.fileSize) return 0;
    packed = mCodec::Alloc(static_cast<size_t>(in.fileSize - in.offset));
    if (!packed || !f.ReadAt(in.offset, packed.get(), static_cast<size_t>(in.fileSize - in.offset))) return 0;
  } else if (!f.Holds(in.offset, size)) {
    return 0;
  }
  if (!fresh.Create(w, static_cast<int32_t>(h), storage)) return 0;
  mCodec::SetPalette(fresh.PAL, table, n);
  mCodec::ApplyPalette(fresh);
  const PixelRows rows = fresh.Rows();
  const size_t packedSize = static_cast<size_t>(in.fileSize - in.offset);

  if (b == 4) {
    // Indices as stored in a 4-bit picture, then one byte each.
    auto expand = [&](int64_t j, const uint8_t* src) { Expand4(src, rows.Row(MemRow(in, j)), w); };
    if (rle) {
      // Rows the data does not reach stay 0, as created: only what it
      // reached is touched.
      mCodec::Buffer nibbles = mCodec::Alloc(static_cast<size_t>(size));
      if (!nibbles) return 0;
      const int64_t reached = mBmpRLE::Decode(packed.get(), packedSize, nibbles.get(), stride, w, h, true);
      for (int64_t j = 0; j < reached; ++j) expand(j, nibbles.get() + j * stride);
    } else if (!ForRows(f, in.offset, stride, h, expand)) {
      return 0;
    }
  } else if (rle) {
    if (!in.topDown) {
      mBmpRLE::Decode(packed.get(), packedSize, fresh.lpBits(), stride, w, h, false);
    } else {
      mCodec::Buffer buf = mCodec::Alloc(static_cast<size_t>(size));
      if (!buf) return 0;
      const int64_t reached = mBmpRLE::Decode(packed.get(), packedSize, buf.get(), stride, w, h, false);
      for (int64_t j = 0; j < reached; ++j)
        std::memcpy(rows.Row(MemRow(in, j)), buf.get() + j * stride, static_cast<size_t>(stride));
    }
  } else {
    if (!f.ReadAt(in.offset, fresh.lpBits(), static_cast<size_t>(size))) return 0;
    if (in.topDown) mCodec::FlipRows(fresh);
  }
  mCodec::Adopt(image, fresh, image.PAL, true);
  image.PixelBit(b);
  return b;
}

}  // namespace

int32_t cDIB::LoadBMP(const std::string& fName) {
  FileSource f(fName);
  return ReadBMP(*this, f);
}

int32_t cDIB::LoadBMP(plat::HANDLE hFile) {
  FileSource f(hFile);
  return ReadBMP(*this, f);
}

int32_t cDIB::LoadBMPTo32(const std::string& fName, cDIBPal& PAL) {
  FileSource f(fName);
  BmpInfo in;
  if (!ReadInfo(f, in)) return 0;
  const int32_t w = in.width, b = in.bits;
  const int64_t h = in.height;
  if (!mCodec::FitsImage(w, h, 32)) return 0;
  if (in.offset > in.fileSize) return 0;

  // Rows as stored; the pixel block is the image-size field (or the rest of
  // the file when it is 0), bounded by the file and by what the rows need.
  const int64_t stride = b == 32 ? int64_t{w} * 4 : mCodec::Stride(w, b);
  const int64_t need = stride * h;
  int64_t amount = in.imageSize;
  if (amount == 0) amount = in.fileSize - in.offset;
  amount = std::min(amount, in.fileSize - in.offset);
  if (amount < need) return 0;

  uint32_t palette[256] = {};
  int32_t n = 0;
  std::vector<uint32_t> table16;
  if (b <= 8) {
    if (in.compression != 0) return 0;
    const uint32_t cu = in.colorsUsed;
    n = b == 1 ? 2 : b == 4 ? (cu >= 1 && cu <= 15 ? static_cast<int32_t>(cu) : 16)
                            : (cu >= 1 && cu <= 255 ? static_cast<int32_t>(cu) : 256);
    uint8_t raw[256 * 4];
    if (!f.ReadAt(in.tableOffset, raw, static_cast<size_t>(n) * 4)) return 0;
    for (int32_t i = 0; i < n; ++i) palette[i] = U32(raw + 4 * i);
  } else if (b == 16) {
    uint32_t m[4];
    if (!Masks16(f, in, m, nullptr) || !mPixel16::BuildExpandTable(m[0], m[1], m[2], m[3], table16)) return 0;
  }

  cDIB fresh;
  if (!fresh.Create(w, static_cast<int32_t>(h), 32)) return 0;
  const PixelRows rows = fresh.Rows();
  const bool ok = ForRows(f, in.offset, stride, h, [&](int64_t j, const uint8_t* src) {
    auto* dst = reinterpret_cast<uint32_t*>(rows.Row(MemRow(in, j)));
    switch (b) {
      case 1:
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
      case 8:
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[src[x]];
        break;
      case 16:
        for (int32_t x = 0; x < w; ++x) dst[x] = table16[U16(src + 2 * x)];
        break;
      case 24:
        for (int32_t x = 0; x < w; ++x) dst[x] = src[3 * x] | src[3 * x + 1] << 8 | src[3 * x + 2] << 16;
        break;
      default:
        std::memcpy(dst, src, static_cast<size_t>(w) * 4);
        break;
    }
  });
  if (!ok) return 0;
  mCodec::Adopt(*this, fresh, this->PAL, false);
  if (b <= 8) mCodec::SetPalette(PAL, reinterpret_cast<const uint8_t*>(palette), n);
  PixelBit(b);
  return b;
}
