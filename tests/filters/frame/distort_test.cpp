// Distortions: polar coordinates, displacement map, wave and ripple, whirl
// and pinch, tile reflection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "filters/frame/Tangent.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ftest::Rgb;

// A smooth, photo-like picture: soft gradients, a bright disc and a dark bar.
std::vector<uint32_t> Photo(int32_t w, int32_t h) {
  std::vector<uint32_t> px;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      double r = 60 + 120.0 * x / w + 30 * std::sin(y / 9.0);
      double g = 90 + 100.0 * y / h + 25 * std::cos(x / 11.0);
      double b = 150 - 60.0 * x / w + 40 * std::sin((x + y) / 13.0);
      const double dx = x - w * 0.35, dy = y - h * 0.4;
      if (dx * dx + dy * dy < (h * 0.2) * (h * 0.2)) r = 240, g = 220, b = 90;
      if (x > w * 0.6 && x < w * 0.68) r *= 0.3, g *= 0.3, b *= 0.3;
      px.push_back(Rgb(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b)));
    }
  return px;
}

// A picture whose pixels tell their column (red) and picture row (green).
std::vector<uint32_t> Coords(int32_t w, int32_t h) {
  std::vector<uint32_t> px;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) px.push_back(Rgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 7));
  return px;
}

using Member = std::function<bool(cDIBFilter&, cDIB&)>;

std::vector<uint32_t> Apply(const Member& m, int32_t w, int32_t h, const std::vector<uint32_t>& px,
                            int32_t bits = 24, bool* ok = nullptr) {
  cDIB d;
  EXPECT_TRUE(imgtest::MakeImage(d, w, h, bits, px));
  cDIBFilter f;
  const bool r = m(f, d);
  if (ok) *ok = r;
  return imgtest::ReadPixels(d);
}

// Every distortion, with typical parameters (a map of red 200, green 90).
std::vector<std::pair<std::string, Member>> Members() {
  auto map = std::make_shared<cDIB>();
  imgtest::MakeImage(*map, 2, 2, 24, {Rgb(200, 90, 0), Rgb(60, 128, 0), Rgb(128, 200, 0), Rgb(255, 0, 0)});
  return {
      {"polar0", [](cDIBFilter& f, cDIB& d) { return f.极坐标_双线性插值(d, 0); }},
      {"polar1", [](cDIBFilter& f, cDIB& d) { return f.极坐标_双线性插值(d, 1); }},
      {"nearest0", [](cDIBFilter& f, cDIB& d) { return f.极坐标(d, 0); }},
      {"nearest1", [](cDIBFilter& f, cDIB& d) { return f.极坐标(d, 1); }},
      {"displace", [map](cDIBFilter& f, cDIB& d) { return f.置换(d, *map, 10, 10, -1, -1); }},
      {"displace tiled", [map](cDIBFilter& f, cDIB& d) { return f.置换(d, *map, 20, -30, 0, 0); }},
      {"wave", [](cDIBFilter& f, cDIB& d) { return f.Wave(d, 30, 10, 0.0f); }},
      {"ripple", [](cDIBFilter& f, cDIB& d) { return f.Ripple(d, 30, 10, true); }},
      {"ripple tri", [](cDIBFilter& f, cDIB& d) { return f.Ripple(d, 30, 10, false); }},
      {"whirl", [](cDIBFilter& f, cDIB& d) { return f.WhirlPinch(d, 45, 45); }},
      {"pinch", [](cDIBFilter& f, cDIB& d) { return f.WhirlPinch(d, -90, -60); }},
      {"tile", [](cDIBFilter& f, cDIB& d) { return f.TileReflection(d, 45, 40, 8); }},
  };
}

TEST(Distort, UniformStaysUniformAtBothDepths) {
  for (const auto& [name, m] : Members())
    for (int32_t bits : {24, 32}) {
      const uint32_t c = bits == 32 ? 0xFF3C78B4u : 0x3C78B4u;
      const std::vector<uint32_t> px(40 * 30, c);
      bool ok = false;
      EXPECT_EQ(Apply(m, 40, 30, px, bits, &ok), px) << name << " " << bits;
      EXPECT_TRUE(ok) << name;
    }
}

