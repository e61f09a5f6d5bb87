// The TGA reader and writer.
#include <gtest/gtest.h>

#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/image/dib_fixtures.h"

using ctest::Bytes;

namespace {

// A TGA file: the header fields, a colour map, then the data.
struct Tga {
  // The defaults describe a 1 x 1 uncompressed true-colour file of 24 bits with no identification
  // bytes and no colour map, so each case changes only the fields it tests.
  uint8_t idLen = 0, cmapType = 0, type = 2, entryBits = 0, depth = 24, desc = 0;
  uint16_t cmapLen = 0, w = 1, h = 1;
  Bytes map, data;
  // The 18-byte header is written as: identification length, colour map type, image type, two zero
  // bytes for the first map index, map length, entry bits, four zero bytes for the origin, width,
  // height, depth and descriptor. Then come idLen filler bytes, the colour map and the pixel data,
  // all taken as given, so a test can make any of them too short.
  Bytes Make() const {
    Bytes b = {idLen, cmapType, type, 0, 0};
    ctest::Put16(b, cmapLen);
    ctest::Put8(b, entryBits);
    ctest::Put32(b, 0);
    ctest::Put16(b, w);
    ctest::Put16(b, h);
    ctest::Put8(b, depth);
    ctest::Put8(b, desc);
    b.resize(b.size() + idLen, 'i');
    b.insert(b.end(), map.begin(), map.end());
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
};

// Each call writes to a new temporary name taken from the static counter, so a file from an
// earlier case is never overwritten. The palette is loaded into the picture's own PAL.
int32_t LoadTga(cDIB& d, const Bytes& file) {
  static int n = 0;
  const std::string p = ctest::TempPath("t" + std::to_string(++n) + ".tga");
  ctest::WriteFile(p, file);
  return d.LoadTGA(p, d.PAL);
}

// The map holds entries * entryBits / 8 bytes of 0x40. For example, 2 entries of 24 bits give 6
// bytes, but 2 entries of 15 bits give only 3, which is why the 15-bit case below sets its map
// length itself.
Tga Mapped(uint8_t type, int entries, uint8_t entryBits) {
  Tga t;
  t.type = type, t.cmapType = 1, t.cmapLen = static_cast<uint16_t>(entries), t.entryBits = entryBits, t.depth = 8;
  t.map.assign(static_cast<size_t>(entries) * entryBits / 8, 0x40);
  return t;
}

}  // namespace

TEST(Tga, FilesImageMagickWrote) {
  for (const char* name : {"tga_8", "tga_8rle", "tga_24", "tga_24rle", "tga_32", "tga_32rle"}) {
    SCOPED_TRACE(name);
    const std::string n = name;
    const bool alpha = n.find("32") != std::string::npos;
    cDIB d;
    // Names containing "_8" expect 8, names containing "32" expect 32, and all others expect 24.
    EXPECT_EQ(d.LoadTGA(ctest::Fixture(n + ".tga"), d.PAL), n.find("_8") != std::string::npos ? 8 : alpha ? 32 : 24);
    ctest::Picture ref;
    // Files with alpha are compared with a PAM reference, the others with a PPM.
    ASSERT_TRUE(ctest::ReadPNM(ctest::Fixture(n + (alpha ? ".pam" : ".ppm")), ref));
    EXPECT_TRUE(ctest::Shown(d) == ref);
  }
}

// Each case loads a one-pixel file. The first value is the loader's result and PixelBit, the
// second is ColorBit (16-bit files are held at 32 bits with alpha 0xFF), and the pixel is the one
// value read back. In the run-length cases, 0x80 starts a run of one pixel and 0 starts a literal
// of one pixel. True-colour bytes are stored blue first, so 1, 2, 3 read as 0x030201.
TEST(Tga, EveryTypeAndDepth) {
  const struct {
    const char* what;
    Tga t;
    int32_t result, storage;
    uint32_t pixel;  // as imgtest::ReadPixels gives it
  } cases[] = {
      {"type 1, 24-bit map", [] { Tga t = Mapped(1, 2, 24); t.data = {1}; return t; }(), 8, 8, 1},
      {"type 1, 16-bit map", [] { Tga t = Mapped(1, 1, 16); t.data = {0}; return t; }(), 8, 8, 0},
      {"type 2, 16 bits: 0x7FFF", [] { Tga t; t.depth = 16; t.data = {0xFF, 0x7F}; return t; }(), 16, 32, 0xFFFFFFFF},
      {"type 2, 16 bits: red level 1", [] { Tga t; t.depth = 16; t.data = {0x00, 0x04}; return t; }(), 16, 32, 0xFF080000},
      {"type 2, 16 bits: red level 7", [] { Tga t; t.depth = 16; t.data = {0x00, 0x1C}; return t; }(), 16, 32, 0xFF390000},
      {"type 2, 24 bits", [] { Tga t; t.data = {1, 2, 3}; return t; }(), 24, 24, 0x030201},
      {"type 2, 32 bits", [] { Tga t; t.depth = 32, t.desc = 8; t.data = {1, 2, 3, 4}; return t; }(), 32, 32, 0x04030201},
      {"type 9", [] { Tga t = Mapped(9, 3, 32); t.data = {0x80, 2}; return t; }(), 8, 8, 2},
      {"type 10, 16 bits", [] { Tga t; t.type = 10, t.depth = 16; t.data = {0x80, 0x1F, 0}; return t; }(), 16, 32, 0xFF0000FF},
      {"type 10, 24 bits", [] { Tga t; t.type = 10; t.data = {0, 7, 8, 9}; return t; }(), 24, 24, 0x090807},
      {"type 10, 32 bits", [] { Tga t; t.type = 10, t.depth = 32; t.data = {0x80, 1, 2, 3, 128}; return t; }(), 32, 32, 0x80030201},
      {"identification bytes", [] { Tga t; t.idLen = 5; t.data = {1, 2, 3}; return t; }(), 24, 24, 0x030201},
      {"colour map in a true-colour file", [] { Tga t; t.cmapType = 1, t.cmapLen = 2, t.entryBits = 24; t.map.assign(6, 9); t.data = {1, 2, 3}; return t; }(), 24, 24, 0x030201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cDIB d;
    EXPECT_EQ(LoadTga(d, c.t.Make()), c.result);
    EXPECT_EQ(d.PixelBit(), c.result);
    EXPECT_EQ(d.ColorBit(), c.storage);
    EXPECT_EQ(imgtest::ReadPixels(d), std::vector<uint32_t>{c.pixel});
  }
}

// Only the first byte of each entry, the blue one, is set to its index, so entry 200 should read
// blue 200. The alpha of a palette entry stays 0.
TEST(Tga, ColourMapOf256Entries) {
  Tga t = Mapped(1, 256, 24);
  for (int i = 0; i < 256; ++i) t.map[3 * i] = static_cast<uint8_t>(i);
  t.data = {200};
  cDIB d;
  EXPECT_EQ(LoadTga(d, t.Make()), 8);
  EXPECT_EQ(d.PAL.Count(), 256);
  EXPECT_EQ(d.PAL.rgbB(200), 200);
  EXPECT_EQ(d.PAL.rgbA(200), 0);
}

// Pixels are read back top row first. In the bottom-first file the rows 1,2 / 3,4 therefore read
// as 3, 4, 1, 2. Descriptor bit 0x20 marks the file as top row first.
TEST(Tga, RowOrderAndRuns) {
  // 2 x 2, 24 bits: rows bottom first, and the same top first.
  Tga up;
  up.w = 2, up.h = 2;
  up.data = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  Tga down = up;
  down.desc = 0x20;
  down.data = {3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2};
  cDIB a, b;
  EXPECT_EQ(LoadTga(a, up.Make()), 24);
  EXPECT_EQ(LoadTga(b, down.Make()), 24);
  EXPECT_EQ(imgtest::ReadPixels(a), (std::vector<uint32_t>{0x030303, 0x040404, 0x010101, 0x020202}));
  EXPECT_EQ(imgtest::ReadPixels(b), imgtest::ReadPixels(a));

  // Packets span rows; a stream that ends early leaves black pixels.
  Tga rle = up;
  rle.type = 10, rle.w = 3, rle.h = 2;
  // 0x83 is a run of 4 (0x80 plus count - 1), which fills the 3-pixel bottom row and the first top
  // pixel. 0x01 is a literal of 2 that supplies only one pixel, so the last pixel of the top row
  // stays 0.
  rle.data = {0x83, 5, 5, 5, 0x01, 6, 6, 6};  // run of 4, literal of 2 cut after one pixel
  cDIB c;
  EXPECT_EQ(LoadTga(c, rle.Make()), 24);
  EXPECT_EQ(imgtest::ReadPixels(c), (std::vector<uint32_t>{0x050505, 0x060606, 0, 0x050505, 0x050505, 0x050505}));
}

// The width of 40000 does not fit a signed 16-bit field. The data holds 40000 indices of entry 0.
TEST(Tga, SizesAbove32767AreRead) {
  Tga t = Mapped(1, 1, 24);
  t.w = 40000;
  t.data.assign(40000, 0);
  cDIB d;
  EXPECT_EQ(LoadTga(d, t.Make()), 8);
  EXPECT_EQ(d.Width(), 40000);
}

TEST(Tga, RefusedFilesLeaveTheImage) {
  // The lambda takes its Tga by value, so each case starts from an unchanged copy of base.
  auto with = [](Tga t, auto change) {
    change(t);
    return t.Make();
  };
  Tga base;
  base.data = {1, 2, 3};
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"width 0", with(base, [](Tga& t) { t.w = 0; })},
      {"height 0", with(base, [](Tga& t) { t.h = 0; })},
      {"type 3", with(base, [](Tga& t) { t.type = 3; })},
      {"type 2 at 8 bits", with(base, [](Tga& t) { t.depth = 8; })},
      {"24 bits with alpha bits 8", with(base, [](Tga& t) { t.desc = 8; })},
      {"16 bits with alpha bits 2", with(base, [](Tga& t) { t.depth = 16, t.desc = 2; })},
      {"32 bits with alpha bits 4", with(base, [](Tga& t) { t.depth = 32, t.desc = 4; t.data.push_back(0); })},
      {"type 1 without a colour map", with(Mapped(1, 1, 24), [](Tga& t) { t.cmapType = 0; t.data = {0}; })},
      {"257 map entries", with(Mapped(1, 257, 24), [](Tga& t) { t.data = {0}; })},
      {"15-bit map entries", with(Mapped(1, 2, 15), [](Tga& t) { t.map.assign(4, 0); t.data = {0}; })},
      {"short colour map", with(Mapped(1, 4, 24), [](Tga& t) { t.map.resize(11); })},
      {"short rows", with(base, [](Tga& t) { t.h = 2; })},
      {"16 bits, short data", with(base, [](Tga& t) { t.depth = 16, t.w = 2; })},
      {"type 10 without data", with(base, [](Tga& t) { t.type = 10; t.data.clear(); })},
      {"header cut", Bytes{0, 0, 2, 0, 0}},
      {"identification past the end", with(base, [](Tga& t) { t.idLen = 200; t.data.clear(); })},
  };
  for (const auto& c : cases) {
    cDIB d;
    // The picture holds known pixels before the load, so each refused load can be checked to have
    // left the pixels and the depth as they were. In the short cases, 4 map entries of 24 bits
    // need 12 bytes but get 11, and a height of 2 needs 6 data bytes but gets 3.
    imgtest::MakeImage(d, 2, 1, 24, {0x112233, 0x445566});
    EXPECT_EQ(LoadTga(d, c.file), 0) << c.what;
    EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x112233, 0x445566})) << c.what;
    EXPECT_EQ(d.PixelBit(), 24) << c.what;
  }
  // Files of other kinds.
  for (const char* f : {"pcx_8.pcx", "pcx_24.pcx", "ico_multi.ico"}) {
    cDIB d;
    EXPECT_EQ(d.LoadTGA(ctest::Fixture(f), d.PAL), 0) << f;
  }
  // The signatures of PNG, JPEG, GIF and little-endian TIFF, padded with zeros to 64 bytes, must
  // not load as TGA.
  for (const Bytes& head : {Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}, Bytes{0xFF, 0xD8, 0xFF, 0xE0}, Bytes{'G', 'I', 'F', '8', '9', 'a'},
                            Bytes{'I', 'I', 42, 0}}) {
    Bytes file = head;
    file.resize(64, 0);
    cDIB d;
    EXPECT_EQ(LoadTga(d, file), 0);
  }
}

