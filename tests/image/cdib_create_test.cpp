// cDIB from device contexts, bitmaps and clipboard blocks; copies; the
// clipboard copy; the best fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "image/cDIB.h"
#include "platform/base/memory.h"
#include "platform/base/handles.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "tests/support/gdi/dib_blocks.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using imgtest::MakeImage;
using imgtest::ReadPixels;
using Log = std::vector<std::string>;

// ---- packed DIB fixtures ---------------------------------------------------------

using Packed = testsupport::DibBlock;

plat::HGLOBAL Block(const Packed& p) { return plat::GlobalFromBytes(p.bytes); }

// 8 bits, 3 x 2, `entries` table entries (entry i = R i*3, G 255-i, B 7);
// top row indexes 0, 1, 2 and bottom row 3, 2, 1.
Packed EightBit(uint32_t clrUsed, uint32_t entries) {
  Packed p(40, 3, 2, 8, plat::BI_RGB, clrUsed);
  for (uint32_t i = 0; i < entries; ++i) p.Raw({7, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3), 0});
  p.Raw({3, 2, 1, 0, 0, 1, 2, 0});  // bottom row first, each padded to 4
  return p;
}

// 24 bits, 2 x 2: top row red, green; bottom row blue, white.
Packed TwentyFour(uint32_t headerSize = 40, int h = 2) {
  Packed p(headerSize, 2, h, 24);
  const std::vector<uint8_t> bottom = {255, 0, 0, 255, 255, 255, 0, 0};
  const std::vector<uint8_t> top = {0, 0, 255, 0, 255, 0, 0, 0};
  const auto& first = h > 0 ? bottom : top;
  const auto& second = h > 0 ? top : bottom;
  p.bytes.insert(p.bytes.end(), first.begin(), first.end());
  p.bytes.insert(p.bytes.end(), second.begin(), second.end());
  return p;
}

const std::vector<uint32_t> kTwentyFourPixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// 32 bits, 2 x 1 with alpha.
Packed ThirtyTwo(Packed p) {
  p.Raw({1, 2, 3, 0x80, 4, 5, 6, 0xFF});
  return p;
}

TEST(cDIBCreate, ClipboardDIBFixtures) {
  std::vector<uint32_t> full(256), four(256, 0);
  for (uint32_t i = 0; i < 256; ++i) full[i] = (i * 3 & 0xFF) << 16 | (255 - i) << 8 | 7;
  for (uint32_t i = 0; i < 4; ++i) four[i] = full[i];

  Packed bitfields = Packed(40, 2, 1, 32, plat::BI_BITFIELDS).Masks({0xFF0000, 0x00FF00, 0x0000FF});
  Packed v5 = Packed(124, 2, 1, 32, plat::BI_BITFIELDS).Masks({0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000});

  struct Case {
    const char* name;
    Packed block;
    int bits;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> palette;  // empty: not checked
  } cases[] = {
      {"8 bits, full table", EightBit(0, 256), 8, {0, 1, 2, 3, 2, 1}, full},
      // The colour count is honoured: rows follow the 4 entries, the
      // palette is padded with black.
      {"8 bits, 4 colours used", EightBit(4, 4), 8, {0, 1, 2, 3, 2, 1}, four},
      {"24 bits", TwentyFour(), 24, kTwentyFourPixels, {}},
      {"V4 header", TwentyFour(108), 24, kTwentyFourPixels, {}},
      {"32-bit bit fields", ThirtyTwo(bitfields), 32, {0x80030201, 0xFF060504}, {}},
      {"V5 header with masks", ThirtyTwo(v5), 32, {0x80030201, 0xFF060504}, {}},
  };
  for (const Case& c : cases) {
    cDIB d;
    imgtest::EventRecorder rec(d);
    plat::HGLOBAL g = Block(c.block);
    ASSERT_TRUE(d.CreateFromClipboardDIB(g)) << c.name;
    EXPECT_EQ(rec.log, Log{"LoadFinish(1)"}) << c.name;
    EXPECT_EQ(d.ColorBit(), c.bits) << c.name;
    EXPECT_EQ(d.PixelBit(), c.bits) << c.name;
    EXPECT_EQ(d.picType(), 1) << c.name;
    EXPECT_EQ(d.DIBColorMode, c.bits == 8 ? 3 : c.bits == 24 ? 4 : 5) << c.name;
    EXPECT_EQ(ReadPixels(d), c.pixels) << c.name;
    if (!c.palette.empty()) {
      ASSERT_EQ(d.PAL.Count(), 256) << c.name;
      for (int i = 0; i < 256; ++i)
        ASSERT_EQ(static_cast<uint32_t>(d.PAL.rgbR(i) << 16 | d.PAL.rgbG(i) << 8 | d.PAL.rgbB(i)), c.palette[i])
            << c.name << " entry " << i;
      // The section's own table agrees.
      plat::RGBQUAD t[256];
      ASSERT_EQ(plat::GetDIBColorTable(d.hdc(), 0, 256, t), 256u);
      EXPECT_EQ(t[3].rgbRed, 9) << c.name;
    }
    plat::GlobalFree(g);
  }
}

