// Layer blending: the 23 modes, opacity, placement and refusals.
#include <gtest/gtest.h>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ftest::Rgb;
using ftest::Grey;

// Blends one row of layer colours over one row of base colours.
std::vector<uint32_t> Mix(int32_t mode, const std::vector<uint32_t>& base, const std::vector<uint32_t>& layer,
                          int16_t alpha = 255, int32_t bits = 24) {
  cDIB b, l;
  EXPECT_TRUE(imgtest::MakeImage(b, static_cast<int32_t>(base.size()), 1, bits, base));
  EXPECT_TRUE(imgtest::MakeImage(l, static_cast<int32_t>(layer.size()), 1, bits, layer));
  cDIBFilter f;
  f.MixStat(mode);
  // Dissolve without scatter: every grid point lands on itself.
  f.DissolveRandom = [](int32_t) { return [] { return 0.5f; }; };
  ftest::Recorder rec(f);
  f.MixLayer(b, l, alpha);
  EXPECT_EQ(rec.Text(), "") << "no events";
  return imgtest::ReadPixels(b);
}

struct BlendCase {
  int32_t mode;
  uint32_t a, b, out;  // base, layer, result (one channel value)
};

// All 23 modes, worked by hand; the red-only pixel checks that each channel
// is blended on its own (modes 19..22 keep hue and saturation 0 and 1 there).
TEST(Mix, EveryMode) {
  const BlendCase cases[] = {
      {0, 200, 100, 100}, {1, 200, 100, 100},  // the layer, at opacity 255
      {19, 200, 100, 200}, {20, 200, 100, 200}, {21, 200, 100, 200},
      {22, 200, 100, 100},  // lightness 100 / 510 of the layer
      {2, 200, 100, 100}, {3, 200, 100, 78},   // 78.43
      {4, 200, 0, 0},     {4, 200, 100, 115},  // 255 - 255 x 55 / 100 = 114.75
      {5, 100, 100, 0},   {5, 200, 100, 45},   {6, 200, 100, 200},
      {7, 200, 100, 222},  // 221.57
      {8, 10, 255, 255},  {8, 100, 155, 255},  {8, 50, 100, 82},  // 255 x 50 / 155 = 82.26
      {9, 200, 100, 255}, {9, 20, 30, 50},
      {10, 100, 200, 157},  // a <= 128: 2ab/255 = 156.86
      {10, 200, 100, 188},  // 255 - 2 x 55 x 155 / 255 = 188.14
      {11, 200, 100, 191},  // M 78.43, S 221.57: 78.43 + 143.14 x 200/255 = 190.70
      {12, 200, 100, 157}, {12, 100, 200, 188},
      {13, 200, 100, 156},  // 255 x 245 / 400 = 156.19
      {13, 100, 200, 165},  // 255 x 200 / 310 = 164.52
      {13, 0, 100, 0},     {13, 255, 200, 255},
      {14, 100, 200, 245}, {14, 200, 100, 145}, {14, 10, 10, 0},
      {15, 200, 50, 100},  {15, 20, 200, 145}, {15, 120, 100, 120},
      {16, 127, 128, 255}, {16, 128, 127, 0},  {16, 127, 127, 0}, {16, 128, 128, 255},
      {17, 200, 100, 100}, {17, 100, 200, 100},
      {18, 255, 255, 2},    // 510 - 508.008
      {18, 200, 100, 144},  // 300 - 156.25
  };
  for (const BlendCase& c : cases) {
    const std::vector<uint32_t> out = Mix(c.mode, {Grey(c.a), Rgb(c.a, 0, 0)}, {Grey(c.b), Rgb(c.b, 0, 0)});
    EXPECT_EQ(out[0], Grey(c.out)) << "mode " << c.mode << " a " << c.a << " b " << c.b;
    EXPECT_EQ(out[1] >> 16, c.out) << "mode " << c.mode << " red only";
  }
}

