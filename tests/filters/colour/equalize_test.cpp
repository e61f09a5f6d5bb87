// Equalisation and the linear tone tables.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

// The first argument selects the method: 1 equalises by the cumulative count and 2 stretches from
// the darkest used level; other values give all-black tables. The second argument selects the
// grouping: 1 counts all channels jointly, 2 counts each channel on its own, 3 uses luminance.
ctest::Member Equalize(int32_t p, int32_t h) {
  return [=](cDIBFilter& f, cDIB& d) { return f.色调均化(d, p, h); };
}
// 线性变换 maps each level v to a * v + b.
ctest::Member Linear(float a, float b) {
  return [=](cDIBFilter& f, cDIB& d) { return f.线性变换(d, a, b); };
}
// Always passes the image's own palette object as the target.
ctest::Member GreyStretch(uint8_t x1, uint8_t x2, uint8_t y1, uint8_t y2) {
  return [=](cDIBFilter& f, cDIB& d) { return f.灰度拉伸(d, x1, x2, y1, y2, d.PAL); };
}

// Five pixels of (10, 20, 30) give a joint count of 15 levels: 10 maps to 255 x 5 / 15 = 85 and 20
// to 170.
TEST(Equalize, Values) {
  // Joint: S reaches 3N at 30; 10, 20, 30 become 85, 170, 255.
  EXPECT_EQ(ctest::Through(Equalize(1, 1), ctest::Colours(5, Rgb(10, 20, 30))), ctest::Colours(5, Rgb(85, 170, 255)));
  // Per channel: each channel's own distribution.
  EXPECT_EQ(ctest::Through(Equalize(1, 2), {Rgb(10, 0, 200), Rgb(20, 0, 100), Rgb(20, 5, 100), Rgb(30, 5, 50)}),
            (ctest::Colours{Rgb(64, 128, 255), Rgb(191, 128, 191), Rgb(191, 255, 191), Rgb(255, 255, 64)}));
  // By luminance, greys stay grey.
  const ctest::Colours greys = {Rgb(10, 10, 10), Rgb(50, 50, 50), Rgb(50, 50, 50), Rgb(90, 90, 90)};
  // The cumulative shares of the four greys are 1/4, 3/4 and 4/4, so 255 x 1/4 = 63.75 rounds to
  // 64 and 255 x 3/4 = 191.25 rounds to 191.
  EXPECT_EQ(ctest::Through(Equalize(1, 3), greys), (ctest::Colours{Rgb(64, 64, 64), Rgb(191, 191, 191), Rgb(191, 191, 191), 0xFFFFFF}));
  // Stretch from the darkest used level to 255: red 40..200 gives 0..190.
  EXPECT_EQ(ctest::Through(Equalize(2, 2), {Rgb(40, 100, 7), Rgb(200, 100, 255), Rgb(120, 200, 7)}),
            (ctest::Colours{Rgb(0, 0, 0), Rgb(190, 0, 255), Rgb(95, 165, 0)}));
  // Joint stretch: the darkest level of any channel (7).
  EXPECT_EQ(ctest::Through(Equalize(2, 1), {Rgb(40, 100, 7), Rgb(200, 100, 255)}),
            (ctest::Colours{Rgb(34, 96, 0), Rgb(198, 96, 255)}));
  // By luminance: darkest luminance 20.
  EXPECT_EQ(ctest::Through(Equalize(2, 3), {Rgb(20, 20, 20), Rgb(120, 120, 120), Rgb(10, 200, 30)}),
            (ctest::Colours{0, Rgb(109, 109, 109), Rgb(0, 195, 11)}));
  // Every used level 255, or an unknown mode: every table 0, all black.
  EXPECT_EQ(ctest::Through(Equalize(2, 1), {0xFFFFFF, 0xFFFFFF}), (ctest::Colours{0, 0}));
  EXPECT_EQ(ctest::Through(Equalize(3, 1), {Rgb(1, 2, 3), 0xFFFFFF}), (ctest::Colours{0, 0}));
}