// A block of a huge picture of a few pixels (another program's 35-byte GIF
// declaring a 65535 x 2000 screen): the picture's pages the block leaves at
// zero are not written in the new image either.
TEST(cDIBCreate, ClipboardDIBOfFewPixelsWritesFewPages) {
  constexpr int W = 65535, H = 2000;
  const size_t stride = (W + 3) & ~3u;
  Packed head(40, W, H, 8, plat::BI_RGB, 2);
  head.Raw({0, 0, 0, 0, 255, 255, 255, 0});
  plat::HGLOBAL g = plat::GlobalAlloc(plat::GHND, head.bytes.size() + stride * H);
  ASSERT_TRUE(g);
  uint8_t* block = plat::GlobalBytes(g).data();
  std::memcpy(block, head.bytes.data(), head.bytes.size());
  uint8_t* rows = block + head.bytes.size();
  rows[0] = 1;                                     // bottom left
  rows[(H / 2) * stride + W / 2] = 1;              // the middle
  rows[(H - 1) * stride + W - 1] = 1;              // top right
  cDIB d;
  ASSERT_TRUE(d.CreateFromClipboardDIB(g));
  ASSERT_EQ(d.Width(), W);
  ASSERT_EQ(d.ColorBit(), 8);
  const std::vector<bool> unbacked = plat::UnbackedPages(d.lpBits(), stride * H);
  if (unbacked.empty()) GTEST_SKIP() << "the system does not tell which pages are backed";
  const size_t backed = static_cast<size_t>(std::count(unbacked.begin(), unbacked.end(), false));
  // Three pixels: three pages, or three huge pages where the section asked for them.
  EXPECT_LT(backed, unbacked.size() / 8) << "of " << unbacked.size() << " pages";
  const PixelRows px = d.Rows();
  for (int y : {0, H / 2 - 1, H / 2, H - 1})
    for (int x : {0, 1, W / 2, W - 1})
      EXPECT_EQ(px.PicRow(y)[x], rows[(H - 1 - y) * stride + x]) << x << "," << y;
  plat::GlobalFree(g);
}

