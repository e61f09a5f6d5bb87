// Sharpen, custom kernel, edge operators, mosaic, dilation and erosion,
// exclusive-or looks, noise, glow and the drawing looks: values worked by
// hand from their definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <cmath>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;
using ftest::Flat;
using ftest::Grey;

TEST(Sharpen, FlatAreasKeepEdgesMove) {
  cDIB d;
  // Row 0 (top) 200s, rows below 100s; 3 x 3.
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, 24, {Grey(200), Grey(200), Grey(200), Grey(100), Grey(100), Grey(100),
                                               Grey(100), Grey(100), Grey(100)}));
  cDIBFilter f;
  ASSERT_TRUE(f.锐化(d, 150));
  const Px out = imgtest::ReadPixels(d);
  // (0, 1): v 100, neighbours right 100, above 200, above-right 200:
  // 100 x 2.5 - 500 x 0.5 = 0.
  EXPECT_EQ(out[3], Grey(0));
  EXPECT_EQ(out[6], Grey(100));  // flat below
  EXPECT_EQ(out[0], Grey(200));  // top row untouched
  EXPECT_EQ(out[5], Grey(100));  // right column untouched
}

TEST(CustomKernel, BordersZeroKernelAndShift) {
  cDIBFilter::Kernel5x5 k{};
  k[12] = 5;
  k[7] = k[11] = k[13] = k[17] = -1;
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 4, 24, Flat(4, 4, Grey(50))));
  cDIBFilter f;
  ASSERT_TRUE(f.自定(d, k, 1, 0));
  const Px out = imgtest::ReadPixels(d);
  EXPECT_EQ(out[0], Grey(150));  // corner: 5v - 2v
  EXPECT_EQ(out[1], Grey(100));  // edge: 5v - 3v
  EXPECT_EQ(out[5], Grey(50));   // inside: flat

  // A tap two image rows below: the two bottom rows fall outside and become
  // the offset.
  cDIBFilter::Kernel5x5 s{};
  s[2] = 1;
  cDIB e;
  ASSERT_TRUE(imgtest::MakeImage(e, 1, 4, 24, {10, 20, 30, 40}));
  ASSERT_TRUE(f.自定(e, s, 0, 0));
  EXPECT_EQ(imgtest::ReadPixels(e), (Px{30, 40, 0, 0}));
  ASSERT_TRUE(f.自定(e, k, 1, 20000));  // offset capped at 9999
  EXPECT_EQ(imgtest::ReadPixels(e), Px(4, 0xFFFFFF));

  // All weights 0: false, unchanged, and the progress that began ends.
  ftest::Recorder rec(f);
  const Px before = imgtest::ReadPixels(d);
  EXPECT_FALSE(f.自定(d, cDIBFilter::Kernel5x5{}, 1, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), before);
  EXPECT_EQ(rec.Text(), "B(0,3) E");
}

// A wide 32-bit row (every byte, alpha too, is convolved) through the three
// ways a sum is turned into a byte: 16-bit sums with a quotient table, 32-bit
// sums with a table, and 32-bit sums divided one by one. The same quotients
// each time: 10 + (3 v - u) / 2, u the same byte of the right neighbour
// (0 past the right edge), halves to even, clamped.
TEST(CustomKernel, WideRowEverySumPath) {
  constexpr int W = 37;
  Px row(W);
  for (int x = 0; x < W; ++x) {
    const uint32_t v = static_cast<uint32_t>(x * 37 % 256);
    row[static_cast<size_t>(x)] = v << 24 | (255 - v) << 16 | (v * 3 % 256) << 8 | static_cast<uint32_t>(x % 2 * 7);
  }
  auto byteOf = [](uint32_t p, int c) { return static_cast<int>(p >> (8 * c) & 0xFF); };
  Px want(W);
  for (int x = 0; x < W; ++x) {
    uint32_t o = 0;
    for (int c = 0; c < 4; ++c) {
      const int v = byteOf(row[static_cast<size_t>(x)], c);
      const int u = x + 1 < W ? byteOf(row[static_cast<size_t>(x + 1)], c) : 0;
      const int q = std::clamp(static_cast<int>(std::nearbyint(10 + (3 * v - u) / 2.0)), 0, 255);
      o |= static_cast<uint32_t>(q) << (8 * c);
    }
    want[static_cast<size_t>(x)] = o;
  }
  // Worked by hand: v 10, u 1 gives 10 + 14.5, to even 24; v 0, u 7: 6.5 to 6.
  EXPECT_EQ(std::nearbyint(10 + (3 * 10 - 1) / 2.0), 24);
  EXPECT_EQ(std::nearbyint(10 + (3 * 0 - 7) / 2.0), 6);
  const struct {
    int16_t centre, right, scale;
  } cases[] = {{3, -1, 2}, {300, -100, 200}, {6000, -2000, 4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centre);
    cDIBFilter::Kernel5x5 k{};
    k[12] = c.centre;
    k[13] = c.right;
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, W, 1, 32, row));
    cDIBFilter f;
    ASSERT_TRUE(f.自定(d, k, c.scale, 10));
    EXPECT_EQ(imgtest::ReadPixels(d), want);
  }
}

