// cDIB: the BMP writers.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "codecs/SafeWriter.h"
#include "codecs/mBmpRLE.h"
#include "codecs/mCodec.h"
#include "codecs/mPixel16.h"
#include "image/cDIB.h"
#include "platform/kernel/global.h"

using mCodec::Put16;
using mCodec::Put32;

namespace {

// Only these six depths can be written; any other PicBpp makes SaveBMP and SaveBMPFrom32 return
// false before a file is opened.
bool ValidDepth(int32_t b) { return b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32; }

// The 54 bytes of file and information header.
struct BmpHeader {
  // The 14-byte file header followed by the 40-byte information header. Zero-filled, so the
  // reserved bytes and the resolution fields (38..45) stay 0.
  uint8_t bytes[54] = {};
  // Every field is cast to its 16- or 32-bit width. A negative h, which marks a top-down file,
  // keeps its two's-complement bit pattern in bytes 22..25.
  BmpHeader(int64_t fileSize, int64_t offset, int32_t headerSize, int32_t w, int32_t h, int32_t bits,
            int32_t compression, int64_t imageSize, int32_t colours) {
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes + 2, static_cast<uint32_t>(fileSize));
    Put32(bytes + 10, static_cast<uint32_t>(offset));
    Put32(bytes + 14, static_cast<uint32_t>(headerSize));
    Put32(bytes + 18, static_cast<uint32_t>(w));
    Put32(bytes + 22, static_cast<uint32_t>(h));
    Put16(bytes + 26, 1);
    Put16(bytes + 28, static_cast<uint32_t>(bits));
    Put32(bytes + 30, static_cast<uint32_t>(compression));
    Put32(bytes + 34, static_cast<uint32_t>(imageSize));
    // The palette count is written both as colours used (46) and as colours important (50).
    Put32(bytes + 46, static_cast<uint32_t>(colours));
    Put32(bytes + 50, static_cast<uint32_t>(colours));
  }
};

// Writes H rows of `stride` bytes, bottom row first or top row first; row(r)
// gives memory row r.
template <class RowFn>
bool WriteRows(SafeWriter& out, int32_t H, int64_t stride, bool topFirst, RowFn row) {
  // The row index is mirrored when topFirst is set. With H = 3, k = 0, 1, 2 writes memory rows 2,
  // 1, 0, so the top row goes first, as a negative header height requires.
  for (int32_t k = 0; k < H; ++k) {
    if (!out.Write(row(topFirst ? H - 1 - k : k), static_cast<size_t>(stride))) return false;
  }
  return true;
}

// Run-length encodes H rows of n bytes in file order and writes them with the
// end-of-bitmap command; the compressed length goes to `length`.
template <class RowFn>
bool WriteRLE(SafeWriter& out, int32_t H, size_t n, bool topFirst, bool rle4, bool oddWidth, RowFn row,
              int64_t& length) {
  // Encoded rows collect in one buffer. It is flushed once it reaches kChunk bytes, so the whole
  // image is never held at once.
  std::vector<uint8_t> buf;
  buf.reserve(mCodec::kChunk + 2 * (n + 2));
  length = 0;
  for (int32_t k = 0; k < H; ++k) {
    mBmpRLE::EncodeRow(row(topFirst ? H - 1 - k : k), n, rle4, buf, oddWidth);
    if (buf.size() >= mCodec::kChunk) {
      if (!out.Write(buf.data(), buf.size())) return false;
      // Every flushed byte is counted, so after the final write `length` is the whole compressed
      // size that the caller patches into the header.
      length += static_cast<int64_t>(buf.size());
      buf.clear();
    }
  }
  mBmpRLE::EndBitmap(buf);
  // The end-of-bitmap bytes are counted too, because they are written with the last batch.
  length += static_cast<int64_t>(buf.size());
  return out.Write(buf.data(), buf.size());
}

// 32-bit pixels packed to 16-bit words, one row of `stride` bytes.
void PackRow(const uint8_t* src, uint8_t* dst, int32_t w, const mPixel16::PackTables& t) {
  // Each 4-byte source pixel gives bytes 2, 1, 0 in that order as the channels and drops byte 3.
  // The packed word lands at dst + 2x.
  for (int32_t x = 0; x < w; ++x, src += 4) Put16(dst + 2 * x, t.Pack(src[2], src[1], src[0]));
}

