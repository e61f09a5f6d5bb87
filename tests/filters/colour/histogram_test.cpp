// Gamma, brightness and contrast, and the histogram mappings.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

ctest::Member GammaM(float r, float g, float b) {
  return [=](cDIBFilter& f, cDIB& d) { return f.GammaRGB(d, r, g, b); };
}
ctest::Member LightM(int32_t b, int32_t c) {
  return [=](cDIBFilter& f, cDIB& d) { return f.Light(d, b, c); };
}
ctest::Member Stretch(uint8_t method, float t) {
  return [=](cDIBFilter& f, cDIB& d) { return f.HistogramStretch(d, method, t); };
}
const ctest::Member kNormalize = [](cDIBFilter& f, cDIB& d) { return f.HistogramNormalize(d); };
const ctest::Member kLog = [](cDIBFilter& f, cDIB& d) { return f.HistogramLog(d); };
const ctest::Member kRoot = [](cDIBFilter& f, cDIB& d) { return f.HistogramRoot(d); };

std::vector<int> Iota() {
  std::vector<int> v(256);
  for (int i = 0; i < 256; ++i) v[static_cast<size_t>(i)] = i;
  return v;
}

// A grey image of the given levels, one pixel each, w pixels a row.
bool Greys(cDIB& d, const std::vector<int>& levels, int32_t w, int32_t bits = 24) {
  std::vector<uint32_t> px;
  for (int v : levels) px.push_back(Rgb(v, v, v) | (bits == 32 ? 0xFF000000u : 0u));
  return imgtest::MakeImage(d, w, static_cast<int32_t>(levels.size()) / w, bits, px);
}

// The colour a luminance mapping gives when Y becomes newY (u, v kept).
uint32_t WithY(uint32_t c, float newY) {
  cDIBFilter f;
  float Y, u, v;
  f.qRGBtoYUV(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, Y, u, v);
  uint8_t R, G, B;
  f.qYUVtoRGB(newY, u, v, R, G, B);
  return Rgb(R, G, B);
}

TEST(Histogram, GammaTables) {
  EXPECT_EQ(ctest::TablesOf(GammaM(1, 1, 1)).g, Iota());
  const ctest::Tables t = ctest::TablesOf(GammaM(2, 1, 0.5f));
  ctest::ExpectEntries(t.r, {{0, 0}, {1, 16}, {64, 128}, {128, 181}, {200, 226}, {255, 255}}, "gamma 2");
  EXPECT_EQ(t.g, Iota());
  // 255 x (v / 255)^2.
  ctest::ExpectEntries(t.b, {{0, 0}, {16, 1}, {128, 64}, {200, 157}, {255, 255}}, "gamma 0.5");
  // Gamma 0: the curve's limit, black up to 254.
  ctest::ExpectEntries(ctest::TablesOf(GammaM(0, 1, 1)).r, {{0, 0}, {1, 0}, {254, 0}, {255, 255}}, "gamma 0");
  for (float bad : {-0.1f, -5.0f}) {
    for (int ch = 0; ch < 3; ++ch) {
      cDIB d;
      const std::vector<uint32_t> px = ftest::Noise(4, 2, 1);
      ASSERT_TRUE(imgtest::MakeImage(d, 4, 2, 24, px));
      cDIBFilter f;
      ftest::Recorder rec(f);
      EXPECT_FALSE(f.GammaRGB(d, ch == 0 ? bad : 1, ch == 1 ? bad : 1, ch == 2 ? bad : 1));
      EXPECT_EQ(rec.Text(), "");
      EXPECT_EQ(imgtest::ReadPixels(d), px);
    }
  }
}

