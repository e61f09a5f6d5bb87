#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

enum M { Mean, Fixed, Best, Entropy, Otsu, PTile };

// A one-row grey picture of the given levels (the luminance of a grey is its
// level).
void Greys(cDIB& d, const std::vector<int>& levels) {
  std::vector<uint32_t> px;
  for (int v : levels) px.push_back(static_cast<uint32_t>(v) * 0x010101u);
  ASSERT_TRUE(imgtest::MakeImage(d, static_cast<int32_t>(px.size()), 1, 24, px));
}

bool Binarize(cDIBFilter& f, cDIB& d, M m, uint8_t threshold, float tile = 0.5f) {
  switch (m) {
    case Mean: return f.二值化(d, kBlack, kWhite);
    case Fixed: return f.二值化_阈值(d, threshold, kBlack, kWhite);
    case Best: return f.二值化_BestThreshold(d, kBlack, kWhite);
    case Entropy: return f.二值化_MaxEntropy(d, kBlack, kWhite);
    case Otsu: return f.二值化_Otsu(d, kBlack, kWhite);
    case PTile: return f.二值化_PTile(d, tile, kBlack, kWhite);
  }
  return false;
}

// "B" and "W" per pixel.
std::string Pattern(const cDIB& d) {
  std::string s;
  for (uint32_t v : imgtest::ReadPixels(d)) s += (v & 0xFFFFFF) == kWhite ? 'W' : (v & 0xFFFFFF) == 0 ? 'B' : '?';
  return s;
}

struct Hist {
  const char* name;
  std::vector<int> levels;
  uint8_t threshold;  // for the fixed threshold
  // Mean, Fixed, Best, Entropy, Otsu, PTile(0.5)
  const char* expect[6];
};

// Thresholds worked out by hand:
//  two clusters: mean 120, range middle 120, entropy peaks from 40 (ln 4 +
//   ln 4), Otsu's measure peaks at 40 (4 x 215^2 + 4 x 25^2), half the
//   pixels lie up to 40;
//  skewed: mean 68.75, middle 140, entropy peaks on 60..89 (0.4506 +
//   ln 2), Otsu peaks at 90 (62500 + 7 x 42.86^2), five of eight pixels at 30;
//  half black, half white and one level: as the image class relies on.
const Hist kHists[] = {
    {"two clusters", {10, 20, 30, 40, 200, 210, 220, 230}, 25,
     {"BBBBWWWW", "BBWWWWWW", "BBBBWWWW", "BBBWWWWW", "BBBBWWWW", "BBBWWWWW"}},
    {"skewed", {30, 30, 30, 30, 30, 60, 90, 250}, 90,
     {"BBBBBBWW", "BBBBBBWW", "BBBBBBBW", "BBBBBWWW", "BBBBBBBW", "WWWWWWWW"}},
    {"half black half white", {0, 0, 255, 255}, 255, {"BBWW", "BBWW", "BBWW", "BBWW", "BBWW", "WWWW"}},
    {"one level 77", {77, 77, 77}, 0, {"WWW", "WWW", "WWW", "WWW", "WWW", "WWW"}},
    {"one level 0", {0, 0, 0}, 0, {"WWW", "WWW", "WWW", "WWW", "BBB", "WWW"}},
};

TEST(Binarize, SixThresholdsOnSyntheticHistograms) {
  for (const Hist& h : kHists) {
    for (int m = Mean; m <= PTile; ++m) {
      cDIB d;
      Greys(d, h.levels);
      cDIBFilter f;
      EXPECT_TRUE(Binarize(f, d, static_cast<M>(m), h.threshold));
      EXPECT_EQ(Pattern(d), h.expect[m]) << h.name << ", method " << m;
    }
  }
}

TEST(Binarize, LuminanceRoundsAndColoursAreWritten) {
  // (255, 0, 0): 76.245 -> 76; (0, 255, 0): 149.685 -> 150.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {0xFF0000, 0x00FF00}));
  cDIBFilter f;
  // Colours 0x00BBGGRR: "black" blue, "white" yellow.
  ASSERT_TRUE(f.二值化_阈值(d, 77, 0xFF0000, 0x00FFFF));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x0000FF, 0xFFFF00}));
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {0xFF0000, 0x00FF00}));
  ASSERT_TRUE(f.二值化_阈值(d, 76, kBlack, kWhite));
  EXPECT_EQ(Pattern(d), "WW");
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {0xFF0000, 0x00FF00}));
  ASSERT_TRUE(f.二值化_阈值(d, 150, kBlack, kWhite));
  EXPECT_EQ(Pattern(d), "BW");
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {0xFF0000, 0x00FF00}));
  ASSERT_TRUE(f.二值化_阈值(d, 151, kBlack, kWhite));
  EXPECT_EQ(Pattern(d), "BB");
}