TEST(Distort, RefusedDepthsRaiseNothing) {
  for (const auto& [name, m] : Members()) {
    if (name.rfind("displace", 0) == 0) continue;  // 8 bits pass (below)
    for (int32_t bits : {8, 16}) {
      cDIB d;
      ASSERT_TRUE(imgtest::MakeImage(d, 4, 4, bits, std::vector<uint32_t>(16, 1),
                                     bits == 8 ? std::vector<uint32_t>(256, 0x102030) : std::vector<uint32_t>{}));
      const std::vector<uint32_t> before = imgtest::ReadPixels(d);
      cDIBFilter f;
      ftest::Recorder rec(f);
      EXPECT_FALSE(m(f, d)) << name << " " << bits;
      EXPECT_EQ(rec.Text(), "") << name;
      EXPECT_EQ(imgtest::ReadPixels(d), before) << name;
    }
  }
}

TEST(Distort, SelectionOnlyChangesTheSelection) {
  const std::vector<uint32_t> px = Photo(48, 36);
  for (const auto& [name, m] : Members()) {
    const std::vector<uint32_t> out = Apply(
        [&](cDIBFilter& f, cDIB& d) {
          f.SetProcessArea(10, 29, 5, 24);
          return m(f, d);
        },
        48, 36, px);
    int changedInside = 0;
    for (int32_t y = 0; y < 36; ++y)
      for (int32_t x = 0; x < 48; ++x) {
        const bool inside = x >= 10 && x <= 29 && y >= 5 && y <= 24;
        if (!inside) ASSERT_EQ(out[y * 48 + x], px[y * 48 + x]) << name << " " << x << "," << y;
        else changedInside += out[y * 48 + x] != px[y * 48 + x];
      }
    EXPECT_GT(changedInside, 0) << name;
  }
}

// ---- polar coordinates ----------------------------------------------------------------

TEST(Polar, ForwardThenBackIsNearlyTheImage) {
  const int32_t w = 96, h = 64;
  std::vector<uint32_t> px;  // smooth: no edges for the sampling to blur
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      px.push_back(Rgb(static_cast<uint32_t>(128 + 90 * std::sin(x / 15.0)),
                       static_cast<uint32_t>(128 + 90 * std::cos(y / 11.0)), static_cast<uint32_t>(x + y)));
  for (bool bilinear : {true, false}) {
    const std::vector<uint32_t> out = Apply(
        [&](cDIBFilter& f, cDIB& d) {
          return bilinear ? f.极坐标_双线性插值(d, 0) && f.极坐标_双线性插值(d, 1) : f.极坐标(d, 0) && f.极坐标(d, 1);
        },
        w, h, px);
    double sum = 0;
    for (size_t i = 0; i < px.size(); ++i)
      for (int s = 0; s < 24; s += 8) sum += std::abs(int((out[i] >> s) & 0xFF) - int((px[i] >> s) & 0xFF));
    // Mean difference per byte: a blur for the bilinear pair (about 1.7),
    // two roundings to whole pixels for the nearest pair (about 4.4).
    EXPECT_LT(sum / (px.size() * 3), bilinear ? 2.5 : 5.0) << bilinear;
  }
}

TEST(Polar, CentreAndRows) {
  // Mode 0: the top row gathers at the centre; with W' even the column
  // straight above the centre samples the last column.
  const int32_t w = 20, h = 16;
  std::vector<uint32_t> px = Coords(w, h);
  std::vector<uint32_t> out = Apply([](cDIBFilter& f, cDIB& d) { return f.极坐标(d, 0); }, w, h, px);
  // The centre row uses y' = cy - 1: radius 2 x 1, picture row 2.
  EXPECT_EQ(out[8 * w + 10] >> 8 & 0xFF, 2u) << "centre samples near the top row";
  EXPECT_EQ(out[0 * w + 10] >> 16, 19u) << "straight above the centre: the last column";
  // Mode 1 with H' even: row H'/2 repeats row H'/2 - 1.
  out = Apply([](cDIBFilter& f, cDIB& d) { return f.极坐标_双线性插值(d, 1); }, w, h, Photo(w, h));
  for (int32_t x = 0; x < w; ++x) EXPECT_EQ(out[8 * w + x], out[7 * w + x]) << x;
}