// One row of the edge table: a 3 x 3 image (channel values given top row
// first) and the expected centre value in each mode.
struct EdgeCase {
  int type;
  std::array<int, 9> px;  // picture rows top to bottom
  int mode, strength, centre;
};

TEST(Edges, OperatorTable) {
  const std::array<int, 9> step = {0, 0, 90, 0, 0, 90, 0, 0, 90};  // right column bright
  const std::array<int, 9> flat = {60, 60, 60, 60, 60, 60, 60, 60, 60};
  const std::array<int, 9> below = {0, 0, 0, 0, 40, 0, 0, 100, 0};  // a pixel below the centre
  const EdgeCase cases[] = {
      {1, step, 0, 0, 0},        // left neighbour equal
      {2, below, 0, 0, 60},      // |100 - 40|
      {3, flat, 0, 0, 0},
      {12, flat, 0, 0, 0},       // Laplace1 on flat
      {14, flat, 0, 0, 60},      // Laplace3 keeps flat
      {13, below, 0, 0, 220},    // 8 x 40 - 100
      {16, step, 0, 0, 255},     // Sobel 360, capped
      {17, step, 0, 0, 255},     // Prewitt 270
      {21, step, 0, 0, 255},
      {20, step, 0, 0, 180},     // Roberts: |right - above| + |centre - above-right|
      {24, step, 0, 0, 255},
      {25, flat, 0, 0, 0},       // Kirsch on flat
      {22, flat, 0, 0, 0},
      {2, below, 2, 50, 70},     // 40 + round(30)
      {2, below, 1, 50, 50},     // round(30) + round(20)
      {2, below, 1, 100, 60},    // as mode 0
      {2, below, 2, 0, 40},      // unchanged
      {2, below, 3, 50, 0},      // any other mode: 0
      {0, below, 0, 0, 40},      // no operator
      {18, below, 0, 0, 40},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " mode " << c.mode << " strength " << c.strength);
    // A 5 x 5 image whose centre 3 x 3 is the case (the operators leave the
    // outer ring alone); the ring copies the nearest case pixel.
    Px px(25);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        const int cx = std::clamp(x - 1, 0, 2), cy = std::clamp(y - 1, 0, 2);
        px[static_cast<size_t>(y * 5 + x)] = Grey(static_cast<uint32_t>(c.px[static_cast<size_t>(cy * 3 + cx)]));
      }
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 5, 5, 24, px));
    cDIBFilter f;
    ftest::Recorder rec(f);
    ASSERT_TRUE(f.边缘增强(d, c.type, static_cast<uint8_t>(c.mode), static_cast<uint8_t>(c.strength)));
    const Px out = imgtest::ReadPixels(d);
    EXPECT_EQ(out[12], Grey(static_cast<uint32_t>(c.centre)));
    EXPECT_EQ(out[0], px[0]);  // outer ring unchanged
    EXPECT_EQ(rec.log.back(), "E");
  }
}

