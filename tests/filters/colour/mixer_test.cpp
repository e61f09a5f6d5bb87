// Colour adjust and the channel mixer.
#include <gtest/gtest.h>

#include <array>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

// Wraps 调整颜色 so a test can pass it as a member. Style 0 adds r, g and b as offsets clamped to
// 0..255, and style 1 scales each channel by r, g and b per cent, as the cases below show.
ctest::Member Adjust(int32_t r, int32_t g, int32_t b, uint8_t style) {
  return [=](cDIBFilter& f, cDIB& d) { return f.调整颜色(d, r, g, b, style); };
}
using Rows = std::array<int32_t, 12>;
// The twelve values are three rows of four, one row for each output red, green and blue. Each row
// holds weights in per cent for input red, green and blue, then a constant in per cent of 255, so
// {100,0,0,0, 0,100,0,0, 0,0,100,0} is the identity.
ctest::Member Mixer(const Rows& m) {
  return [=](cDIBFilter& f, cDIB& d) {
    return f.通道混合器(d, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
  };
}
// ch picks the target: 0 writes the mix to all three channels, 1 to red, 2 to green and 3 to blue.
// With 5 nothing is written, yet the call still succeeds.
ctest::Member Mono(int32_t ch, int32_t r, int32_t g, int32_t b, int32_t k) {
  return [=](cDIBFilter& f, cDIB& d) { return f.通道混合器_单通道(d, ch, r, g, b, k); };
}

TEST(Mixer, AdjustValues) {
  ctest::ExpectColours(Adjust(50, -300, 0, 0),
                       {{Rgb(100, 100, 100), Rgb(150, 0, 100)}, {Rgb(250, 10, 0), Rgb(255, 0, 0)}}, "offsets");
  // Green at -50 per cent falls below zero and is held at 0: 100 x 1.5 = 150, and 100 x -0.5 -> 0.
  ctest::ExpectColours(Adjust(150, -50, 100, 1),
                       {{Rgb(100, 100, 100), Rgb(150, 0, 100)}, {Rgb(255, 255, 255), Rgb(255, 0, 255)},
                        {Rgb(3, 5, 7), Rgb(4, 0, 7)}},  // 4.5 rounds to the even 4
                       "percentages");
  // Offsets far beyond the channel range still end at the limits: 1 + 2e9 -> 255, and 2 - 2e9 ->
  // 0.
  ctest::ExpectColours(Adjust(2000000000, -2000000000, 0, 0), {{Rgb(1, 2, 3), Rgb(255, 0, 3)}}, "huge offsets");
}

TEST(Mixer, MixerValues) {
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(Mixer({100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0}), s), s);
  ctest::ExpectColours(Mixer({0, 100, 0, 0, 100, 0, 0, 0, 0, 0, 100, 0}),
                       {{Rgb(10, 200, 30), Rgb(200, 10, 30)}, {Rgb(255, 0, 7), Rgb(0, 255, 7)}}, "swap red and green");
  // Row one has no weights and a constant of 100, so red becomes 255 whatever the input.
  ctest::ExpectColours(Mixer({0, 0, 0, 100, 0, 100, 0, 0, 0, 0, 100, 0}),
                       {{Rgb(10, 200, 30), Rgb(255, 200, 30)}, {0, Rgb(255, 0, 0)}}, "constant 100");
  ctest::ExpectColours(Mixer({0, 0, 0, -100, 0, 100, 0, 0, 0, 0, 100, 0}),
                       {{Rgb(10, 200, 30), Rgb(0, 200, 30)}, {0xFFFFFF, Rgb(0, 255, 255)}}, "constant -100");
  // A constant of 1 % is 2.55: 100 x 0.5 + 2.55 = 52.55 -> 53; 3 x 0.5 -> 2
  // (1.5 to even) + 2.55 = 4.55 -> 5.
  ctest::ExpectColours(Mixer({50, 0, 0, 1, 0, 100, 0, 0, 0, 0, 100, 0}),
                       {{Rgb(100, 1, 1), Rgb(53, 1, 1)}, {Rgb(3, 1, 1), Rgb(5, 1, 1)}}, "half weight");
}

