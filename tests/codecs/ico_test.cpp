// The icon and cursor reader.
#include <gtest/gtest.h>

#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/image/dib_fixtures.h"

using ctest::Bytes;

namespace {

// One directory entry and its image data (40-byte header, palette, XOR and
// AND bitmaps); the XOR bitmap and mask are given whole.
struct Entry {
  // Directory fields: w and h are bytes, where 0 stands for 256, and colours is the palette size
  // the directory claims.
  uint8_t w = 2, h = 1, colours = 0;
  // Each icon's directory entry holds its planes and depth here; a cursor's entry holds its hot
  // spot in the same place.
  uint16_t planes = 1, bitCount = 8;
  // These two go into the 40-byte header. hdrHeight is 2 for an entry of height 1 because the
  // header counts the XOR and AND bitmaps together.
  int32_t hdrHeight = 2, hdrBits = 8;
  // The number of 4-byte palette entries written after the header. It may differ from what the
  // header or directory claims, which is how a palette is cut short.
  int paletteEntries = 256;
  Bytes xorBits, andBits;
  // When set, the entry's data is only the PNG signature padded with zeros to 60 bytes.
  bool png = false;
};

// Lays out the 6-byte header, one 16-byte directory entry per Entry, then each entry's data in
// order. The data is built first so that every directory entry can carry its size and offset.
Bytes Icon(const std::vector<Entry>& entries, uint16_t type = 1, uint16_t reserved = 0) {
  Bytes b;
  ctest::Put16(b, reserved);
  ctest::Put16(b, type);
  ctest::Put16(b, static_cast<uint32_t>(entries.size()));
  std::vector<Bytes> data;
  for (const Entry& e : entries) {
    Bytes d;
    if (e.png) {
      d = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
      d.resize(60, 0);
    } else {
      ctest::Put32(d, 40);
      ctest::Put32(d, e.w);
      ctest::Put32(d, static_cast<uint32_t>(e.hdrHeight));
      ctest::Put16(d, 1);
      // The header's planes are always 1, whatever the directory says.
      ctest::Put16(d, static_cast<uint32_t>(e.hdrBits));
      // Zero-fills the rest of the 40 bytes, so compression is 0 (none) and the palette fields are
      // zero.
      d.resize(40, 0);
      // Palette index i holds colour i * 0x010203, masked to 24 bits. For example, index 20 is
      // 0x14283C. This lets tests tell which index a pixel came from.
      for (int i = 0; i < e.paletteEntries; ++i) ctest::Put32(d, static_cast<uint32_t>(i) * 0x010203u & 0xFFFFFF);
      d.insert(d.end(), e.xorBits.begin(), e.xorBits.end());
      d.insert(d.end(), e.andBits.begin(), e.andBits.end());
    }
    data.push_back(d);
  }
  // Data starts after the header and directory: with one entry, at 6 + 16 = 22.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    // Width, height, colour count, then the reserved byte, written as 0.
    for (uint32_t v : {uint32_t{e.w}, uint32_t{e.h}, uint32_t{e.colours}, 0u}) ctest::Put8(b, v);
    ctest::Put16(b, e.planes);
    ctest::Put16(b, e.bitCount);
    ctest::Put32(b, static_cast<uint32_t>(data[i].size()));
    ctest::Put32(b, offset);
    offset += static_cast<uint32_t>(data[i].size());
  }
  for (const Bytes& d : data) b.insert(b.end(), d.begin(), d.end());
  return b;
}

std::string Store(const Bytes& file) {
  // The counter gives every call a new path, so a file stored earlier, such as the three-entry
  // icon, stays intact while others are written.
  static int n = 0;
  const std::string p = ctest::TempPath("i" + std::to_string(++n) + ".ico");
  ctest::WriteFile(p, file);
  return p;
}

// An 8-bit entry of w x 1 pixels (indices 0, 1, 2, ...) with a mask row.
Entry Eight(uint8_t w, Bytes maskRow) {
  Entry e;
  e.w = w;
  // Rows are padded to a multiple of 4 bytes: width 20 keeps 20 bytes, and width 2 becomes 0, 1,
  // 0, 0.
  for (int x = 0; x < (w + 3) / 4 * 4; ++x) e.xorBits.push_back(static_cast<uint8_t>(x < w ? x : 0));
  e.andBits = maskRow;
  return e;
}

}  // namespace