TEST(Tga, WriterHeaderAndColourMap) {
  cDIB d;
  std::vector<uint32_t> pal;
  // Entry i is 0x010203 * (i + 1), so entry 0 is 0x010203 and entry 1 is 0x020406. In the file
  // they are written blue first: 3, 2, 1 and then 6, 4, 2.
  for (int i = 0; i < 16; ++i) pal.push_back(0x010203u * static_cast<uint32_t>(i + 1));
  imgtest::MakeImage(d, 3, 2, 8, {0, 1, 2, 3, 4, 15}, pal);
  const std::string p = ctest::TempPath("map.tga");
  ASSERT_TRUE(d.SaveTGA(p));
  const Bytes b = ctest::ReadFile(p);
  // The header shows a map type of 1, an image type of 1 and a map length of 256 (bytes 0, 1),
  // even though the picture has only 16 entries. It also shows 24-bit entries, a width of 3, a
  // height of 2, a depth of 8 and a descriptor of 0, which means bottom row first.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 18), (Bytes{0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0}));
  ASSERT_EQ(b.size(), 18u + 256 * 3 + 6);
  EXPECT_EQ(Bytes(b.begin() + 18, b.begin() + 24), (Bytes{3, 2, 1, 6, 4, 2}));  // blue, green, red
  // Map entries 16 to 255 are written as zeros.
  EXPECT_EQ(Bytes(b.begin() + 18 + 16 * 3, b.begin() + 18 + 256 * 3), Bytes(240 * 3, 0));
  EXPECT_EQ(Bytes(b.end() - 6, b.end()), (Bytes{3, 4, 15, 0, 1, 2}));  // bottom row first

  cDIB r;
  EXPECT_EQ(r.LoadTGA(p, r.PAL), 8);
  EXPECT_EQ(r.PAL.Count(), 256);
  EXPECT_EQ(r.PAL.GetRGB(15), d.PAL.GetRGB(15));
  // A padding entry reads back as black.
  EXPECT_EQ(r.PAL.GetRGB(16), 0);
  EXPECT_EQ(imgtest::ReadPixels(r), imgtest::ReadPixels(d));
}