TEST(Histogram, GammaAgainstImageMagick) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not found";
  std::vector<uint32_t> px;
  for (uint32_t v = 0; v < 256; ++v) px.push_back(Rgb(v, 255 - v, (v * 7) & 0xFF));
  cDIB d, im;
  ASSERT_TRUE(imgtest::MakeImage(d, 16, 16, 24, px));
  ASSERT_TRUE(ftest::ConvertPPM(d, "-channel R -gamma 0.7 -channel G -gamma 1.6 -channel B -gamma 2.3", im));
  cDIBFilter f;
  ASSERT_TRUE(f.GammaRGB(d, 0.7f, 1.6f, 2.3f));
  EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(im));
}

TEST(Histogram, LightAndEmptyGamma) {
  EXPECT_EQ(ctest::TablesOf(LightM(0, 0)).r, Iota());
  ctest::ExpectEntries(ctest::TablesOf(LightM(50, -100)).g, {{0, 178}, {255, 178}}, "contrast -100");
  ctest::ExpectEntries(ctest::TablesOf(LightM(300, -100)).g, {{0, 255}, {99, 255}}, "held to 255");
  // Contrast 100 doubles the distance from 128; brightness shifts.
  ctest::ExpectEntries(ctest::TablesOf(LightM(-10, 100)).b, {{0, 0}, {64, 0}, {100, 62}, {128, 118}, {200, 255}},
                       "contrast 100");
  cDIB d;
  const std::vector<uint32_t> px = ftest::Noise(3, 3, 2);
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, 24, px));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.Gamma(d, 2));
  EXPECT_EQ(rec.Text(), "");
  EXPECT_EQ(imgtest::ReadPixels(d), px);
}

TEST(Histogram, TablesOnPalettesAndTransparency) {
  const ctest::Member members[] = {GammaM(1.7f, 0.6f, 2.2f), LightM(-20, 35), kNormalize, kLog, kRoot,
                                   Stretch(1, 0), Stretch(2, 0.01f)};
  for (size_t k = 0; k < std::size(members); ++k) {
    const std::string name = "member " + std::to_string(k);
    ctest::ExpectPaletteMatchesPixels(members[k], name);
    if (k < 2) {
      ctest::ExpectTransparentPixels(members[k], true, name);
    }
  }
  // 1 bit: gamma and Light map both entries; the histogram members refuse it.
  const ctest::Member all[] = {GammaM(2, 2, 2), LightM(10, 0), kNormalize, kLog, kRoot, Stretch(0, 0)};
  for (size_t k = 0; k < std::size(all); ++k) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, 1, {0, 1, 1, 0}, {0x000000, 0x404040}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_EQ(all[k](f, d), k < 2) << k;
    EXPECT_EQ(rec.Text(), k < 2 ? "B(0,0) P(0) E" : "") << k;
    EXPECT_EQ(d.PAL.GetRGB(1), k == 0 ? 0x808080 : k == 1 ? 0x4A4A4A : 0x404040) << k;
  }
}

TEST(Histogram, StretchValues) {
  // Luminances 50..200, threshold 0: 50 -> 0, 200 -> 255 through the YUV
  // round trip, which keeps greys grey.
  std::vector<int> levels;
  for (int v = 50; v <= 200; ++v) levels.push_back(v);
  levels.push_back(125);
  cDIB d;
  ASSERT_TRUE(Greys(d, levels, 8));
  cDIBFilter f;
  ASSERT_TRUE(f.HistogramStretch(d, 0, 0));
  const std::vector<uint32_t> out = imgtest::ReadPixels(d);
  for (size_t i = 0; i < levels.size(); ++i) {
    const int want = static_cast<int>(std::nearbyint((levels[i] - 50) * 255.0 / 150));
    EXPECT_EQ(out[i], Rgb(want, want, want)) << levels[i];
  }
  // A colour goes through the YUV round trip with its new luminance.
  cDIB c;
  ASSERT_TRUE(imgtest::MakeImage(c, 3, 1, 24, {Rgb(50, 50, 50), Rgb(200, 200, 200), Rgb(180, 90, 60)}));
  ASSERT_TRUE(f.HistogramStretch(c, 7, 0));
  // (180, 90, 60): luminance 113.49 -> 113, entry 63 x 255 / 150 = 107.1 -> 107.
  EXPECT_EQ(imgtest::ReadPixels(c)[2], WithY(Rgb(180, 90, 60), 107));
  // Method 1: every channel through the shared table.
  EXPECT_EQ(ctest::Through(Stretch(1, 0), {Rgb(40, 100, 240), Rgb(60, 50, 30)}),
            (ctest::Colours{Rgb(12, 85, 255), Rgb(36, 24, 0)}));  // low 30, high 240
  // Method 2: a channel that spans 0..255 keeps the identity.
  EXPECT_EQ(ctest::Through(Stretch(2, 0), {Rgb(0, 100, 50), Rgb(255, 200, 150), Rgb(128, 150, 100)}),
            (ctest::Colours{Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(128, 128, 128)}));
}