TEST(Polar, OtherModeRunsTheFrameAndChangesNothing) {
  cDIB d;
  const std::vector<uint32_t> px = Photo(12, 50);
  ASSERT_TRUE(imgtest::MakeImage(d, 12, 50, 24, px));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_TRUE(f.极坐标_双线性插值(d, 2));
  EXPECT_EQ(rec.Text(), "B(0,49) P(49) E");
  EXPECT_EQ(imgtest::ReadPixels(d), px);
}

// ---- displacement map ------------------------------------------------------------------

struct MapRun {
  uint32_t mapColor;
  int16_t xs, ys, stretch, repeat;
};

std::vector<uint32_t> Displaced(const std::vector<uint32_t>& px, int32_t w, int32_t h, const MapRun& r,
                                int32_t bits = 24) {
  cDIB map;
  EXPECT_TRUE(imgtest::MakeImage(map, 3, 2, 24, std::vector<uint32_t>(6, r.mapColor)));
  return Apply([&](cDIBFilter& f, cDIB& d) { return f.置换(d, map, r.xs, r.ys, r.stretch, r.repeat); }, w, h, px,
               bits);
}

TEST(Displace, GreyMapChangesNothing) {
  const std::vector<uint32_t> px = Photo(30, 20);
  for (int16_t s : {10, -999, 999})
    for (int16_t stretch : {-1, 0})
      EXPECT_EQ(Displaced(px, 30, 20, {Rgb(128, 128, 128), s, s, stretch, -1}), px) << s;
}

TEST(Displace, Red228ShiftsAHundredColumns) {
  const int32_t w = 150, h = 3;
  const std::vector<uint32_t> px = Coords(w, h);
  for (int16_t repeat : {-1, 0}) {
    const std::vector<uint32_t> out = Displaced(px, w, h, {Rgb(228, 128, 0), 100, 100, -1, repeat});
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Each pixel takes the one 100 columns to its right; past the right
        // edge: wrapped (column 150 reads column 1) or the edge column.
        int32_t want = x + 100;
        if (want > 149) want = repeat ? want - 149 : 149;
        ASSERT_EQ(out[y * w + x], Rgb(static_cast<uint32_t>(want), static_cast<uint32_t>(y), 7))
            << x << "," << y << " repeat " << repeat;
      }
  }
  // Green above 128 takes the pixel from further down; -999 x 127 / 100
  // moves 1269 rows up, past the top: wrapped or the top row.
  const std::vector<uint32_t> tall = Coords(3, 40);
  std::vector<uint32_t> out = Displaced(tall, 3, 40, {Rgb(128, 138, 0), 100, 100, -1, 0});
  EXPECT_EQ(out[5 * 3] >> 8 & 0xFF, 15u);
  EXPECT_EQ(out[35 * 3] >> 8 & 0xFF, 39u);
  out = Displaced(tall, 3, 40, {Rgb(128, 255, 0), 100, -999, -1, 0});
  EXPECT_EQ(out[20 * 3] >> 8 & 0xFF, 0u);
}

TEST(Displace, WrapStaysInsideTheSelection) {
  const int32_t w = 40, h = 6;
  const std::vector<uint32_t> px = Coords(w, h);
  cDIB map;
  ASSERT_TRUE(imgtest::MakeImage(map, 1, 1, 24, {Rgb(148, 128, 0)}));  // +4 columns at scale 20
  const std::vector<uint32_t> out = Apply(
      [&](cDIBFilter& f, cDIB& d) {
        f.SetProcessArea(10, 19, 1, 4);
        return f.置换(d, map, 20, 0, -1, -1);
      },
      w, h, px);
  for (int32_t x = 10; x <= 19; ++x) {
    int32_t want = x + 4;
    if (want > 19) want = 10 + (want - 19) % 10;  // 20 -> 11, 23 -> 14
    EXPECT_EQ(out[2 * w + x] >> 16, static_cast<uint32_t>(want)) << x;
  }
}

