// Files the writers make, opened by ImageMagick: the same pixels (compare
// -metric AE counts no differing pixel).
#include <gtest/gtest.h>

#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

// A 37 x 23 picture at `bits`, with flat bands (runs) and varied pixels;
// indexed pictures use `colours` entries (all of them by default).
void Make(cDIB& d, int32_t bits, int colours = 0) {
  const int32_t w = 37, h = 23;
  std::vector<uint32_t> px, pal;
  const int n = colours ? colours : bits == 1 ? 2 : bits == 4 ? 16 : 256;
  if (bits <= 8)
    for (int i = 0; i < n; ++i) pal.push_back(static_cast<uint32_t>(i * 0x2F1B0D + 0x102030) & 0xFFFFFF);
  uint32_t s = static_cast<uint32_t>(bits);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      s = s * 1103515245u + 12345u;
      uint32_t v = (y % 5 == 1 || x > 30) ? 0x40A0E0u + static_cast<uint32_t>(y) : s >> 8;
      if (bits <= 8) v %= static_cast<uint32_t>(n);
      else if (bits == 24) v &= 0xFFFFFF;
      else v = (v & 0xFFFFFF) | static_cast<uint32_t>((x * 7 + y * 3) & 0xFF) << 24;
      px.push_back(v);
    }
  ASSERT_TRUE(imgtest::MakeImage(d, w, h, bits, px, pal));
}

void ExpectSame(const std::string& file, const cDIB& d, bool alpha) {
  EXPECT_EQ(ctest::CompareAE(file, ctest::Shown(d), alpha), 0) << file;
}

}  // namespace

class Interop : public testing::Test {
 protected:
  void SetUp() override {
    if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  }
};

// Each depth with the options that change the file (row order, RLE).
TEST_F(Interop, BmpFiles) {
  const struct {
    int32_t bits, bpp;
    bool top, rle;
  } cases[] = {
      {1, 0, false, false}, {1, 0, true, false},  {4, 0, true, false},  {4, 0, false, true},
      {8, 4, false, true},  {8, 0, false, true},  {8, 0, true, false},  {24, 0, false, false},
      {24, 0, true, false}, {32, 0, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    cDIB d;
    Make(d, c.bits, c.bpp == 4 ? 16 : 0);  // an 8-bit image of 16 colours at 4 bits
    const std::string p = ctest::TempPath("im_" + std::to_string(++n) + ".bmp");
    ASSERT_TRUE(d.SaveBMP(p, c.bpp, c.top, 0, c.rle));
    SCOPED_TRACE(testing::Message() << c.bits << " bits at " << c.bpp << ", top first " << c.top << ", RLE " << c.rle);
    ExpectSame(p, d, c.bits == 32);
  }
}

TEST_F(Interop, TgaFiles) {
  const struct {
    int32_t bits;
    bool top, rle;
  } cases[] = {{8, true, true}, {8, false, false}, {24, false, true}, {24, true, false}, {32, false, true}, {32, true, false}};
  int n = 0;
  for (const auto& c : cases) {
    cDIB d;
    Make(d, c.bits);
    const std::string p = ctest::TempPath("im_" + std::to_string(++n) + ".tga");
    ASSERT_TRUE(d.SaveTGA(p, -1, c.top, c.rle));
    SCOPED_TRACE(testing::Message() << c.bits << " bits, top first " << c.top << ", RLE " << c.rle);
    ExpectSame(p, d, c.bits == 32);
  }
}

// 1-bit PCX files are left out: ImageMagick 6 shows set bits as black, where
// the format's readers (ours included) take them as white.
TEST_F(Interop, PcxFiles) {
  for (int bits : {8, 24}) {
    cDIB d;
    Make(d, bits);
    const std::string p = ctest::TempPath("im_" + std::to_string(bits) + ".pcx");
    ASSERT_TRUE(d.SavePCX(p));
    SCOPED_TRACE(bits);
    ExpectSame(p, d, false);
  }
  cDIB g;
  Make(g, 8);
  g.PAL.CreateGreys_256();
  g.UpdateColorMode();
  const std::string p = ctest::TempPath("im_grey.pcx");
  ASSERT_TRUE(g.SavePCX(p));
  ExpectSame(p, g, false);
}
