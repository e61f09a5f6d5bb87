// The PCX reader and writer.
#include <gtest/gtest.h>

#include <tuple>

#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/image/dib_fixtures.h"

using ctest::Bytes;

namespace {

// Builds a PCX file byte by byte. It writes the 128-byte header with each field at a fixed offset,
// then the data bytes as given, then the palette block if there is one. The defaults describe a
// loadable 4 x 1, 8-bit, single-plane file with encoding 1, so each test changes only the fields
// its case needs.
struct Pcx {
  uint8_t version = 5, encoding = 1, bpp = 8, planes = 1;
  // Xmax = xmin + w - 1 and Ymax = ymin + h - 1 in 16 bits (they may wrap).
  uint16_t xmin = 0, ymin = 0;
  // The sides are 32-bit so that a case can ask for 65,536. Only xmin + w - 1 reaches the header,
  // in 16 bits: w = 65536 from xmin 0 writes 65535.
  int32_t w = 4, h = 1;
  // bpl goes to offset 66 and kind to offset 68. The tests below use kind 1 with a palette block
  // and kind 2 for the greys.
  int16_t bpl = 4, kind = 1;
  Bytes data, block;  // block: 769 bytes appended when not empty
  // Byte 0 is 10, then version, encoding and bpp at 1 to 3, and the four corners at 4 to 11. The
  // first resize zero-fills up to the planes byte at 65, and the second pads the header to 128 so
  // the data starts there.
  Bytes Make() const {
    Bytes b = {10, version, encoding, bpp};
    ctest::Put16(b, xmin);
    ctest::Put16(b, ymin);
    ctest::Put16(b, static_cast<uint16_t>(xmin + w - 1));
    ctest::Put16(b, static_cast<uint16_t>(ymin + h - 1));
    b.resize(65, 0);
    ctest::Put8(b, planes);
    ctest::Put16(b, static_cast<uint16_t>(bpl));
    ctest::Put16(b, static_cast<uint16_t>(kind));
    b.resize(128, 0);
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), block.begin(), block.end());
    return b;
  }
};

// The marker byte is followed by 256 RGB triples in which red equals the index and green and blue
// stay 0. A palette loaded from this block therefore satisfies rgbR(i) == i.
Bytes Block(uint8_t marker = 12) {
  Bytes b(769, 0);
  b[0] = marker;
  for (int i = 0; i < 256; ++i) b[1 + 3 * i] = static_cast<uint8_t>(i);  // red = index
  return b;
}

// The static counter gives every call its own temp file, so cases in one test never reread an
// older file. The result is LoadPCX's depth, or 0 when the file is refused.
int32_t Load(cDIB& d, const Bytes& file) {
  static int n = 0;
  const std::string p = ctest::TempPath("p" + std::to_string(++n) + ".pcx");
  ctest::WriteFile(p, file);
  return d.LoadPCX(p, d.PAL);
}

// The encoded bytes of an 8-bit image of one row.
Bytes Encoded(const std::vector<uint32_t>& row) {
  // Saves a one-row 8-bit image and returns only its encoded line. The 128-byte header and the
  // 769-byte palette block that follows the data are cut off.
  cDIB d;
  std::vector<uint32_t> pal(256, 0);
  imgtest::MakeImage(d, static_cast<int32_t>(row.size()), 1, 8, row, pal);
  d.PAL.SetRGB(1, 0x000001);  // not the grey palette
  const std::string p = ctest::TempPath("line.pcx");
  EXPECT_TRUE(d.SavePCX(p));
  const Bytes b = ctest::ReadFile(p);
  return Bytes(b.begin() + 128, b.end() - 769);
}

}  // namespace

TEST(Pcx, FilesImageMagickWrote) {
  // ImageMagick writes an odd line length (37 for a width of 37).
  for (const char* name : {"pcx_8", "pcx_24"}) {
    SCOPED_TRACE(name);
    cDIB d;
    // name[4] is the character after "pcx_", so '8' expects depth 8 and "24" expects 24.
    EXPECT_EQ(d.LoadPCX(ctest::Fixture(std::string(name) + ".pcx"), d.PAL), name[4] == '8' ? 8 : 24);
    ctest::Picture ref;
    ASSERT_TRUE(ctest::ReadPNM(ctest::Fixture(std::string(name) + ".ppm"), ref));
    EXPECT_TRUE(ctest::Shown(d) == ref);
  }
}