// A linear stretch of all channels between 60 and 188: ImageMagick's -level
// with the same limits (in 16-bit units).
TEST(Histogram, StretchAgainstImageMagick) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not found";
  std::vector<uint32_t> px = ftest::Noise(32, 16, 12);
  for (uint32_t& p : px) p = Rgb(60 + (p >> 16 & 0xFF) % 129, 60 + (p >> 8 & 0xFF) % 129, 60 + (p & 0xFF) % 129);
  px[0] = Rgb(60, 188, 100);
  cDIB d, im;
  ASSERT_TRUE(imgtest::MakeImage(d, 32, 16, 24, px));
  ASSERT_TRUE(ftest::ConvertPPM(d, "-level 15420,48316", im));
  cDIBFilter f;
  ASSERT_TRUE(f.HistogramStretch(d, 1, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(im));
}

TEST(Histogram, StretchOfGreyRampPalette) {
  // An 8-bit grey ramp: the pixel indices' histogram (60..180) stretches the
  // palette, whatever the method.
  std::vector<uint32_t> ramp(256), idx;
  for (uint32_t i = 0; i < 256; ++i) ramp[i] = Rgb(i, i, i);
  for (uint32_t i = 60; i <= 180; ++i) idx.push_back(i);  // 121 pixels
  for (uint8_t method : {0, 1, 2}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 11, 11, 8, idx, ramp));
    cDIBFilter f;
    f.SetProcessArea(0, 0, 0, 0);
    ASSERT_TRUE(f.HistogramStretch(d, method, 0)) << int(method);
    for (int i : {0, 59, 60, 61, 120, 180, 181, 255}) {
      const int want = std::clamp(static_cast<int>(std::nearbyint((i - 60) * 255.0 / 120)), 0, 255);
      EXPECT_EQ(d.PAL.GetRGB(static_cast<uint8_t>(i)), want * 0x010101) << int(method) << " entry " << i;
    }
  }
}

TEST(Histogram, NormalizeValues) {
  // 100 pixels at 10, one at 30, 9798 at 100, one at 200, 100 at 250:
  // c = 100, low = 30 (the 101st darkest), high = 200 (the 101st brightest).
  std::vector<int> levels(100, 10);
  levels.push_back(30);
  levels.insert(levels.end(), 9798, 100);
  levels.push_back(200);
  levels.insert(levels.end(), 100, 250);
  cDIB d;
  ASSERT_TRUE(Greys(d, levels, 100));
  cDIBFilter f;
  ASSERT_TRUE(f.HistogramNormalize(d));
  const std::vector<uint32_t> out = imgtest::ReadPixels(d);
  const struct {
    size_t at;
    int want;
  } cases[] = {{0, 0}, {100, 0}, {101, 105}, {9899, 254}, {9900, 255}};  // 70 x 254 / 170 = 104.6
  for (const auto& c : cases) EXPECT_EQ(out[c.at], Rgb(c.want, c.want, c.want)) << c.at;
  // Few pixels: the cut points meet, so the first and last used levels count.
  EXPECT_EQ(ctest::Through(kNormalize, {Rgb(20, 20, 20), Rgb(40, 40, 40), Rgb(60, 60, 60)}),
            (ctest::Colours{0, Rgb(127, 127, 127), Rgb(254, 254, 254)}));
}