TEST(Mix, OpacityAndComponentModes) {
  // Multiply 78 laid over 200 at 128: (78 x 128 + 200 x 127 + 127) / 255 = 139.
  EXPECT_EQ(Mix(3, {Grey(200)}, {Grey(100)}, 128), std::vector<uint32_t>{Grey(139)});
  EXPECT_EQ(Mix(3, {Grey(200)}, {Grey(100)}, 0), std::vector<uint32_t>{Grey(200)});
  // Only the low byte of the opacity counts: 256 is 0, 511 is 255.
  EXPECT_EQ(Mix(3, {Grey(200)}, {Grey(100)}, 256), std::vector<uint32_t>{Grey(200)});
  EXPECT_EQ(Mix(3, {Grey(200)}, {Grey(100)}, 511), std::vector<uint32_t>{Grey(78)});
  // Normal: the layer with the opacity.
  EXPECT_EQ(Mix(0, {Grey(200), Grey(0)}, {Grey(100), Grey(255)}), (std::vector<uint32_t>{Grey(100), Grey(255)}));
  // Hue, saturation, colour and luminosity from the layer.
  const uint32_t red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
  EXPECT_EQ(Mix(19, {red}, {blue}), std::vector<uint32_t>{blue});
  EXPECT_EQ(Mix(20, {Grey(128)}, {red}), std::vector<uint32_t>{Rgb(255, 1, 1)});  // l 0.502, s 1, h 0
  EXPECT_EQ(Mix(21, {Grey(128)}, {blue}), std::vector<uint32_t>{Rgb(1, 1, 255)});
  EXPECT_EQ(Mix(22, {red}, {Grey(64)}), std::vector<uint32_t>{Rgb(128, 0, 0)});  // l 0.251
  // Modes outside 0..22: the base's own copy goes back over it.
  const std::vector<uint32_t> base = ftest::Noise(9, 1, 4);
  for (int32_t m : {23, -1, 1000}) EXPECT_EQ(Mix(m, base, ftest::Noise(9, 1, 5), 77), base) << m;
}

TEST(Mix, TableFollowsTheLastTableMode) {
  cDIB b, l;
  ASSERT_TRUE(imgtest::MakeImage(b, 1, 1, 24, {Rgb(255, 0, 0)}));
  ASSERT_TRUE(imgtest::MakeImage(l, 1, 1, 24, {Rgb(0, 0, 255)}));
  cDIBFilter f;
  EXPECT_EQ(f.MixStat(), 0);
  f.MixStat(3);
  f.MixStat(19);
  EXPECT_EQ(f.MixStat(), 19);
  f.MixLayer(b, l, 255);  // hue: blue
  EXPECT_EQ(imgtest::ReadPixels(b), std::vector<uint32_t>{Rgb(0, 0, 255)});
  f.MixStat(3);
  f.MixLayer(b, l, 255);  // multiply by blue
  EXPECT_EQ(imgtest::ReadPixels(b), std::vector<uint32_t>{Rgb(0, 0, 255)});
  f.MixStat(17);
  f.MixLayer(b, l, 255);  // difference
  EXPECT_EQ(imgtest::ReadPixels(b), std::vector<uint32_t>{0});
}