TEST(Binarize, PTileClampsItsFraction) {
  cDIBFilter f;
  cDIB d;
  Greys(d, {10, 50, 90, 200});
  float tile = -1;
  ASSERT_TRUE(f.二值化_PTile(d, tile, kBlack, kWhite));
  EXPECT_EQ(tile, 0.0f);
  EXPECT_EQ(Pattern(d), "WWWW");
  Greys(d, {10, 50, 90, 200});
  tile = 2;
  ASSERT_TRUE(f.二值化_PTile(d, tile, kBlack, kWhite));
  EXPECT_EQ(tile, 1.0f);
  EXPECT_EQ(Pattern(d), "BBBW");  // T is the largest level present
  Greys(d, {10, 50, 90, 200});
  tile = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(f.二值化_PTile(d, tile, kBlack, kWhite));
  EXPECT_EQ(tile, 0.0f);
}

TEST(Binarize, TransparentPixelsEndOpaqueWhiteAndLowerTheMean) {
  // Levels 100 and 200 opaque, two transparent pixels: N = 4, so the mean is
  // 75 and both opaque pixels are white; every pixel ends with alpha 255.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, 32, {0xFF646464, 0x00000000, 0xFFC8C8C8, 0x00123456}));
  cDIBFilter f;
  ASSERT_TRUE(f.二值化(d, kBlack, kWhite));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>(4, 0xFFFFFFFF)));
  // Without them the mean is 150 and level 100 turns black.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 32, {0x80646464, 0xFFC8C8C8}));
  ASSERT_TRUE(f.二值化(d, kBlack, kWhite));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF}));
}

TEST(Binarize, OtherDepthsRefusedWithoutEvents) {
  for (int bits : {1, 4, 8, 16}) {
    cDIB d;
    ASSERT_TRUE(d.Create(4, 4, bits));
    std::vector<uint32_t> before = imgtest::ReadPixels(d);
    for (int m = Mean; m <= PTile; ++m) {
      cDIBFilter f;
      ftest::Recorder rec(f);
      EXPECT_FALSE(Binarize(f, d, static_cast<M>(m), 128)) << bits << " bits, method " << m;
      EXPECT_TRUE(rec.log.empty());
    }
    EXPECT_EQ(imgtest::ReadPixels(d), before);
  }
  cDIB empty;
  cDIBFilter f;
  EXPECT_FALSE(f.二值化_Otsu(empty, kBlack, kWhite));
}

TEST(Binarize, ProgressOfOneAndTwoPasses) {
  // Rectangle rows 10..89 of 100: storage rows 10..89, span 79.
  struct Case {
    M m;
    const char* log;
  } cases[] = {
      {Mean, "B(10,168) P(40) P(80) P(89) P(119) P(159) P(168) E"},
      {Otsu, "B(10,168) P(40) P(80) P(119) P(159) P(168) E"},
      {PTile, "B(10,168) P(40) P(80) P(119) P(159) P(168) E"},
      {Fixed, "B(10,89) P(40) P(80) E"},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(d.Create(8, 100, 24, 0x808080));
    cDIBFilter f;
    f.SetProcessArea(2, 5, 10, 89);
    ftest::Recorder rec(f);
    ASSERT_TRUE(Binarize(f, d, c.m, 100));
    EXPECT_EQ(rec.Text(), c.log) << c.m;
  }
}

TEST(Binarize, OnlyTheRectangleChanges) {
  cDIB d;
  ASSERT_TRUE(d.Create(4, 3, 24, 0x404040));
  cDIBFilter f;
  f.SetProcessArea(1, 2, 1, 1);
  ASSERT_TRUE(f.二值化_阈值(d, 200, kBlack, kWhite));
  const std::vector<uint32_t> px = imgtest::ReadPixels(d);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(px[i], (i == 5 || i == 6) ? 0u : 0x404040u) << i;
}

// Plain threshold against ImageMagick: grey by the same weights, then
// -threshold between the levels T - 1 and T. Pixels whose luminance is an
// exact half are rounded by each program its own way and are left out.
TEST(Binarize, FixedThresholdMatchesImageMagick) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not installed";
  const int32_t W = 96, H = 64;
  const std::vector<uint32_t> px = ftest::Noise(W, H, 7);
  for (int T : {1, 100, 128, 255}) {
    cDIB d, ref;
    ASSERT_TRUE(imgtest::MakeImage(d, W, H, 24, px));
    const std::string args = "-fx '0.299*r+0.587*g+0.114*b' -threshold " + std::to_string((T - 0.5) * 257);
    ASSERT_TRUE(ftest::ConvertPPM(d, args, ref));
    cDIBFilter f;
    ASSERT_TRUE(f.二值化_阈值(d, static_cast<uint8_t>(T), kBlack, kWhite));
    const std::vector<uint32_t> ours = imgtest::ReadPixels(d), theirs = imgtest::ReadPixels(ref);
    int compared = 0;
    for (size_t i = 0; i < px.size(); ++i) {
      const uint32_t r = px[i] >> 16 & 255, g = px[i] >> 8 & 255, b = px[i] & 255;
      if ((299 * r + 587 * g + 114 * b) % 1000 == 500) continue;
      ++compared;
      EXPECT_EQ(ours[i], theirs[i]) << "T " << T << " pixel " << i;
    }
    EXPECT_GT(compared, W * H * 9 / 10);
  }
}

}  // namespace