// Operator 21, |vertical| + |horizontal| Sobel, on a wide 32-bit picture: a
// 5 x 3 pattern at its left and at its right end, zeros between. Blue
// (rows top to bottom) 10 20 30 40 50 / 15 25 45 60 80 / 20 40 70 90 100;
// green 0 except 10 at (1, 1) and 30 at (4, 2); red 77 everywhere; alpha 200.
// Centre columns 1, 2, 3 of the pattern: blue 130 + 90 = 220, 140 + 150 =
// 290, 120 + 190 = 310; green 0, 20, 30 + 30 = 60; red 0. Pixels of alpha 0
// are left alone, alpha is never changed.
TEST(Edges, SobelWideRows) {
  constexpr int W = 41, H = 3;
  const int blue[3][5] = {{10, 20, 30, 40, 50}, {15, 25, 45, 60, 80}, {20, 40, 70, 90, 100}};
  const int green[3][5] = {{0, 0, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 0, 0, 0, 30}};
  auto pixel = [](uint32_t a, int r, int g, int b) {
    return a << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
  };
  for (const int at : {0, W - 5}) {
    for (const int bits : {32, 24}) {
      SCOPED_TRACE(::testing::Message() << "pattern at " << at << ", " << bits << " bits");
      Px px(static_cast<size_t>(W * H), pixel(200, 77, 0, 0));
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < 5; ++x) px[static_cast<size_t>(y * W + at + x)] = pixel(200, 77, green[y][x], blue[y][x]);
      if (bits == 32) px[static_cast<size_t>(W + at + 2)] &= 0x00FFFFFF;  // the middle pixel transparent
      if (bits == 24)
        for (uint32_t& p : px) p &= 0xFFFFFF;
      cDIB d;
      ASSERT_TRUE(imgtest::MakeImage(d, W, H, bits, px));
      cDIBFilter f;
      ASSERT_TRUE(f.边缘增强(d, 21, 0, 0));
      const Px out = imgtest::ReadPixels(d);
      const uint32_t a = bits == 32 ? 200 : 0;
      EXPECT_EQ(out[static_cast<size_t>(W + at + 1)], pixel(a, 0, 0, 220));
      EXPECT_EQ(out[static_cast<size_t>(W + at + 2)], bits == 32 ? px[static_cast<size_t>(W + at + 2)] : pixel(a, 0, 20, 255));
      EXPECT_EQ(out[static_cast<size_t>(W + at + 3)], pixel(a, 0, 60, 255));
      EXPECT_EQ(out[static_cast<size_t>(W + 20)], pixel(a, 0, 0, 0));  // flat red: no edge
      EXPECT_EQ(out[static_cast<size_t>(at)], px[static_cast<size_t>(at)]);  // top row untouched
      // Edge enhancement, strength 50: round(m / 2) + the value, capped.
      cDIB e;
      ASSERT_TRUE(imgtest::MakeImage(e, W, H, bits, px));
      ASSERT_TRUE(f.边缘增强(e, 21, 2, 50));
      const Px more = imgtest::ReadPixels(e);
      EXPECT_EQ(more[static_cast<size_t>(W + at + 1)], pixel(a, 77, 10, 135));
      EXPECT_EQ(more[static_cast<size_t>(W + at + 3)], pixel(a, 77, 30, 215));
    }
  }
}

// Mosaic on a 10 x 10 gradient with cell size 4: the pixel at (x, y) has
// red x and green y.
Px Gradient(int W, int H) {
  Px px(static_cast<size_t>(W * H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) px[static_cast<size_t>(y * W + x)] = static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 10) << 8;
  return px;
}