TEST(cDIBCreate, BadClipboardBlocksLeaveTheImage) {
  Packed shortRows = TwentyFour();
  shortRows.bytes.pop_back();
  Packed shortTable = EightBit(0, 256);
  shortTable.bytes.resize(40 + 600);
  Packed odd16 = Packed(40, 2, 1, 16, plat::BI_BITFIELDS).Masks({0xF800, 0x07E0, 0x001F}).ZeroRows();
  Packed rle = EightBit(0, 256);
  rle.bytes[16] = plat::BI_RLE8;
  Packed tooMany = EightBit(300, 256);
  struct Case {
    const char* name;
    Packed block;
  } cases[] = {
      {"short rows", shortRows},
      {"short colour table", shortTable},
      {"top-down", TwentyFour(40, -2)},
      {"5-6-5 bit fields", odd16},
      {"RLE8", rle},
      {"more colours than 8 bits hold", tooMany},
      {"OS/2 header", Packed(12, 2, 2, 24)},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(MakeImage(d, 2, 1, 24, {0x010203, 0x040506}));
    imgtest::EventRecorder rec(d);
    plat::HGLOBAL g = Block(c.block);
    EXPECT_FALSE(d.CreateFromClipboardDIB(g)) << c.name;
    EXPECT_EQ(rec.log, Log{"LoadFinish(0)"}) << c.name;
    EXPECT_EQ(ReadPixels(d), (std::vector<uint32_t>{0x010203, 0x040506})) << c.name;
    plat::GlobalFree(g);
  }
  cDIB d;
  imgtest::EventRecorder rec(d);
  EXPECT_FALSE(d.CreateFromClipboardDIB(plat::HGLOBAL()));
  plat::HGLOBAL stale = Block(TwentyFour());
  plat::GlobalFree(stale);
  EXPECT_FALSE(d.CreateFromClipboardDIB(stale));
  EXPECT_EQ(rec.log, (Log{"LoadFinish(0)", "LoadFinish(0)"}));
}

// Damaged blocks of every kind: header fields and lengths changed at random
// (a fixed seed). Under the sanitizers any read beyond a block fails the
// test; an accepted block must make an image of its header's size.
TEST(cDIBCreate, RandomlyDamagedClipboardBlocksAreReadSafely) {
  const std::vector<Packed> seeds = {EightBit(0, 256), EightBit(4, 4), TwentyFour(), TwentyFour(124)};
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int i = 0; i < 600; ++i) {
    std::vector<uint8_t> b = seeds[i % seeds.size()].bytes;
    for (int k = 0, n = 1 + next() % 3; k < n; ++k) {
      size_t at = next() % 40;
      b[at] = static_cast<uint8_t>(next() % 3 == 0 ? 0xFF : next());
    }
    if (next() % 2) b.resize(next() % (b.size() + 8));
    if (b.empty()) continue;
    plat::HGLOBAL g = plat::GlobalFromBytes(b);
    cDIB d;
    if (d.CreateFromClipboardDIB(g)) {
      plat::BITMAPINFOHEADER h;
      std::memcpy(&h, b.data(), 40);
      EXPECT_EQ(d.Width(), h.biWidth);
      EXPECT_EQ(d.Height(), h.biHeight);
      EXPECT_GE(b.size(), 40u + static_cast<size_t>(d.widthBytes()) * d.Height());
    }
    plat::GlobalFree(g);
  }
}

TEST(cDIBCreate, FromHdc) {
  // No bitmap selected: false and no event.
  cDIB d;
  imgtest::EventRecorder rec(d);
  plat::HDC bare = plat::CreateCompatibleDC(plat::HDC());
  EXPECT_FALSE(d.CreateFromHdc(bare, -1));
  plat::DeleteDC(bare);
  EXPECT_TRUE(rec.log.empty());

  // A 4-bit source with Bits -1: 8 bits, its 16 colours then zeros, the
  // same indexes.
  std::vector<uint32_t> pal16;
  for (uint32_t i = 0; i < 16; ++i) pal16.push_back(i * 0x101010u + 5);
  cDIB src;
  ASSERT_TRUE(MakeImage(src, 5, 2, 4, {0, 1, 2, 15, 14, 3, 4, 5, 6, 7}, pal16));
  ASSERT_TRUE(d.CreateFromHdc(src.hdc(), -1));
  EXPECT_EQ(rec.log, (Log{"CreateFinish", "LoadFinish(1)"}));
  EXPECT_EQ(d.ColorBit(), 8);
  EXPECT_EQ(d.PixelBit(), 8);
  ASSERT_EQ(d.PAL.Count(), 256);
  for (int i = 0; i < 256; ++i) {
    uint32_t want = i < 16 ? pal16[i] : 0;
    EXPECT_EQ(static_cast<uint32_t>(d.PAL.rgbR(i) << 16 | d.PAL.rgbG(i) << 8 | d.PAL.rgbB(i)), want) << i;
  }
  EXPECT_EQ(ReadPixels(d), (std::vector<uint32_t>{0, 1, 2, 15, 14, 3, 4, 5, 6, 7}));

  // 24 bits to 32: the fourth byte is 0.
  cDIB rgb;
  ASSERT_TRUE(MakeImage(rgb, 2, 2, 24, kTwentyFourPixels));
  ASSERT_TRUE(d.CreateFromHdc(rgb.hdc(), 32));
  EXPECT_EQ(ReadPixels(d), kTwentyFourPixels);
  EXPECT_EQ(d.DIBColorMode, 5);
}

