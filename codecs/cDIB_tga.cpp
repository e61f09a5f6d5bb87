// cDIB: the TGA reader and writer.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/FileSource.h"
#include "codecs/SafeWriter.h"
#include "codecs/mCodec.h"
#include "codecs/mPixel16.h"
#include "image/cDIB.h"

using mCodec::I16;
using mCodec::U16;

namespace {

// Walks the pixels of an image in file order: along a row, then to the next
// row up (bottom row first) or down (top row first).
class PixelCursor {
 public:
  // The cursor keeps its own copy of the row view; row_ counts file rows, and with topFirst the
  // first file row goes to memory row height-1, otherwise to memory row 0.
  PixelCursor(const PixelRows& rows, bool topFirst) : rows_(rows), topFirst_(topFirst) {}
  // Store and Fill test this so that pixels left over once every row is filled are dropped.
  bool Done() const { return row_ >= rows_.height; }
  // Pixels left in the current row.
  int32_t Left() const { return rows_.width - col_; }
  // bytesPerPixel is the memory pixel size, not the file's: 16-bit file pixels are addressed with
  // 4. Example: col_ 5 at 3 bytes gives an offset of 15 into the row.
  uint8_t* At(int32_t bytesPerPixel) const {
    return rows_.Row(topFirst_ ? rows_.height - 1 - row_ : row_) + int64_t{col_} * bytesPerPixel;
  }
  // Callers pass at most Left(), so the column lands exactly on the row's end and wraps to column
  // 0 of the next file row.
  void Advance(int32_t n) {
    col_ += n;
    if (col_ >= rows_.width) {
      col_ = 0;
      ++row_;
    }
  }

