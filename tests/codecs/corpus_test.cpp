// The fuzz entries over the committed corpus of each reader, and the writer of
// that corpus's seeds (run on demand: --gtest_also_run_disabled_tests
// --gtest_filter=Corpus.DISABLED_WriteSeeds).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/codec_fuzz.h"
#include "fuzz/platform_fuzz.h"
#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace fs = std::filesystem;
using ctest::Bytes;

namespace {

// Lists the regular files under FUZZ_CORPUS/target. The error_code overload means a missing folder
// yields an empty list instead of throwing, and Replay's count check then fails. The list is
// sorted because directory order is unspecified, so replay order and failure messages stay the
// same from run to run.
std::vector<fs::path> Files(const std::string& target) {
  std::vector<fs::path> v;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(FUZZ_CORPUS) / target, ec))
    if (e.is_regular_file()) v.push_back(e.path());
  std::sort(v.begin(), v.end());
  return v;
}

// Feeds every corpus file to `entry` and expects true for each one. At least five files are
// required, so an empty or thinned corpus fails instead of passing with nothing checked.
void Replay(const std::string& target, bool (*entry)(const uint8_t*, size_t)) {
  const auto files = Files(target);
  EXPECT_GE(files.size(), 5u) << target;
  for (const auto& f : files) {
    const Bytes b = ctest::ReadFile(f.string());
    EXPECT_TRUE(entry(b.data(), b.size())) << f;
  }
}

}  // namespace

TEST(Corpus, Bmp) { Replay("fuzz_bmp", codecfuzz::BMP); }
TEST(Corpus, Tga) { Replay("fuzz_tga", codecfuzz::TGA); }
TEST(Corpus, Pcx) { Replay("fuzz_pcx", codecfuzz::PCX); }
TEST(Corpus, Ico) { Replay("fuzz_ico", codecfuzz::ICO); }
// JPEG, PNG, GIF and TIFF all share the Platform entry; only the corpus folder differs.
TEST(Corpus, Jpeg) { Replay("fuzz_jpeg", codecfuzz::Platform); }
TEST(Corpus, Png) { Replay("fuzz_png", codecfuzz::Platform); }
TEST(Corpus, Gif) { Replay("fuzz_gif", codecfuzz::Platform); }
TEST(Corpus, Tiff) { Replay("fuzz_tiff", codecfuzz::Platform); }
TEST(Corpus, Exif) { Replay("fuzz_exif", codecfuzz::Exif); }

namespace {

// A 13 x 7 picture with runs and single pixels at each storage depth.
void Seed(cDIB& d, int32_t bits) {
  std::vector<uint32_t> px, pal;
  // Palette size by depth: 1 gives 2 entries, 4 gives 16, and anything else gives 256. For 24 and
  // 32 bits the palette is never filled because of the bits <= 8 check.
  const int n = bits == 1 ? 2 : bits == 4 ? 16 : 256;
  if (bits <= 8)
    for (int i = 0; i < n; ++i) pal.push_back(static_cast<uint32_t>(i * 0x3F1D27) & 0xFFFFFF);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) {
      // Row 2 and columns 0 to 3 all hold 0x7F3A11, which gives long runs for the RLE writers.
      // Other pixels vary with x and y; at x=4, y=0 the value is 4 * 0x1F0B3 = 0x7C2CC.
      const uint32_t v = (y == 2 || x < 4) ? 0x7F3A11u : static_cast<uint32_t>(x * 0x1F0B3 + y * 0x30907);
      // Indexed depths take v modulo the palette size. 32-bit pixels carry x * 19 in the top byte
      // (228 at x=12) because `<<` binds tighter than `|`. 24-bit pixels keep the low 24 bits.
      px.push_back(bits <= 8 ? v % n : bits == 32 ? (v | static_cast<uint32_t>(x * 19) << 24) : v & 0xFFFFFF);
    }
  imgtest::MakeImage(d, 13, 7, bits, px, pal);
}

// Creates the target folder when needed; the result of WriteFile is not checked.
void Put(const std::string& target, const std::string& name, const Bytes& b) {
  const fs::path dir = fs::path(FUZZ_CORPUS) / target;
  fs::create_directories(dir);
  ctest::WriteFile((dir / name).string(), b);
}

void Copy(const std::string& target, const std::string& fixture) {
  Put(target, fixture, ctest::ReadFile(ctest::Fixture(fixture)));
}