TEST(cDIBCreate, FromHBitmap) {
  cDIB d;
  imgtest::EventRecorder rec(d);
  EXPECT_FALSE(d.CreateFromHBitmap(plat::HBITMAP(), 24));
  EXPECT_EQ(rec.log, Log{"LoadFinish(0)"});
  rec.Clear();

  // A bitmap not selected anywhere (the clipboard's kind).
  plat::BITMAPINFO bmi{};
  bmi.bmiHeader.biWidth = 2;
  bmi.bmiHeader.biHeight = 2;
  bmi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  plat::HBITMAP bmp = plat::CreateDIBSection(plat::HDC(), &bmi, plat::DIB_RGB_COLORS, &bits, plat::HANDLE(), 0);
  ASSERT_TRUE(bmp);
  const uint8_t rows[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  std::memcpy(bits, rows, 16);
  ASSERT_TRUE(d.CreateFromHBitmap(bmp, 0));
  EXPECT_EQ(rec.log, (Log{"CreateFinish", "LoadFinish(1)"}));
  EXPECT_EQ(d.ColorBit(), 24);
  EXPECT_EQ(ReadPixels(d), kTwentyFourPixels);
  // The bitmap is back on its own: it can be deleted.
  EXPECT_TRUE(plat::DeleteObject(bmp));
}

// A picture object owning the handle (nullptr when it cannot be made).
std::shared_ptr<plat::OlePicture> Picture(plat::UINT type, uint32_t handle) {
  plat::PICTDESC pd;
  pd.picType = type;
  pd.handle = handle;
  std::shared_ptr<plat::OlePicture> pic;
  if (plat::OleCreatePictureIndirect(&pd, plat::TRUE, &pic) != plat::S_OK) return nullptr;
  return pic;
}

TEST(cDIBCreate, FromStdPicture) {
  cDIB d;
  imgtest::EventRecorder rec(d);
  EXPECT_FALSE(d.CreateFromStdPicture(nullptr, 24));

  // An icon picture is refused.
  plat::HBITMAP mask = plat::CreateBitmap(2, 2, 1, 1, nullptr);
  plat::HBITMAP colour = plat::CreateBitmap(2, 2, 1, 1, nullptr);
  plat::ICONINFO ii;
  ii.hbmMask = mask;
  ii.hbmColor = colour;
  plat::HICON icon = plat::CreateIconIndirect(&ii);
  ASSERT_TRUE(icon);
  std::shared_ptr<plat::OlePicture> pic = Picture(plat::PICTYPE_ICON, icon.v);
  ASSERT_TRUE(pic);
  EXPECT_FALSE(d.CreateFromStdPicture(pic.get(), 24));
  EXPECT_EQ(rec.log, (Log{"LoadFinish(0)", "LoadFinish(0)"}));
  rec.Clear();
  plat::DeleteObject(mask);
  plat::DeleteObject(colour);

  // A bitmap picture at 24 bits, as paste asks.
  cDIB src;
  ASSERT_TRUE(MakeImage(src, 2, 2, 32, {0xFFFF0000, 0xFF00FF00, 0x000000FF, 0x80FFFFFF}));
  plat::HBITMAP bmp = plat::CreateCompatibleBitmap(src.hdc(), 2, 2);
  plat::HDC tmp = plat::CreateCompatibleDC(src.hdc());
  plat::HGDIOBJ old = plat::SelectObject(tmp, bmp);
  plat::BitBlt(tmp, 0, 0, 2, 2, src.hdc(), 0, 0, plat::SRCCOPY);
  plat::SelectObject(tmp, old);
  plat::DeleteDC(tmp);
  pic = Picture(plat::PICTYPE_BITMAP, bmp.v);
  ASSERT_TRUE(pic);
  ASSERT_TRUE(d.CreateFromStdPicture(pic.get(), 24));
  EXPECT_EQ(rec.log, (Log{"CreateFinish", "LoadFinish(1)"}));
  EXPECT_EQ(d.ColorBit(), 24);
  EXPECT_EQ(d.PixelBit(), 24);
  EXPECT_EQ(d.DIBColorMode, 4);
  EXPECT_EQ(ReadPixels(d), kTwentyFourPixels);
  // Bits 0: the bitmap's own depth (a compatible bitmap has 32 bits).
  ASSERT_TRUE(d.CreateFromStdPicture(pic.get(), 0));
  EXPECT_EQ(d.ColorBit(), 32);
}

// An indexed DIB section not selected anywhere: w x h at bits, with the
// colour table `table` (0xRRGGBB) and pixel indexes top row first.
plat::HBITMAP IndexedSection(int32_t w, int32_t h, int32_t bits, const std::vector<uint32_t>& table,
                             const std::vector<uint32_t>& idx) {
  plat::BITMAPINFO256 bmi{};
  bmi.bmiHeader.biSize = 40;
  bmi.bmiHeader.biWidth = w;
  bmi.bmiHeader.biHeight = h;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = static_cast<plat::WORD>(bits);
  for (size_t i = 0; i < table.size(); ++i) {
    bmi.bmiColors[i].rgbRed = static_cast<uint8_t>(table[i] >> 16);
    bmi.bmiColors[i].rgbGreen = static_cast<uint8_t>(table[i] >> 8);
    bmi.bmiColors[i].rgbBlue = static_cast<uint8_t>(table[i]);
  }
  void* bits0 = nullptr;
  plat::HBITMAP bmp = plat::CreateDIBSection(plat::HDC(), reinterpret_cast<const plat::BITMAPINFO*>(&bmi),
                                             plat::DIB_RGB_COLORS, &bits0, plat::HANDLE(), 0);
  if (!bmp) return bmp;
  auto* rows = static_cast<uint8_t*>(bits0);
  const int32_t stride = ((w * bits + 31) / 32) * 4;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* row = rows + static_cast<ptrdiff_t>(h - 1 - y) * stride;
      const uint8_t v = static_cast<uint8_t>(idx[static_cast<size_t>(y) * w + x]);
      if (bits == 8) row[x] = v;
      else if (bits == 4) row[x / 2] |= static_cast<uint8_t>(x % 2 ? v : v << 4);
      else row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
    }
  return bmp;
}

