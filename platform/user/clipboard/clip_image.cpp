/*
 * Converts clipboard images and text between their forms: packed DIBs in global memory blocks, GDI
 * bitmaps, picture files and 32-bit Picture pixels, and text blocks in UTF-16 or GBK. Every DIB
 * made here comes from NewDIB, with a 40-byte BI_RGB header and bottom-up rows padded to four
 * bytes, and is unlocked before it is returned. Incoming DIBs are first parsed by ParsePackedDIB;
 * plain RGB layouts are copied row by row, while other layouts are decoded through MaskedColor.
 * Picture files are loaded with GDI+ started for the one call, and the decoder either writes into
 * a block that DecodeIntoBlock supplies or leaves the pixels for DIBFromDecoded.
 */
#include "platform/user/clipboard/clip_image.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/base/sparse_copy.h"
#include "platform/base/text.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/pixel_format.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/clipboard/packed_dib.h"

namespace plat::clip {
namespace {


// A locked view of a global block, unlocked on scope exit.
class Locked {
 public:
  // The size is read only when the lock succeeds, so a failed lock gives data() == nullptr and
  // size() == 0, and the destructor unlocks only blocks it actually locked.
  explicit Locked(HGLOBAL h) : h_(h), p_(static_cast<uint8_t*>(GlobalLock(h))), size_(p_ ? GlobalSize(h) : 0) {}
  ~Locked() {
    if (p_) GlobalUnlock(h_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  uint8_t* data() const { return p_; }
  size_t size() const { return size_; }

 private:
  HGLOBAL h_;
  uint8_t* p_;
  size_t size_;
};

// Row bytes rounded up to a multiple of four. Example: width 5 at 24 bits is 120 bits, (120 + 31)
// / 32 = 4 words, so 16 bytes.
size_t Stride(int width, int bpp) { return ((static_cast<size_t>(width) * bpp + 31) / 32) * 4; }

// A new block holding a 40-byte header for width x height at bpp bits,
// `entries` table entries and zeroed rows; `rows` receives the first row.
HGLOBAL NewDIB(int width, int height, int bpp, uint32_t entries, uint8_t** table, uint8_t** rows) {
  size_t stride = Stride(width, bpp);
  size_t bytes = sizeof(BITMAPINFOHEADER) + entries * 4 + stride * static_cast<size_t>(height);
  // GHND zero-fills the block. Later code relies on this when it leaves zero bytes unwritten
  // (CopyIntoZeroed, skipped zero colours, DecodeTargetZeroed).
  HGLOBAL g = GlobalAlloc(GHND, bytes);
  if (!g) return g;
  auto* p = static_cast<uint8_t*>(GlobalLock(g));
  if (!p) {
    GlobalFree(g);
    return HGLOBAL();
  }
  BITMAPINFOHEADER h;
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
  // 0 stands for a full table at that depth. Example: 8 bits with 256 entries writes 0, while 8
  // bits with 16 entries writes 16.
  h.biClrUsed = (bpp <= 8 && entries == (1u << bpp)) ? 0 : entries;
  std::memcpy(p, &h, sizeof h);
  *table = p + sizeof h;
  *rows = p + sizeof h + entries * 4;
  // On failure null is returned and table and rows are left as they were.
  return g;  // still locked: the caller unlocks
}

// Returns true as soon as a partial alpha appears, or once both 0 and 255 have appeared. A uniform
// 0 or a uniform 255 in the fourth byte means alpha carries nothing. Example: alphas 0, 0, 128
// give true at the third pixel; 255, 255 give false.
bool AlphaMatters(const uint8_t* px, size_t count) {
  bool any0 = false, any255 = false, other = false;
  for (size_t i = 0; i < count; ++i) {
    uint8_t a = px[i * 4 + 3];
    if (a == 0) any0 = true;
    else if (a == 255) any255 = true;
    else other = true;
    if (other || (any0 && any255)) return true;
  }
  return false;
}

bool OpaquePalette(const ColorPalette* palette) {
  // Needs 1 to 256 entries, each with 255 in its top (alpha) byte.
  if (!palette || palette->Count == 0 || palette->Count > 256) return false;
  for (uint32_t i = 0; i < palette->Count; ++i)
    if ((palette->Entries[i] >> 24) != 255) return false;
  return true;
}

int IndexedBits(PixelFormat f) {
  // 0 for every format that is not indexed, so the result serves both as a flag and as a depth.
  return f == PixelFormat8bppIndexed ? 8 : f == PixelFormat4bppIndexed ? 4 : f == PixelFormat1bppIndexed ? 1 : 0;
}

void PutTable(uint8_t* table, const ColorPalette& palette) {
  for (uint32_t i = 0; i < palette.Count; ++i) {
    const ARGB c = palette.Entries[i];
    // ARGB's low three bytes go out in the same order, B G R, and the fourth table byte is zeroed,
    // so alpha is dropped.
    table[i * 4] = static_cast<uint8_t>(c), table[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
    table[i * 4 + 2] = static_cast<uint8_t>(c >> 16), table[i * 4 + 3] = 0;
  }
}

// A picture file's rows decoded straight into a new packed DIB at the
// picture's depth (24 bits, 32 bits with alpha, or indexed with an opaque
// palette as the table); its rows read zero until the decoder writes them.
// Other formats stay in the decoder's memory (DIBFromDecoded).
struct DecodeBlock {
  HGLOBAL dib;  // locked while the decoder writes
};

bool DecodeIntoBlock(void* context, BitmapData* data, const ColorPalette* palette) {
  auto& t = *static_cast<DecodeBlock*>(context);
  // A later call for another frame frees the earlier block, so only the last request's block
  // survives.
  if (t.dib) {  // asked again (another frame): the first block goes
    GlobalUnlock(t.dib);
    GlobalFree(std::exchange(t.dib, HGLOBAL()));
  }
  const PixelFormat f = data->PixelFormat;
  int bpp = f == PixelFormat24bppRGB ? 24 : f == PixelFormat32bppARGB ? 32 : 0;
  // An indexed picture keeps its depth only when its palette is opaque and fits. Example: 4 bits
  // with 16 opaque entries gives bpp 4; 17 entries, or any entry below alpha 255, gives 0, and
  // false is returned.
  if (!bpp && OpaquePalette(palette) && palette->Count <= (1u << IndexedBits(f))) bpp = IndexedBits(f);
  const int w = static_cast<int>(data->Width), h = static_cast<int>(data->Height);
  // Refuses pictures whose row data would exceed 0x7FFFFFFF bytes.
  if (!bpp || w <= 0 || h <= 0 || Stride(w, bpp) * static_cast<size_t>(h) > 0x7FFFFFFFu) return false;
  uint8_t *table, *rows;
  t.dib = NewDIB(w, h, bpp, bpp <= 8 ? palette->Count : 0, &table, &rows);
  if (!t.dib) return false;
  if (bpp <= 8) PutTable(table, *palette);
  const size_t stride = Stride(w, bpp);
  // A negative stride lets the decoder write top row first while the block ends up bottom-up.
  // Example: h = 3 puts Scan0 at rows + 2 * stride.
  data->Scan0 = rows + (static_cast<size_t>(h) - 1) * stride;  // the top row is the last in memory
  data->Stride = -static_cast<INT>(stride);
  // Tells the decoder the target already reads zero.
  data->Reserved = DecodeTargetZeroed;
  return true;
}

// A decoded picture in the decoder's own memory (a TIFF, or a palette with
// alpha) as a packed DIB: 24 and 32-bit and opaque indexed rows copied at
// their depth, other indexed pictures as 32 bits through their palette,
// anything else converted to 32 bits (24 when every pixel is opaque). Only
// what is not zero is written.
HGLOBAL DIBFromDecoded(GpImage image) {
  uint32_t w = 0, h = 0;
  PixelFormat f = 0;
  if (GdipGetImageWidth(image, &w) != Ok || GdipGetImageHeight(image, &h) != Ok ||
      GdipGetImagePixelFormat(image, &f) != Ok || !w || !h)
    return HGLOBAL();
  ColorPalette pal;
  INT palSize = 0;
  // An unreadable palette, or one with more than 256 entries, counts as empty. It then fails
  // OpaquePalette and goes through expansion, where every index falls outside the palette and
  // becomes opaque black.
  if (IndexedBits(f) && (GdipGetImagePaletteSize(image, &palSize) != Ok || palSize <= 0 ||
                         GdipGetImagePalette(image, &pal, palSize) != Ok || pal.Count > 256))
    pal.Count = 0;
  const int bits = IndexedBits(f);
  const bool asIs = f == PixelFormat24bppRGB || f == PixelFormat32bppARGB ||
                    (bits && OpaquePalette(&pal) && pal.Count <= (1u << bits));
  // One of three paths: copied at the source depth (asIs), indexed expanded to 32 bits (expand),
  // or converted to 32-bit ARGB by the lock itself.
  const bool expand = bits && !asIs;
  const GpRect r{0, 0, static_cast<INT>(w), static_cast<INT>(h)};
  BitmapData data;
  // The lock keeps the source format for copying and expanding; every other format is converted to
  // 32-bit ARGB here.
  if (GdipBitmapLockBits(image, &r, ImageLockModeRead, asIs || expand ? f : PixelFormat32bppARGB, &data) != Ok)
    return HGLOBAL();
  const auto* src = static_cast<const uint8_t*>(data.Scan0);
  auto srcRow = [&](uint32_t y) { return src + static_cast<ptrdiff_t>(y) * data.Stride; };
  HGLOBAL dib;
  if (!asIs && !expand) {
    // Another format, converted by the lock: 24 bits when all is opaque.
    bool opaque = true;
    // Stops at the first pixel whose alpha is not 255.
    for (uint32_t y = 0; y < h && opaque; ++y)
      for (uint32_t x = 0; x < w && opaque; ++x) opaque = srcRow(y)[x * 4 + 3] == 255;
    // DIBFromRows takes top-down rows and flips them itself; !opaque chooses 32 bits.
    dib = DIBFromRows(static_cast<int>(w), static_cast<int>(h), src, static_cast<size_t>(data.Stride), !opaque);
  } else {
    const int bpp = asIs ? (bits ? bits : f == PixelFormat24bppRGB ? 24 : 32) : 32;
    uint8_t *table, *rows;
    if (Stride(static_cast<int>(w), bpp) * h <= 0x7FFFFFFFu &&
        (dib = NewDIB(static_cast<int>(w), static_cast<int>(h), bpp, asIs && bits ? pal.Count : 0, &table, &rows))) {
      if (asIs && bits) PutTable(table, pal);
      const size_t stride = Stride(static_cast<int>(w), bpp);
      for (uint32_t y = 0; y < h; ++y) {
        // Picture row y goes to memory row h - 1 - y, which turns the top-down lock into a
        // bottom-up DIB.
        uint8_t* d = rows + static_cast<size_t>(h - 1 - y) * stride;
        const uint8_t* s = srcRow(y);
        if (asIs) {
          // Copies only the bytes the pixels use, not the padded stride. Example: w = 5 at 4 bits
          // gives (20 + 7) / 8 = 3 bytes.
          CopyIntoZeroed(d, s, (static_cast<size_t>(w) * bpp + 7) / 8);
          continue;
        }
        for (uint32_t x = 0; x < w; ++x) {
          // At 4 bits, even x takes the high nibble; at 1 bit, the most significant bit comes
          // first. Example: x = 3 at 1 bit reads bit 4 of byte 0.
          const uint32_t i = bits == 8 ? s[x] : bits == 4 ? (s[x / 2] >> (x & 1 ? 0 : 4)) & 15u
                                                          : (s[x / 8] >> (7 - x % 8)) & 1u;
          // An index beyond the palette becomes opaque black.
          const ARGB c = i < pal.Count ? pal.Entries[i] : 0xFF000000u;
          if (c) std::memcpy(d + static_cast<size_t>(x) * 4, &c, 4);  // B G R A; zero stays unwritten
        }
      }
      GlobalUnlock(dib);
    }
  }
  // Reached on every path after a successful lock, so the image is always unlocked.
  GdipBitmapUnlockBits(image, &data);
  return dib;
}

}  // namespace

// rows are top-down with 4 bytes per pixel (B G R A), rowBytes apart. alpha keeps all four bytes
// at 32 bits; otherwise the fourth byte is dropped and the DIB is 24-bit.
HGLOBAL DIBFromRows(int width, int height, const uint8_t* rows, size_t rowBytes, bool alpha) {
  if (width <= 0 || height <= 0 || !rows) return HGLOBAL();
  const int bpp = alpha ? 32 : 24;
  const size_t stride = Stride(width, bpp);
  if (stride * static_cast<size_t>(height) > 0x7FFFFFFFu) return HGLOBAL();
  uint8_t *table, *out;
  HGLOBAL g = NewDIB(width, height, bpp, 0, &table, &out);
  if (!g) return g;
  for (int y = 0; y < height; ++y) {
    // Memory row y is source row height - 1 - y, flipping the order to bottom-up.
    const uint8_t* s = rows + static_cast<size_t>(height - 1 - y) * rowBytes;
    uint8_t* d = out + static_cast<size_t>(y) * stride;
    if (alpha) {
      std::memcpy(d, s, static_cast<size_t>(width) * 4);  // B G R A in memory
    } else {
      for (int x = 0; x < width; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
  GlobalUnlock(g);
  return g;
}

HGLOBAL CanonicalDIB(const void* data, size_t size) {
  PackedDIBLayout l;
  // Only RGB layouts are handled. The header is rewritten at 40 bytes, the depth and the colour
  // table are kept, and top-down sources are flipped.
  if (!ParsePackedDIB(data, size, l) || !l.rgbLayout) return HGLOBAL();
  const auto* src = static_cast<const uint8_t*>(data);
  uint8_t *table, *rows;
  HGLOBAL g = NewDIB(l.width, l.height, l.bpp, l.bpp <= 8 ? l.tableEntries : 0, &table, &rows);
  if (!g) return g;
  if (l.bpp <= 8) std::memcpy(table, src + l.tableOffset, l.tableEntries * size_t{4});
  for (int y = 0; y < l.height; ++y) {
    // Row y of memory is the y-th row from the bottom.
    int from = l.topDown ? l.height - 1 - y : y;
    // l.stride bytes are copied for each row, at the same offset in source and destination.
    std::memcpy(rows + static_cast<size_t>(y) * l.stride, src + l.bitsOffset + static_cast<size_t>(from) * l.stride,
                l.stride);
  }
  GlobalUnlock(g);
  return g;
}

HGLOBAL DIBFromImageFile(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  // At least 8 bytes are needed for the signature checks below.
  if (!p || size < 8) return HGLOBAL();
  if (p[0] == 'B' && p[1] == 'M') {
    // The packed DIB after the 14-byte file header.
    if (size <= 14) return HGLOBAL();
    PackedDIBLayout l;
    if (!ParsePackedDIB(p + 14, size - 14, l)) return HGLOBAL();
    // RGB layouts are copied directly. Any other layout is decoded into a Picture and rebuilt with
    // DIBFromRows, at 32 bits only when the picture has alpha.
    if (l.rgbLayout) return CanonicalDIB(p + 14, size - 14);
    Unique<HGLOBAL> block(GlobalFromBytes(std::span<const uint8_t>(p + 14, size - 14)));
    Picture pic;
    if (!block || !PictureFromDIB(block.get(), pic)) return HGLOBAL();
    return DIBFromRows(pic.width, pic.height, reinterpret_cast<const uint8_t*>(pic.pixels.data()),
                       static_cast<size_t>(pic.width) * 4, pic.alpha);
  }
  // The kinds the codec back ends decode themselves.
  auto is = [&](std::initializer_list<uint8_t> sig) { return std::equal(sig.begin(), sig.end(), p); };
  // Data without one of these signatures returns null before GDI+ is started.
  if (!is({0x89, 'P', 'N', 'G'}) && !is({0xFF, 0xD8, 0xFF}) && !is({'G', 'I', 'F', '8'}) && !is({'I', 'I', 42, 0}) &&
      !is({'M', 'M', 0, 42}))
    return HGLOBAL();
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  if (GdiplusStartup(&token, &in, nullptr) != Ok) return HGLOBAL();
  DecodeBlock into;
  HGLOBAL dib;
  GpImage image;
  // DecodeIntoBlock may hand the decoder a block to write into; when it doesn't, the decoded image
  // is converted afterwards.
  if (GdipLoadImageFromMemory(p, size, &image, DecodeIntoBlock, &into) == Ok) {
    if (into.dib) {
      // The decoder wrote the block's rows.
      GlobalUnlock(into.dib);
      dib = std::exchange(into.dib, HGLOBAL());
    } else {
      dib = DIBFromDecoded(image);
    }
    GdipDisposeImage(image);
  }
  // Reached when a block was set up but not taken: it is unlocked and freed.
  if (into.dib) {
    GlobalUnlock(into.dib);
    GlobalFree(into.dib);
  }
  GdiplusShutdown(token);
  return dib;
}

HGLOBAL DIBFromBitmap(HBITMAP bitmap) {
  BITMAP bm;
  if (!GetObject(HGDIOBJ(bitmap), sizeof bm, &bm)) return HGLOBAL();
  // The height's sign is dropped. A positive biHeight below makes the 32-bit section bottom-up, so
  // its rows can go straight into the DIB.
  const int w = bm.bmWidth, h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  if (w <= 0 || h <= 0) return HGLOBAL();
  // Copy into a 32-bit section: all four bytes of 32-bit sources, 0 in the
  // fourth byte of everything else (D2).
  BITMAPINFO bmi{};
  bmi.bmiHeader.biWidth = w;
  bmi.bmiHeader.biHeight = h;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  Unique<HBITMAP> copy(CreateDIBSection(HDC(), &bmi, DIB_RGB_COLORS, &bits, HANDLE(), 0));
  {
    Unique<HDC> src(CreateCompatibleDC(HDC())), dst(CreateCompatibleDC(HDC()));
    // Returns early here; Unique releases whatever was created.
    if (!copy || !bits || !src || !dst) return HGLOBAL();
    HGDIOBJ oldSrc = SelectObject(src.get(), bitmap), oldDst = SelectObject(dst.get(), copy.get());
    const bool ok = oldSrc && oldDst && BitBlt(dst.get(), 0, 0, w, h, src.get(), 0, 0, SRCCOPY);
    // The DCs' original objects are restored before the DCs are destroyed.
    SelectObject(src.get(), oldSrc);
    SelectObject(dst.get(), oldDst);
    if (!ok) return HGLOBAL();
  }
  const std::span<const uint8_t> px(static_cast<const uint8_t*>(bits), static_cast<size_t>(w) * h * 4);

  const bool alpha = AlphaMatters(px.data(), px.size() / 4);
  const int bpp = alpha ? 32 : 24;
  uint8_t *table, *rows;
  HGLOBAL g = NewDIB(w, h, bpp, 0, &table, &rows);
  if (!g) return g;
  if (alpha) {
    // At 32 bits the stride is exactly w * 4, so a single copy suffices.
    std::memcpy(rows, px.data(), px.size());
  } else {
    const size_t stride = Stride(w, 24);
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = px.data() + static_cast<size_t>(y) * w * 4;
      uint8_t* d = rows + static_cast<size_t>(y) * stride;
      for (int x = 0; x < w; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
  GlobalUnlock(g);
  return g;
}

HBITMAP BitmapFromDIB(HGLOBAL dib) {
  Locked m(dib);
  PackedDIBLayout l;
  if (!m.data() || !ParsePackedDIB(m.data(), m.size(), l)) return HBITMAP();
  // Bit fields other than BI_RGB's become 24 bits, their colours decoded.
  const int bpp = l.rgbLayout ? l.bpp : 24;
  BITMAPINFO256 bmi{};
  bmi.bmiHeader.biWidth = l.width;
  bmi.bmiHeader.biHeight = l.height;
  bmi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  // The table is copied only for depths up to 8 bits.
  if (l.bpp <= 8) {
    bmi.bmiHeader.biClrUsed = l.tableEntries;
    std::memcpy(bmi.bmiColors, m.data() + l.tableOffset, l.tableEntries * size_t{4});
  }
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), reinterpret_cast<const BITMAPINFO*>(&bmi), DIB_RGB_COLORS, &bits,
                                 HANDLE(), 0);
  if (!bmp || !bits) return bmp;
  auto* d = static_cast<uint8_t*>(bits);
  const size_t stride = Stride(l.width, bpp);
  // A bottom-up RGB source already matches the section byte for byte, so one copy covers all rows.
  if (l.rgbLayout && !l.topDown) {
    // The same rows in the same order; the new section reads zero.
    CopyIntoZeroed(d, m.data() + l.bitsOffset, stride * static_cast<size_t>(l.height));
    return bmp;
  }
  for (int y = 0; y < l.height; ++y) {
    const int from = l.topDown ? l.height - 1 - y : y;
    const uint8_t* s = m.data() + l.bitsOffset + static_cast<size_t>(from) * l.stride;
    uint8_t* row = d + static_cast<size_t>(y) * stride;
    if (l.rgbLayout) {
      std::memcpy(row, s, l.stride);
    } else if (l.bpp == 16) {
      // Each 16-bit pixel is assembled little-endian from two bytes before its masks are applied.
      for (int x = 0; x < l.width; ++x) pixel::Store24(row + static_cast<size_t>(x) * 3, MaskedColor(l, s[x * 2] | (uint32_t{s[x * 2 + 1]} << 8)));
    } else {
      for (int x = 0; x < l.width; ++x) {
        uint32_t v;
        std::memcpy(&v, s + x * 4, 4);
        pixel::Store24(row + static_cast<size_t>(x) * 3, MaskedColor(l, v));
      }
    }
  }
  return bmp;
}

bool PictureFromDIB(HGLOBAL dib, Picture& out) {
  Locked m(dib);
  PackedDIBLayout l;
  if (!m.data() || !ParsePackedDIB(m.data(), m.size(), l)) return false;
  const int w = l.width, h = l.height;
  // Refuses pictures over 0x7FFFFFFF bytes of 32-bit pixels.
  if (uint64_t{4} * static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > 0x7FFFFFFFu) return false;
  const uint8_t* table = m.data() + l.tableOffset;
  auto row = [&](int y) {  // picture row y, 0 = top
    int mem = l.topDown ? y : h - 1 - y;
    return m.data() + l.bitsOffset + static_cast<size_t>(mem) * l.stride;
  };
  bool opaque = true;
  // 32-bit RGB rows count as opaque only when every fourth byte is zero. Their alpha is then
  // forced to 255; a single non-zero fourth byte keeps all the bytes as stored.
  if (l.bpp == 32 && l.rgbLayout) {
    for (int y = 0; y < h && opaque; ++y) {
      const uint8_t* s = row(y);
      for (int x = 0; x < w; ++x)
        if (s[x * 4 + 3]) {
          opaque = false;
          break;
        }
    }
  }
  out.width = w;
  out.height = h;
  out.alpha = l.bpp == 32 && !opaque;
  out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  auto colour = [&](uint32_t index) -> uint32_t {
    // An index beyond the table becomes opaque black, and table colours always get alpha 255.
    if (index >= l.tableEntries) return 0xFF000000u;
    return 0xFF000000u | pixel::Load24(table + index * 4);
  };
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = row(y);
    uint32_t* d = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    switch (l.bpp) {
      case 32:
        if (!l.rgbLayout) {
          for (int x = 0; x < w; ++x) {
            uint32_t v;
            std::memcpy(&v, s + x * 4, 4);
            d[x] = 0xFF000000u | MaskedColor(l, v);
          }
        } else if (opaque) {
          for (int x = 0; x < w; ++x) {
            uint32_t v;
            std::memcpy(&v, s + x * 4, 4);
            d[x] = v | 0xFF000000u;
          }
        } else {
          std::memcpy(d, s, static_cast<size_t>(w) * 4);
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x, s += 3) d[x] = 0xFF000000u | pixel::Load24(s);
        break;
      case 16:
        for (int x = 0; x < w; ++x) d[x] = 0xFF000000u | MaskedColor(l, s[x * 2] | (uint32_t{s[x * 2 + 1]} << 8));
        break;
      case 8:
        for (int x = 0; x < w; ++x) d[x] = colour(s[x]);
        break;
      case 4:
      case 1:
        // Indices are read from sub-byte bit fields at 4 or 1 bit per pixel.
        for (int x = 0; x < w; ++x) d[x] = colour(pixel::GetSub(s, x, l.bpp));
        break;
    }
  }
  return true;
}

bool TextFromGlobal(HGLOBAL mem, UINT format, std::string& utf8) {
  Locked m(mem);
  if (!m.data()) return false;
  if (format == CF_UNICODETEXT) {
    std::u16string units;
    // UTF-16 units are read up to the first zero unit or the end of the block; an odd trailing
    // byte is ignored.
    for (size_t i = 0; i + 1 < m.size(); i += 2) {
      char16_t c;
      std::memcpy(&c, m.data() + i, 2);
      if (c == 0) break;
      units.push_back(c);
    }
    utf8 = FromUTF16(units);
    return true;
  }
  size_t n = 0;
  while (n < m.size() && m.data()[n]) ++n;
  utf8 = FromGBK(std::string_view(reinterpret_cast<const char*>(m.data()), n));
  return true;
}

HGLOBAL GlobalFromText(const std::string& utf8, UINT format) {
  std::string bytes;
  // The terminator is appended: two zero bytes for UTF-16, one for GBK.
  if (format == CF_UNICODETEXT) {
    std::u16string units = ToUTF16(utf8);
    bytes.assign(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    bytes.append(2, '\0');
  } else {
    bytes = ToGBK(utf8);
    bytes.push_back('\0');
  }
  // No zero-fill is needed, because every byte is copied in below.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!g) return g;
  void* p = GlobalLock(g);
  if (!p) {
    GlobalFree(g);
    return HGLOBAL();
  }
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(g);
  return g;
}

}  // namespace plat::clip