TEST(Ico, EntriesImageMagickWrote) {
  const std::string file = ctest::Fixture("ico_multi.ico");
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ctest::Picture ref;
    ASSERT_TRUE(ctest::ReadPNM(ctest::Fixture("ico_multi_" + std::to_string(i) + ".pam"), ref));
    cDIB d;
    int32_t count = 0;
    // LoadICO returns the entry's depth, 0 on refusal, and puts the directory's entry count in
    // count.
    const int32_t depth = d.LoadICO(file, count, d.PAL, i, false);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(d.PixelBit(), depth);
    if (i < 3) {
      EXPECT_EQ(depth, 32);
      EXPECT_TRUE(ctest::Shown(d) == ref);
      continue;
    }
    // The 4-bit entry: colours as stored, and the mask as alpha on request.
    EXPECT_EQ(depth, 4);
    EXPECT_EQ(d.ColorBit(), 4);
    ctest::Picture opaque = ref;
    for (auto& v : opaque.px) v |= 0xFF000000u;
    ctest::Picture colours = ctest::Shown(d);
    for (size_t k = 0; k < ref.px.size(); ++k) {
      // Colours are compared only where the reference is not fully transparent.
      if (ref.px[k] >> 24) {
        EXPECT_EQ(colours.px[k], opaque.px[k]) << k;
      }
    }
    cDIB a;
    // With the mask requested, the result is shown at 32 bits, while the stored depth of 4 and the
    // 16-entry palette are kept and returned.
    EXPECT_EQ(a.LoadICO(file, count, a.PAL, 3, true), 4);
    EXPECT_EQ(a.ColorBit(), 32);
    EXPECT_EQ(a.PixelBit(), 4);
    EXPECT_EQ(a.PAL.Count(), 16);
    const ctest::Picture withAlpha = ctest::Shown(a);
    for (size_t k = 0; k < ref.px.size(); ++k) {
      EXPECT_EQ(withAlpha.px[k] >> 24, ref.px[k] >> 24) << k;
      if (ref.px[k] >> 24) {
        EXPECT_EQ(withAlpha.px[k], ref.px[k]) << k;
      }
    }
  }
}

TEST(Ico, MaskAsAlpha) {
  // Width 20: mask bytes 0xFF 0xF0 make the first 12 pixels transparent.
  const std::string p = Store(Icon({Eight(20, {0xFF, 0xF0, 0x00, 0x00})}));
  cDIB d;
  int32_t count = 0;
  EXPECT_EQ(d.LoadICO(p, count, d.PAL, 0, true), 8);
  ASSERT_EQ(d.ColorBit(), 32);
  const auto px = imgtest::ReadPixels(d);
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(px[x] >> 24, x < 12 ? 0u : 255u) << x;
    // The colour is palette entry x, per the palette Icon writes.
    EXPECT_EQ(px[x] & 0xFFFFFF, static_cast<uint32_t>(x) * 0x010203u) << x;
  }
  // Without the request, or when the header height is not twice the entry's,
  // the entry stays at its depth.
  cDIB e;
  EXPECT_EQ(e.LoadICO(p, count, e.PAL, 0, false), 8);
  EXPECT_EQ(e.ColorBit(), 8);
  Entry single = Eight(20, {0xFF, 0xF0, 0, 0});
  // Height 1 is not twice the directory's height 1, so the request for alpha is not honoured.
  single.hdrHeight = 1;
  cDIB f;
  EXPECT_EQ(f.LoadICO(Store(Icon({single})), count, f.PAL, 0, true), 8);
  EXPECT_EQ(f.ColorBit(), 8);
  // A 32-bit entry keeps its own alpha; the mask is not read.
  Entry deep;
  deep.bitCount = 32, deep.hdrBits = 32, deep.paletteEntries = 0;
  // Two BGRA pixels whose alpha bytes are 77 and 0. The mask 0xC0 would hide both pixels if it
  // were read.
  deep.xorBits = {1, 2, 3, 77, 4, 5, 6, 0};
  deep.andBits = {0xC0, 0, 0, 0};
  cDIB g;
  EXPECT_EQ(g.LoadICO(Store(Icon({deep})), count, g.PAL, 0, true), 32);
  EXPECT_EQ(imgtest::ReadPixels(g), (std::vector<uint32_t>{0x4D030201, 0x00060504}));
}