std::vector<uint32_t> PaletteOf(const cDIB& d, int n) {
  std::vector<uint32_t> v;
  for (int i = 0; i < n; ++i)
    v.push_back(static_cast<uint32_t>(d.PAL.rgbR(i) << 16 | d.PAL.rgbG(i) << 8 | d.PAL.rgbB(i)));
  return v;
}

TEST(cDIBCreate, IndexedBitmapsAndPictures) {
  const std::vector<uint32_t> table = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  const std::vector<uint32_t> idx = {2, 0, 1, 3, 3, 2};  // 3 x 2
  const std::vector<uint32_t> colours = {0x708090, 0x102030, 0x405060, 0xA0B0C0, 0xA0B0C0, 0x708090};
  for (int bits : {4, 8}) {
    SCOPED_TRACE(bits);
    plat::HBITMAP bmp = IndexedSection(3, 2, bits, table, idx);
    ASSERT_TRUE(bmp);
    // Bits 0: 8 bits (a 4-bit source too), the source's table, the same
    // indexes; 24 bits: the colours.
    cDIB d;
    ASSERT_TRUE(d.CreateFromHBitmap(bmp, 0));
    EXPECT_EQ(d.ColorBit(), 8);
    EXPECT_EQ(d.PixelBit(), 8);
    EXPECT_EQ(d.DIBColorMode, 3);
    EXPECT_EQ(ReadPixels(d), idx);
    EXPECT_EQ(PaletteOf(d, 4), table);
    ASSERT_TRUE(d.CreateFromHBitmap(bmp, 24));
    EXPECT_EQ(ReadPixels(d), colours);

    const std::shared_ptr<plat::OlePicture> pic = Picture(plat::PICTYPE_BITMAP, bmp.v);
    ASSERT_TRUE(pic);
    ASSERT_TRUE(d.CreateFromStdPicture(pic.get(), 24));
    EXPECT_EQ(ReadPixels(d), colours);
    ASSERT_TRUE(d.CreateFromStdPicture(pic.get(), 0));
    EXPECT_EQ(d.ColorBit(), 8);
    EXPECT_EQ(ReadPixels(d), idx);
    EXPECT_EQ(PaletteOf(d, 4), table);
  }
}

