// Blur variants and motion blur against brute-force means of the clipped
// windows, over a table of sizes, radii and rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

int Ch(const Px& px, int W, int x, int y, int c) { return static_cast<int>(px[static_cast<size_t>(y * W + x)] >> (8 * c) & 255); }
int64_t Mean(int64_t s, int64_t n) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(s) / static_cast<double>(n))); }

struct Rect {
  int L, R, T, B;
};

// One rounding of the exact two-dimensional mean; rx, ry the half sizes
// (ry 0: along rows only, rx 0: along columns only).
Px Exact(const Px& px, int W, int H, int rx, int ry, Rect a) {
  Px out = px;
  for (int y = a.T; y <= a.B; ++y)
    for (int x = a.L; x <= a.R; ++x) {
      uint32_t v = px[static_cast<size_t>(y * W + x)] & 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        int64_t s = 0, n = 0;
        for (int yy = std::max(0, y - ry); yy <= std::min(H - 1, y + ry); ++yy)
          for (int xx = std::max(0, x - rx); xx <= std::min(W - 1, x + rx); ++xx, ++n) s += Ch(px, W, xx, yy, c);
        v |= static_cast<uint32_t>(Mean(s, n)) << (8 * c);
      }
      out[static_cast<size_t>(y * W + x)] = v;
    }
  return out;
}

// Horizontal means rounded, then vertical means of those rounded.
Px HorizontalThenVertical(const Px& px, int W, int H, int r, Rect a) {
  Px mid = Exact(px, W, H, r, 0, {a.L, a.R, 0, H - 1});
  Px out = Exact(mid, W, H, 0, r, a);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (y < a.T || y > a.B || x < a.L || x > a.R) out[static_cast<size_t>(y * W + x)] = px[static_cast<size_t>(y * W + x)];
  return out;
}

struct Case {
  int W, H, bits, r;
  Rect a;
};
const Case kCases[] = {
    {23, 17, 24, 1, {0, 22, 0, 16}}, {23, 17, 32, 2, {0, 22, 0, 16}}, {23, 17, 24, 3, {5, 14, 4, 9}},
    {23, 17, 32, 7, {0, 3, 10, 16}}, {12, 12, 24, 5, {3, 8, 3, 8}},   {7, 5, 24, 20, {0, 6, 0, 4}},
    {7, 5, 32, 6, {2, 4, 1, 3}},     {1, 13, 24, 3, {0, 0, 0, 12}},   {13, 1, 32, 3, {0, 12, 0, 0}},
    {1, 1, 24, 1, {0, 0, 0, 0}},     {10, 6, 24, 2, {3, 4, 2, 3}},
};

template <class Fn>
Px Apply(const Case& c, const Px& px, Fn&& fn) {
  cDIB d;
  EXPECT_TRUE(imgtest::MakeImage(d, c.W, c.H, c.bits, px));
  cDIBFilter f;
  f.SetProcessArea(c.a.L, c.a.R, c.a.T, c.a.B);
  fn(f, d);
  return imgtest::ReadPixels(d);
}

TEST(BlurVariants, MatchBruteForceMeans) {
  uint32_t seed = 3;
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.W << "x" << c.H << " bits " << c.bits << " r " << c.r);
    const Px px = ftest::Noise(c.W, c.H, seed++, c.bits == 32);
    const Px exact = Exact(px, c.W, c.H, c.r, c.r, c.a);
    EXPECT_EQ(Apply(c, px, [&](cDIBFilter& f, cDIB& d) { EXPECT_TRUE(f.模糊_Normal_Now(d, c.r)); }), exact);
    EXPECT_EQ(Apply(c, px, [&](cDIBFilter& f, cDIB& d) { EXPECT_TRUE(f.模糊0111(d, c.r)); }), exact);
    EXPECT_EQ(Apply(c, px, [&](cDIBFilter& f, cDIB& d) { EXPECT_TRUE(f.模糊_OLD_New(d, static_cast<int16_t>(c.r))); }),
              HorizontalThenVertical(px, c.W, c.H, c.r, c.a));
    const Px rows = Exact(px, c.W, c.H, c.r, 0, c.a), cols = Exact(px, c.W, c.H, 0, c.r, c.a);
    EXPECT_EQ(Apply(c, px, [&](cDIBFilter& f, cDIB& d) { EXPECT_TRUE(f.运动模糊(d, static_cast<int16_t>(c.r), 0)); }), rows);
    EXPECT_EQ(Apply(c, px, [&](cDIBFilter& f, cDIB& d) { EXPECT_TRUE(f.运动模糊(d, static_cast<int16_t>(c.r), 1)); }), cols);
    EXPECT_EQ(Apply(c, px, [&](cDIBFilter& f, cDIB& d) { EXPECT_FALSE(f.TestBlur(d, static_cast<int16_t>(c.r), 1)); }), rows);
    EXPECT_EQ(Apply(c, px, [&](cDIBFilter& f, cDIB& d) { EXPECT_FALSE(f.TestBlur(d, static_cast<int16_t>(c.r), 2)); }), cols);
  }
}