TEST(Mixer, MonochromeValues) {
  // 0.3 as a single is a little above 0.3: 255 x it rounds up to 77.
  ctest::ExpectColours(Mono(0, 30, 59, 11, 0),
                       {{0xFFFFFF, 0xFFFFFF},
                        {Rgb(255, 0, 0), Rgb(77, 77, 77)},
                        {Rgb(0, 255, 0), Rgb(150, 150, 150)},
                        {Rgb(0, 0, 255), Rgb(28, 28, 28)},
                        {Rgb(128, 128, 128), Rgb(128, 128, 128)}},
                       "monochrome");
  ctest::ExpectColours(Mono(2, 100, 0, 0, 10), {{Rgb(10, 20, 30), Rgb(10, 36, 30)}}, "into green");  // 10 + 25.5 -> 36
  // Blue becomes -30 + 255 = 225; red and green are kept.
  ctest::ExpectColours(Mono(3, 0, 0, -100, 100), {{Rgb(10, 20, 30), Rgb(10, 20, 225)}}, "into blue");
  // Red becomes 2 x 20 = 40.
  ctest::ExpectColours(Mono(1, 0, 200, 0, 0), {{Rgb(10, 20, 30), Rgb(40, 20, 30)}}, "into red");
  const ctest::Colours s = ctest::Sample();
  bool ok = false;
  EXPECT_EQ(ctest::Through(Mono(5, 30, 59, 11, 0), s, &ok), s);
  EXPECT_TRUE(ok);
}

// Each member returns false on a 1-bit image and raises no events. The first palette entry then
// reads back with its red and blue bytes exchanged (0x203040 -> 0x403020).
TEST(Mixer, DepthsPaletteAndTransparency) {
  const ctest::Member members[] = {Adjust(40, -20, 7, 0), Adjust(80, 130, 100, 2),
                                   Mixer({60, 30, 10, 5, -20, 110, 10, 0, 0, 40, 70, -3}),
                                   Mono(0, 30, 59, 11, 0), Mono(3, 50, 50, 0, 12)};
  for (int k = 0; k < 5; ++k) {
    const std::string name = "member " + std::to_string(k);
    ctest::ExpectPaletteMatchesPixels(members[k], name);
    ctest::ExpectTransparentPixels(members[k], true, name);
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, 1, {0, 1, 1, 0}, {0x203040, 0xC0D0E0}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(members[k](f, d)) << name;
    EXPECT_EQ(rec.Text(), "") << name;
    EXPECT_EQ(d.PAL.GetRGB(0), 0x403020) << name;
  }
  // Channel 5 on a palette image: nothing changes, the palette is written back.
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::ThroughPalette(Mono(5, 30, 59, 11, 0), s), s);
}

// Whole-number weights leave no rounding between the terms: the same as
// ImageMagick's -color-matrix.
TEST(Mixer, AgainstImageMagick) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not found";
  const int32_t W = 64, H = 32;
  const std::vector<uint32_t> px = ftest::Noise(W, H, 5);
  cDIB d, im;
  ASSERT_TRUE(imgtest::MakeImage(d, W, H, 24, px));
  // The ImageMagick matrix is red = r + g - b, green = -r + 2g, blue = b, the same rows as the
  // mixer call below in per cent.
  ASSERT_TRUE(ftest::ConvertPPM(d, "-color-matrix '1 1 -1  -1 2 0  0 0 1'", im));
  cDIBFilter f;
  ASSERT_TRUE(f.通道混合器(d, 100, 100, -100, 0, -100, 200, 0, 0, 0, 0, 100, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(im));
}

}  // namespace
