// Channel equalization and decolour.
#include <gtest/gtest.h>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;
using ftest::Grey;

ctest::Member Range() {
  return [](cDIBFilter& f, cDIB& d) { return f.色彩均衡(d); };
}
ctest::Member MeanBalance() {
  return [](cDIBFilter& f, cDIB& d) { return f.色彩均衡_亮度对比度(d); };
}
ctest::Member Saturation(uint8_t style) {
  return [=](cDIBFilter& f, cDIB& d) {
    uint8_t s = style;
    return f.色彩均衡_色彩饱和度(d, s);
  };
}
ctest::Member Decolour() {
  return [](cDIBFilter& f, cDIB& d) { return f.脱色(d); };
}

TEST(ChannelEq, RangeQuirks) {
  // Red meets 200 first (the maximum), then 50 (the minimum): range 150,
  // scaled, not shifted. Green is constant (the first 90 raises the maximum,
  // the others set the minimum): unchanged. Blue 0 stays 0.
  ctest::ExpectColours(Range(),
                       {{Rgb(200, 90, 0), Rgb(255, 90, 0)},
                        {Rgb(50, 90, 0), Rgb(85, 90, 0)},
                        {Rgb(100, 90, 0), Rgb(170, 90, 0)},
                        {Rgb(150, 90, 0), Rgb(255, 90, 0)}},
                       "range 150");
  // The other order: 50 raises the maximum and is never compared with the
  // minimum, so the range is 200 - 255 in size: 55.
  ctest::ExpectColours(Range(), {{Rgb(50, 0, 0), Rgb(232, 0, 0)}, {Rgb(200, 0, 0), Rgb(255, 0, 0)}}, "50 first");
  // One pixel of red 100: maximum 100, minimum still 255, range 155.
  ctest::ExpectColours(Range(), {{Rgb(100, 0, 0), Rgb(165, 0, 0)}}, "1 x 1");
}

TEST(ChannelEq, MeanTable) {
  // Red mean (32 + 33 + 128 + 222 + 223 + 130) / 6 = 128: gain 4/3, offset
  // -128/3; green and blue 128 everywhere keep 128.
  ctest::ExpectColours(MeanBalance(),
                       {{Rgb(32, 128, 128), Rgb(0, 128, 128)},
                        {Rgb(33, 128, 128), Rgb(1, 128, 128)},
                        {Rgb(128, 128, 128), Rgb(128, 128, 128)},
                        {Rgb(222, 128, 128), Rgb(253, 128, 128)},
                        {Rgb(223, 128, 128), Rgb(255, 128, 128)},
                        {Rgb(130, 128, 128), Rgb(131, 128, 128)}},
                       "mean 128");
  // A channel whose every value is 0 has mean 0: it stays 0 while the others
  // are equalized (red mean 64: gain 7/3, offset 64 - 256 = -192).
  ctest::ExpectColours(MeanBalance(), {{Rgb(64, 0, 64), Rgb(0, 0, 0)}, {Rgb(96, 0, 64), Rgb(32, 0, 0)}, {Rgb(32, 0, 64), 0}},
                       "mean 0 channel");
}

TEST(ChannelEq, SaturationTable) {
  // Black (luminance 0) and (100, 50, 50) (luminance 64.95 -> 65): mean
  // 32.5, range 65; factor 0.5 / style.
  ctest::ExpectColours(Saturation(255), {{0, 0}, {Rgb(100, 50, 50), Rgb(104, 48, 48)}}, "style 255");
  ctest::ExpectColours(Saturation(1), {{0, 0}, {Rgb(100, 50, 50), Rgb(255, 0, 0)}}, "style 1");
  ctest::ExpectColours(Saturation(0), {{0, 0}, {Rgb(100, 50, 50), Rgb(109, 46, 46)}}, "style 0 as 128");
  ctest::ExpectColours(Saturation(128), {{0, 0}, {Rgb(100, 50, 50), Rgb(109, 46, 46)}}, "style 128");
  // Greys keep their value; one luminance everywhere changes nothing.
  ctest::ExpectColours(Saturation(1), {{Grey(10), Grey(10)}, {Grey(200), Grey(200)}, {Rgb(255, 0, 0), Rgb(255, 0, 0)}}, "greys");
  ctest::ExpectColours(Saturation(1), {{Grey(76), Grey(76)}, {Rgb(255, 0, 0), Rgb(255, 0, 0)}}, "uniform luminance");
  // The caller's variable becomes 128 when the member ran with 0.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {0, Rgb(100, 50, 50)}));
  cDIBFilter f;
  uint8_t style = 0;
  EXPECT_TRUE(f.色彩均衡_色彩饱和度(d, style));
  EXPECT_EQ(style, 128);
}

TEST(ChannelEq, DecolourTable) {
  // Red mean 100: 50 -> 127.5 -> 128, the mean and above -> 255. Green is 0
  // everywhere (mean 0) and stays 0; blue mean 20.
  ctest::ExpectColours(Decolour(),
                       {{Rgb(50, 0, 10), Rgb(128, 0, 128)}, {Rgb(100, 0, 20), Rgb(255, 0, 255)}, {Rgb(150, 0, 30), Rgb(255, 0, 255)}},
                       "decolour");
}

TEST(ChannelEq, TransparentPaletteAndDepths) {
  // A transparent pixel is neither counted nor changed: 色彩均衡 finds red
  // 150, green 20 and blue 40 wide; 脱色 means 125, 40 and 30.
  auto run = [](const ctest::Member& m, const std::vector<uint32_t>& px) {
    cDIB d;
    EXPECT_TRUE(imgtest::MakeImage(d, static_cast<int32_t>(px.size()), 1, 32, px));
    cDIBFilter f;
    EXPECT_TRUE(m(f, d));
    return imgtest::ReadPixels(d);
  };
  const std::vector<uint32_t> px = {0xFFC83232, 0x00FAFAFA, 0x80321E0A};
  EXPECT_EQ(run(Range(), px), (std::vector<uint32_t>{0xFFFFFFFF, 0x00FAFAFA, 0x8055FF40}));
  EXPECT_EQ(run(Decolour(), px), (std::vector<uint32_t>{0xFFFFFFFF, 0x00FAFAFA, 0x8066BF55}));
  EXPECT_EQ(run(MeanBalance(), {0xFF808080, 0x00000000}), (std::vector<uint32_t>{0xFF808080, 0}));
  EXPECT_EQ(run(Saturation(1), {0xFF000000, 0xFF643232, 0x00FF0000}),
            (std::vector<uint32_t>{0xFF000000, 0xFFFF0000, 0x00FF0000}));

  const struct {
    const char* name;
    ctest::Member m;
  } members[] = {{"色彩均衡", Range()}, {"色彩均衡_亮度对比度", MeanBalance()}, {"色彩均衡_色彩饱和度", Saturation(200)}};
  for (const auto& c : members) {
    ctest::ExpectPaletteMatchesPixels(c.m, c.name);
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 1, {0, 1}, {0, 0xFFFFFF}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(c.m(f, d)) << c.name;
    EXPECT_EQ(rec.Text(), "") << c.name;
  }
  // 脱色 refuses palette images.
  cDIB e;
  ASSERT_TRUE(imgtest::MakeImage(e, 2, 1, 8, {0, 1}, {Rgb(10, 20, 30), Rgb(40, 50, 60)}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.脱色(e));
  EXPECT_EQ(rec.Text(), "");
  EXPECT_EQ(e.PAL.GetRGB(1), 0x3C3228);
}

}  // namespace