TEST(Pcx, LinesAndRuns) {
  // 1 bit: lines of 2 bytes for width 9, 4 bytes for width 17 (3 rounded up).
  Pcx one;
  // Width 9 at 1 bit takes 2 bytes per line. 0xAA, 0x80 gives row 0 as 1,0,1,0,1,0,1,0,1, and
  // 0x55, 0x00 gives row 1 as 0,1,0,1,0,1,0,1,0. These bytes are all below 0xC0, so each one is a
  // literal.
  one.bpp = 1, one.w = 9, one.h = 2, one.bpl = 2;
  one.data = {0xAA, 0x80, 0x55, 0x00};
  cDIB a;
  EXPECT_EQ(Load(a, one.Make()), 1);
  EXPECT_EQ(imgtest::ReadPixels(a), (std::vector<uint32_t>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(a.PAL.GetRGB(0), 0);
  EXPECT_EQ(a.PAL.GetRGB(1), 0xFFFFFF);
  one.w = 17, one.bpl = 4, one.h = 2;
  // Row 0 is 0x7F 0x00 0x80 0x2E, so bit 0 is 0 and bit 16, the top of 0x80, is 1. Row 1 is 0x01
  // 0x02 0x00 0x03, so bit 7 is the low bit of 0x01 and bit 16 is 0. The bits past 17 are ignored.
  one.data = {0x7F, 0x00, 0x80, 0x2E, 0x01, 0x02, 0x00, 0x03};
  cDIB b;
  EXPECT_EQ(Load(b, one.Make()), 1);
  const auto bits = imgtest::ReadPixels(b);
  EXPECT_EQ(bits[0], 0u);
  EXPECT_EQ(bits[16], 1u);
  EXPECT_EQ(bits[17 + 7], 1u);
  EXPECT_EQ(bits[17 + 16], 0u);
  // 8 bits: a run is cut at the line's end.
  Pcx eight;
  eight.h = 2;
  // 0xC6 is a run of six 5s, but a line holds only 4 bytes. The run stops at 4, its last two
  // copies are dropped, and 7, 8, 9, 1 fill the second row.
  eight.data = {0xC6, 5, 7, 8, 9, 1};
  eight.block = Block();
  cDIB c;
  EXPECT_EQ(Load(c, eight.Make()), 8);
  EXPECT_EQ(imgtest::ReadPixels(c), (std::vector<uint32_t>{5, 5, 5, 5, 7, 8, 9, 1}));
  // A red of 200 at index 200 shows that the palette came from Block.
  EXPECT_EQ(c.PAL.rgbR(200), 200);
  // 24 bits: runs go on across the plane lines; what the data leaves out is black.
  Pcx rgb;
  rgb.planes = 3, rgb.w = 2, rgb.bpl = 2, rgb.h = 2;
  // Each row holds three plane lines of 2 bytes, R then G then B. Row 0 reads R 10,10, G 10,20 and
  // B 20,20, giving 0x0A0A14 and 0x0A1414. Row 1 gets only R 30,30, and its G and B stay 0.
  rgb.data = {0xC3, 10, 0xC3, 20, 0xC2, 30};
  cDIB e;
  EXPECT_EQ(Load(e, rgb.Make()), 24);
  EXPECT_EQ(imgtest::ReadPixels(e), (std::vector<uint32_t>{0x0A0A14, 0x0A1414, 0x1E0000, 0x1E0000}));
}

TEST(Pcx, GreyFilesUseTheGreys) {
  Pcx g;
  g.kind = 2;
  // 200 and 255 are 0xC0 or above, so each is written as a run of one (0xC1). The values below
  // 0xC0 stand as literals.
  g.data = {0, 100, 0xC1, 200, 0xC1, 255};
  g.block = Block();  // present, and not used
  cDIB d;
  EXPECT_EQ(Load(d, g.Make()), 8);
  EXPECT_EQ(d.PAL.Count(), 256);
  // Block would give 0xC80000 at index 200, so the grey here shows that kind 2 ignores the block
  // in the file.
  EXPECT_EQ(d.PAL.GetRGB(200), 0xC8C8C8);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0, 100, 200, 255}));
}