// Each packet starts with count - 1 for a literal or 0x80 | (count - 1) for a run, with at most
// 128 pixels per packet. For example, {1, 2, 2, 2, 3} becomes a literal 0 with 1, a run 130 with
// 2, and a literal 0 with 3. Two equal pixels become a literal of 2. 129 equal pixels become a run
// of 128 (255) plus a literal of 1.
TEST(Tga, RunLengthPackets) {
  Bytes distinct;
  Bytes lit128 = {127}, lit72 = {71};
  std::vector<uint32_t> row200;
  for (int i = 0; i < 200; ++i) {
    row200.push_back(static_cast<uint32_t>(i));
    (i < 128 ? lit128 : lit72).push_back(static_cast<uint8_t>(i));
  }
  Bytes both = lit128;
  both.insert(both.end(), lit72.begin(), lit72.end());
  const struct {
    const char* what;
    std::vector<uint32_t> row;
    Bytes packets;
  } cases[] = {
      {"literal, run, literal", {1, 2, 2, 2, 3}, {0, 1, 130, 2, 0, 3}},
      {"two equal pixels", {4, 4}, {1, 4, 4}},
      {"129 equal pixels", std::vector<uint32_t>(129, 9), {255, 9, 0, 9}},
      {"200 different pixels", row200, both},
  };
  for (const auto& c : cases) {
    cDIB d;
    // A 256-entry palette gives a map of 768 bytes, so the packets start at byte 18 + 768.
    imgtest::MakeImage(d, static_cast<int32_t>(c.row.size()), 1, 8, c.row, std::vector<uint32_t>(256, 0));
    const std::string p = ctest::TempPath("packets.tga");
    // The arguments are the default depth, bottom row first, and run-length coding, which sets
    // image type 9.
    ASSERT_TRUE(d.SaveTGA(p, -1, false, true));
    const Bytes b = ctest::ReadFile(p);
    EXPECT_EQ(b[2], 9) << c.what;
    EXPECT_EQ(Bytes(b.begin() + 18 + 768, b.end()), c.packets) << c.what;
  }
}