TEST(Mosaic, CellsSamplesAndGaps) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 10, 10, 24, Gradient(10, 10)));
  cDIBFilter f;
  ASSERT_TRUE(f.Mozaic(d, 4, 0));
  const Px out = imgtest::ReadPixels(d);
  auto at = [&](int x, int y) { return out[static_cast<size_t>(y * 10 + x)]; };
  auto g = [](int x, int y) { return static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 10) << 8; };
  EXPECT_EQ(at(0, 0), g(2, 2));
  EXPECT_EQ(at(7, 3), g(6, 2));
  EXPECT_EQ(at(8, 0), g(9, 2));   // right column cell: offset (1, 2)
  EXPECT_EQ(at(0, 9), g(2, 9));   // bottom row cell: offset (2, 1)
  EXPECT_EQ(at(9, 9), g(9, 9));   // corner: offset (1, 1)

  // Gap 1: the frame keeps its pixels.
  cDIB e;
  ASSERT_TRUE(imgtest::MakeImage(e, 10, 10, 24, Gradient(10, 10)));
  ASSERT_TRUE(f.Mozaic(e, 4, 1));
  const Px oe = imgtest::ReadPixels(e);
  EXPECT_EQ(oe[0], g(0, 0));
  EXPECT_EQ(oe[11], g(2, 2));
  EXPECT_EQ(oe[33], g(3, 3));

  // Cell 8, gap 2, 20 wide: the 4-wide right cells paint nothing; a 19-wide
  // rectangle leaves a 3-wide remainder that stays too (nothing outside).
  for (int R : {19, 18}) {
    cDIB m;
    ASSERT_TRUE(imgtest::MakeImage(m, 24, 8, 24, Gradient(24, 8)));
    const Px before = imgtest::ReadPixels(m);
    cDIBFilter g2;
    g2.SetProcessArea(0, R, 0, 7);
    ASSERT_TRUE(g2.MozaicDIBAdv(m, 8, 2));
    const Px om = imgtest::ReadPixels(m);
    for (int y = 0; y < 8; ++y)
      for (int x = 16; x < 24; ++x) EXPECT_EQ(om[static_cast<size_t>(y * 24 + x)], before[static_cast<size_t>(y * 24 + x)]) << x << "," << y;
  }
}

TEST(Mosaic, ColoursAndProgress) {
  // MozaicDIB: sample 100 with neighbours summing to 1000 -> 112.
  Px px = Flat(3, 3, 125);
  px[4] = 100;
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) px[static_cast<size_t>(i)] = 125;
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, 24, px));
  cDIBFilter f;
  ASSERT_TRUE(f.MozaicDIB(d, 4, 0));  // one single cell sampled at (1, 1)
  EXPECT_EQ(imgtest::ReadPixels(d), Flat(3, 3, 112));
  // MozaicDIBAdv: 10, 10, 11, 11 -> 10.5 -> 10.
  cDIB e;
  ASSERT_TRUE(imgtest::MakeImage(e, 2, 2, 24, {10, 10, 11, 11}));
  ASSERT_TRUE(f.MozaicDIBAdv(e, 2, 0));
  EXPECT_EQ(imgtest::ReadPixels(e), Flat(2, 2, 10));
  // Cell size 1 with MozaicDIB on row 0 samples the cell's own pixel.
  cDIB one;
  ASSERT_TRUE(imgtest::MakeImage(one, 2, 1, 24, {40, 80}));
  ASSERT_TRUE(f.MozaicDIB(one, 1, 0));
  EXPECT_EQ(imgtest::ReadPixels(one).size(), 2u);
  // Progress: rows 0..99, cell 8.
  cDIB big;
  ASSERT_TRUE(big.Create(8, 100, 24, 0));
  cDIBFilter g;
  ftest::Recorder rec(g);
  ASSERT_TRUE(g.Mozaic(big, 8, 0));
  EXPECT_EQ(rec.Text(), "B(0,103) P(0) P(40) P(80) P(95) P(96) P(97) P(98) P(99) P(99) E");
}

