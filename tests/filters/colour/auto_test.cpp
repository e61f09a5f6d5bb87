// Automatic levels, contrast, tone and adjustment.
#include <gtest/gtest.h>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;
using ftest::Grey;

ctest::Member Levels(float percent) {
  return [=](cDIBFilter& f, cDIB& d) { return f.自动色阶(d, percent); };
}
ctest::Member Contrast() {
  return [](cDIBFilter& f, cDIB& d) { return f.自动对比度(d); };
}
ctest::Member Tone(float bias) {
  return [=](cDIBFilter& f, cDIB& d) { return f.自动色调(d, bias); };
}
ctest::Member Adjust(float bias) {
  return [=](cDIBFilter& f, cDIB& d) { return f.自动调整(d, bias); };
}

// A 100 x 100 picture (10000 pixels) whose channels have set histograms;
// clip count d = 0.5 % of 10000 = 50.
//   red:   30 x 5, 30 x 20, 9880 x 100, 30 x 230, 30 x 250
//   green: 77 everywhere
//   blue:  50 x 10, 50 x 60, 9900 x 100
std::vector<uint32_t> LevelsFixture() {
  std::vector<uint32_t> px(10000);
  for (int i = 0; i < 10000; ++i) {
    const uint32_t r = i < 30 ? 5 : i < 60 ? 20 : i < 9940 ? 100 : i < 9970 ? 230 : 250;
    const int j = (i * 7919) % 10000;  // the blue runs spread differently
    const uint32_t b = j < 50 ? 10 : j < 100 ? 60 : 100;
    px[static_cast<size_t>(i)] = Rgb(r, 77, b);
  }
  return px;
}

TEST(Auto, LevelsOn100x100) {
  const std::vector<uint32_t> px = LevelsFixture();
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 100, 100, 24, px));
  cDIBFilter f;
  EXPECT_TRUE(f.自动色阶(d, 0.5f));
  // red: low = 20 (60 > 50 pixels at or below), high = 230; 100 -> 80 / 210 x 255.
  // green: one value, low = high = 77: everything 255.
  // blue: low = 60 (50 at 10 is not more than 50), high = 100; at 10 the
  // low bound would stretch 60 to 142.
  auto red = [](uint32_t v) -> uint32_t { return v <= 20 ? 0 : v >= 230 ? 255 : v == 100 ? 97 : 999; };
  auto blue = [](uint32_t v) -> uint32_t { return v < 100 ? 0 : 255; };  // 10 and 60 -> 0
  const std::vector<uint32_t> out = imgtest::ReadPixels(d);
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t want = Rgb(red(px[i] >> 16), 255, blue(px[i] & 255));
    ASSERT_EQ(ctest::Text(out[i]), ctest::Text(want)) << i;
  }
}

TEST(Auto, LevelsTable) {
  // Percent 0: lowest level 10 and highest 200 stretch 10..199 to 0..254.
  ctest::ExpectColours(Levels(0),
                       {{Grey(10), Grey(0)}, {Grey(105), Grey(128)}, {Grey(199), Grey(254)}, {Grey(200), Grey(255)}},
                       "percent 0");
  // One value per channel: pure red turns white.
  ctest::ExpectColours(Levels(0.5f), {{Rgb(255, 0, 0), 0xFFFFFF}, {Rgb(255, 0, 0), 0xFFFFFF}}, "flat");
  ctest::ExpectColours(Levels(100), {{Grey(0), 0xFFFFFF}, {Rgb(1, 128, 254), 0xFFFFFF}}, "100 percent: no bound");
}

TEST(Auto, ContrastToneAdjustTable) {
  ctest::ExpectColours(Contrast(), {{Grey(128), 0xFFFFFF}, {Grey(128), 0xFFFFFF}}, "grey 128 turns white");
  ctest::ExpectColours(Contrast(), {{Grey(51), 0}, {Grey(51), 0}}, "grey 51 turns black");
  ctest::ExpectColours(Contrast(), {{0, 0}, {0, 0}}, "black stays");
  // (200, 100, 100): s = 0.47619, range 0.1, factor 10.48: fully saturated
  // at l = 0.588 (m1 = 45, m2 = 255).
  ctest::ExpectColours(Tone(0), {{Rgb(200, 100, 100), Rgb(255, 45, 45)}}, "auto tone");
  const ctest::Colours s = ctest::Sample();
  const ctest::Colours toned = ctest::Through(Tone(0), s);
  for (size_t i = 0; i < s.size(); ++i) {
    const uint32_t c = s[i];
    if ((c >> 16) == (c & 255) && ((c >> 8) & 255) == (c & 255)) {
      EXPECT_EQ(toned[i], c) << ctest::Text(c);
    }
  }
  // Lightness gain 11.7 on the same colour: white.
  ctest::ExpectColours(Adjust(0), {{Rgb(200, 100, 100), 0xFFFFFF}}, "auto adjust");
  // A bias of 0.5 lowers the factor to 0.524 / 0.1: s 0.476 -> 1 still;
  // a bias of 1.5 makes it negative: every colour loses its saturation.
  ctest::ExpectColours(Tone(1.5f), {{Rgb(200, 100, 100), Grey(150)}}, "bias 1.5");
}