TEST(Tga, WrittenFilesReadBack) {
  for (int bits : {8, 24, 32}) {
    std::vector<uint32_t> px, pal;
    for (int i = 0; i < 7 * 5; ++i)
      px.push_back(i % 7 < 3 ? 0x80402010u : static_cast<uint32_t>(i) * 0x9E3779B9u);
    for (auto& v : px) v = bits == 8 ? v % 256 : bits == 24 ? v & 0xFFFFFF : v;
    if (bits == 8)
      for (int i = 0; i < 200; ++i) pal.push_back(static_cast<uint32_t>(i) * 0x010305u);
    // In 8-bit pictures the values are reduced below 200 so each index has a palette entry.
    for (auto& v : px) v = bits == 8 ? v % 200 : v;
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 7, 5, bits, px, pal));
    // Bit 0 of variant chooses top row first and bit 1 chooses run-length coding, so all four
    // combinations are written and read back.
    for (int variant = 0; variant < 4; ++variant) {
      const bool top = variant & 1, rle = variant & 2;
      SCOPED_TRACE(testing::Message() << bits << " bits, top first " << top << ", RLE " << rle);
      const std::string p = ctest::TempPath("back.tga");
      ASSERT_TRUE(d.SaveTGA(p, -1, top, rle));
      const Bytes b = ctest::ReadFile(p);
      // Byte 17 is the descriptor, and 0x20 in it means top row first.
      EXPECT_EQ(b[17], top ? 0x20 : 0);
      cDIB r;
      EXPECT_EQ(r.LoadTGA(p, r.PAL), bits);
      EXPECT_EQ(imgtest::ReadPixels(r), px);
    }
  }
  // 16 bits: the nearest 5-5-5 colours, read back through the expansion.
  cDIB d;
  imgtest::MakeImage(d, 2, 1, 24, {0xC86432, 0xFFFFFF});
  const std::string p = ctest::TempPath("sixteen.tga");
  // The depth of 16 writes 5-5-5 pixels, and they load back at 16 bits, expanded to 32 with alpha
  // 0xFF.
  ASSERT_TRUE(d.SaveTGA(p, 16, false, true));
  cDIB r;
  EXPECT_EQ(r.LoadTGA(p, r.PAL), 16);
  EXPECT_EQ(imgtest::ReadPixels(r), (std::vector<uint32_t>{0xFFC56331, 0xFFFFFFFF}));
}

TEST(Tga, RefusedImages) {
  const std::string p = ctest::TempPath("refused.tga");
  // The file is filled in advance so the test can check that no refused save writes to it.
  ctest::WriteFile(p, {'o', 'l', 'd'});
  cDIB one, four, wide, d24, none;
  imgtest::MakeImage(one, 2, 1, 1, {0, 1}, {0, 0xFFFFFF});
  imgtest::MakeImage(four, 2, 1, 4, {0, 1}, {0, 0xFFFFFF});
  // A width of 65536 does not fit the 16-bit width field.
  ASSERT_TRUE(wide.Create(65536, 1, 8));
  imgtest::MakeImage(d24, 2, 1, 24, {0, 1});
  EXPECT_FALSE(one.SaveTGA(p));
  EXPECT_FALSE(four.SaveTGA(p));
  EXPECT_FALSE(wide.SaveTGA(p));
  EXPECT_FALSE(d24.SaveTGA(p, 32));  // pixels stored at 24 bits
  EXPECT_FALSE(none.SaveTGA(p));
  EXPECT_EQ(ctest::ReadFile(p), (Bytes{'o', 'l', 'd'}));
}
