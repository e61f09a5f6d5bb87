#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"
#include "image/cDIBPal.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

uint32_t One(cDIB& d) { return imgtest::ReadPixels(d).at(0); }

TEST(ChannelExchange, SwapsAndRotations) {
  struct Case {
    bool rotate;
    int32_t style;
    uint32_t out;  // from (10, 20, 30)
    int restoresAfter;
  } cases[] = {
      {false, 0, 0x140A1E, 2}, {false, 1, 0x1E140A, 2}, {false, 2, 0x0A1E14, 2}, {false, 7, 0x0A141E, 1},
      {true, 1, 0x1E0A14, 3},  {true, 0, 0x141E0A, 3},  {true, 5, 0x141E0A, 3},
  };
  for (const Case& c : cases) {
    auto apply = [&](cDIBFilter& f, cDIB& d) {
      return c.rotate ? f.颜色轮换(d, c.style) : f.颜色互换(d, c.style);
    };
    // 24-bit pixels.
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 1, 1, 24, {0x0A141E}));
    cDIBFilter f;
    ASSERT_TRUE(apply(f, d));
    EXPECT_EQ(One(d), c.out) << c.rotate << " " << c.style;
    for (int i = 1; i < c.restoresAfter; ++i) apply(f, d);
    EXPECT_EQ(One(d), 0x0A141Eu);
    // An 8-bit image gets the same colour through its palette.
    cDIB p;
    ASSERT_TRUE(imgtest::MakeImage(p, 1, 1, 8, {1}, {0x000000, 0x0A141E}));
    ASSERT_TRUE(apply(f, p));
    EXPECT_EQ(p.PAL.GetRGB(1), int32_t((c.out & 0xFF) << 16 | (c.out & 0xFF00) | c.out >> 16));
    // A transparent 32-bit pixel is left alone, an opaque one changes.
    cDIB a;
    ASSERT_TRUE(imgtest::MakeImage(a, 2, 1, 32, {0x000A141E, 0x010A141E}));
    ASSERT_TRUE(apply(f, a));
    EXPECT_EQ(imgtest::ReadPixels(a), (std::vector<uint32_t>{0x000A141E, 0x01000000 | c.out}));
  }
}

TEST(ChannelExchange, OtherDepthsUnchangedButTrue) {
  for (int bits : {4, 16}) {
    cDIB d;
    ASSERT_TRUE(d.Create(3, 2, bits, 0x102030));
    const std::vector<uint32_t> before = imgtest::ReadPixels(d);
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_TRUE(f.颜色互换(d, 1));
    EXPECT_EQ(imgtest::ReadPixels(d), before);
    EXPECT_EQ(rec.Text(), "B(0,1) P(1) E");
  }
  cDIB none;
  cDIBFilter f;
  EXPECT_FALSE(f.颜色轮换(none, 0));
}

TEST(Grey, LuminanceAndDepths) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 1, 24, {0xFF0000, 0x00FF00, 0x0000FF}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  ASSERT_TRUE(f.黑白(d));
  // 76.245 -> 76, 149.685 -> 150, 29.07 -> 29.
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x4C4C4C, 0x969696, 0x1D1D1D}));
  EXPECT_EQ(rec.Text(), "B(0,0) P(0) P(0) E");  // row 0, then the closing report
  // Every 32-bit pixel, transparent or not; alpha kept.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 32, {0x00FF0000, 0x7F00FF00}));
  ASSERT_TRUE(f.黑白(d));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x004C4C4C, 0x7F969696}));
  for (int bits : {1, 4, 8, 16}) {
    cDIB o;
    ASSERT_TRUE(o.Create(2, 2, bits));
    rec.log.clear();
    EXPECT_FALSE(f.黑白(o)) << bits;
    EXPECT_FALSE(f.黑白Mk3(o, 1, 1, 1, 1, 1, 1, false, 0, 0)) << bits;
    EXPECT_TRUE(rec.log.empty());
  }
}