TEST(Displace, TiledMapAndAlpha) {
  // A 2 x 1 map picture (red 228 then 128) tiled: even columns of the
  // rectangle move by 5 (scale 5), odd ones stay.
  cDIB map;
  ASSERT_TRUE(imgtest::MakeImage(map, 2, 1, 24, {Rgb(228, 128, 0), Rgb(128, 128, 0)}));
  std::vector<uint32_t> px = Coords(21, 2);
  for (uint32_t& v : px) v |= 0x80000000u;
  const std::vector<uint32_t> out =
      Apply([&](cDIBFilter& f, cDIB& d) { return f.置换(d, map, 5, 0, 1, 0); }, 21, 2, px, 32);
  for (int32_t x = 0; x < 21; ++x) {
    const uint32_t want = x % 2 ? x : std::min(x + 5, 20);
    EXPECT_EQ(out[x], 0x80000000u | Rgb(want, 0, 7)) << x;
  }
}

TEST(Displace, MapReadFromAFileActsAsTheSameMapInMemory) {
  // A 2 x 1 map (red 228 then 128) saved as a BMP and read back by the member.
  cDIB map;
  ASSERT_TRUE(imgtest::MakeImage(map, 2, 1, 24, {Rgb(228, 128, 0), Rgb(128, 128, 0)}));
  const std::string path = ::testing::TempDir() + "displace_map.bmp";
  ASSERT_TRUE(map.SaveBMP(path));
  const std::vector<uint32_t> px = Coords(21, 2);
  const std::vector<uint32_t> fromFile =
      Apply([&](cDIBFilter& f, cDIB& d) { return f.置换(d, path, 5, 0, 1, 0); }, 21, 2, px);
  const std::vector<uint32_t> inMemory =
      Apply([&](cDIBFilter& f, cDIB& d) { return f.置换(d, map, 5, 0, 1, 0); }, 21, 2, px);
  EXPECT_EQ(fromFile, inMemory);
  EXPECT_NE(fromFile, px);
  std::remove(path.c_str());
}

TEST(Displace, FailedLoadEndsTheProgressAndChangesNothing) {
  cDIB d;
  const std::vector<uint32_t> px = Photo(10, 8);
  ASSERT_TRUE(imgtest::MakeImage(d, 10, 8, 24, px));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.置换(d, "/nonexistent/folder/map.bmp", 10, 10, -1, -1));
  EXPECT_EQ(rec.Text(), "B(0,7) E");
  EXPECT_EQ(imgtest::ReadPixels(d), px);
}

TEST(Displace, DepthsAndEvents) {
  cDIB map;
  ASSERT_TRUE(imgtest::MakeImage(map, 1, 1, 24, {Rgb(255, 0, 0)}));
  // 8 bits: events, true, no pixel changes. 1 and 4 bits: false, no event.
  for (int32_t bits : {8, 1, 4}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, bits, {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1}, {0, 0xFFFFFF}));
    const std::vector<uint32_t> before = imgtest::ReadPixels(d);
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_EQ(f.置换(d, map, 100, 100, -1, -1), bits == 8) << bits;
    EXPECT_EQ(rec.Text(), bits == 8 ? "B(0,2) P(2) E" : "") << bits;  // no row walk
    EXPECT_EQ(imgtest::ReadPixels(d), before) << bits;
  }
}

// ---- wave and ripple --------------------------------------------------------------------

TEST(Ripple, TriangleRowsAndWrap) {
  const int32_t w = 40, h = 9;
  const std::vector<uint32_t> px = Coords(w, h);
  const std::vector<uint32_t> out =
      Apply([](cDIBFilter& f, cDIB& d) { return f.Ripple(d, 8, 10, false); }, w, h, px);
  // Storage row i = 8 - y: i Mod 8 = 0 moves +10, 4 moves -10, 2 and 6 stay.
  for (int32_t y = 0; y < h; ++y) {
    const int32_t i = h - 1 - y, m = i % 8;
    const int32_t off = m == 0 ? 10 : m == 4 ? -10 : m == 2 || m == 6 ? 0 : (m == 1 || m == 7 ? 5 : -5);
    for (int32_t x = 0; x < w; ++x)
      ASSERT_EQ(out[y * w + x] >> 16, static_cast<uint32_t>((x + off + w) % w)) << x << "," << y;
  }
}