TEST(Pcx, RefusedFilesLeaveTheImage) {
  // Starts from a loadable 4 x 1 file with a palette block and applies a single change, so each
  // refused case differs from a good file in one way.
  auto with = [](auto change) {
    Pcx p;
    p.data = {1, 2, 3, 4};
    p.block = Block();
    change(p);
    return p.Make();
  };
  Bytes exactly128 = with([](Pcx& p) { p.data.clear(), p.block.clear(); });
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"128 bytes", exactly128},
      {"version 3", with([](Pcx& p) { p.version = 3; })},
      {"encoding 0", with([](Pcx& p) { p.encoding = 0; })},
      {"palette kind 0", with([](Pcx& p) { p.kind = 0; })},
      {"4 bits", with([](Pcx& p) { p.bpp = 4; })},
      {"width 0", with([](Pcx& p) { p.w = 0; })},
      {"bytes per line 0", with([](Pcx& p) { p.bpl = 0; })},
      {"shorter than 898 bytes", with([](Pcx& p) { p.block.resize(1), p.data.clear(); })},
      {"no marker 12", with([](Pcx& p) { p.block = Block(11); })},
      {"24 bits, lines shorter than the width", with([](Pcx& p) { p.planes = 3, p.bpl = 3; })},
      {"two planes of 8 bits", with([](Pcx& p) { p.planes = 2; })},
  };
  for (const auto& c : cases) {
    cDIB d;
    // A known 2 x 1 image is loaded first so that a refused load can be seen to leave it as it
    // was.
    imgtest::MakeImage(d, 2, 1, 24, {0x112233, 0x445566});
    EXPECT_EQ(Load(d, c.file), 0) << c.what;
    EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x112233, 0x445566})) << c.what;
  }
}

TEST(Pcx, EncodedLines) {
  const struct {
    const char* what;
    std::vector<uint32_t> row;
    Bytes expected;
  } cases[] = {
      {"5, 5, 5, 200", {5, 5, 5, 200}, {195, 5, 193, 200}},
      {"64 equal bytes", std::vector<uint32_t>(64, 7), {255, 7, 7}},
      {"62 equal bytes of 200", std::vector<uint32_t>(62, 200), {254, 200}},
      {"odd width: a padding byte", {1, 2, 9}, {1, 2, 9, 0}},
      {"two equal bytes", {3, 3}, {194, 3}},
  };
  // 195 is 0xC0|3, a run of three 5s. 200 needs 0xC1 because it is at least 0xC0. Runs stop at 63,
  // so 64 sevens become 0xC0|63 then a literal 7. A width of 3 is padded to an even line of 4.
  for (const auto& c : cases) EXPECT_EQ(Encoded(c.row), c.expected) << c.what;
}

TEST(Pcx, WrittenFilesReadBack) {
  const int32_t w = 11, h = 4;
  for (int bits : {1, 8, 24}) {
    std::vector<uint32_t> px, pal;
    // Columns 0 to 3 of each 11-wide row share one value, so every row starts with a run. The
    // other pixels vary with i.
    for (int i = 0; i < w * h; ++i) px.push_back(i % 11 < 4 ? 0x203040u : static_cast<uint32_t>(i) * 0x9E3779B9u);
    // Masks each value to the depth: bit 0 at 1 bit, an index below 100 into the 100-entry palette
    // at 8 bits, and the low 24 bits at 24 bits.
    for (auto& v : px) v = bits == 1 ? v & 1 : bits == 8 ? v % 100 : v & 0xFFFFFF;
    if (bits == 1) pal = {0, 0xFFFFFF};
    if (bits == 8)
      for (int i = 0; i < 100; ++i) pal.push_back(static_cast<uint32_t>(i) * 0x030507u);
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, w, h, bits, px, pal));
    const std::string p = ctest::TempPath("back.pcx");
    ASSERT_TRUE(d.SavePCX(p));
    const Bytes b = ctest::ReadFile(p);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{10, 5, 1, static_cast<uint8_t>(bits == 1 ? 1 : 8)}));
    EXPECT_EQ(ctest::Get16(b, 8), static_cast<uint32_t>(w - 1));
    EXPECT_EQ(ctest::Get16(b, 10), static_cast<uint32_t>(h - 1));
    EXPECT_EQ(ctest::Get16(b, 12), 72u);
    EXPECT_EQ(b[65], bits == 24 ? 3 : 1);
    // Width 11 takes 2 bytes per line at 1 bit. At 8 bits and for each 24-bit plane it takes 12,
    // since 11 is rounded up to an even count.
    EXPECT_EQ(ctest::Get16(b, 66), bits == 1 ? 2u : 12u);
    EXPECT_EQ(ctest::Get16(b, 68), 1u);
    cDIB r;
    EXPECT_EQ(r.LoadPCX(p, r.PAL), bits) << bits;
    EXPECT_EQ(imgtest::ReadPixels(r), px) << bits;
    if (bits == 8) {
      EXPECT_EQ(r.PAL.GetRGB(99), d.PAL.GetRGB(99));
      EXPECT_EQ(r.PAL.GetRGB(100), 0);  // unused entries black
    }
  }
}

