// Levels and posterize.
#include <gtest/gtest.h>

#include <array>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Curve = std::array<int32_t, 5>;
constexpr Curve kId = {0, 128, 255, 0, 255};

ctest::Member Levels(Curve all, Curve r = kId, Curve g = kId, Curve b = kId) {
  return [=](cDIBFilter& f, cDIB& d) {
    return f.调整色阶_多通道(d, all[0], all[1], all[2], all[3], all[4], r[0], r[1], r[2], r[3], r[4],
                             g[0], g[1], g[2], g[3], g[4], b[0], b[1], b[2], b[3], b[4]);
  };
}
ctest::Member Level(Curve c, int32_t channel) {
  return [=](cDIBFilter& f, cDIB& d) {
    int32_t ch = channel;
    return f.调整色阶(d, c[0], c[1], c[2], c[3], c[4], ch);
  };
}
ctest::Member Posterize(int16_t n) {
  return [=](cDIBFilter& f, cDIB& d) { return f.色调分离(d, n); };
}

std::vector<int> Iota() {
  std::vector<int> v(256);
  for (int i = 0; i < 256; ++i) v[static_cast<size_t>(i)] = i;
  return v;
}

TEST(Levels, Curves) {
  const ctest::Tables id = ctest::TablesOf(Levels(kId));
  EXPECT_EQ(id.r, Iota());
  EXPECT_EQ(id.g, Iota());
  EXPECT_EQ(id.b, Iota());
  // Inverted output range: v becomes 255 - v, but 128 stays 128.
  const ctest::Tables inv = ctest::TablesOf(Levels({0, 128, 255, 255, 0}));
  for (int v = 0; v < 256; ++v) EXPECT_EQ(inv.g[static_cast<size_t>(v)], v == 128 ? 128 : 255 - v) << v;
  EXPECT_EQ(inv.r, inv.b);
  // Red curve (100, 150, 200, 0, 255).
  const ctest::Tables red = ctest::TablesOf(Levels(kId, {100, 150, 200, 0, 255}));
  ctest::ExpectEntries(red.r, {{0, 0}, {99, 0}, {100, 0}, {101, 3}, {150, 128}, {199, 252}, {200, 255}, {255, 255}},
                       "red curve");
  EXPECT_EQ(red.g, Iota());
  EXPECT_EQ(red.b, Iota());
  // The channel curve acts first, the composite on its result.
  const ctest::Tables both = ctest::TablesOf(Levels({0, 128, 255, 255, 0}, {100, 150, 200, 0, 255}));
  ctest::ExpectEntries(both.r, {{0, 255}, {101, 252}, {150, 128}, {199, 3}, {255, 0}}, "composed");
  // The one-table member on one channel.
  const ctest::Tables blue = ctest::TablesOf(Level({100, 150, 200, 0, 255}, 3));
  EXPECT_EQ(blue.b, red.r);
  EXPECT_EQ(blue.r, Iota());
  EXPECT_EQ(blue.g, Iota());
  const ctest::Tables all = ctest::TablesOf(Level({100, 150, 200, 0, 255}, 0));
  EXPECT_EQ(all.r, red.r);
  EXPECT_EQ(all.g, red.r);
  EXPECT_EQ(all.b, red.r);
  const ctest::Tables none = ctest::TablesOf(Level({100, 150, 200, 0, 255}, 5));
  EXPECT_EQ(none.r, Iota());
  // Empty segments (L = M = R): a step at the limit; limits out of order:
  // later segments write over earlier ones.
  const ctest::Tables step = ctest::TablesOf(Level({90, 90, 90, 10, 240}, 0));
  ctest::ExpectEntries(step.r, {{0, 10}, {89, 10}, {90, 240}, {255, 240}}, "step");
  const ctest::Tables odd = ctest::TablesOf(Level({200, 100, 50, 0, 255}, 0));
  ctest::ExpectEntries(odd.r, {{0, 0}, {49, 0}, {50, 255}, {150, 255}, {255, 255}}, "out of order");
  // Limits beyond 0..255 are held there.
  EXPECT_EQ(ctest::TablesOf(Level({-50, 128, 900, -3, 400}, 0)).r, Iota());
}