TEST(Morphology, GrowthAndRectangle) {
  auto run = [](bool dilate, int passes, int L, int R, int T, int B, uint32_t dot, uint32_t ground, int dx, int dy) {
    Px px = Flat(20, 20, ground);
    px[static_cast<size_t>(dy * 20 + dx)] = dot;
    cDIB d;
    EXPECT_TRUE(imgtest::MakeImage(d, 20, 20, 24, px));
    cDIBFilter f;
    f.SetProcessArea(L, R, T, B);
    EXPECT_TRUE(dilate ? f.Dilate(d, passes) : f.Erode(d, passes));
    std::vector<std::pair<int, int>> hits;
    const Px out = imgtest::ReadPixels(d);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (out[static_cast<size_t>(y * 20 + x)] == dot) hits.emplace_back(x, y);
    return hits;
  };
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(run(true, 1, 3, 16, 3, 16, 0xFFFFFF, 0, 10, 10), (V{{9, 10}, {10, 10}, {9, 11}, {10, 11}}));
  EXPECT_EQ(run(false, 1, 3, 16, 3, 16, 0, 0xFFFFFF, 10, 10), (V{{9, 10}, {10, 10}, {9, 11}, {10, 11}}));
  V block;
  for (int y = 10; y <= 13; ++y)
    for (int x = 7; x <= 10; ++x) block.emplace_back(x, y);
  EXPECT_EQ(run(true, 3, 3, 16, 3, 16, 0xFFFFFF, 0, 10, 10), block);
  // Rectangle 5..8 with the dot at (8, 5): row 4 outside it stays black.
  EXPECT_EQ(run(true, 1, 5, 8, 5, 8, 0xFFFFFF, 0, 8, 5), (V{{7, 5}, {8, 5}, {7, 6}, {8, 6}}));
}

TEST(Morphology, ProgressAndBitLooks) {
  cDIB d;
  ASSERT_TRUE(d.Create(10, 300, 24, 0));
  cDIBFilter f;
  f.SetProcessArea(0, 9, 100, 199);  // memory rows 100 .. 199
  ftest::Recorder rec(f);
  ASSERT_TRUE(f.Dilate(d, 3));
  EXPECT_EQ(rec.Text(), "B(100,397) P(120) P(160) P(219) P(259) P(318) P(358) P(397) E");

  cDIB e;
  ASSERT_TRUE(imgtest::MakeImage(e, 4, 1, 24, {0, Grey(32), Grey(200), Grey(255)}));
  ASSERT_TRUE(f.ErodePic(e, 32));
  EXPECT_EQ(imgtest::ReadPixels(e), (Px{Grey(32), 0, Grey(232), Grey(223)}));
  cDIB b;
  ASSERT_TRUE(imgtest::MakeImage(b, 3, 1, 24, {Grey(5), Grey(7), Grey(255)}));
  ASSERT_TRUE(f.BlowPic(b, 2));
  EXPECT_EQ(imgtest::ReadPixels(b), (Px{Grey(7), Grey(3), Grey(127)}));
  cDIB n;
  ASSERT_TRUE(imgtest::MakeImage(n, 2, 1, 24, {Grey(10), Grey(213)}));
  ASSERT_TRUE(f.BlowPic(n, -5));
  EXPECT_EQ(imgtest::ReadPixels(n), (Px{Grey(12), Grey(255)}));
  // 0 and 1 refuse, but the progress that began ends.
  rec.log.clear();
  EXPECT_FALSE(f.BlowPic(n, 0));
  EXPECT_EQ(rec.Text(), "B(0,0) E");
}

TEST(Noise, SeededRepeatable) {
  const Px px = ftest::Noise(16, 9, 5);
  auto run = [&](auto&& fn) {
    cDIB d;
    EXPECT_TRUE(imgtest::MakeImage(d, 16, 9, 24, px));
    cDIBFilter f;
    f.NoiseSeed = 7.0;
    const std::vector<uint8_t> saved(d.lpBits(), d.lpBits() + d.widthBytes() * d.Height());
    fn(f, d);
    Px a = imgtest::ReadPixels(d);
    std::copy(saved.begin(), saved.end(), d.lpBits());  // the same image object again
    fn(f, d);
    EXPECT_EQ(imgtest::ReadPixels(d), a);
    return a;
  };
  EXPECT_NE(run([](cDIBFilter& f, cDIB& d) { f.FogPic(d, 75); }), px);
  EXPECT_NE(run([](cDIBFilter& f, cDIB& d) { f.RainPic(d, 75); }), px);
  EXPECT_NE(run([](cDIBFilter& f, cDIB& d) { f.斑点(d, 40, true); }), px);
  EXPECT_NE(run([](cDIBFilter& f, cDIB& d) { f.斑点RND(d, 30, false); }), px);
  EXPECT_NE(run([](cDIBFilter& f, cDIB& d) { f.点化(d, 5); }), px);
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { f.斑点RND(d, 0, true); }), px);

  // Fog on black with strength 1: every row shifted by -2 or -1, mirrored.
  cDIB b;
  ASSERT_TRUE(imgtest::MakeImage(b, 3, 4, 24, Flat(3, 4, 0)));
  cDIBFilter f;
  ASSERT_TRUE(f.FogPic(b, 1));
  for (uint32_t v : imgtest::ReadPixels(b)) EXPECT_TRUE(v == Grey(1) || v == Grey(2)) << v;
  // Scatter on a 1 x 1 image keeps the pixel.
  cDIB one;
  ASSERT_TRUE(imgtest::MakeImage(one, 1, 1, 32, {0x80112233}));
  ASSERT_TRUE(f.点化(one, 10));
  EXPECT_EQ(imgtest::ReadPixels(one), (Px{0x80112233}));
}