TEST(Pcx, GreyImages) {
  // The 256 greys: palette kind 2; the palette block still follows.
  cDIB g;
  imgtest::MakeImage(g, 3, 1, 8, {0, 128, 255}, {});
  // The 256 greys and the refreshed colour mode are what make SavePCX write kind 2.
  g.PAL.CreateGreys_256();
  g.UpdateColorMode();
  const std::string p = ctest::TempPath("grey.pcx");
  ASSERT_TRUE(g.SavePCX(p));
  Bytes b = ctest::ReadFile(p);
  EXPECT_EQ(ctest::Get16(b, 68), 2u);
  EXPECT_EQ(b[b.size() - 769], 12);
  cDIB r;
  EXPECT_EQ(r.LoadPCX(p, r.PAL), 8);
  EXPECT_EQ(imgtest::ReadPixels(r), (std::vector<uint32_t>{0, 128, 255}));
  EXPECT_EQ(r.PAL.GetRGB(128), 0x808080);
  // Other grey palettes keep their colours: kind 1.
  cDIB inv;
  // Two entries from white to black count as a grey palette (mode 2) but are not the 256 greys.
  // The file therefore gets kind 1, and the test compares shown colours rather than indices.
  imgtest::MakeImage(inv, 3, 1, 8, {0, 1, 0}, {0xFFFFFF, 0x000000});
  ASSERT_EQ(inv.DIBColorMode, 2);
  ASSERT_TRUE(inv.SavePCX(p));
  b = ctest::ReadFile(p);
  EXPECT_EQ(ctest::Get16(b, 68), 1u);
  cDIB s;
  EXPECT_EQ(s.LoadPCX(p, s.PAL), 8);
  EXPECT_EQ(ctest::Shown(s).px, ctest::Shown(inv).px);
}

TEST(Pcx, OtherDepths) {
  // A 32-bit image gets the header alone (the caller converts first).
  cDIB d32;
  imgtest::MakeImage(d32, 3, 2, 32, std::vector<uint32_t>(6, 0xFF102030));
  const std::string p = ctest::TempPath("header.pcx");
  ASSERT_TRUE(d32.SavePCX(p));
  const Bytes b = ctest::ReadFile(p);
  // The save still reports success, but bits per pixel, planes and palette kind are left at 0.
  ASSERT_EQ(b.size(), 128u);
  EXPECT_EQ(b[3], 0);
  EXPECT_EQ(b[65], 0);
  EXPECT_EQ(ctest::Get16(b, 68), 0u);
  // Sizes the format cannot hold are refused: an 8-bit line of 65,536
  // bytes, a side above 65,536.
  for (auto [w, h, bits] : {std::tuple{65535, 1, 8}, std::tuple{65537, 1, 1}, std::tuple{1, 65537, 1}}) {
    cDIB big;
    ASSERT_TRUE(big.Create(w, h, bits));
    // The file is seeded with "old" so the test can tell whether a refused save touched it.
    ctest::WriteFile(p, {'o', 'l', 'd'});
    EXPECT_FALSE(big.SavePCX(p)) << w << " x " << h;
    EXPECT_EQ(ctest::ReadFile(p), (Bytes{'o', 'l', 'd'}));
  }
}

