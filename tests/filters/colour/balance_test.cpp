// Colour balance.
#include <gtest/gtest.h>

#include <array>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;
using Values = std::array<int16_t, 9>;  // cyan-red, magenta-green, yellow-blue for shadows, midtones, highlights

ctest::Member Balance(bool keep, const Values& v) {
  return [=](cDIBFilter& f, cDIB& d) { return f.色彩平衡(d, keep, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); };
}

TEST(Balance, Tables) {
  const ctest::Tables id = ctest::TablesOf(Balance(false, {}));
  for (int v = 0; v < 256; ++v) ASSERT_EQ(id.r[static_cast<size_t>(v)], v);
  EXPECT_EQ(id.g, id.r);
  EXPECT_EQ(id.b, id.r);
  // Shadows +100 on red: the bell, slightly negative at 255.
  const ctest::Tables up = ctest::TablesOf(Balance(false, {100, 0, 0, 0, 0, 0, 0, 0, 0}));
  ctest::ExpectEntries(up.r, {{0, 0}, {127, 194}, {128, 195}, {255, 254}}, "shadows +100");
  EXPECT_EQ(up.g, id.r);
  // Shadows -100: the falling curve.
  ctest::ExpectEntries(ctest::TablesOf(Balance(false, {-100, 0, 0, 0, 0, 0, 0, 0, 0})).r,
                       {{0, 0}, {127, 31}, {255, 247}}, "shadows -100");
  // Highlights +100: rise(0) is stored as 0.075000003, so 0 goes to 8.
  ctest::ExpectEntries(ctest::TablesOf(Balance(false, {0, 0, 0, 0, 0, 0, 100, 0, 0})).r, {{0, 8}, {255, 255}},
                       "highlights +100");
  // Each channel has its own three values; the steps chain.
  const ctest::Tables mixed = ctest::TablesOf(Balance(false, {0, 0, 100, 0, 0, 0, 0, 100, 0}));
  EXPECT_EQ(mixed.b, up.r);
  ctest::ExpectEntries(mixed.g, {{0, 8}}, "green highlights");
  EXPECT_EQ(mixed.r, id.r);
  // Equal values in every channel keep greys grey.
  const ctest::Tables eq = ctest::TablesOf(Balance(false, {30, 30, 30, -50, -50, -50, 70, 70, 70}));
  EXPECT_EQ(eq.r, eq.g);
  EXPECT_EQ(eq.r, eq.b);
  // Huge values only drive the entries to the ends.
  const ctest::Tables big = ctest::TablesOf(Balance(false, {32767, 0, 0, 0, -32768, 0, 0, 0, 0}));
  ctest::ExpectEntries(big.r, {{0, 0}, {1, 255}, {255, 0}}, "huge shadows");
  // The bell is 0 at 0 and 254 and slightly negative at 255.
  ctest::ExpectEntries(big.g, {{0, 0}, {1, 0}, {253, 0}, {254, 254}, {255, 255}}, "huge midtones");
}

TEST(Balance, PreservedLuminosity) {
  // Looked-up colours' hue and saturation at each pixel's own lightness
  // (worked with single-precision HLS arithmetic).
  ctest::ExpectColours(Balance(true, {0, 0, 30, 60, 0, 0, 0, -40, 0}),
                       {{Rgb(128, 128, 128), Rgb(163, 93, 142)},
                        {Rgb(200, 100, 50), Rgb(218, 45, 32)},
                        {Rgb(10, 20, 30), Rgb(13, 10, 30)},
                        {Rgb(255, 0, 0), Rgb(255, 0, 0)}},
                       "preserved");
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(Balance(true, {}), s), s);
}

TEST(Balance, DepthsAndTransparency) {
  ctest::ExpectTransparentPixels(Balance(false, {20, -30, 40, 0, 15, -25, 60, 0, -10}), false, "tables");
  ctest::ExpectTransparentPixels(Balance(true, {20, -30, 40, 0, 15, -25, 60, 0, -10}), false, "preserved");
  for (int bits : {1, 4, 8, 16}) {
    cDIB d;
    const std::vector<uint32_t> px = {0, 1, 1, 0};
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 2, bits, px, bits <= 8 ? ctest::Colours{0x804020, 0x00FF00} : ctest::Colours{}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(Balance(false, {100, 0, 0, 0, 0, 0, 0, 0, 0})(f, d)) << bits;
    EXPECT_EQ(rec.Text(), "") << bits;
    EXPECT_EQ(imgtest::ReadPixels(d), px);
    if (bits <= 8) {
      EXPECT_EQ(d.PAL.GetRGB(0), 0x204080);
    }
  }
}

}  // namespace