TEST(Glow, MaskAndProgressState) {
  const Px px = ftest::Noise(12, 8, 11);
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 12, 8, 24, px));
  cDIBFilter f;
  // pMinus -255: the mask is 0 everywhere and the image stays.
  ASSERT_TRUE(f.扩散亮光(d, 5, 100, -255, 3, 0xFFFFFF));
  EXPECT_EQ(imgtest::ReadPixels(d), px);
  // A bright image brightens; DisableProgress keeps the value found.
  ASSERT_TRUE(imgtest::MakeImage(d, 12, 8, 24, Flat(12, 8, Grey(200))));
  f.DisableProgress = true;
  ftest::Recorder rec(f);
  ASSERT_TRUE(f.扩散亮光(d, 2, 100, -128, 1, 0xFFFFFF));
  EXPECT_TRUE(f.DisableProgress);
  EXPECT_EQ(rec.Text(), "P(0) P(0) P(7)");  // row progress of the mask and of the tint only
  for (uint32_t v : imgtest::ReadPixels(d)) EXPECT_GT(v & 0xFF, 200u);
  // The soft-light tests always report false.
  EXPECT_FALSE(f.柔光Test1(d, 2, 128, 128));
  EXPECT_FALSE(f.柔光Test2(d, 2, 128, -10, 1));
  EXPECT_FALSE(f.柔光Test3(d, 0, 0));
  EXPECT_FALSE(f.柔光Test(d, 2, 10, 128));
  EXPECT_EQ(f.MixStat(), 7);
}

TEST(Looks, FlatAreasAndEdges) {
  auto run = [](auto&& fn, const Px& px, int W, int H) {
    cDIB d;
    EXPECT_TRUE(imgtest::MakeImage(d, W, H, 24, px));
    cDIBFilter f;
    EXPECT_TRUE(fn(f, d));
    return imgtest::ReadPixels(d);
  };
  const Px flat = Flat(4, 4, 0x3C6496);  // R 60, G 100, B 150
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { return f.素描(d, 3); }, flat, 4, 4), Flat(4, 4, 0xFFFFFF));
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { return f.轮廓线_水彩(d, 3, 1); }, flat, 4, 4), flat);
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { return f.轮廓线_炭笔画(d, 3, 0); }, flat, 4, 4)[5], 0xFFFFFFu);
  // Charcoal on flat: the grey 0.299 x 60 + 0.587 x 100 + 0.114 x 150 = 93.74 -> 94.
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { return f.轮廓线_炭笔画(d, 3, 1); }, flat, 4, 4)[5], Grey(94));
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { return f.霓虹(d); }, flat, 4, 4)[5], 0u);
  // Neon: a step of 60 to the right gives 120 left of it.
  const Px step = {0, 60, 60, 0, 60, 60, 0, 60, 60};
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { return f.霓虹(d); }, step, 3, 3)[3], 120u);
  // Emboss, all channels, on flat: 128 grey.
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { return f.浮雕(d, 30, 100); }, flat, 4, 4)[5], Grey(128));
  // Watercolour 2: a pixel right of black turns black.
  constexpr uint32_t W = 0xFFFFFF;
  const Px wc = {W, W, W, W, W, 0, W, W};
  EXPECT_EQ(run([](cDIBFilter& f, cDIB& d) { return f.水彩2(d); }, wc, 4, 2), (Px{W, W, W, W, W, 0, 0, W}));
}