TEST(Levels, PosterizeBoundaries) {
  struct Case {
    int16_t n;
    std::vector<std::pair<int, int>> entries;
  };
  const Case cases[] = {
      {0, {{0, 0}, {127, 0}, {128, 255}, {255, 255}}},
      {1, {{0, 0}, {127, 0}, {128, 255}, {255, 255}}},
      {2, {{0, 0}, {127, 0}, {128, 255}, {255, 255}}},
      {-7, {{127, 0}, {128, 255}}},
      {3, {{0, 0}, {84, 0}, {85, 128}, {169, 128}, {170, 255}, {255, 255}}},
      {4, {{0, 0}, {63, 0}, {64, 85}, {127, 85}, {128, 170}, {191, 170}, {192, 255}, {255, 255}}},
      {9, {{85, 64}, {86, 96}}},  // the stored step puts the boundary after 85
  };
  for (const Case& c : cases) {
    const ctest::Tables t = ctest::TablesOf(Posterize(c.n));
    ctest::ExpectEntries(t.r, c.entries, "levels " + std::to_string(c.n));
    EXPECT_EQ(t.g, t.r);
    EXPECT_EQ(t.b, t.r);
  }
  EXPECT_EQ(ctest::TablesOf(Posterize(300)).r, ctest::TablesOf(Posterize(255)).r);
  // 255 levels: step 1 and scale 255/254 (stored just below 1.003937006):
  // 127 x scale falls under 127.5, 128 x scale is 128.5039.
  ctest::ExpectEntries(ctest::TablesOf(Posterize(255)).r, {{0, 0}, {126, 126}, {127, 127}, {128, 129}, {255, 255}},
                       "255 levels");
}

TEST(Levels, DepthsPaletteAndTransparency) {
  const ctest::Member levels = Levels({10, 100, 240, 5, 250}, {0, 90, 255, 0, 255}, {30, 128, 200, 0, 255},
                                      {0, 200, 255, 40, 210});
  const ctest::Member level1 = Level({20, 64, 220, 0, 255}, 1), level0 = Level({20, 64, 220, 0, 255}, 0);
  const ctest::Member post = Posterize(5);
  ctest::ExpectPaletteMatchesPixels(levels, "levels");
  ctest::ExpectPaletteMatchesPixels(level0, "level, all channels");
  ctest::ExpectPaletteMatchesPixels(level1, "level, red");
  ctest::ExpectPaletteMatchesPixels(post, "posterize");
  ctest::ExpectTransparentPixels(levels, true, "levels");
  ctest::ExpectTransparentPixels(level0, true, "level, all channels");
  ctest::ExpectTransparentPixels(level1, false, "level, red");
  ctest::ExpectTransparentPixels(post, false, "posterize");
  // 1 bit: the levels refuse it without an event; posterize maps both entries.
  for (int k = 0; k < 3; ++k) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, 1, {0, 1, 1, 0}, {0x203040, 0xC0D0E0}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    const ctest::Member& m = k == 0 ? levels : k == 1 ? level0 : post;
    EXPECT_EQ(m(f, d), k == 2) << k;
    EXPECT_EQ(rec.Text(), k == 2 ? "B(0,0) P(0) E" : "") << k;
    // Five levels of 63.75: 192 -> 191, 208 and 224 -> 255 (0x00BBGGRR).
    EXPECT_EQ(d.PAL.GetRGB(1), k == 2 ? 0xFFFFBF : 0xE0D0C0) << k;
  }
}

// With the middle input half way between the limits the curve is one
// straight line: ImageMagick's -level with the same limits (in 16-bit units).
TEST(Levels, AgainstImageMagick) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not found";
  const int32_t W = 256, H = 8;
  std::vector<uint32_t> px(static_cast<size_t>(W) * H);
  const std::vector<uint32_t> noise = ftest::Noise(W, H, 11);
  for (size_t i = 0; i < px.size(); ++i) px[i] = i < 256 ? ctest::Rgb(i, 255 - i, i ^ 0x55) : noise[i] & 0xFFFFFF;
  cDIB d, im;
  ASSERT_TRUE(imgtest::MakeImage(d, W, H, 24, px));
  ASSERT_TRUE(ftest::ConvertPPM(d, "-level 15420,48316", im));  // 60 and 188 times 257
  cDIBFilter f;
  ASSERT_TRUE(f.调整色阶_多通道(d, 60, 124, 188, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0,
                                255));
  EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(im));
}

}  // namespace
