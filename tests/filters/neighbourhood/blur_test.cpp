// The box blur: windows cut to the image, a vertical then a horizontal pass,
// each rounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ftest::Rgb;

// The blur as stated, pixel by pixel: pixels are 0xAARRGGBB, top row first;
// rectangle in picture coordinates, already inside the image.
std::vector<uint32_t> Reference(const std::vector<uint32_t>& px, int W, int H, int r, int L, int R, int T, int B) {
  auto ch = [&](int x, int y, int c) { return static_cast<int64_t>(px[static_cast<size_t>(y * W + x)] >> (8 * c) & 255); };
  auto mean = [](int64_t s, int64_t n) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(s) / n)); };
  std::vector<int64_t> mid(static_cast<size_t>(W * H * 3));
  for (int y = T; y <= B; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        int64_t s = 0, n = 0;
        for (int yy = std::max(0, y - r); yy <= std::min(H - 1, y + r); ++yy, ++n) s += ch(x, yy, c);
        mid[static_cast<size_t>((y * W + x) * 3 + c)] = mean(s, n);
      }
  std::vector<uint32_t> out = px;
  for (int y = T; y <= B; ++y)
    for (int x = L; x <= R; ++x) {
      uint32_t v = px[static_cast<size_t>(y * W + x)] & 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        int64_t s = 0, n = 0;
        for (int xx = std::max(0, x - r); xx <= std::min(W - 1, x + r); ++xx, ++n)
          s += mid[static_cast<size_t>((y * W + xx) * 3 + c)];
        v |= static_cast<uint32_t>(mean(s, n)) << (8 * c);
      }
      out[static_cast<size_t>(y * W + x)] = v;
    }
  return out;
}

std::vector<uint32_t> Blur(const std::vector<uint32_t>& px, int W, int H, int bits, int r, int L = 0, int R = -1,
                           int T = 0, int B = -1) {
  cDIB d;
  EXPECT_TRUE(imgtest::MakeImage(d, W, H, bits, px));
  cDIBFilter f;
  f.SetProcessArea(L, R, T, B);
  EXPECT_TRUE(f.模糊(d, r));
  return imgtest::ReadPixels(d);
}

TEST(Blur, HandWorkedMeans) {
  // Radius 2 along one row: the left pixel averages 3 columns, the middle 5.
  EXPECT_EQ(Blur({0, 30, 60, 90, 120}, 5, 1, 24, 2), (std::vector<uint32_t>{30, 45, 60, 75, 90}));
  // Halves go to the even neighbour.
  EXPECT_EQ(Blur({0, 1}, 2, 1, 24, 1), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(Blur({1, 2}, 2, 1, 24, 1), (std::vector<uint32_t>{2, 2}));
  // Rounded twice: columns (0, 1) and (2, 3) give 0 and 2, then 1; the mean
  // of the four would be 1.5.
  EXPECT_EQ(Blur({0, 2, 1, 3}, 2, 2, 24, 1), (std::vector<uint32_t>{1, 1, 1, 1}));
  // A radius beyond both sizes: one colour, the mean of the column means.
  EXPECT_EQ(Blur({Rgb(0, 10, 255), Rgb(0, 20, 255), Rgb(3, 30, 0), Rgb(4, 40, 0), Rgb(8, 50, 0), Rgb(9, 60, 0)}, 3, 2,
                 24, 500),
            std::vector<uint32_t>(6, Rgb(4, 35, 85)));
}

TEST(Blur, MatchesTheStatedMeans) {
  struct Case {
    int W, H, bits, r, L, R, T, B;
  };
  const Case cases[] = {
      {23, 17, 24, 1, 0, 22, 0, 16},  {23, 17, 32, 2, 0, 22, 0, 16},  {23, 17, 24, 3, 5, 14, 4, 9},
      {23, 17, 24, 7, 0, 3, 10, 16},  {30, 12, 32, 5, 1, 28, 5, 6},   {12, 12, 24, 5, 3, 8, 3, 8},
      {12, 12, 24, 6, 0, 11, 0, 11},  {9, 40, 24, 4, 7, 8, 0, 39},   {40, 9, 32, 4, 0, 39, 7, 8},
      {7, 5, 24, 20, 0, 6, 0, 4},     {7, 5, 32, 6, 2, 4, 1, 3},      {1, 13, 24, 3, 0, 0, 0, 12},
      {13, 1, 32, 3, 0, 12, 0, 0},    {1, 1, 24, 1, 0, 0, 0, 0},
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const std::vector<uint32_t> px = ftest::Noise(c.W, c.H, ++seed, c.bits == 32);
    const std::vector<uint32_t> in24 = [&] {
      std::vector<uint32_t> v = px;
      if (c.bits == 24)
        for (uint32_t& p : v) p &= 0xFFFFFF;
      return v;
    }();
    const std::vector<uint32_t> want = Reference(in24, c.W, c.H, c.r, c.L, c.R, c.T, c.B);
    EXPECT_EQ(Blur(in24, c.W, c.H, c.bits, c.r, c.L, c.R, c.T, c.B), want)
        << c.W << "x" << c.H << " " << c.bits << " r " << c.r << " rect " << c.L << ".." << c.R << ", " << c.T
        << ".." << c.B;
  }
}

TEST(Blur, RefusalsAndEvents) {
  const std::vector<uint32_t> px = ftest::Noise(4, 81, 9);
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 81, 24, px));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.模糊(d, 0));
  EXPECT_FALSE(f.模糊(d, -3));
  cDIB p8, none;
  ASSERT_TRUE(imgtest::MakeImage(p8, 2, 1, 8, {0, 1}, {0, 0xFFFFFF}));
  EXPECT_FALSE(f.模糊(p8, 1));
  EXPECT_FALSE(f.模糊(none, 1));
  EXPECT_EQ(rec.Text(), "");
  EXPECT_EQ(imgtest::ReadPixels(d), px);
  // Both passes in one range, no row reports.
  f.SetProcessArea(0, -1, 1, 70);  // storage rows 10..79
  EXPECT_TRUE(f.模糊(d, 3));
  EXPECT_EQ(rec.Text(), "B(10,148) E");
  rec.log.clear();
  f.DisableProgress = true;
  EXPECT_TRUE(f.模糊(d, 3));
  EXPECT_EQ(rec.Text(), "");
}

TEST(Blur, AlphaStaysAndTransparentPixelsTakePart) {
  // 32 bits: the alpha bytes keep their values; a transparent pixel is
  // blurred and counts in its neighbours' means.
  EXPECT_EQ(Blur({0x00000000, 0xFF000090, 0x80000030}, 3, 1, 32, 1),
            (std::vector<uint32_t>{0x00000048, 0xFF000040, 0x80000060}));
}

}  // namespace