TEST(BlurVariants, RefusalsAndEvents) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 4, 8, Px(16, 0), {0, 0xFFFFFF}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.模糊ONE2(d, 1));
  EXPECT_FALSE(f.模糊_Normal_Now(d, 1));
  EXPECT_FALSE(f.运动模糊(d, 2, 1));
  EXPECT_TRUE(rec.log.empty());

  cDIB e;
  ASSERT_TRUE(imgtest::MakeImage(e, 5, 3, 24, ftest::Noise(5, 3, 9)));
  const Px before = imgtest::ReadPixels(e);
  EXPECT_FALSE(f.模糊_Normal_Now(e, 0));
  EXPECT_TRUE(rec.log.empty());
  // Motion blur: no Progress at all; another direction blurs nothing.
  EXPECT_TRUE(f.运动模糊(e, 2, 2));
  EXPECT_EQ(rec.Text(), "B(0,2) E");
  EXPECT_EQ(imgtest::ReadPixels(e), before);
  rec.log.clear();
  f.DisableProgress = true;
  EXPECT_TRUE(f.运动模糊(e, 2, 0));
  EXPECT_TRUE(rec.log.empty());
  // The fixed 3 x 3 blur still closes with Progress while disabled.
  EXPECT_TRUE(f.模糊ONE2(e, 1));
  EXPECT_EQ(rec.Text(), "P(1)");
  // The exact two-pass blur tells its timing even while disabled.
  int told = 0;
  f.TimingMessage = [&](int32_t) { ++told; };
  EXPECT_TRUE(f.模糊0111(e, 1));
  EXPECT_EQ(told, 1);
}

TEST(BlurVariants, FixedThreeByThree) {
  // 4 x 3, one channel varying: inner pixels are 3 x 3 means, edge pixels
  // six-pixel means, corners unchanged; alpha is blurred too.
  const Px px = {0x10000000 | 0, 0x20000000 | 10, 0x30000000 | 20, 0x40000000 | 30,  //
                 0x50000000 | 40, 0x60000000 | 50, 0x70000000 | 60, 0x80000000 | 70,  //
                 0x90000000 | 80, 0xA0000000 | 90, 0xB0000000 | 100, 0xC0000000 | 110};
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, 32, px));
  cDIBFilter f;
  ASSERT_TRUE(f.模糊ONE2(d, 1));
  const Px out = imgtest::ReadPixels(d);
  auto at = [&](int x, int y) { return out[static_cast<size_t>(y * 4 + x)]; };
  EXPECT_EQ(at(0, 0), px[0]);
  EXPECT_EQ(at(3, 2), px[11]);
  // (1, 1): blue mean of 0,10,20,40,50,60,80,90,100 = 50; alpha mean of 0x10..0xB0 columns 0..2 = 0x60.
  EXPECT_EQ(at(1, 1), 0x60000000u | 50);
  // (0, 1): columns 0, 1 of rows 0..2: (0+10+40+50+80+90)/6 = 45; alpha (0x10+0x20+0x50+0x60+0x90+0xA0)/6 = 0x58.
  EXPECT_EQ(at(0, 1), 0x58000000u | 45);
  // (1, 0) top row: rows 0, 1 of columns 0..2: (0+10+20+40+50+60)/6 = 30; alpha 0x40.
  EXPECT_EQ(at(1, 0), 0x40000000u | 30);

  // pStyle 2 divides the inner sums by 25.
  cDIB e;
  ASSERT_TRUE(imgtest::MakeImage(e, 3, 3, 24, Px(9, 100)));
  ASSERT_TRUE(f.模糊ONE2(e, 2));
  EXPECT_EQ(imgtest::ReadPixels(e)[4], 36u);  // 900 / 25
  // 模糊ONE leaves the outer rows and columns alone.
  cDIB g;
  ASSERT_TRUE(imgtest::MakeImage(g, 4, 3, 32, px));
  ASSERT_TRUE(f.模糊ONE(g, 1));
  const Px og = imgtest::ReadPixels(g);
  EXPECT_EQ(og[0], px[0]);
  EXPECT_EQ(og[4], px[4]);
  EXPECT_EQ(og[5], 0x60000000u | 50);  // colours blurred, alpha kept
}