TEST(cDIBCreate, CloneDIB) {
  cDIB empty, target;
  ASSERT_TRUE(MakeImage(target, 1, 1, 24, {0xABCDEF}));
  EXPECT_FALSE(empty.CloneDIB(target));
  EXPECT_EQ(ReadPixels(target), std::vector<uint32_t>{0xABCDEF});
  // A destroyed image keeps its header but has no pixels.
  cDIB gone;
  ASSERT_TRUE(gone.Create(2, 2, 24));
  gone.Destroy();
  EXPECT_FALSE(gone.CloneDIB(target));
  EXPECT_EQ(ReadPixels(target), std::vector<uint32_t>{0xABCDEF});

  cDIB src, copy;
  ASSERT_TRUE(MakeImage(src, 3, 1, 8, {2, 0, 1}, {0x102030, 0x405060, 0x708090}));
  src.picType(4);
  imgtest::EventRecorder rec(copy);
  ASSERT_TRUE(src.CloneDIB(copy));
  EXPECT_EQ(rec.log, Log{"CreateFinish"});
  EXPECT_EQ(ReadPixels(copy), (std::vector<uint32_t>{2, 0, 1}));
  EXPECT_EQ(copy.PAL.Count(), 3);
  EXPECT_EQ(copy.PAL.GetRGB(1), 0x605040);
  EXPECT_EQ(copy.DIBColorMode, src.DIBColorMode);
  EXPECT_EQ(copy.picType(), 4);
  plat::RGBQUAD t[3];
  ASSERT_EQ(plat::GetDIBColorTable(copy.hdc(), 0, 3, t), 3u);
  EXPECT_EQ(t[2].rgbGreen, 0x80);

  // A 16-bit picture in 32-bit storage clones with PixelBit 32.
  cDIB deep;
  ASSERT_TRUE(MakeImage(deep, 1, 1, 32, {0x80112233}));
  deep.PixelBit(16);
  ASSERT_TRUE(deep.CloneDIB(copy));
  EXPECT_EQ(copy.PixelBit(), 32);
  EXPECT_EQ(ReadPixels(copy), std::vector<uint32_t>{0x80112233});
}