TEST(Ripple, SelectionWrapsFromItsLeftEdge) {
  // Columns 10..29: the shift wraps inside the rectangle (repaired: the
  // wrap counted from column 0 would turn most of it into its edge column).
  const int32_t w = 40, h = 9;
  const std::vector<uint32_t> out = Apply(
      [](cDIBFilter& f, cDIB& d) {
        f.SetProcessArea(10, 29, 0, -1);
        return f.Ripple(d, 8, 10, false);
      },
      w, h, Coords(w, h));
  const int32_t y = 8;  // storage row 0: +10
  for (int32_t x = 10; x <= 29; ++x)
    EXPECT_EQ(out[y * w + x] >> 16, static_cast<uint32_t>(10 + (x - 10 + 10) % 20)) << x;
  // Amplitude far beyond the width (sine, row 2 of wavelength 8: 1e9 x 1):
  // the negative wrap takes the left edge column.
  const std::vector<uint32_t> far = Apply(
      [](cDIBFilter& f, cDIB& d) { return f.Ripple(d, 8, -1000000000 * -1, true); }, w, h, Coords(w, h));
  const int32_t y6 = h - 1 - 6;  // storage row 6: sin(1.5 pi) = -1
  for (int32_t x = 0; x < w; ++x) EXPECT_EQ(far[y6 * w + x] >> 16, 0u) << x;
}

TEST(Wave, ParametersBelowOneAndClamping) {
  const std::vector<uint32_t> px = Photo(30, 24);
  auto wave = [&](int32_t wl, int32_t amp) {
    return Apply([&](cDIBFilter& f, cDIB& d) { return f.Wave(d, wl, amp, 0.0f); }, 30, 24, px);
  };
  EXPECT_EQ(wave(0, 0), wave(1, 1));
  EXPECT_EQ(wave(-5, -7), wave(1, 1));
  EXPECT_NE(wave(1, 1), px) << "the image always changes";
  // Amplitude 1000: every position leaves the rectangle and is clamped to
  // its edges; nothing from outside the selection is read.
  const std::vector<uint32_t> coords = Coords(30, 24);
  const std::vector<uint32_t> out = Apply(
      [](cDIBFilter& f, cDIB& d) {
        f.SetProcessArea(5, 20, 4, 15);
        return f.Wave(d, 7, 1000, 0.3f);
      },
      30, 24, coords);
  for (int32_t y = 4; y <= 15; ++y)
    for (int32_t x = 5; x <= 20; ++x) {
      const uint32_t c = out[y * 30 + x] >> 16, r = out[y * 30 + x] >> 8 & 0xFF;
      ASSERT_TRUE(c >= 5 && c <= 20 && r >= 4 && r <= 15) << x << "," << y;
    }
}

// ---- whirl and pinch ------------------------------------------------------------------

TEST(WhirlPinch, ZeroIsIdentityAndLimits) {
  for (auto [w, h] : {std::pair{40, 40}, {48, 16}, {16, 33}}) {
    const std::vector<uint32_t> px = Photo(w, h);
    const std::vector<uint32_t> out = Apply([](cDIBFilter& f, cDIB& d) { return f.WhirlPinch(d, 0, 0); }, w, h, px);
    for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(out[i], px[i]) << w << "x" << h << " at " << i % w << "," << i / w;
  }
  const std::vector<uint32_t> px = Photo(40, 30);
  auto run = [&](int32_t wh, int32_t pi) {
    return Apply([&](cDIBFilter& f, cDIB& d) { return f.WhirlPinch(d, wh, pi); }, 40, 30, px);
  };
  EXPECT_EQ(run(720, 250), run(360, 100));
  EXPECT_EQ(run(-500, -300), run(-360, -100));
  // Outside the inscribed ellipse nothing moves (the corners); the centre
  // pixel of an even rectangle neither (column 20, storage row 15 = picture
  // row 14).
  const std::vector<uint32_t> out = run(200, 60);
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {20, 14}})
    EXPECT_EQ(out[y * 40 + x], px[y * 40 + x]) << x << "," << y;
  EXPECT_NE(out, px);
}