 private:
  PixelRows rows_;
  bool topFirst_;
  int32_t row_ = 0, col_ = 0;
};

// Stores `count` file pixels of `unit` bytes from src at the cursor (16-bit
// words through the expansion table into 4-byte pixels).
void Store(PixelCursor& c, const uint8_t* src, int64_t count, int32_t unit, const std::vector<uint32_t>& t16) {
  // A count that crosses a row end is split. Example: width 10, column 7, count 5 stores 3 pixels
  // here, then 2 at the start of the next file row.
  while (count > 0 && !c.Done()) {
    const int32_t k = static_cast<int32_t>(std::min<int64_t>(count, c.Left()));
    if (unit == 2) {
      // Each little-endian 16-bit file word indexes t16, and the 32-bit result fills a 4-byte
      // memory pixel.
      auto* d = reinterpret_cast<uint32_t*>(c.At(4));
      for (int32_t i = 0; i < k; ++i) d[i] = t16[U16(src + 2 * i)];
    } else {
      // Units 1, 3 and 4 have the same size in the file and in memory, so they are copied as they
      // are.
      std::memcpy(c.At(unit), src, static_cast<size_t>(k) * unit);
    }
    src += int64_t{k} * unit;
    count -= k;
    c.Advance(k);
  }
}

// Stores one file pixel `count` times.
void Fill(PixelCursor& c, const uint8_t* src, int64_t count, int32_t unit, const std::vector<uint32_t>& t16) {
  // px holds the one pixel as it will sit in memory, so size is 4 for a 16-bit file pixel.
  uint8_t px[4];
  int32_t size = unit;
  if (unit == 2) {
    const uint32_t v = t16[U16(src)];
    std::memcpy(px, &v, 4);
    size = 4;
  } else {
    std::memcpy(px, src, static_cast<size_t>(unit));
  }
  while (count > 0 && !c.Done()) {
    const int32_t k = static_cast<int32_t>(std::min<int64_t>(count, c.Left()));
    uint8_t* d = c.At(size);
    if (size == 1) {
      std::memset(d, px[0], static_cast<size_t>(k));
    } else if (size == 3) {
      for (int32_t i = 0; i < k; ++i, d += 3) d[0] = px[0], d[1] = px[1], d[2] = px[2];
    } else {
      for (int32_t i = 0; i < k; ++i, d += 4) std::memcpy(d, px, 4);
    }
    count -= k;
    c.Advance(k);
  }
}

// Packets of run-length data; decoding stops when the picture is full or the
// data ends (a cut packet keeps the pixels it has).
void DecodeRLE(const uint8_t* data, size_t n, PixelCursor& c, int32_t unit, const std::vector<uint32_t>& t16) {
  // Each packet header gives a count of (h & 127) + 1, from 1 to 128. With the high bit set, one
  // pixel follows and is repeated: 0x83 gives 4 copies. Otherwise that many literal pixels follow.
  size_t i = 0;
  while (i < n && !c.Done()) {
    const uint8_t h = data[i++];
    const int64_t count = (h & 127) + 1;
    if (h & 128) {
      // A run header without its whole pixel ends decoding.
      if (n - i < static_cast<size_t>(unit)) return;
      Fill(c, data + i, count, unit, t16);
      i += static_cast<size_t>(unit);
    } else {
      // Only whole pixels still in the data are stored; a cut literal packet keeps those and then
      // stops.
      const int64_t avail = static_cast<int64_t>((n - i) / static_cast<size_t>(unit));
      const int64_t k = std::min(count, avail);
      Store(c, data + i, k, unit, t16);
      i += static_cast<size_t>(k * unit);
      if (k < count) return;
    }
  }
}

// Returns the bit depth it reports for the picture, or 0 when the header or data is refused; image
// is left as it was on 0.
int32_t ReadTGA(cDIB& image, FileSource& f, cDIBPal& PAL) {
  uint8_t h[18];
  if (!f.ok() || !f.ReadAt(0, h, 18)) return 0;
  const int32_t idLen = h[0], cmapType = h[1], type = h[2];
  // The map length is read signed, so a value above 32767 comes out negative and is refused below.
  const int32_t cmapLen = I16(h + 5), entryBits = h[7];
  const int32_t w = U16(h + 12), ht = U16(h + 14);
  const int32_t depth = h[16], alphaBits = h[17] & 15;
  const bool top = (h[17] & 0x20) != 0;
  // Pixel data or the colour map starts after the 18-byte header and the ID field.
  int64_t pos = 18 + idLen;
  if (!f.Holds(0, pos)) return 0;
  if (w < 1 || ht < 1) return 0;

  const std::vector<uint32_t>& t16 = mPixel16::Table555();

  cDIB fresh;
  int32_t result = 0;
  bool withPalette = false;
  if (type == 1 || type == 9) {
    if (cmapType != 1 || cmapLen < 1 || cmapLen > 256) return 0;
    if (entryBits != 16 && entryBits != 24 && entryBits != 32) return 0;
    // At most 256 entries of 4 bytes, so mapBytes never exceeds the 1024 bytes of raw.
    const int64_t mapBytes = int64_t{cmapLen} * (entryBits / 8);
    uint8_t raw[256 * 4], entries[256 * 4] = {};
    if (!f.ReadAt(pos, raw, static_cast<size_t>(mapBytes))) return 0;
    pos += mapBytes;
    // Entries are widened to 4 bytes each. 24-bit entries keep a fourth byte of 0 from the zeroed
    // array, and 16-bit entries go through the expansion table.
    for (int32_t i = 0; i < cmapLen; ++i) {
      uint8_t* e = entries + 4 * i;
      if (entryBits == 16) {
        const uint32_t v = t16[U16(raw + 2 * i)];
        std::memcpy(e, &v, 4);
      } else if (entryBits == 24) {
        std::memcpy(e, raw + 3 * i, 3);
      } else {
        std::memcpy(e, raw + 4 * i, 4);
      }
    }
    if (!mCodec::FitsImage(w, ht, 8)) return 0;
    const int64_t rest = f.Size() - pos;
    // Uncompressed mapped data needs one byte per pixel for the whole picture.
    if (type == 1 && !f.Holds(pos, int64_t{w} * ht)) return 0;
    mCodec::Buffer data;
    // An RLE file with nothing after the map still gives a picture, left as Create made it.
    if (type == 9 && rest > 0) {
      data = mCodec::Alloc(static_cast<size_t>(rest));
      if (!data || !f.ReadAt(pos, data.get(), static_cast<size_t>(rest))) return 0;
    }
    if (!fresh.Create(w, ht, 8)) return 0;
    mCodec::SetPalette(fresh.PAL, entries, cmapLen);
    mCodec::ApplyPalette(fresh);
    PixelCursor c(fresh.Rows(), top);
    if (type == 1) {
      mCodec::Buffer row = mCodec::Alloc(static_cast<size_t>(w));
      for (int32_t j = 0; j < ht; ++j) {
        // One file row at a time; the cursor decides which memory row it fills.
        if (!row || !f.ReadAt(pos + int64_t{j} * w, row.get(), static_cast<size_t>(w))) return 0;
        Store(c, row.get(), w, 1, t16);
      }
      result = 8;
    } else {
      if (rest > 0) DecodeRLE(data.get(), static_cast<size_t>(rest), c, 1, t16);
      result = rest > 0 ? depth : 8;
    }
    withPalette = true;
  } else if (type == 2 || type == 10) {
    // Alpha rules: 16-bit allows at most 1 alpha bit, 24-bit allows none except 8 in an RLE file,
    // and 32-bit allows 0 or 8.
    if (depth == 16) {
      if (alphaBits > 1) return 0;
    } else if (depth == 24) {
      if (alphaBits != 0 && !(type == 10 && alphaBits == 8)) return 0;
    } else if (depth == 32) {
      if (alphaBits != 0 && alphaBits != 8) return 0;
    } else {
      return 0;
    }
    // A colour map in a true-colour file is skipped.
    if (cmapType == 1) pos += int64_t{U16(h + 5)} * ((entryBits + 7) / 8);
    // 16-bit file pixels are held as 32-bit memory pixels through the table; unit stays the file's
    // bytes per pixel.
    const int32_t storage = depth == 16 ? 32 : depth;
    const int32_t unit = depth / 8;
    if (!mCodec::FitsImage(w, ht, storage)) return 0;
    const int64_t rest = f.Size() - pos;
    mCodec::Buffer data;
    // RLE data is read whole, and an empty remainder is refused. Uncompressed data must hold every
    // pixel.
    if (type == 10) {
      if (rest <= 0) return 0;
      data = mCodec::Alloc(static_cast<size_t>(rest));
      if (!data || !f.ReadAt(pos, data.get(), static_cast<size_t>(rest))) return 0;
    } else if (!f.Holds(pos, int64_t{w} * ht * unit)) {
      return 0;
    }
    if (!fresh.Create(w, ht, storage)) return 0;
    const PixelRows rows = fresh.Rows();
    PixelCursor c(rows, top);
    if (type == 10) {
      DecodeRLE(data.get(), static_cast<size_t>(rest), c, unit, t16);
    } else if (depth == 32 && !top) {
      // Bottom-first 32-bit rows match the memory layout, so the whole block is read in one call
      // straight into the bits.
      if (!f.ReadAt(pos, fresh.lpBits(), static_cast<size_t>(int64_t{w} * ht * 4))) return 0;
    } else {
      // Rows in pieces of about 1 MB.
      const int64_t rowBytes = int64_t{w} * unit;
      // Rows per piece. Example: width 1000 at 3 bytes gives 3000-byte rows, so 1048576 / 3000 =
      // 349 rows; a row above 1 MB gives 1.
      const int64_t per = std::max<int64_t>(1, (int64_t{1} << 20) / rowBytes);
      mCodec::Buffer buf = mCodec::Alloc(static_cast<size_t>(std::min<int64_t>(per, ht) * rowBytes));
      if (!buf) return 0;
      for (int64_t j = 0; j < ht; j += per) {
        const int64_t k = std::min<int64_t>(per, ht - j);
        if (!f.ReadAt(pos + j * rowBytes, buf.get(), static_cast<size_t>(k * rowBytes))) return 0;
        // The cursor carries on across rows, so k rows go in as k * w pixels.
        Store(c, buf.get(), k * w, unit, t16);
      }
    }
    result = depth;
  }
  // Still 0 when the type is none of 1, 2, 9 and 10.
  if (result == 0) return 0;
  mCodec::Adopt(image, fresh, PAL, withPalette);
  image.PixelBit(result);
  return result;
}

// Run-length packets of one row of `w` units of U bytes.
template <int U>
void EncodeRowOf(const uint8_t* row, int32_t w, std::vector<uint8_t>& out) {
  // Two pixels match when all U of their bytes match.
  auto same = [row](int32_t a, int32_t b) {
    const uint8_t *p = row + a * U, *q = row + b * U;
    for (int i = 0; i < U; ++i)
      if (p[i] != q[i]) return false;
    return true;
  };
  // lit counts the pending literal pixels that start at pixel litStart.
  int32_t lit = 0, litStart = 0;
  // A literal packet header is lit - 1, from 0 to 127, followed by the pixels themselves.
  auto flush = [&]() {
    if (lit == 0) return;
    out.push_back(static_cast<uint8_t>(lit - 1));
    out.insert(out.end(), row + int64_t{litStart} * U, row + int64_t{litStart + lit} * U);
    lit = 0;
  };
  for (int32_t x = 0; x < w;) {
    int32_t run = 1;
    while (run < 128 && x + run < w && same(x, x + run)) ++run;
    // Runs of 3 to 128 become a run packet whose header is 127 + run: a run of 5 gives 132. For
    // shorter runs only the first pixel joins the literal, and the next pixel is looked at again.
    if (run >= 3) {
      flush();
      out.push_back(static_cast<uint8_t>(127 + run));
      out.insert(out.end(), row + int64_t{x} * U, row + int64_t{x + 1} * U);
      x += run;
    } else {
      if (lit == 0) litStart = x;
      // A literal packet is closed at 128 pixels, the most its header can count.
      if (++lit == 128) flush();
      ++x;
    }
  }
  // Packets never cross rows, because each row ends with its literals written.
  flush();
}

// Any unit other than 1, 2 or 3 is encoded as 4 bytes.
void EncodeRow(const uint8_t* row, int32_t w, int32_t unit, std::vector<uint8_t>& out) {
  switch (unit) {
    case 1: EncodeRowOf<1>(row, w, out); break;
    case 2: EncodeRowOf<2>(row, w, out); break;
    case 3: EncodeRowOf<3>(row, w, out); break;
    default: EncodeRowOf<4>(row, w, out); break;
  }
}

}  // namespace