TEST(cDIBCreate, PaintDIB) {
  cDIB src, dst;
  ASSERT_TRUE(MakeImage(src, 2, 1, 32, {0x80402010, 0xFF0A0B0C}));
  // 32 to 32 through GDI+: onto the new, all-zero image an exact copy.
  EXPECT_FALSE(src.PaintDIB(dst, 32));
  EXPECT_EQ(ReadPixels(dst), (std::vector<uint32_t>{0x80402010, 0xFF0A0B0C}));
  // Other depths by block copy: the fourth byte is dropped.
  EXPECT_FALSE(src.PaintDIB(dst, 24));
  EXPECT_EQ(ReadPixels(dst), (std::vector<uint32_t>{0x402010, 0x0A0B0C}));
  EXPECT_EQ(dst.ColorBit(), 24);
}

TEST(cDIBCreate, GetBestFitInfo) {
  cDIB d;
  ASSERT_TRUE(d.Create(200, 100, 24));
  struct Case {
    int dw, dh;
    bool stretch;
    int x, y, w, h;
  } cases[] = {
      {100, 100, false, 0, 25, 100, 50},   // narrower: a = 0.5 < b = 1
      {300, 300, false, 50, 100, 200, 100},  // fits: own size, centred
      {400, 100, true, 100, 0, 200, 100},   // a = 2 >= b = 1
      {300, 300, true, 0, 75, 300, 150},
      {101, 101, false, 0, 25, 101, 50},    // 50.5 -> 50, (101 - 50) \ 2 = 25
      {150, 50, false, 25, 0, 100, 50},     // a = 0.75 >= b = 0.5
  };
  for (const Case& c : cases) {
    int x = -1, y = -1, w = -1, h = -1;
    d.GetBestFitInfo(c.dw, c.dh, x, y, w, h, c.stretch);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({c.x, c.y, c.w, c.h})) << c.dw << "x" << c.dh;
  }
}

TEST(cDIBCreate, CopyToClipboardThenPaste) {
  cDIB src;
  ASSERT_TRUE(MakeImage(src, 3, 2, 32, {0xFF102030, 0x80C86432, 0x00FFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF0000FF}));
  imgtest::EventRecorder rec(src);
  src.CopyToClipboard();
  EXPECT_EQ(rec.log, Log{"PaintFinish"});

  ASSERT_TRUE(plat::OpenClipboard(plat::HWND()));
  EXPECT_EQ(plat::EnumClipboardFormats(0), plat::CF_BITMAP);
  plat::HGLOBAL dib(plat::GetClipboardData(plat::CF_DIB));
  ASSERT_TRUE(plat::CloseClipboard());
  cDIB pasted;
  ASSERT_TRUE(pasted.CreateFromClipboardDIB(dib));
  // A screen-compatible bitmap has no alpha: the picture over black.
  // 200 x 128 / 255 = 100.4 -> 100, 100 -> 50.2 -> 50, 50 -> 25.1 -> 25.
  EXPECT_EQ(pasted.ColorBit(), 24);
  EXPECT_EQ(ReadPixels(pasted), (std::vector<uint32_t>{0x102030, 0x643219, 0x000000, 0x000000, 0xFFFFFF, 0x0000FF}));

  // The same from a 24-bit image comes back unchanged.
  cDIB rgb;
  ASSERT_TRUE(MakeImage(rgb, 2, 2, 24, kTwentyFourPixels));
  rgb.CopyToClipboard();
  ASSERT_TRUE(plat::OpenClipboard(plat::HWND()));
  ASSERT_TRUE(pasted.CreateFromClipboardDIB(plat::HGLOBAL(plat::GetClipboardData(plat::CF_DIB))));
  plat::CloseClipboard();
  EXPECT_EQ(ReadPixels(pasted), kTwentyFourPixels);

  cDIB empty;
  const plat::DWORD seq = plat::GetClipboardSequenceNumber();
  empty.CopyToClipboard();
  EXPECT_EQ(plat::GetClipboardSequenceNumber(), seq);
}

}  // namespace