// Writes the masks of a 16-bit layout (red, green, blue, alpha 0).
bool WriteMasks(SafeWriter& out, int32_t layout) {
  // One 32-bit mask per entry of the layout, then a 0 alpha mask. Callers reach this only for
  // modes 1 and 2, because M is 0 for mode 0.
  for (uint32_t m : mPixel16::kMasks[layout])
    if (!out.WriteU32(m)) return false;
  return out.WriteU32(0);
}

// Nearest colour of the first n palette entries for each cell of a
// 16 x 16 x 16 grid of the channels quantised as (v + 8) \ 17.
class GridMatcher {
 public:
  // Each of the 4096 cells is matched by brute force against n entries, using squared RGB distance
  // to the cell centre 17·r, 17·g, 17·b (0..255). The strict < keeps the lowest index on ties, and
  // n = 0 leaves index 0 in every cell.
  GridMatcher(const cDIBPal& pal, int32_t n) {
    const plat::RGBQUAD* e = pal.PalettePtr();
    for (int r = 0; r < 16; ++r)
      for (int g = 0; g < 16; ++g)
        for (int b = 0; b < 16; ++b) {
          int best = 0, bestD = 1 << 30;
          for (int i = 0; i < n; ++i) {
            const int dr = 17 * r - e[i].rgbRed, dg = 17 * g - e[i].rgbGreen, db = 17 * b - e[i].rgbBlue;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestD) bestD = d, best = i;
          }
          cell_[(r << 8) | (g << 4) | b] = static_cast<uint8_t>(best);
        }
  }
  uint8_t operator()(uint8_t r, uint8_t g, uint8_t b) const {
    // Each channel is rounded to its nearest centre. For example 200 → 208/17 = 12 (centre 204),
    // and 255 → 263/17 = 15, so the index never leaves 0..15.
    return cell_[((r + 8) / 17) << 8 | ((g + 8) / 17) << 4 | (b + 8) / 17];
  }

 private:
  std::array<uint8_t, 4096> cell_{};
};

}  // namespace