TEST(Mix, DissolveScattersTheLayer) {
  const std::vector<uint32_t> base(64 * 48, Grey(0)), layer(64 * 48, Grey(255));
  auto run = [&](int16_t alpha, int32_t bits) {
    cDIB b, l;
    std::vector<uint32_t> bp = base, lp = layer;
    if (bits == 32)
      for (uint32_t& v : bp) v |= 0x40000000;
    EXPECT_TRUE(imgtest::MakeImage(b, 64, 48, bits, bp));
    EXPECT_TRUE(imgtest::MakeImage(l, 64, 48, bits, lp));
    cDIBFilter f;
    f.MixStat(1);
    f.MixLayer(b, l, alpha);
    return imgtest::ReadPixels(b);
  };
  auto count = [](const std::vector<uint32_t>& px) {
    int n = 0;
    for (uint32_t v : px) n += (v & 0xFFFFFF) == Grey(255);
    return n;
  };
  EXPECT_EQ(count(run(0, 24)), 0);
  EXPECT_EQ(count(run(-5, 24)), 0);
  // Opacity 255: a grid point for every pixel, each moved by at most half a
  // step: nearly all pixels come from the layer.
  EXPECT_GT(count(run(255, 24)), 64 * 48 * 9 / 10);
  // Opacity 64: a grid point every 3.98 pixels, one in about 16 pixels.
  const std::vector<uint32_t> a = run(64, 24);
  EXPECT_GT(count(a), 64 * 48 / 16 * 7 / 10);
  EXPECT_LT(count(a), 64 * 48 / 16 * 13 / 10);
  EXPECT_EQ(run(64, 24), a) << "same image, same pattern";
  // 32 bits: the base's alpha stays.
  for (uint32_t v : run(200, 32)) ASSERT_EQ(v >> 24, 0x40u);
}

TEST(Mix, DissolveGridAndSeed) {
  // Opacity 85: a grid step of 1 / (85 / 255) = 3 pixels; with the random
  // numbers at 0.5 each grid point copies itself: columns 0, 3, 6 of the
  // storage rows 0 and 3 (picture rows 3 and 0).
  cDIB b, l;
  ASSERT_TRUE(imgtest::MakeImage(b, 7, 4, 24, std::vector<uint32_t>(28, 0)));
  ASSERT_TRUE(imgtest::MakeImage(l, 7, 4, 24, std::vector<uint32_t>(28, Grey(255))));
  cDIBFilter f;
  f.MixStat(1);
  std::vector<int32_t> seeds;
  f.DissolveRandom = [&](int32_t seed) {
    seeds.push_back(seed);
    return [] { return 0.5f; };
  };
  EXPECT_TRUE(f.MixLayer(b, l, 85));
  const uint32_t X = Grey(255);
  EXPECT_EQ(imgtest::ReadPixels(b), (std::vector<uint32_t>{X, 0, 0, X, 0, 0, X,  //
                                                            0, 0, 0, 0, 0, 0, 0,  //
                                                            0, 0, 0, 0, 0, 0, 0,  //
                                                            X, 0, 0, X, 0, 0, X}));
  EXPECT_EQ(seeds, std::vector<int32_t>{11}) << "seeded with W + H";
  // Numbers 0.1 and 0.9 move each point by (r - 0.5) x 3 = -1.2 and +1.2,
  // rounded to -1 and +1 at the grid's first point and cut at the edges.
  for (float r : {0.1f, 0.9f}) {
    ASSERT_TRUE(imgtest::MakeImage(b, 7, 4, 24, std::vector<uint32_t>(28, 0)));
    f.DissolveRandom = [r](int32_t) { return [r] { return r; }; };
    f.MixLayer(b, l, 85);
    const std::vector<uint32_t> out = imgtest::ReadPixels(b);
    // Storage row 0 -> picture row 3; storage row 3 -> picture row 0.
    // 0.1: columns 0 (cut), 1.8, 4.8 -> 0, 2, 5; storage rows 0, 2.
    // 0.9: columns 1.2, 4.2, 7.2 (cut) -> 1, 4, 6; storage rows 1, 3.
    const std::vector<int> cols = r < 0.5f ? std::vector<int>{0, 2, 5} : std::vector<int>{1, 4, 6};
    const std::vector<int> rows = r < 0.5f ? std::vector<int>{3, 1} : std::vector<int>{2, 0};
    std::vector<uint32_t> want(28, 0);
    for (int y : rows)
      for (int x : cols) want[y * 7 + x] = X;
    EXPECT_EQ(out, want) << r;
  }
}