int32_t cDIB::LoadTGA(const std::string& fName, cDIBPal& PAL) {
  FileSource f(fName);
  return ReadTGA(*this, f, PAL);
}

int32_t cDIB::LoadTGA(plat::HANDLE hFile, cDIBPal& PAL) {
  FileSource f(hFile);
  return ReadTGA(*this, f, PAL);
}

// PicBpp -1 keeps the memory depth; picH writes the top row first and sets descriptor bit 0x20;
// RLE picks type 9 or 10 in place of 1 or 2.
bool cDIB::SaveTGA(const std::string& fName, int32_t PicBpp, bool picH, bool RLE) {
  if (!lpBits_) return false;
  const int32_t storage = ColorBit();
  const int32_t b = PicBpp == -1 ? storage : PicBpp;
  const int32_t W = Width(), H = Height();
  // Width and height are 16-bit header fields.
  if (W > 65535 || H > 65535) return false;

  uint8_t hd[18] = {};
  int32_t entryBits = 0, unit = 0;
  if (storage == 8) {
    // An 8-bit picture keeps 8-bit indices, and b then picks the map entry size: PicBpp -1 gives b
    // 8, so the entries are 24-bit.
    entryBits = b > 8 ? b : 24;
    if (entryBits != 16 && entryBits != 24 && entryBits != 32) return false;
    hd[1] = 1;
    hd[2] = RLE ? 9 : 1;
    mCodec::Put16(hd + 5, 256);
    hd[7] = static_cast<uint8_t>(entryBits);
    hd[16] = 8;
    unit = 1;
  } else if (storage == 24 || storage == 32) {
    // True colour is written at its own depth or packed to 16 bits; no other depth is accepted.
    if (b != 16 && b != storage) return false;
    hd[2] = RLE ? 10 : 2;
    hd[7] = static_cast<uint8_t>(b);
    hd[16] = static_cast<uint8_t>(b);
    unit = b / 8;
  } else {
    return false;
  }
  mCodec::Put16(hd + 12, static_cast<uint32_t>(W));
  mCodec::Put16(hd + 14, static_cast<uint32_t>(H));
  hd[17] = picH ? 0x20 : 0;

  mPixel16::PackTables t;
  // The packing tables are loaded only when 16-bit entries or pixels are written.
  if (b == 16 && !mPixel16::LoadPackTables(0, t)) return false;

  SafeWriter out(fName);
  bool ok = out.Write(hd, sizeof hd);
  if (ok && storage == 8) {
    // 256 entries: the palette's, then zeros.
    std::vector<uint8_t> map(256 * static_cast<size_t>(entryBits / 8), 0);
    const int32_t n = std::min(PAL.Count(), 256);
    const plat::RGBQUAD* e = PAL.PalettePtr();
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* d = map.data() + static_cast<size_t>(i) * (entryBits / 8);
      // Wider entries copy the first 3 or 4 bytes of the RGBQUAD as they lie in memory.
      if (entryBits == 16) mCodec::Put16(d, t.Pack(e[i].rgbRed, e[i].rgbGreen, e[i].rgbBlue));
      else std::memcpy(d, &e[i], static_cast<size_t>(entryBits / 8));
    }
    ok = out.Write(map.data(), map.size());
  }
  if (!ok) return false;

  // One file row of units from memory row r.
  const PixelRows rows = Rows();
  mCodec::Buffer packed = mCodec::Alloc(static_cast<size_t>(W) * 2);
  if (!packed) return false;
  // Returns the memory row itself unless the output is 16-bit. Then each pixel is packed into
  // `packed` from bytes 2, 1, 0 as red, green, blue, and the pointer stays valid only until the
  // next call.
  auto row = [&](int32_t r) -> const uint8_t* {
    const uint8_t* s = rows.Row(r);
    if (unit != 2) return s;
    const int32_t px = storage / 8;
    for (int32_t x = 0; x < W; ++x, s += px) mCodec::Put16(packed.get() + 2 * x, t.Pack(s[2], s[1], s[0]));
    return packed.get();
  };
  const size_t rowBytes = static_cast<size_t>(W) * unit;
  if (!RLE) {
    if (!picH && unit == 4) {
      // Bottom-first 32-bit output matches memory, so all rows go out in one write.
      ok = out.Write(lpBits_, rowBytes * H);
    } else {
      // With picH the memory row H-1 is written first, which is the order the reader maps back
      // with its top-first cursor.
      for (int32_t k = 0; ok && k < H; ++k) ok = out.Write(row(picH ? H - 1 - k : k), rowBytes);
    }
  } else {
    std::vector<uint8_t> buf;
    // Encoded rows pile up in buf and are written once it reaches kChunk, keeping memory use
    // bounded for a tall picture.
    buf.reserve(mCodec::kChunk + rowBytes * 2);
    for (int32_t k = 0; ok && k < H; ++k) {
      EncodeRow(row(picH ? H - 1 - k : k), W, unit, buf);
      if (buf.size() >= mCodec::kChunk) {
        ok = out.Write(buf.data(), buf.size());
        buf.clear();
      }
    }
    if (ok) ok = out.Write(buf.data(), buf.size());
  }
  // The file counts as saved only when every write succeeded and the commit succeeds.
  return ok && out.Commit();
}