// Saves through the temp folder and then copies the bytes into the corpus. A failing ASSERT
// returns from this helper only, but it still marks the test failed.
template <class Save>
void Written(const std::string& target, const std::string& name, Save save) {
  const std::string p = ctest::TempPath(name);
  ASSERT_TRUE(save(p)) << name;
  Put(target, name, ctest::ReadFile(p));
}

// An icon of one entry: the directory, a 40-byte header, palette, XOR and AND.
Bytes Icon(int type, int w, int h, int bits, int colours, int hotY, bool png = false) {
  Bytes b;
  ctest::Put16(b, 0);
  ctest::Put16(b, static_cast<uint32_t>(type));
  ctest::Put16(b, 1);
  ctest::Put8(b, static_cast<uint32_t>(w));
  ctest::Put8(b, static_cast<uint32_t>(h));
  ctest::Put8(b, static_cast<uint32_t>(colours));
  ctest::Put8(b, 0);
  ctest::Put16(b, 1);
  ctest::Put16(b, static_cast<uint32_t>(type == 2 ? hotY : bits));
  // With `bits` zero, the depth comes from `colours`: 2 or fewer gives 1, 16 or fewer gives 4,
  // otherwise 8. icon_4_derived passes 16 colours and gets depth 4.
  const int depth = bits ? bits : colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
  // Depths above 8 bits get no palette. An explicit `bits` gets 1 << depth entries; a derived
  // depth gets `colours` entries.
  const int n = depth > 8 ? 0 : bits ? 1 << depth : colours;
  // Both masks use rows padded to 4 bytes. For the 9x5 1-bit icon, each XOR row is (9+31)/32*4 = 4
  // bytes, giving 20 bytes, and the AND mask is also 20.
  const int xor_ = (w * depth + 31) / 32 * 4 * h, and_ = (w + 31) / 32 * 4 * h;
  ctest::Put32(b, static_cast<uint32_t>(40 + 4 * n + xor_ + and_));
  // The data offset is 22: the 6-byte directory header plus one 16-byte entry.
  ctest::Put32(b, 22);
  if (png) {
    // A PNG-bodied entry is only the PNG signature and 40 zero bytes. The size field still holds
    // the BMP-style figure computed above.
    for (uint8_t c : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}) b.push_back(c);
    b.resize(b.size() + 40);
    return b;
  }
  ctest::Put32(b, 40);
  ctest::Put32(b, static_cast<uint32_t>(w));
  // The height is doubled because the XOR and AND masks are stacked in one bitmap.
  ctest::Put32(b, static_cast<uint32_t>(2 * h));
  ctest::Put16(b, 1);
  ctest::Put16(b, static_cast<uint32_t>(depth));
  // Zeroes the remaining 24 bytes of the 40-byte header.
  b.resize(b.size() + 24);
  for (int i = 0; i < n; ++i) ctest::Put32(b, static_cast<uint32_t>(i * 0x102030) & 0xFFFFFF);
  for (int i = 0; i < xor_; ++i) ctest::Put8(b, static_cast<uint32_t>(i * 7));
  for (int i = 0; i < and_; ++i) ctest::Put8(b, i % 3 ? 0xF0 : 0x0F);
  return b;
}

}  // namespace