TEST(Mix, PlacementAndClipping) {
  // A 4 x 3 layer of 10, 20, ... over a 5 x 4 base of 0 with Difference: the
  // layer's value appears where it overlaps.
  std::vector<uint32_t> lp;
  for (uint32_t i = 1; i <= 12; ++i) lp.push_back(Grey(10 * i));
  auto run = [&](int32_t px, int32_t py, int32_t mode) {
    cDIB b, l;
    EXPECT_TRUE(imgtest::MakeImage(b, 5, 4, 24, std::vector<uint32_t>(20, 0)));
    EXPECT_TRUE(imgtest::MakeImage(l, 4, 3, 24, lp));
    cDIBFilter f;
    f.MixStat(mode);
    f.pLeft = px;
    f.pTop = py;
    const bool ok = f.MixLayer(b, l, 255);
    std::vector<uint32_t> out = imgtest::ReadPixels(b);
    for (uint32_t& v : out) v &= 0xFF;
    out.push_back(ok);
    return out;
  };
  for (int32_t mode : {0, 1, 17, 22}) {
    // Cut at the right and bottom edges.
    EXPECT_EQ(run(2, 2, mode), (std::vector<uint32_t>{0, 0, 0, 0, 0,  //
                                                       0, 0, 0, 0, 0,  //
                                                       0, 0, 10, 20, 30,  //
                                                       0, 0, 50, 60, 70, 1}))
        << mode;
    // Cut at the left and top edges: the layer's lower right part lands at
    // the base's top left, nothing is written outside.
    EXPECT_EQ(run(-2, -1, mode), (std::vector<uint32_t>{70, 80, 0, 0, 0,  //
                                                         110, 120, 0, 0, 0,  //
                                                         0, 0, 0, 0, 0,  //
                                                         0, 0, 0, 0, 0, 1}))
        << mode;
    // Wholly outside: nothing changes.
    const std::vector<uint32_t> none = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(run(5, 0, mode), none) << mode;
    EXPECT_EQ(run(0, 4, mode), none) << mode;
    EXPECT_EQ(run(-4, 0, mode), none) << mode;
  }
}

TEST(Mix, DepthsAndAlpha) {
  cDIBFilter f;
  f.MixStat(3);
  // Layers of another depth, and bases that are not 24 or 32 bits, are refused.
  const std::vector<uint32_t> px = {Rgb(200, 100, 50), Rgb(1, 2, 3)};
  cDIB b24, l32, b8, l8;
  ASSERT_TRUE(imgtest::MakeImage(b24, 2, 1, 24, px));
  ASSERT_TRUE(imgtest::MakeImage(l32, 2, 1, 32, {0xFF000000, 0xFF000000}));
  ASSERT_TRUE(imgtest::MakeImage(b8, 2, 1, 8, {0, 1}, {0xFFFFFF, 0x808080}));
  ASSERT_TRUE(imgtest::MakeImage(l8, 2, 1, 8, {1, 1}, {0, 0}));
  EXPECT_FALSE(f.MixLayer(b24, l32, 255));
  EXPECT_EQ(imgtest::ReadPixels(b24), px);
  EXPECT_FALSE(f.MixLayer(b8, l8, 255));
  EXPECT_EQ(b8.PAL.GetRGB(0), 0xFFFFFF);
  cDIB none;
  EXPECT_FALSE(f.MixLayer(b24, none, 255));
  EXPECT_FALSE(f.MixLayer(none, b24, 255));
  // 32 bits: colours blend, the base's alpha bytes stay in every mode.
  for (int32_t mode = 0; mode <= 22; ++mode) {
    const std::vector<uint32_t> out =
        Mix(mode, {0x10C86432, 0x00FFFFFF, 0xFF000000}, {0xFF646464, 0x00FF0000, 0x80FFFFFF}, 200, 32);
    if (mode == 0) continue;  // normal mode blends the layer's alpha byte too
    EXPECT_EQ(out[0] >> 24, 0x10u) << mode;
    EXPECT_EQ(out[1] >> 24, 0x00u) << mode;
    EXPECT_EQ(out[2] >> 24, 0xFFu) << mode;
  }
  EXPECT_EQ(Mix(3, {0x10C86432}, {0xFF646464}, 255, 32), std::vector<uint32_t>{0x104E2714});  // 78, 39, 20
}

}  // namespace