TEST(Histogram, LogAndRootValues) {
  // A ramp has maxY 255: log k = 255 / ln 256, root k = 128 / ln 256.
  struct Case {
    int v, log, root;
  };
  const Case cases[] = {{0, 0, 0}, {1, 32, 23}, {4, 74, 46}, {100, 212, 231}, {122, 221, 255}, {200, 244, 255}, {255, 255, 255}};
  std::vector<int> levels;
  for (int v = 0; v < 256; ++v) levels.push_back(v);
  for (bool root : {false, true}) {
    cDIB d;
    ASSERT_TRUE(Greys(d, levels, 16));
    cDIBFilter f;
    ASSERT_TRUE(root ? f.HistogramRoot(d) : f.HistogramLog(d));
    const std::vector<uint32_t> out = imgtest::ReadPixels(d);
    for (const Case& c : cases) {
      const int want = root ? c.root : c.log;
      EXPECT_EQ(out[static_cast<size_t>(c.v)], Rgb(want, want, want)) << (root ? "root " : "log ") << c.v;
    }
  }
  // Black stays black (maxY 1, and the YUV pair gives black back).
  EXPECT_EQ(ctest::Through(kLog, {0, 0}), (ctest::Colours{0, 0}));
  // All pixels transparent: maxY stays 1 and nothing changes.
  cDIB t;
  const std::vector<uint32_t> px = {0x00102030, 0x00405060};
  ASSERT_TRUE(imgtest::MakeImage(t, 2, 1, 32, px));
  cDIBFilter f;
  EXPECT_TRUE(f.HistogramRoot(t));
  EXPECT_EQ(imgtest::ReadPixels(t), px);
}

// The members that find nothing to stretch change nothing, return false
// and close their progress.
TEST(Histogram, NothingToStretch) {
  struct Case {
    const char* name;
    ctest::Member m;
    std::vector<uint32_t> px;
  };
  const Case cases[] = {
      {"flat normalise", kNormalize, std::vector<uint32_t>(6, Rgb(10, 20, 30))},
      {"threshold 1", Stretch(0, 1), ftest::Noise(3, 2, 4)},
      {"already full", Stretch(1, 0), {0, 0xFFFFFF, 0x808080, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 24, c.px));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(c.m(f, d)) << c.name;
    EXPECT_EQ(rec.Text(), "B(0,2) P(0) P(1) E") << c.name;
    EXPECT_EQ(imgtest::ReadPixels(d), c.px) << c.name;
  }
}

TEST(Histogram, TwoPassEvents) {
  const ctest::Member members[] = {Stretch(0, 0), Stretch(2, 0), kNormalize, kLog, kRoot};
  for (size_t k = 0; k < std::size(members); ++k) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 100, 24, ftest::Noise(3, 100, 8)));
    cDIBFilter f;
    ftest::Recorder rec(f);
    f.SetProcessArea(0, -1, 5, 90);  // storage rows 9..94, 85 apart
    EXPECT_TRUE(members[k](f, d)) << k;
    EXPECT_EQ(rec.Text(), "B(9,179) P(40) P(80) P(94) P(125) P(165) P(179) E") << k;
    // Other depths: nothing changes, the events come.
    cDIB o;
    ASSERT_TRUE(imgtest::MakeImage(o, 2, 2, 16, {1, 2, 3, 4}));
    ftest::Recorder r2(f);
    f.SetProcessArea(0, -1, 0, -1);
    EXPECT_EQ(members[k](f, o), k != 0) << k;  // the shared stretch finds nothing
    EXPECT_EQ(r2.Text(), k == 0 ? "B(0,2) P(1) E" : "B(0,2) P(1) P(2) E") << k;
    EXPECT_EQ(imgtest::ReadPixels(o), (std::vector<uint32_t>{1, 2, 3, 4}));
  }
}

}  // namespace