// A sheet of the looks on a small photo-like picture, for the eye.
TEST(Looks, WritesASheet) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "no convert";
  constexpr int W = 96, H = 72;
  Px base(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int sky = y < H / 2;
      const double dx = x - 60, dy = y - 24;
      const bool sun = dx * dx + dy * dy < 100;
      const bool hill = y > 40 + 8 * std::sin(x / 9.0);
      int r = sky ? 90 + y : 40, g = sky ? 140 + y : 120 - (y - 36), b = sky ? 220 : 50;
      if (sun) r = 250, g = 220, b = 120;
      if (hill) r = 60 + (x * 7 % 20), g = 110 + (y * 3 % 25), b = 40;
      base[static_cast<size_t>(y * W + x)] = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
    }
  using Fn = std::function<void(cDIBFilter&, cDIB&)>;
  const std::vector<Fn> looks = {
      [](cDIBFilter&, cDIB&) {},
      [](cDIBFilter& f, cDIB& d) { f.模糊(d, 4); },
      [](cDIBFilter& f, cDIB& d) { f.运动模糊(d, 8, 1); },
      [](cDIBFilter& f, cDIB& d) { f.锐化(d, 150); },
      [](cDIBFilter& f, cDIB& d) { f.边缘增强(d, 16, 0, 100); },
      [](cDIBFilter& f, cDIB& d) { f.MozaicDIBAdv(d, 8, 1); },
      [](cDIBFilter& f, cDIB& d) { f.Dilate(d, 3); },
      [](cDIBFilter& f, cDIB& d) { f.素描(d, 3); },
      [](cDIBFilter& f, cDIB& d) { f.轮廓线_水彩(d, 3, 1); },
      [](cDIBFilter& f, cDIB& d) { f.霓虹(d); },
      [](cDIBFilter& f, cDIB& d) { f.浮雕(d, 30, 100); },
      [](cDIBFilter& f, cDIB& d) { f.点化(d, 4); },
      [](cDIBFilter& f, cDIB& d) { f.斑点(d, 40, true); },
      [](cDIBFilter& f, cDIB& d) { f.扩散亮光(d, 5, 100, -128, 3, 0x80C0FF); },
      [](cDIBFilter& f, cDIB& d) { f.FogPic(d, 75); },
      [](cDIBFilter& f, cDIB& d) { f.ErodePic(d, 32); },
  };
  const int cols = 4, rows = static_cast<int>((looks.size() + cols - 1) / cols);
  const int SW = cols * (W + 4), SH = rows * (H + 4);
  std::vector<uint8_t> sheet(static_cast<size_t>(SW * SH * 3), 255);
  for (size_t i = 0; i < looks.size(); ++i) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, W, H, 24, base));
    cDIBFilter f;
    f.NoiseSeed = 1;
    looks[i](f, d);
    const Px out = imgtest::ReadPixels(d);
    const int ox = static_cast<int>(i % cols) * (W + 4) + 2, oy = static_cast<int>(i / cols) * (H + 4) + 2;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint32_t v = out[static_cast<size_t>(y * W + x)];
        uint8_t* p = &sheet[static_cast<size_t>(((oy + y) * SW + ox + x) * 3)];
        p[0] = static_cast<uint8_t>(v >> 16), p[1] = static_cast<uint8_t>(v >> 8), p[2] = static_cast<uint8_t>(v);
      }
  }
  const std::string ppm = ::testing::TempDir() + "neighbourhood_sheet.ppm";
  {
    std::ofstream o(ppm, std::ios::binary);
    o << "P6\n" << SW << " " << SH << "\n255\n";
    o.write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
  }
  const std::string png = ::testing::TempDir() + "neighbourhood_sheet.png";
  ASSERT_EQ(std::system(("convert " + ppm + " " + png).c_str()), 0);
  std::printf("sheet: %s\n", png.c_str());
}

}  // namespace
