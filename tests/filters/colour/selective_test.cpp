// Selective colour.
#include <gtest/gtest.h>

#include <array>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

// Amounts: nine ranges of cyan, magenta, yellow, black.
using Amounts = std::array<float, 36>;
Amounts One(int range, float c, float m, float y, float k) {
  Amounts a{};
  a[static_cast<size_t>(4 * range)] = c;
  a[static_cast<size_t>(4 * range + 1)] = m;
  a[static_cast<size_t>(4 * range + 2)] = y;
  a[static_cast<size_t>(4 * range + 3)] = k;
  return a;
}

ctest::Member Multi(int32_t mode, const Amounts& a) {
  return [=](cDIBFilter& f, cDIB& d) {
    return f.可选颜色_多通道(d, mode, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                             a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23],
                             a[24], a[25], a[26], a[27], a[28], a[29], a[30], a[31], a[32], a[33], a[34], a[35]);
  };
}
ctest::Member Single(int32_t sel, int32_t mode, float c, float m, float y, float k) {
  return [=](cDIBFilter& f, cDIB& d) { return f.可选颜色(d, sel, mode, c, m, y, k); };
}

TEST(Selective, RangeValues) {
  const uint32_t red = Rgb(255, 0, 0);
  struct Case {
    const char* what;
    int32_t mode;
    Amounts a;
    uint32_t in, out;
  };
  const Case cases[] = {
      {"reds cyan 1", 0, One(0, 1, 0, 0, 0), red, 0},
      {"reds cyan 0.5: 127.5 -> 128", 0, One(0, 0.5f, 0, 0, 0), red, Rgb(128, 0, 0)},
      {"reds magenta -1 raises green", 0, One(0, 0, -1, 0, 0), red, Rgb(255, 255, 0)},
      {"reds magenta 1: green cannot fall", 0, One(0, 0, 1, 0, 0), red, red},
      {"blacks black 1", 0, One(8, 0, 0, 0, 1), 0, 0},
      {"blacks black -1", 0, One(8, 0, 0, 0, -1), 0, 0xFFFFFF},
      {"black is no neutral", 0, One(7, 0, 0, 0, -1), 0, 0},
      {"white is no neutral", 0, One(7, 0, 0, 0, 1), 0xFFFFFF, 0xFFFFFF},
      // Mid-grey: only the neutrals, weight 254 (254 x 0.25 = 63.5).
      {"neutrals weight 254", 0, One(7, 0, 0, 0, 0.25f), Rgb(128, 128, 128), Rgb(64, 64, 64)},
      {"grey is no hue", 0, One(0, 1, 1, 1, 1), Rgb(128, 128, 128), Rgb(128, 128, 128)},
      // (200, 220, 240) is a white of weight 145: black 0.2 takes 29.
      {"whites weight 145", 0, One(6, 0, 0, 0, 0.2f), Rgb(200, 220, 240), Rgb(171, 191, 211)},
      // Reds of weight 150: relative low = up - w, absolute -up above 128.
      {"reds relative", 0, One(0, 0.5f, 0, 0, 0), Rgb(200, 50, 50), Rgb(125, 50, 50)},
      {"reds absolute", 1, One(0, 0.5f, 0, 0, 0), Rgb(200, 50, 50), Rgb(168, 50, 50)},
      {"reds absolute at 255", 1, One(0, 0.5f, 0, 0, 0), red, red},
      // Blacks of weight 135: relative low = up - w; absolute -up.
      {"blacks relative", 0, One(8, 0, 0, 0, 0.5f), Rgb(20, 40, 60), Rgb(9, 19, 28)},
      {"blacks absolute", 1, One(8, 0, 0, 0, 0.5f), Rgb(20, 40, 60), 0},
      // An orange is a red (weight 127) and a yellow (weight 128) at once:
      // red falls by 63.5 (cyan 0.5 of the reds) plus 64 (black 0.5 of the
      // yellows), green by 64 (within its low of -64), blue cannot fall.
      {"red and yellow add", 0, Amounts{0.5f, 0, 0, 0, 0, 0, 0, 0.5f}, Rgb(255, 128, 0), Rgb(128, 64, 0)},
      {"mode 2 changes nothing", 2, One(0, 1, 1, 1, 1), red, red},
  };
  for (const Case& c : cases) ctest::ExpectColours(Multi(c.mode, c.a), {{c.in, c.out}}, c.what);
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(Multi(0, Amounts{}), s), s);
  EXPECT_EQ(ctest::Through(Multi(1, Amounts{}), s), s);
}