TEST(Equalize, PalettesTransparencyAndEvents) {
  for (const ctest::Member& m : {Equalize(1, 1), Equalize(1, 2), Equalize(1, 3), Equalize(2, 2)})
    ctest::ExpectPaletteMatchesPixels(m, "equalize");
  // Transparent pixels neither count nor change.
  cDIB d;
  // Pixels are in 0xAARRGGBB order; only the two opaque (10, 20, 30) pixels are counted, which
  // yields the same 85, 170, 255 as five pixels.
  const std::vector<uint32_t> px = {0xFF0A141E, 0x00FFFFFF, 0xFF0A141E, 0x00000000};
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, 32, px));
  cDIBFilter f;
  EXPECT_TRUE(f.色调均化(d, 1, 1));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0xFF55AAFF, 0x00FFFFFF, 0xFF55AAFF, 0x00000000}));
  // Nothing counted: all transparent, or a 16-bit image: unchanged, true.
  const std::vector<uint32_t> clear = {0x00102030, 0x00405060};
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 32, clear));
  EXPECT_TRUE(f.色调均化(d, 1, 1));
  EXPECT_EQ(imgtest::ReadPixels(d), clear);
  ftest::Recorder rec(f);
  // With 3 rows the range announced is 4, that is two passes of rows 0..2 counted end to end, even
  // though no pixel changes.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 3, 16, {1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(f.色调均化(d, 1, 1));
  EXPECT_EQ(rec.Text(), "B(0,4) P(2) P(4) E");
  // Two passes over 24 bits; an 8-bit image reports row numbers 1..Height.
  rec.log.clear();
  // The process area is reset before each new image, so the reported range fits the new height: 81
  // rows and two passes give 0..160.
  f.SetProcessArea(0, -1, 0, -1);
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 81, 24, ftest::Noise(3, 81, 3)));
  EXPECT_TRUE(f.色调均化(d, 1, 2));
  // The second pass reports its rows offset by 80, so its rows 0, 40 and 80 appear as 80, 120 and
  // 160.
  EXPECT_EQ(rec.Text(), "B(0,160) P(0) P(40) P(80) P(80) P(80) P(120) P(160) P(160) E");
  rec.log.clear();
  f.SetProcessArea(0, -1, 0, -1);
  // Every pixel uses entry 1 (0x808080). The only level counted maps to 255, so entry 1 becomes
  // white.
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 81, 8, std::vector<uint32_t>(243, 1), {0, 0x808080}));
  EXPECT_TRUE(f.色调均化(d, 1, 1));
  EXPECT_EQ(rec.Text(), "B(0,160) P(40) P(80) P(80) P(160) E");
  EXPECT_EQ(d.PAL.GetRGB(1), 0xFFFFFF);
  // 1 bit: refused.
  rec.log.clear();
  // A 1-bit image is refused before any event is raised.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 1, {0, 1}, {0, 0x808080}));
  EXPECT_FALSE(f.色调均化(d, 1, 1));
  EXPECT_EQ(rec.Text(), "");
}

TEST(Equalize, LinearTables) {
  std::vector<int> iota(256);
  for (int i = 0; i < 256; ++i) iota[static_cast<size_t>(i)] = i;
  EXPECT_EQ(ctest::TablesOf(Linear(1, 0)).r, iota);
  ctest::ExpectEntries(ctest::TablesOf(Linear(-1, 255)).g, {{0, 255}, {100, 155}, {255, 0}}, "inversion");
  // 0.5 x 1 + 10 = 10.5 gives 10 and 0.5 x 3 + 10 = 11.5 gives 12, so halves round to even; 255
  // gives 137.5, which rounds to 138.
  ctest::ExpectEntries(ctest::TablesOf(Linear(0.5f, 10)).b, {{0, 10}, {1, 10}, {3, 12}, {255, 138}}, "halves to even");
  // The table is piecewise linear. Below x1 the slope is 20 / 50 = 0.4, so 25 gives 10. Between
  // the break points the slope is 210 / 150 = 1.4, so 125 gives 20 + 75 x 1.4 = 125. Above x2 the
  // slope is 25 / 55, so 201 gives 230.45, which rounds to 230, and 202 gives 230.9, which rounds
  // to 231.
  const ctest::Tables s = ctest::TablesOf(GreyStretch(50, 200, 20, 230));
  ctest::ExpectEntries(s.r, {{0, 0}, {25, 10}, {50, 20}, {125, 125}, {200, 230}, {201, 230}, {202, 231}, {255, 255}}, "stretch");
  // x1 = x2: a step; the entry at x1 is y1.
  ctest::ExpectEntries(ctest::TablesOf(GreyStretch(100, 100, 50, 150)).r, {{99, 50}, {100, 50}, {101, 151}, {255, 255}},
                       "step");
  // Break points out of order or on the diagonal: false, nothing raised.
  const struct {
    // The four cases: y1 equal to x1, y2 equal to x2, x1 above x2, and y1 above y2.
    uint8_t x1, x2, y1, y2;
  } bad[] = {{50, 200, 50, 230}, {50, 200, 20, 200}, {200, 50, 20, 230}, {50, 200, 230, 20}};
  for (const auto& b : bad) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {1, 2}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    // A refused call raises no events and leaves the pixels untouched.
    EXPECT_FALSE(f.灰度拉伸(d, b.x1, b.x2, b.y1, b.y2, d.PAL));
    EXPECT_EQ(rec.Text(), "");
    EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{1, 2}));
  }
}