TEST(Ico, DepthFromTheColourCount) {
  Entry derived;
  derived.bitCount = 0, derived.colours = 16, derived.hdrBits = 4, derived.paletteEntries = 16;
  // At 4 bits, 0x1F holds pixel 1 in the high nibble and pixel 15 in the low one.
  derived.xorBits = {0x1F, 0, 0, 0};
  Entry counted;
  counted.bitCount = 4, counted.colours = 0, counted.hdrBits = 4, counted.paletteEntries = 16;
  counted.xorBits = {0x1F, 0, 0, 0};
  for (const Entry& e : {derived, counted}) {
    cDIB d;
    int32_t count = 0;
    EXPECT_EQ(d.LoadICO(Store(Icon({e})), count, d.PAL, 0, false), 4);
    EXPECT_EQ(d.PAL.Count(), 16);
    EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{1, 15}));
  }
}

TEST(Ico, CursorDepthComesFromItsHeader) {
  // A cursor's entry holds the hot spot where an icon holds planes and depth.
  Entry e = Eight(2, {0, 0, 0, 0});
  // Nonsense values for a depth; the 8 must come from hdrBits.
  e.planes = 7, e.bitCount = 5;
  cDIB d;
  int32_t count = 0;
  EXPECT_EQ(d.LoadICO(Store(Icon({e}, 2)), count, d.PAL, 0, false), 8);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0, 1}));
}

TEST(Ico, RefusedFilesLeaveTheImage) {
  const Entry good = Eight(2, {0, 0, 0, 0});
  auto with = [&](auto change) {
    Entry e = good;
    change(e);
    return Icon({e});
  };
  Bytes shortXor = Icon({good});
  // Drops the 4 mask bytes and the last pixel byte.
  shortXor.resize(shortXor.size() - 5);
  Bytes cut = Icon({good});
  // Keeps the 6-byte header and 14 of the directory entry's 16 bytes.
  cut.resize(20);
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"reserved field not 0", Icon({good}, 1, 1)},
      {"type 3", Icon({good}, 3)},
      {"no entries", Icon({})},
      {"width 0 (256)", with([](Entry& e) { e.w = 0; })},
      {"height 0", with([](Entry& e) { e.h = 0; })},
      {"2 bits", with([](Entry& e) { e.bitCount = 2; })},
      {"no depth from 0 colours", with([](Entry& e) { e.bitCount = 0, e.colours = 0; })},
      {"palette cut short", with([](Entry& e) { e.paletteEntries = 100, e.xorBits.clear(), e.andBits.clear(); })},
      {"pixels cut short", shortXor},
      {"directory cut short", cut},
      {"PNG entry", with([](Entry& e) { e.png = true; })},
  };
  for (const auto& c : cases) {
    cDIB d;
    // Each refused load must leave these pixels and this depth as they were.
    imgtest::MakeImage(d, 2, 1, 24, {0x112233, 0x445566});
    int32_t count = -5;
    EXPECT_EQ(d.LoadICO(Store(c.file), count, d.PAL, 0, false), 0) << c.what;
    EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x112233, 0x445566})) << c.what;
    EXPECT_EQ(d.PixelBit(), 24) << c.what;
  }
  // An index outside the directory; the count is still reported.
  const std::string three = Store(Icon({good, good, good}));
  // One past the last entry, and a negative index.
  for (int32_t index : {3, -1}) {
    cDIB d;
    int32_t count = 0;
    EXPECT_EQ(d.LoadICO(three, count, d.PAL, index, false), 0);
    EXPECT_EQ(count, 3);
  }
}

TEST(Ico, IconsAreNotWritten) {
  cDIB d;
  imgtest::MakeImage(d, 2, 1, 8, {0, 1}, {0, 0xFFFFFF});
  const std::string p = ctest::TempPath("kept.ico");
  ctest::WriteFile(p, {'o', 'l', 'd'});
  EXPECT_FALSE(d.SaveICO(p, d.PAL, 0));
  // Saving is refused and the existing file is not overwritten.
  EXPECT_EQ(ctest::ReadFile(p), (Bytes{'o', 'l', 'd'}));
}