TEST(Corpus, DISABLED_WriteSeeds) {
  for (const char* f : {"bmp_1.bmp", "bmp_4.bmp", "bmp_8.bmp", "bmp_8rle.bmp", "bmp3_8rle.bmp", "bmp_24.bmp",
                        "bmp_32.bmp"})
    Copy("fuzz_bmp", f);
  for (const char* f : {"tga_8.tga", "tga_8rle.tga", "tga_24.tga", "tga_24rle.tga", "tga_32.tga", "tga_32rle.tga"})
    Copy("fuzz_tga", f);
  for (const char* f : {"pcx_8.pcx", "pcx_24.pcx"}) Copy("fuzz_pcx", f);
  Copy("fuzz_ico", "ico_multi.ico");

  cDIB d1, d4, d8, d24, d32;
  // The comma operator runs the five Seed calls in order.
  Seed(d1, 1), Seed(d4, 4), Seed(d8, 8), Seed(d24, 24), Seed(d32, 32);
  Written("fuzz_bmp", "own_1_top.bmp", [&](auto& p) { return d1.SaveBMP(p, 0, true); });
  Written("fuzz_bmp", "own_4.bmp", [&](auto& p) { return d4.SaveBMP(p); });
  Written("fuzz_bmp", "own_4_rle.bmp", [&](auto& p) { return d8.SaveBMP(p, 4, false, 0, true); });
  Written("fuzz_bmp", "own_8_rle_top.bmp", [&](auto& p) { return d8.SaveBMP(p, 8, true, 0, true); });
  Written("fuzz_bmp", "own_16_555.bmp", [&](auto& p) { return d32.SaveBMP(p, 16, false, 0); });
  Written("fuzz_bmp", "own_16_565_top.bmp", [&](auto& p) { return d32.SaveBMP(p, 16, true, 1); });
  Written("fuzz_bmp", "own_16_444.bmp", [&](auto& p) { return d32.SaveBMP(p, 16, false, 2); });
  Written("fuzz_bmp", "own_24_top.bmp", [&](auto& p) { return d24.SaveBMP(p, 0, true); });
  Written("fuzz_bmp", "own_32.bmp", [&](auto& p) { return d32.SaveBMP(p); });
  // RLE8 with a delta and an absolute run cut at the row's end.
  {
    Bytes b = ctest::ReadFile(ctest::Fixture("bmp3_8rle.bmp"));
    // Byte 10 holds the pixel-data offset. Cutting the file there keeps the headers and palette
    // and drops the old RLE stream, which the hand-written codes below replace.
    const uint32_t off = ctest::Get32(b, 10);
    b.resize(off);
    // Standard RLE8 codes. A count then an index is a run, 0,0 ends a line, 0,1 ends the bitmap,
    // 0,2 starts a delta with dx and dy, and 0 followed by n of 3 or more starts an absolute run
    // of n indices.
    for (uint8_t c : {3, 1, 0, 2, 2, 1, 0, 5, 9, 8, 7, 6, 5, 0, 0, 0, 0, 40, 4, 0, 1})
      b.push_back(c);
    // Only the low two bytes of the file-size field are written and the upper two are zeroed. This
    // holds only while the file stays under 65536 bytes; for example, 1100 bytes gives 0x4C, 0x04.
    b[2] = static_cast<uint8_t>(b.size()), b[3] = static_cast<uint8_t>(b.size() >> 8);
    b[4] = b[5] = 0;
    Put("fuzz_bmp", "rle8_delta.bmp", b);
  }

  Written("fuzz_tga", "own_8_map16.tga", [&](auto& p) { return d8.SaveTGA(p, 16); });
  Written("fuzz_tga", "own_8_map32_rle_top.tga", [&](auto& p) { return d8.SaveTGA(p, 32, true, true); });
  Written("fuzz_tga", "own_16.tga", [&](auto& p) { return d24.SaveTGA(p, 16); });
  Written("fuzz_tga", "own_16_rle_top.tga", [&](auto& p) { return d32.SaveTGA(p, 16, true, true); });
  Written("fuzz_tga", "own_24_rle_top.tga", [&](auto& p) { return d24.SaveTGA(p, -1, true, true); });
  Written("fuzz_tga", "own_32_top.tga", [&](auto& p) { return d32.SaveTGA(p, -1, true, false); });

  Written("fuzz_pcx", "own_1.pcx", [&](auto& p) { return d1.SavePCX(p); });
  Written("fuzz_pcx", "own_8.pcx", [&](auto& p) { return d8.SavePCX(p); });
  Written("fuzz_pcx", "own_24.pcx", [&](auto& p) { return d24.SavePCX(p); });
  {
    cDIB g;
    // A 9x3 picture with every pixel index 7 and no palette. The grey palette is set afterwards,
    // and UpdateColorMode is called once it has changed.
    imgtest::MakeImage(g, 9, 3, 8, std::vector<uint32_t>(27, 7), {});
    g.PAL.CreateGreys_256();
    g.UpdateColorMode();
    Written("fuzz_pcx", "own_8_grey.pcx", [&](auto& p) { return g.SavePCX(p); });
  }

  Put("fuzz_ico", "icon_1.ico", Icon(1, 9, 5, 1, 2, 0));
  Put("fuzz_ico", "icon_4_derived.ico", Icon(1, 7, 3, 0, 16, 0));
  Put("fuzz_ico", "icon_8.ico", Icon(1, 20, 4, 8, 0, 0));
  Put("fuzz_ico", "icon_24.ico", Icon(1, 5, 5, 24, 0, 0));
  // A cursor (type 2) writes hotY, here 3, in the field an icon uses for its bit count.
  Put("fuzz_ico", "cursor_4.ico", Icon(2, 6, 6, 4, 16, 3));
  Put("fuzz_ico", "icon_png.ico", Icon(1, 16, 16, 32, 0, 0, true));
}