TEST(BlurVariants, FixedThreeByThreeOnOnePixelWideImages) {
  // One column: each inner pixel takes the mean of itself and the pixels
  // above and below; the ends stay. Nothing is read beside the column.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 1, 4, 24, {0, 30, 0, 90}));
  cDIBFilter f;
  ASSERT_TRUE(f.模糊ONE2(d, 1));
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{0, 10, 40, 90}));
  cDIB r;
  ASSERT_TRUE(imgtest::MakeImage(r, 4, 1, 24, {0, 30, 0, 90}));
  ASSERT_TRUE(f.模糊ONE2(r, 1));
  EXPECT_EQ(imgtest::ReadPixels(r), (Px{0, 10, 40, 90}));
  cDIB one;
  ASSERT_TRUE(imgtest::MakeImage(one, 1, 1, 32, {0x12345678}));
  ASSERT_TRUE(f.模糊ONE2(one, 1));
  EXPECT_EQ(imgtest::ReadPixels(one), (Px{0x12345678}));
}


TEST(BlurVariants, FixedThreeByThreeOnRandomImages) {
  // Inner pixels: the 3 x 3 sum over (2 p + 1)^2, rounded and capped at
  // 255; edge pixels: six-pixel means; corners kept. Every channel.
  const int W = 37, H = 23;
  uint32_t seed = 99;
  for (int bits : {24, 32})
    for (int p : {0, 1, 2, 7}) {
      Px px(W * H);
      for (auto& v : px) {
        seed = seed * 1664525u + 1013904223u;
        v = bits == 32 ? seed : seed & 0xFFFFFFu;
      }
      cDIB d;
      ASSERT_TRUE(imgtest::MakeImage(d, W, H, bits, px));
      cDIBFilter f;
      ASSERT_TRUE(f.模糊ONE2(d, static_cast<int16_t>(p)));
      const Px out = imgtest::ReadPixels(d);
      const double D = (2.0 * p + 1) * (2.0 * p + 1);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const bool ex = x == 0 || x == W - 1, ey = y == 0 || y == H - 1;
          uint32_t want = px[static_cast<size_t>(y * W + x)];
          if (!(ex && ey)) {
            want = 0;
            for (int c = 0; c < bits / 8; ++c) {
              int64_t s = 0, n = 0;
              for (int yy = std::max(0, y - 1); yy <= std::min(H - 1, y + 1); ++yy)
                for (int xx = std::max(0, x - 1); xx <= std::min(W - 1, x + 1); ++xx, ++n) s += Ch(px, W, xx, yy, c);
              const double q = std::nearbyint(static_cast<double>(s) / (ex || ey ? static_cast<double>(n) : D));
              want |= static_cast<uint32_t>(std::min(255.0, q)) << (8 * c);
            }
          }
          ASSERT_EQ(out[static_cast<size_t>(y * W + x)], want) << bits << " bits, p " << p << " at " << x << "," << y;
        }
    }
}

}  // namespace