bool cDIB::SaveBMP(const std::string& fName, int32_t PicBpp, bool picH, int32_t Pic16BitMode, bool RLE,
                   bool WriteThrough) {
  // A PicBpp of 0 or below means the storage depth.
  const int32_t b = PicBpp <= 0 ? ColorBit() : PicBpp;
  if (!lpBits_ || !ValidDepth(b)) return false;
  const int32_t storage = ColorBit();
  // Output depth must match storage, except that 4 bits may come from 8-bit storage and 16 bits
  // only from 32-bit storage. For example, 24 bits from 32-bit storage fails here.
  const bool fits = b == 4 ? (storage == 4 || storage == 8) : b == 16 ? storage == 32 : storage == b;
  if (!fits || (b == 16 && (Pic16BitMode < 0 || Pic16BitMode > 2))) return false;

  const int32_t W = Width(), H = Height();
  const int64_t stride = mCodec::Stride(W, b);
  const int64_t size = stride * H;
  // Entries written: the palette's count, capped at 2^b. Depths above 8 bits write none.
  const int32_t p = b <= 8 ? std::min(PAL.Count(), 1 << b) : 0;
  const int64_t P = 4 * int64_t{p};
  // Only 16-bit modes 1 and 2 add the 16 mask bytes; mode 0 is written uncompressed without masks.
  const int64_t M = b == 16 && Pic16BitMode != 0 ? 16 : 0;
  const int64_t offset = 54 + P + M;
  const bool rle = RLE && (b == 4 || b == 8);
  // BMP compression codes: 2 is RLE4, 1 is RLE8, 3 is bit fields, 0 is none.
  const int32_t compression = rle ? (b == 4 ? 2 : 1) : M ? 3 : 0;
  // Checked against the uncompressed size. For RLE the real length is checked again after
  // encoding.
  if (offset + size > 0xFFFFFFFFll) return false;

  // 4 bits from 8-bit storage: the colours drawn onto a 4-bit image that
  // holds the palette, so each pixel takes the nearest of its first 16 entries.
  cDIB four;
  const uint8_t* src = lpBits_;
  int64_t srcStride = rowSize_;
  if (b == 4 && storage == 8) {
    if (!four.Create(W, H, 4)) return false;
    plat::HDC dc = four.hdc();
    PAL.SetToHDC(dc);
    Paint(dc, 0, 0, 0, 0, 0, 0, 100);
    src = four.lpBits();
    // From here on the rows come from the 4-bit copy and its own stride.
    srcStride = four.Rows().stride;
  }
  // Captures src and srcStride by reference, so it sees the values chosen above.
  auto row = [&](int32_t r) { return src + r * srcStride; };

  SafeWriter out(fName, WriteThrough);
  // For RLE the file size and image size are first written from the uncompressed size, then
  // patched once the compressed length is known.
  const BmpHeader hd(offset + size, offset, static_cast<int32_t>(40 + M), W, picH ? -H : H, b, compression, size,
                     p);
  bool ok = out.Write(hd.bytes, sizeof hd.bytes);
  if (ok && P) ok = out.Write(PAL.PalettePtr(), static_cast<size_t>(P));
  if (ok && M) ok = WriteMasks(out, Pic16BitMode);
  if (!ok) return false;

  if (b == 16) {
    mPixel16::PackTables t;
    if (!mPixel16::LoadPackTables(Pic16BitMode, t)) return false;
    // One row buffer is reused for every row. WriteRows writes each packed row before the lambda
    // overwrites it.
    mCodec::Buffer buf = mCodec::Alloc(static_cast<size_t>(stride));
    if (!buf) return false;
    ok = WriteRows(out, H, stride, picH, [&](int32_t r) {
      PackRow(row(r), buf.get(), W, t);
      return buf.get();
    });
  } else if (rle) {
    int64_t length = 0;
    // Bytes per source row: W for 8 bits, (W + 1) / 2 for 4 bits. For example W = 5 gives 3 bytes,
    // and the odd flag is passed along.
    const size_t n = b == 8 ? static_cast<size_t>(W) : static_cast<size_t>((W + 1) / 2);
    ok = WriteRLE(out, H, n, picH, b == 4, (W & 1) != 0, row, length);
    uint8_t field[4];
    // The compressed file must still fit the 32-bit size field.
    if (ok && offset + length > 0xFFFFFFFFll) ok = false;
    Put32(field, static_cast<uint32_t>(offset + length));
    // These patch the same offsets BmpHeader used: file size at 2, image size at 34.
    if (ok) ok = out.WriteAt(2, field, 4);
    Put32(field, static_cast<uint32_t>(length));
    if (ok) ok = out.WriteAt(34, field, 4);
  } else if (!picH) {
    // Without picH the rows go out in memory order as one block of `size` bytes.
    ok = out.Write(src, static_cast<size_t>(size));
  } else {
    ok = WriteRows(out, H, stride, true, row);
  }
  // Commit is reached only when every write succeeded.
  return ok && out.Commit();
}

// An lMem that is already set is filled in place, but only if its block holds at least `total`
// bytes. Otherwise a zero-filled block is allocated.
bool cDIB::SaveBMPtoMEM(plat::HGLOBAL& lMem) {
  if (!lpBits_) return false;
  const int32_t b = ColorBit(), W = Width(), H = Height();
  const int64_t size = mCodec::Stride(W, b) * H;
  const int32_t p = b <= 8 ? std::min(PAL.Count(), 1 << b) : 0;
  const int64_t P = 4 * int64_t{p};
  const int64_t total = 54 + P + size;
  if (!lMem) lMem = plat::GlobalAlloc(plat::GMEM_FIXED | plat::GMEM_ZEROINIT, static_cast<size_t>(total));
  if (!lMem) return false;
  std::span<uint8_t> block = plat::GlobalBytes(lMem);
  if (static_cast<int64_t>(block.size()) < total) return false;
  const BmpHeader hd(total, 54 + P, 40, W, H, b, 0, size, p);
  // The resolution fields (38..45) are left as the block holds them.
  std::memcpy(block.data(), hd.bytes, 38);
  std::memcpy(block.data() + 46, hd.bytes + 46, 8);
  // Only 1, 4, 8, 24 and 32 bits get the palette and pixels. Other depths return false here, after
  // the header bytes are already in the block.
  if (b != 1 && b != 4 && b != 8 && b != 24 && b != 32) return false;
  if (P) std::memcpy(block.data() + 54, PAL.PalettePtr(), static_cast<size_t>(P));
  // The pixels are copied as one block in memory order; the header height is positive.
  std::memcpy(block.data() + 54 + P, lpBits_, static_cast<size_t>(size));
  return true;
}