// Grey by the same weights as ImageMagick's -fx; pixels whose luminance is
// an exact half are rounded by each program its own way (at most 1 apart).
TEST(Grey, MatchesImageMagick) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not installed";
  const int32_t W = 128, H = 96;
  const std::vector<uint32_t> px = ftest::Noise(W, H, 11);
  cDIB d, ref;
  ASSERT_TRUE(imgtest::MakeImage(d, W, H, 24, px));
  ASSERT_TRUE(ftest::ConvertPPM(d, "-fx '0.299*r+0.587*g+0.114*b'", ref));
  cDIBFilter f;
  ASSERT_TRUE(f.黑白(d));
  const std::vector<uint32_t> ours = imgtest::ReadPixels(d), theirs = imgtest::ReadPixels(ref);
  int ties = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t r = px[i] >> 16 & 255, g = px[i] >> 8 & 255, b = px[i] & 255;
    if ((299 * r + 587 * g + 114 * b) % 1000 == 500) {
      ++ties;
      EXPECT_LE(std::abs(int(ours[i] & 255) - int(theirs[i] & 255)), 1) << i;
    } else {
      EXPECT_EQ(ours[i], theirs[i]) << i;
    }
  }
  EXPECT_LT(ties, W * H / 100);
}

TEST(Grey, IsGreyPalette) {
  cDIBFilter f;
  cDIBPal p;
  p.CreateGreys_256();
  EXPECT_TRUE(f.IsGreyPalette(p));
  // Any order of the 256 levels.
  std::vector<int> order(256);
  std::iota(order.begin(), order.end(), 0);
  std::reverse(order.begin(), order.begin() + 128);
  std::rotate(order.begin(), order.begin() + 77, order.end());
  for (int i = 0; i < 256; ++i) p.SetRGB(static_cast<uint8_t>(i), order[i] * 0x010101);
  EXPECT_TRUE(f.IsGreyPalette(p));
  // One level twice (another missing).
  p.SetRGB(5, p.GetRGB(6));
  EXPECT_FALSE(f.IsGreyPalette(p));
  // A coloured entry.
  p.CreateGreys_256();
  p.SetRGB(200, 0x00C9C8);
  EXPECT_FALSE(f.IsGreyPalette(p));
  // Sixteen greys.
  p.CreateGreys_016();
  EXPECT_FALSE(f.IsGreyPalette(p));
  cDIBPal none;
  EXPECT_FALSE(f.IsGreyPalette(none));
}

TEST(Grey, WeightedBlackAndWhite) {
  struct Case {
    uint32_t in;
    float w[6];  // red, yellow, green, cyan, blue, magenta
    uint32_t out;
  } cases[] = {
      {0xFF8000, {1, 1, 1, 1, 1, 1}, 0xFFFFFF},          // 0 + 127 + 128 = max
      {0x3C78B4, {1, 1, 1, 1, 1, 1}, 0xB4B4B4},          // max again
      {0xFF8000, {0.4f, 0.6f, 0, 0, 0, 0}, 0x808080},    // 50.8 + 76.8 = 127.6
      {0xFF0000, {0.4f, 0.6f, 0, 0, 0, 0}, 0x666666},    // 102
      {0x00FFFF, {0, 0, 0, 0.5f, 0, 0}, 0x808080},       // 127.5 rounds to 128
      {0x00FFFF, {0, 0, 0, 0.3f, 0, 0}, 0x4C4C4C},       // 76.5 rounds to 76
      {0x5A5A5A, {2, 2, 2, 2, 2, 2}, 0x5A5A5A},          // a grey keeps its level
      {0xFF0000, {-1, 0, 0, 0, 0, 0}, 0x000000},         // limited to 0
      {0x808000, {0, 3, 0, 0, 0, 0}, 0xFFFFFF},          // 384 limited to 255
  };
  cDIBFilter f;
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 1, 1, 24, {c.in}));
    ASSERT_TRUE(f.黑白Mk3(d, c.w[0], c.w[1], c.w[2], c.w[3], c.w[4], c.w[5], false, 0, 0));
    EXPECT_EQ(One(d), c.out) << std::hex << c.in;
  }
  // Tinted: a grey pixel keeps its lightness; hue 0 and saturation 1 at
  // lightness 0.5 give pure red.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 32, {0xFF808080, 0x00123456}));
  ASSERT_TRUE(f.黑白Mk3(d, 1, 1, 1, 1, 1, 1, true, 0, 1));
  uint8_t r, g, b;
  f.qHLStoRGB(0, 1, 128 / 255.0f, r, g, b);
  EXPECT_EQ(imgtest::ReadPixels(d),
            (std::vector<uint32_t>{0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b, 0x00123456}));
  EXPECT_EQ(r, 255);
}

}  // namespace