// ---- tile reflection ------------------------------------------------------------------

TEST(TileReflection, ParameterLimits) {
  const std::vector<uint32_t> px = Photo(40, 30);
  auto run = [&](int32_t a, int32_t s, int32_t c) {
    return Apply([&](cDIBFilter& f, cDIB& d) { return f.TileReflection(d, a, s, c); }, 40, 30, px);
  };
  EXPECT_EQ(run(45, 10, 0), run(45, 10, 1));      // curvature 0 acts as 1 (k 0.1)
  EXPECT_EQ(run(45, 10, -25), run(45, 10, -20));  // k -40
  EXPECT_EQ(run(90, 10, 5), run(45, 10, 5));
  EXPECT_EQ(run(-90, 10, 5), run(-45, 10, 5));
  EXPECT_EQ(run(30, 1, 5), run(30, 2, 5));
  EXPECT_EQ(run(30, 500, 5), run(30, 200, 5));
  EXPECT_NE(run(30, 10, 5), run(30, 10, 6));
  // 32 bits: the alpha bytes stay.
  std::vector<uint32_t> pa = px;
  for (size_t i = 0; i < pa.size(); ++i) pa[i] |= static_cast<uint32_t>(i % 251) << 24;
  const std::vector<uint32_t> out =
      Apply([](cDIBFilter& f, cDIB& d) { return f.TileReflection(d, 20, 8, 9); }, 40, 30, pa, 32);
  for (size_t i = 0; i < pa.size(); ++i) ASSERT_EQ(out[i] >> 24, pa[i] >> 24) << i;
}

TEST(TileReflection, SmallCurvatureAtAngleZeroIsNearlyTheImage) {
  // Angle 0, k 0.1, tiles of 200: the tangent adds at most a small bend, so
  // the 18 samples spread over about one pixel: a slight blur of the image.
  const std::vector<uint32_t> px = Photo(40, 30);
  const std::vector<uint32_t> out =
      Apply([](cDIBFilter& f, cDIB& d) { return f.TileReflection(d, 0, 200, 1); }, 40, 30, px);
  double sum = 0;
  for (size_t i = 0; i < px.size(); ++i)
    for (int s = 0; s < 24; s += 8) sum += std::abs(int((out[i] >> s) & 0xFF) - int((px[i] >> s) & 0xFF));
  EXPECT_LT(sum / (px.size() * 3), 8.0);
}