TEST(Selective, OneRangeValues) {
  // Reds in relative mode: the channel step of the nine-range member.
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(Single(0, 0, 0.3f, -0.4f, 0.2f, 0.1f), s),
            ctest::Through(Multi(0, One(0, 0.3f, -0.4f, 0.2f, 0.1f)), s));
  struct Case {
    const char* what;
    int32_t sel, mode;
    float c, m, y, k;
    uint32_t in, out;
  };
  const Case cases[] = {
      // Yellows (weight 160) fall as far as up - 255: blue 20 - 108 -> 0.
      {"yellows relative", 1, 0, 0, 0, 1, 0, Rgb(200, 180, 20), Rgb(200, 180, 0)},
      // Absolute: the ink scales with the upper limit (32 of 150): 200 - 16.
      {"reds absolute", 0, 1, 0.5f, 0, 0, 0, Rgb(200, 50, 50), Rgb(184, 50, 50)},
      {"6 takes the blacks", 6, 0, 0, 0, 0, -1, 0, 0xFFFFFF},
      {"7 takes the neutrals", 7, 0, 0, 0, 0, 0.25f, Rgb(128, 128, 128), Rgb(64, 64, 64)},
      {"8 changes nothing", 8, 0, 1, 1, 1, 1, Rgb(255, 0, 0), Rgb(255, 0, 0)},
      {"-1 changes nothing", -1, 0, 1, 1, 1, 1, Rgb(255, 0, 0), Rgb(255, 0, 0)},
      {"mode 3 changes nothing", 0, 3, 1, 1, 1, 1, Rgb(255, 0, 0), Rgb(255, 0, 0)},
  };
  for (const Case& c : cases) ctest::ExpectColours(Single(c.sel, c.mode, c.c, c.m, c.y, c.k), {{c.in, c.out}}, c.what);
  // The yellows rule of the nine-range member stops at up - w: 20 - 13.
  ctest::ExpectColours(Multi(0, One(1, 0, 0, 1, 0)), {{Rgb(200, 180, 20), Rgb(200, 180, 7)}}, "yellows, nine ranges");
}

TEST(Selective, DepthsTransparencyAndEvents) {
  const ctest::Member multi = Multi(0, One(0, 0.3f, -0.2f, 0.1f, 0.05f)), single = Single(2, 1, 0.4f, 0.1f, -0.5f, 0);
  ctest::ExpectTransparentPixels(multi, true, "nine ranges");
  ctest::ExpectTransparentPixels(single, false, "one range");
  for (const ctest::Member& m : {multi, single}) {
    for (int bits : {1, 4, 8, 16}) {
      cDIB d;
      const std::vector<uint32_t> px = {0, 1, 1, 0};
      ASSERT_TRUE(imgtest::MakeImage(d, 2, 2, bits, px, bits <= 8 ? ctest::Colours{0xFF0000, 0x00FF00} : ctest::Colours{}));
      cDIBFilter f;
      ftest::Recorder rec(f);
      EXPECT_FALSE(m(f, d)) << bits;
      EXPECT_EQ(rec.Text(), "") << bits;
      EXPECT_EQ(imgtest::ReadPixels(d), px);
      if (bits <= 8) {
        EXPECT_EQ(d.PAL.GetRGB(0), 0x0000FF);
      }
    }
  }
  // The one-range member raises no closing Progress.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 81, 24, ftest::Noise(2, 81, 9)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_TRUE(single(f, d));
  EXPECT_EQ(rec.Text(), "B(0,80) P(0) P(40) P(80) E");
  rec.log.clear();
  EXPECT_TRUE(multi(f, d));
  EXPECT_EQ(rec.Text(), "B(0,80) P(0) P(40) P(80) P(80) E");
  rec.log.clear();
  EXPECT_TRUE(Multi(5, One(0, 1, 1, 1, 1))(f, d));
  EXPECT_EQ(rec.Text(), "B(0,80) P(0) P(40) P(80) P(80) E");
}

}  // namespace