TEST(Equalize, LinearFrames) {
  for (const ctest::Member& m : {Linear(-1, 255), Linear(1.3f, -20), GreyStretch(30, 220, 60, 240)}) {
    ctest::ExpectPaletteMatchesPixels(m, "linear");
    ctest::ExpectTransparentPixels(m, false, "linear");
  }
  // No closing Progress.
  cDIB d;
  // 81 rows in one pass give P(0), P(40), P(80) with no extra closing report; the same holds for
  // 灰度拉伸.
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 81, 24, ftest::Noise(3, 81, 3)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_TRUE(f.线性变换(d, 1, 0));
  EXPECT_TRUE(f.灰度拉伸(d, 10, 20, 30, 40, d.PAL));
  EXPECT_EQ(rec.Text(), "B(0,80) P(0) P(40) P(80) E B(0,80) P(0) P(40) P(80) E");
  // 1 bit: both entries, of the palette object passed in.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 1, {0, 1}, {0x101010, 0x808080}));
  // A separate palette object, so the test can see which object the call writes to.
  cDIBPal other;
  other.InitializePalette(2);
  other.SetRGB(0, 0x000064);  // red 100
  other.SetRGB(1, 0xC8C8C8);
  rec.log.clear();
  EXPECT_TRUE(f.灰度拉伸(d, 50, 200, 20, 230, other));
  EXPECT_EQ(rec.Text(), "B(0,0) E");
  EXPECT_EQ(other.GetRGB(0), 0x00005A);  // 100 -> 90
  EXPECT_EQ(d.PAL.GetRGB(1), 0x808080);  // the image's own object stays
  // The DIB's own colour table also receives the stretched entries: red 100 becomes 90, and blue
  // 200 lies at x2, so it becomes 230.
  plat::RGBQUAD table[2];
  plat::GetDIBColorTable(d.hdc(), 0, 2, table);
  EXPECT_EQ(table[0].rgbRed, 90);
  EXPECT_EQ(table[1].rgbBlue, 230);
  // Inverts d.PAL: 0x808080 becomes 0x7F7F7F.
  EXPECT_TRUE(f.线性变换(d, -1, 255));
  EXPECT_EQ(d.PAL.GetRGB(1), 0x7F7F7F);
}

TEST(Equalize, AgainstImageMagick) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not found";
  const std::vector<uint32_t> px = ftest::Noise(32, 16, 21);
  const struct {
    float a, b;
    const char* args;
  } cases[] = {{-1, 255, "-negate"}, {2, -100, "-function Polynomial 2,-0.392156862745098"}};
  for (const auto& c : cases) {
    cDIB d, im;
    ASSERT_TRUE(imgtest::MakeImage(d, 32, 16, 24, px));
    ASSERT_TRUE(ftest::ConvertPPM(d, c.args, im));
    cDIBFilter f;
    ASSERT_TRUE(f.线性变换(d, c.a, c.b));
    EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(im)) << c.args;
  }
}

}  // namespace