// The PAL parameter, not the member, supplies the colour table for indexed output.
bool cDIB::SaveBMPFrom32(const std::string& fName, cDIBPal& PAL, int32_t PicBpp, bool picH,
                         int32_t Pic16BitMode) {
  const int32_t b = PicBpp;
  if (!lpBits_ || ColorBit() != 32 || !ValidDepth(b)) return false;
  if (b == 16 && (Pic16BitMode < 0 || Pic16BitMode > 2)) return false;
  const int32_t W = Width(), H = Height();
  const int32_t p = b <= 8 ? std::min(PAL.Count(), 1 << b) : 0;
  // Indexed output needs at least one entry for the matcher to map to.
  if (b <= 8 && p < 1) return false;
  const int64_t stride = mCodec::Stride(W, b);
  const int64_t size = stride * H;
  const int64_t P = 4 * int64_t{p};
  const int64_t M = b == 16 && Pic16BitMode != 0 ? 16 : 0;
  const int64_t offset = 54 + P + M;
  if (offset + size > 0xFFFFFFFFll) return false;

  mPixel16::PackTables t;
  if (b == 16 && !mPixel16::LoadPackTables(Pic16BitMode, t)) return false;
  mCodec::Buffer buf = mCodec::Alloc(static_cast<size_t>(stride));
  if (!buf) return false;
  const GridMatcher* match = nullptr;
  std::unique_ptr<GridMatcher> matcher;
  // The nearest-colour grid is built only for indexed depths.
  if (b <= 8) {
    matcher = std::make_unique<GridMatcher>(PAL, p);
    match = matcher.get();
  }
  // One file row from memory row r.
  auto row = [&](int32_t r) -> const uint8_t* {
    const uint8_t* s = lpBits_ + r * rowSize_;
    uint8_t* d = buf.get();
    switch (b) {
      // 32 bits need no conversion; the memory row itself is written.
      case 32: return s;
      case 24:
        // Alpha is dropped, and bytes 0..2 keep their order.
        for (int32_t x = 0; x < W; ++x, s += 4) d[3 * x] = s[0], d[3 * x + 1] = s[1], d[3 * x + 2] = s[2];
        return d;
      case 16: PackRow(s, d, W, t); return d;
      default: {
        // Cleared first because indices are ORed in.
        std::memset(d, 0, static_cast<size_t>(stride));
        const int per = 8 / b;
        for (int32_t x = 0; x < W; ++x, s += 4) {
          const uint8_t i = (*match)(s[2], s[1], s[0]);
          // The first pixel takes the high bits. With b = 4, x = 3 goes to byte 1 with shift 8 −
          // 4·2 = 0 (the low nibble); with b = 1, x = 0 takes shift 7.
          d[x / per] |= static_cast<uint8_t>(i << (8 - b * (x % per + 1)));
        }
        return d;
      }
    }
  };

  SafeWriter out(fName);
  // This writer never compresses, so only bit fields (3) or none (0) appear.
  const BmpHeader hd(offset + size, offset, static_cast<int32_t>(40 + M), W, picH ? -H : H, b, M ? 3 : 0, size, p);
  bool ok = out.Write(hd.bytes, sizeof hd.bytes);
  if (ok && P) ok = out.Write(PAL.PalettePtr(), static_cast<size_t>(P));
  if (ok && M) ok = WriteMasks(out, Pic16BitMode);
  if (ok) ok = WriteRows(out, H, stride, picH, row);
  return ok && out.Commit();
}