TEST(TileReflection, EveryPixelIsTheMeanOfItsEighteenTangentSamples) {
  // The per-pixel formula written out with the library's tangent, on the
  // photo at 60 x 45 with strong curvature (samples fly to the edges).
  const int32_t w = 60, h = 45;
  const std::vector<uint32_t> px = Photo(w, h);
  for (auto [angle, size, curv] : {std::tuple{45, 40, 8}, {-30, 7, -13}, {10, 3, 20}}) {
    const std::vector<uint32_t> out =
        Apply([&](cDIBFilter& f, cDIB& d) { return f.TileReflection(d, angle, size, curv); }, w, h, px);
    const float A = static_cast<float>(angle * 3.14159265358979 / 180.0);
    const float sn = static_cast<float>(std::sin(static_cast<double>(A)));
    const float cs = static_cast<float>(std::cos(static_cast<double>(A)));
    const float scale = static_cast<float>(3.14159265358979 / size);
    const float k = static_cast<float>((curv < 0 ? -1.0 : 1.0) * (curv * curv / 10.0));
    const float hw = w * 0.5f, hh = h * 0.5f;
    int wrong = 0;
    for (int32_t i = 0; i < h; ++i)  // storage rows: picture row h - 1 - i
      for (int32_t x = 0; x < w; ++x) {
        const float y = static_cast<float>(i) - hh, u = static_cast<float>(x) - hw;
        int sum[3] = {};
        for (int n = 0; n < 18; ++n) {
          const float q = static_cast<float>(4 * n) / 17.0f, fx = q - std::trunc(q), fy = static_cast<float>(n) / 17.0f;
          const float ax = fx * cs + fy * sn, ay = fy * cs - fx * sn;
          float s = (u + ax) * cs + (y - ay) * sn;
          s = static_cast<float>(s + static_cast<double>(k) * std::tan(static_cast<double>(scale * s)));
          float t = -(u + ax) * sn + (y - ay) * cs;
          t = static_cast<float>(t + static_cast<double>(k) * std::tan(static_cast<double>(scale * t)));
          const float c = s * cs - t * sn + hw, r = t * cs + s * sn + hh;
          const int32_t col = !(c > 0) ? 0 : c >= w - 1 ? w - 1 : static_cast<int32_t>(c);
          const int32_t row = !(r > 0) ? 0 : r >= h - 1 ? h - 1 : static_cast<int32_t>(r);
          const uint32_t p = px[static_cast<size_t>((h - 1 - row) * w + col)];
          for (int ch = 0; ch < 3; ++ch) sum[ch] += (p >> (16 - 8 * ch)) & 0xFF;
        }
        uint32_t want = 0;
        for (int ch = 0; ch < 3; ++ch)
          want |= static_cast<uint32_t>(std::nearbyint(sum[ch] / 18.0)) << (16 - 8 * ch);
        if (out[static_cast<size_t>((h - 1 - i) * w + x)] != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << angle << " " << size << " " << curv;
  }
}

TEST(Tangent, AgreesWithTheLibraryToTheLastPlaces) {
  // Arguments as the pixel loops make them (a float position times a float
  // scale), over a wide range, and right beside the poles.
  double worst = 0;
  uint32_t s = 7;
  for (int i = 0; i < 200000; ++i) {
    s = s * 1664525u + 1013904223u;
    const float pos = static_cast<float>(static_cast<int32_t>(s >> 8) % 20000000) / 1000.0f - 10000.0f;
    const double x = static_cast<double>(static_cast<float>(3.14159265358979 / (2 + i % 199)) * pos);
    const double want = std::tan(x);
    worst = std::max(worst, std::abs(filt::Tan(x) - want) / std::abs(want));
  }
  for (int j = -2001; j <= 2001; j += 2) {
    const double pole = j * 1.5707963267948966;
    for (double x : {std::nextafter(pole, -1e9), pole, std::nextafter(pole, 1e9)}) {
      const double want = std::tan(x);
      worst = std::max(worst, std::abs(filt::Tan(x) - want) / std::abs(want));
    }
  }
  EXPECT_LT(worst, 1e-15);
}

// ---- a sheet to look at -------------------------------------------------------------------

TEST(Distort, Sheet) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "no convert";
  const int32_t w = 120, h = 90, cols = 4;
  const std::vector<uint32_t> px = Photo(w, h);
  std::vector<std::vector<uint32_t>> tiles{px};
  for (const auto& [name, m] : Members()) tiles.push_back(Apply(m, w, h, px));
  const int32_t rowsN = static_cast<int32_t>((tiles.size() + cols - 1) / cols);
  const int32_t SW = cols * (w + 4), SH = rowsN * (h + 4);
  std::string ppm = "P6\n" + std::to_string(SW) + " " + std::to_string(SH) + "\n255\n";
  std::vector<uint32_t> sheet(static_cast<size_t>(SW) * SH, 0xFFFFFF);
  for (size_t t = 0; t < tiles.size(); ++t) {
    const int32_t ox = static_cast<int32_t>(t % cols) * (w + 4) + 2, oy = static_cast<int32_t>(t / cols) * (h + 4) + 2;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) sheet[(oy + y) * SW + ox + x] = tiles[t][y * w + x];
  }
  for (uint32_t v : sheet) {
    ppm.push_back(static_cast<char>(v >> 16 & 0xFF));
    ppm.push_back(static_cast<char>(v >> 8 & 0xFF));
    ppm.push_back(static_cast<char>(v & 0xFF));
  }
  std::ofstream("distort_sheet.ppm", std::ios::binary) << ppm;
  ASSERT_EQ(std::system("convert distort_sheet.ppm distort_sheet.png"), 0);
  std::remove("distort_sheet.ppm");
}

}  // namespace