TEST(Auto, TransparentPixels) {
  // One opaque grey 128 and one transparent pixel: the transparent cell's
  // lightness 0 is the minimum (range 0.502, mean 0.502 over one pixel), so
  // 自动对比度 makes the grey 248 instead of white; the pixel itself stays.
  auto run = [](const ctest::Member& m, const std::vector<uint32_t>& px) {
    cDIB d;
    EXPECT_TRUE(imgtest::MakeImage(d, static_cast<int32_t>(px.size()), 1, 32, px));
    cDIBFilter f;
    EXPECT_TRUE(m(f, d));
    return imgtest::ReadPixels(d);
  };
  EXPECT_EQ(run(Contrast(), {0xFF808080, 0x00646464}), (std::vector<uint32_t>{0xFF000000 | Grey(248), 0x00646464}));
  // Saturation 0.6 of (200, 50, 50) with the transparent minimum 0: factor
  // 0.8 / 0.6 gives s 0.8; without it the range 0.1 saturates fully.
  EXPECT_EQ(run(Tone(0), {0xFFC83232, 0x00646464}), (std::vector<uint32_t>{0xFFE11919, 0x00646464}));
  EXPECT_EQ(run(Tone(0), {0xFFC83232}), (std::vector<uint32_t>{0xFFFA0000}));
  // 自动色阶 neither counts nor changes it: the grey alone is flat (white).
  EXPECT_EQ(run(Levels(0.5f), {0x80646464, 0x00102030}), (std::vector<uint32_t>{0x80FFFFFF, 0x00102030}));
  // 自动调整 treats it as any other pixel.
  EXPECT_EQ(run(Adjust(0), {0xFFC86464, 0x00C86464}), (std::vector<uint32_t>{0xFFFFFFFF, 0x00FFFFFF}));
  // All transparent: nothing counted, nothing changed.
  EXPECT_EQ(run(Contrast(), {0x00808080, 0x00102030}), (std::vector<uint32_t>{0x00808080, 0x00102030}));
  EXPECT_EQ(run(Levels(0.5f), {0x00808080}), (std::vector<uint32_t>{0x00808080}));
}

TEST(Auto, PaletteStatisticsCountTheWholeImage) {
  // 10 x 10 pixels all of entry 0 (grey 100); entry 1 (black) is used by none
  // but is the minimum: range 0.392, gain 4.0765, offset -0.8894; grey 100
  // becomes 181. The rectangle covers one pixel and plays no part.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 10, 10, 8, std::vector<uint32_t>(100, 0), {Grey(100), 0}));
  cDIBFilter f;
  f.SetProcessArea(2, 2, 3, 3);
  EXPECT_TRUE(f.自动对比度(d));
  EXPECT_EQ(d.PAL.GetRGB(0), 0xB5B5B5);
  EXPECT_EQ(d.PAL.GetRGB(1), 0);
  EXPECT_EQ(imgtest::ReadPixels(d), std::vector<uint32_t>(100, 0));
  // Levels weigh each entry by its pixels: 99 pixels of entry 0 (red 100)
  // and one of entry 1 (red 200); d = 0 at 0.5 % of 100 (0.5 to the even 0).
  cDIB e;
  std::vector<uint32_t> idx(100, 0);
  idx[57] = 1;
  ASSERT_TRUE(imgtest::MakeImage(e, 10, 10, 8, idx, {Rgb(100, 0, 0), Rgb(200, 0, 0)}));
  EXPECT_TRUE(f.自动色阶(e, 0.5f));
  EXPECT_EQ(e.PAL.rgbR(0), 0);
  EXPECT_EQ(e.PAL.rgbR(1), 255);
}

TEST(Auto, PalettePathAndDepths) {
  const struct {
    const char* name;
    ctest::Member m;
  } members[] = {{"自动色阶", Levels(3)}, {"自动对比度", Contrast()}, {"自动色调", Tone(0.1f)}, {"自动调整", Adjust(0)}};
  for (const auto& c : members) {
    // Each entry used by one pixel: the same statistics as the 24-bit row.
    ctest::ExpectPaletteMatchesPixels(c.m, c.name);
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 1, {0, 1}, {0, 0xFFFFFF}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(c.m(f, d)) << c.name;
    EXPECT_EQ(rec.Text(), "") << c.name;
    cDIB o;
    const std::vector<uint32_t> px = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(imgtest::MakeImage(o, 3, 2, 16, px));
    EXPECT_TRUE(c.m(f, o)) << c.name;
    EXPECT_EQ(imgtest::ReadPixels(o), px) << c.name;
  }
}

}  // namespace