TEST(Pcx, SidesAreUnsignedAndWhatOpensSavesBack) {
  // Xmax wraps in 16 bits. 0x8000 + 32769 - 1 is 65536, which stores as 0. 0xC000 + 41996 stores
  // as 25,612. Ymax = 32,768 + 33,280 stores as 512. Each lands below its minimum and is refused.
  // A width of 65,535 at 8 bits needs a 65,536-byte line.
  const struct {
    const char* what;
    uint16_t xmin, ymin;
    int32_t w, h, bpp;
    bool opens;
  } cases[] = {
      // Minimum above the maximum (found by fuzzing as "negative" minimums).
      {"1 x 33,281 from Ymin 32,768", 0, 0x8000, 1, 33281, 8, false},
      {"32,769 x 1 from Xmin 32,768", 0x8000, 0, 32769, 1, 8, false},
      {"41,997 x 1 from Xmin 49,152", 0xC000, 0, 41997, 1, 8, false},
      {"65,535 x 1: a line of 65,536 bytes", 0, 0, 65535, 1, 8, false},
      {"3 x 2 from (10, 20)", 10, 20, 3, 2, 8, true},
      {"40,001 x 1", 0, 0, 40001, 1, 8, true},
      {"65,534 x 1", 0, 0, 65534, 1, 8, true},
      {"1 x 65,536", 0, 0, 1, 65536, 8, true},
      {"65,536 x 1 at 1 bit", 0, 0, 65536, 1, 1, true},
  };
  for (const auto& c : cases) {
    Pcx f;
    f.kind = 2;  // greys: no palette block needed
    f.bpp = static_cast<uint8_t>(c.bpp);
    f.xmin = c.xmin, f.ymin = c.ymin, f.w = c.w, f.h = c.h;
    f.bpl = 2;
    f.data = {0xC1, c.bpp == 1 ? uint8_t{0x80} : uint8_t{7}};  // the first pixel only
    cDIB d;
    // The target starts at 2 x 1 so that a refused case can be checked through its unchanged
    // width.
    ASSERT_TRUE(d.Create(2, 1, 24));
    const int32_t depth = Load(d, f.Make());
    if (!c.opens) {
      EXPECT_EQ(depth, 0) << c.what;
      EXPECT_EQ(d.Width(), 2) << c.what;
      continue;
    }
    ASSERT_EQ(depth, c.bpp) << c.what;
    EXPECT_EQ(d.Width(), c.w) << c.what;
    EXPECT_EQ(d.Height(), c.h) << c.what;
    const std::string p = ctest::TempPath("sides.pcx");
    ASSERT_TRUE(d.SavePCX(p)) << c.what;
    const Bytes b = ctest::ReadFile(p);
    // The saved maximums are w - 1 and h - 1 even when the file was opened from (10, 20).
    EXPECT_EQ(ctest::Get16(b, 8), static_cast<uint32_t>(c.w - 1)) << c.what;
    EXPECT_EQ(ctest::Get16(b, 10), static_cast<uint32_t>(c.h - 1)) << c.what;
    cDIB r;
    ASSERT_EQ(r.LoadPCX(p, r.PAL), c.bpp) << c.what;
    EXPECT_EQ(r.Width(), c.w) << c.what;
    EXPECT_EQ(r.Height(), c.h) << c.what;
    EXPECT_EQ(ctest::Shown(r), ctest::Shown(d)) << c.what;
  }
}

TEST(Pcx, OneBitPicturesKeepTheirLookWhateverThePaletteOrder) {
  // White on black and black on white, 10 x 3 (a partial last byte).
  std::vector<uint32_t> px;
  // Width 10 at 1 bit leaves 6 padding bits in each line's second byte.
  for (int i = 0; i < 30; ++i) px.push_back((i * 7 + i / 10) % 3 == 0 ? 1u : 0u);
  // The darker entry reads back black, the brighter white.
  const struct {
    std::vector<uint32_t> pal;
    bool firstWhite;
  } cases[] = {{{0xFFFFFF, 0x000000}, true}, {{0x000000, 0xFFFFFF}, false}, {{0x2040F0, 0x102010}, true}};
  for (const auto& [pal, firstWhite] : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 10, 3, 1, px, pal));
    const std::string p = ctest::TempPath("mono.pcx");
    ASSERT_TRUE(d.SavePCX(p));
    cDIB r;
    ASSERT_EQ(r.LoadPCX(p, r.PAL), 1);
    ctest::Picture want = ctest::Shown(d);
    // A pixel is white when its index maps to the brighter entry. firstWhite marks entry 0 as the
    // brighter one, as with 0x2040F0 against 0x102010.
    for (size_t i = 0; i < want.px.size(); ++i) want.px[i] = (px[i] == 0) == firstWhite ? 0xFFFFFFFFu : 0xFF000000u;
    EXPECT_EQ(ctest::Shown(r), want) << std::hex << pal[0];
  }
}
