// Path transforms of the drawing object: densifying, the warp shapes at
// exact points, the fold, and the shadow blur. Expected coordinates come
// from the warp formulas worked by hand for the bounds (0, 0, 11, 5) of the
// points below: half-chord d = 5.5 across, arc(t) = sqrt(r^2 - t^2) - |r - |s||.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/cGDIplus_Draw.h"

namespace {

using namespace plat;
using PL = cGDIplus_Draw::PointList;

// Corners of the box (0, 0)-(10, 4) and points on the middle column and the
// quarter columns.
PL Box() { return {{0, 0}, {10, 0}, {0, 4}, {10, 4}, {5.5f, 0}, {5.5f, 4}, {2.75f, 0}, {8.25f, 0}}; }

TEST(cGDIplusDrawPath, DensifyCutsStraightEdgesIntoUnitSteps) {
  PL out;
  std::vector<uint8_t> types;
  // 10 long: round(9.5) = 10 steps, the last on the end point, which follows.
  cGDIplus_Draw::Densify({{0, 0}, {10, 0}}, {0, 1}, out, types);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[1].X, 1.f);
  EXPECT_EQ(out[10].X, 10.f);
  EXPECT_EQ(out[11].X, 10.f);
  EXPECT_EQ(types[0], 0);
  EXPECT_EQ(types[11], 1);
  // 11 long: round(10.5) = 10 steps.
  cGDIplus_Draw::Densify({{0, 0}, {0, 11}}, {0, 1}, out, types);
  EXPECT_EQ(out.size(), 12u);
  EXPECT_EQ(out[10].Y, 10.f);
  EXPECT_EQ(out[11].Y, 11.f);
  // A closed square of side 4: the close flag goes, the closing edge is
  // written out (round(3) = 3 steps) back to the start.
  cGDIplus_Draw::Densify({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {0, 1, 1, 0x81}, out, types);
  ASSERT_EQ(out.size(), 20u);
  for (size_t i = 1; i < types.size(); ++i) EXPECT_EQ(types[i], 1) << i;
  EXPECT_EQ(out[16].Y, 3.f);
  EXPECT_EQ(out[18].Y, 1.f);
  EXPECT_EQ(out[19].X, 0.f);
  EXPECT_EQ(out[19].Y, 0.f);
  // Bezier points pass unchanged.
  cGDIplus_Draw::Densify({{0, 0}, {3, 9}, {7, 9}, {10, 0}}, {0, 3, 3, 0x83}, out, types);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(types[3], 0x83);
  EXPECT_EQ(out[2].X, 7.f);
}

struct WarpCase {
  const char* name;
  void (*warp)(PL&, float, uint8_t);
  float a;
  int index;  // point of Box()
  float x, y;
};

TEST(cGDIplusDrawPath, WarpsMovePointsByTheirFormulas) {
  const WarpCase cases[] = {
      // Lower arc, a = 1: s = d = r = 5.5; bottom middle 4 * (5 + 5.5) / 5.
      {"lower a=1 middle", cGDIplus_Draw::gPath下弧, 1.f, 5, 5.5f, 8.4f},
      {"lower a=1 corner", cGDIplus_Draw::gPath下弧, 1.f, 3, 10.f, 6.5298221f},  // arc = sqrt(10)
      {"lower a=1 left edge", cGDIplus_Draw::gPath下弧, 1.f, 2, 0.f, 4.f},
      {"lower a=1 top stays", cGDIplus_Draw::gPath下弧, 1.f, 4, 5.5f, 0.f},
      // a = 0.5: r = 6.875, arc(0) = 2.75.
      {"lower a=0.5", cGDIplus_Draw::gPath下弧, 0.5f, 5, 5.5f, 6.2f},
      {"lower a=-0.5", cGDIplus_Draw::gPath下弧, -0.5f, 5, 5.5f, 1.8f},
      {"lower a=-1", cGDIplus_Draw::gPath下弧, -1.f, 5, 5.5f, -0.4f},
      {"upper a=1", cGDIplus_Draw::gPath上弧, 1.f, 4, 5.5f, -5.5f},
      // The fixed edge is Y + H = 5; the row at 4 moves: 5 - 1 * 10.5 / 5.
      {"upper a=1 bottom row", cGDIplus_Draw::gPath上弧, 1.f, 5, 5.5f, 2.9f},
      {"arch a=0.5 middle", cGDIplus_Draw::gPath拱形, 0.5f, 4, 5.5f, 2.75f},
      {"arch a=0.5 corner", cGDIplus_Draw::gPath拱形, 0.5f, 0, 0.f, 0.f},
      {"arch a=-1 middle", cGDIplus_Draw::gPath拱形, -1.f, 5, 5.5f, -1.5f},
      {"bulge a=0.5 top", cGDIplus_Draw::gPath凸起, 0.5f, 4, 5.5f, -2.75f},
      // Fan a = 1: r = |s|, theta = pi/2; corners stay, the middle drops by |s|.
      {"fan a=1 corner", cGDIplus_Draw::gPath扇形, 1.f, 0, 0.f, 0.f},
      {"fan a=1 middle", cGDIplus_Draw::gPath扇形, 1.f, 4, 5.5f, 5.5f},
      {"fan a=1 bottom middle", cGDIplus_Draw::gPath扇形, 1.f, 5, 5.5f, 9.5f},
      // Fan a = 0.5: theta = atan(5.5 / 4.125), sin = 0.8, cos = 0.6.
      {"fan a=0.5 corner", cGDIplus_Draw::gPath扇形, 0.5f, 0, 0.f, 0.f},
      {"fan a=0.5 middle", cGDIplus_Draw::gPath扇形, 0.5f, 4, 5.5f, 2.75f},
      // Flag a = 1: d = 2.75, s = 0.6875, arc(0) = 0.6875; halves opposite.
      {"flag right", cGDIplus_Draw::gPath旗帜, 1.f, 7, 8.25f, -1.375f},
      {"flag left", cGDIplus_Draw::gPath旗帜, 1.f, 6, 2.75f, 1.375f},
      {"flag centre", cGDIplus_Draw::gPath旗帜, 1.f, 4, 5.5f, 0.f},
      // Fish a = 1: d = 2.75, s = 1.375, arc(0) = 1.375.
      {"fish right narrows", cGDIplus_Draw::gPath鱼形, 1.f, 7, 8.25f, 1.375f},
      {"fish left swells", cGDIplus_Draw::gPath鱼形, 1.f, 6, 2.75f, -1.375f},
      // Fold a = 0.5 (h = -0.5): point (10, 0) about (0, Y - H).
      {"fold", cGDIplus_Draw::gPath折叠, 0.5f, 1, 5.8778525f, -4.5105652f},
      {"fold origin column", cGDIplus_Draw::gPath折叠, 0.5f, 0, 0.f, 0.f},
  };
  for (const WarpCase& k : cases) {
    PL p = Box();
    k.warp(p, k.a, 0);
    EXPECT_NEAR(p[static_cast<size_t>(k.index)].X, k.x, 2e-5) << k.name;
    EXPECT_NEAR(p[static_cast<size_t>(k.index)].Y, k.y, 2e-5) << k.name;
  }
}

TEST(cGDIplusDrawPath, VerticalDirectionAndNoOpCases) {
  // Direction 1 of the lower arc works on x against the height: the box
  // turned (bounds 0, 0, 5, 11), right middle point (4, 5.5).
  PL p = {{0, 0}, {4, 0}, {0, 10}, {4, 10}, {4, 5.5f}};
  cGDIplus_Draw::gPath下弧(p, 1.f, 1);
  EXPECT_NEAR(p[4].X, 8.4f, 2e-5);
  EXPECT_NEAR(p[4].Y, 5.5f, 2e-5);
  // Direction 2, strength 0 and a list of zero width leave the points.
  for (uint8_t b : {uint8_t{2}, uint8_t{7}}) {
    PL q = Box();
    cGDIplus_Draw::gPath拱形(q, 1.f, b);
    EXPECT_EQ(q[4].Y, 0.f);
  }
  PL q = Box();
  cGDIplus_Draw::gPath凸起(q, 0.f, 0);
  EXPECT_EQ(q[4].Y, 0.f);
  // With a = 1 the fold puts every point on the vertical through the origin.
  PL f = Box();
  cGDIplus_Draw::gPath折叠(f, 1.f, 0);
  for (const GpPointF& pt : f) EXPECT_NEAR(pt.X, 0.f, 1e-6);
  // Stretch and shear (shear uses the new x for y).
  PL s = {{2, 3}};
  float sx = 0.5f, sy = -1.f;
  cGDIplus_Draw::gPathStretching(s, sx, sy);
  EXPECT_EQ(s[0].X, 3.f);
  EXPECT_EQ(s[0].Y, 0.f);
  PL h = {{2, 3}};
  float hx = 1.f, hy = 0.5f;
  cGDIplus_Draw::gPathShear(h, hx, hy);
  EXPECT_EQ(h[0].X, 5.f);
  EXPECT_EQ(h[0].Y, 5.5f);
}

TEST(cGDIplusDrawPath, GPathDensifiesAndWarpsThePathItHolds) {
  cGDIplus_Draw d;
  auto Square = [] {
    GpPath p{};
    GdipCreatePath(FillModeAlternate, &p);
    GdipAddPathRectangle(p, 0, 0, 10, 4);
    return p;
  };
  auto Count = [](GpPath p) {
    INT n = 0;
    GdipGetPointCount(p, &n);
    return n;
  };
  GpPath p = Square();
  ASSERT_EQ(Count(p), 4);
  // Strength 0: only stretching and shear, which are 0 too.
  d.TextShapeStyle(3);
  d.gPath(p);
  EXPECT_EQ(Count(p), 4);
  // Style 7: densified (10 + 1, 4 + 1, 10 + 1, then 4 - 1 + 1 back), unbent.
  d.TextShapeParam1(0.5f);
  d.TextShapeStyle(7);
  d.gPath(p);
  EXPECT_EQ(Count(p), 1 + 11 + 5 + 11 + 4);
  GpRectF b = cGDIplus_Draw::gPathGetRECTF(p);
  EXPECT_EQ(b.Height, 5.f);
  GdipDeletePath(p);
  // Style 3 in direction 2: densified, not bent.
  p = Square();
  d.TextShapeStyle(3);
  d.TextShapeParam2(2.f);
  d.gPath(p);
  EXPECT_EQ(Count(p), 32);
  EXPECT_EQ(cGDIplus_Draw::gPathGetRECTF(p).Height, 5.f);
  GdipDeletePath(p);
  // Style 3 in direction 0, a = 1: the bottom bulges by 4 * 5.5 / 5 = 4.4.
  p = Square();
  d.TextShapeParam1(1.f);
  d.TextShapeParam2(0.f);
  d.gPath(p);
  EXPECT_NEAR(cGDIplus_Draw::gPathGetRECTF(p).Height, 5 + 4.4f, 0.05f);
  GdipDeletePath(p);
  // The fold works on the points as they are.
  p = Square();
  d.TextShapeStyle(1);
  d.gPath(p);
  EXPECT_EQ(Count(p), 4);
  EXPECT_LT(cGDIplus_Draw::gPathGetRECTF(p).Width, 1.01f);
  GdipDeletePath(p);
}

// ---- shadow blur ----------------------------------------------------------------------------------

struct Buf {
  int w, h;
  std::vector<uint8_t> px;
  Buf(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}
  uint8_t& A(int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

TEST(cGDIplusDrawBlur, FastBlurExamples) {
  const ARGB colour = 0x80102030;  // A 0x80, R 0x10, G 0x20, B 0x30
  // Transparent stays transparent and takes the colour.
  Buf t(6, 5);
  EXPECT_TRUE(cGDIplus_Draw::FastBlur(t.px.data(), 6, 5, 2, colour));
  for (size_t i = 0; i < t.px.size(); i += 4) {
    EXPECT_EQ(t.px[i], 0x30);
    EXPECT_EQ(t.px[i + 1], 0x20);
    EXPECT_EQ(t.px[i + 2], 0x10);
    EXPECT_EQ(t.px[i + 3], 0);
  }
  // One opaque pixel, R = 1: a 3 x 3 block of 255 / 9 = 28.
  Buf one(7, 7);
  one.A(3, 3) = 255;
  cGDIplus_Draw::FastBlur(one.px.data(), 7, 7, 1, colour);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(one.A(x, y), (std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1) ? 28 : 0) << x << "," << y;
  // Uniform 200 stays 200 up to the edges.
  Buf u(9, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) u.A(x, y) = 200;
  cGDIplus_Draw::FastBlur(u.px.data(), 9, 4, 3, colour);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(u.A(x, y), 200);
  // Corner pixel of 90 with R = 1: the corner averages 4 pixels (22), its
  // edge neighbours 6 (15), the diagonal one 9 (10).
  Buf c(5, 5);
  c.A(0, 0) = 90;
  cGDIplus_Draw::FastBlur(c.px.data(), 5, 5, 1, colour);
  EXPECT_EQ(c.A(0, 0), 22);
  EXPECT_EQ(c.A(1, 0), 15);
  EXPECT_EQ(c.A(1, 1), 10);
  EXPECT_EQ(c.A(2, 2), 0);
}

TEST(cGDIplusDrawBlur, FastBlurIsTheClippedBoxMean) {
  // The blur's defining property, pixel by pixel: alpha becomes the
  // truncated mean of the (2R + 1)^2 square around it clipped to the buffer.
  struct Case {
    int w, h, r;
  } cases[] = {{9, 7, 2}, {5, 13, 4}, {3, 3, 7}, {17, 2, 1}, {1, 6, 2}};
  uint32_t seed = 7;
  for (const Case& k : cases) {
    Buf b(k.w, k.h);
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x) {
        seed = seed * 1103515245u + 12345u;
        b.A(x, y) = static_cast<uint8_t>(seed >> 24);
      }
    Buf out = b;
    cGDIplus_Draw::FastBlur(out.px.data(), k.w, k.h, k.r, 0xFF000000);
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x) {
        int sum = 0, n = 0;
        for (int v = std::max(0, y - k.r); v <= std::min(k.h - 1, y + k.r); ++v)
          for (int u = std::max(0, x - k.r); u <= std::min(k.w - 1, x + k.r); ++u) sum += b.A(u, v), ++n;
        ASSERT_EQ(out.A(x, y), sum / n) << k.w << "x" << k.h << " r" << k.r << " at " << x << "," << y;
      }
  }
}

TEST(cGDIplusDrawBlur, RadiusIsClampedTo1Through500) {
  const ARGB colour = 0xFF000000;
  auto Run = [&](int radius, int w, int h) {
    Buf b(w, h);
    b.A(w / 2, h / 2) = 255;
    cGDIplus_Draw::FastBlur(b.px.data(), w, h, radius, colour);
    return b.px;
  };
  EXPECT_EQ(Run(0, 7, 7), Run(1, 7, 7));
  EXPECT_EQ(Run(-5, 7, 7), Run(1, 7, 7));
  // 500 and 1000 both reach every pixel of a 7 x 7 buffer: 255 / 49 = 5.
  const std::vector<uint8_t> big = Run(1000, 7, 7);
  EXPECT_EQ(big, Run(500, 7, 7));
  for (size_t i = 3; i < big.size(); i += 4) EXPECT_EQ(big[i], 5);
}

TEST(cGDIplusDrawBlur, AdvanceBlurRaisesAlphaUpToTheColoursAlpha) {
  Buf b(4, 1);
  b.A(0, 0) = 60;
  b.A(1, 0) = 0;
  b.A(2, 0) = 1;
  b.A(3, 0) = 200;
  const ARGB opaque = 0xFF112233, weak = 0x64112233;  // alpha 255, 100
  Buf c = b;
  EXPECT_FALSE(cGDIplus_Draw::AdvanceBlur(c.px.data(), 4, 1, 100, opaque));
  EXPECT_EQ(c.A(0, 0), 120);
  EXPECT_EQ(c.A(1, 0), 0);  // transparent stays transparent
  EXPECT_EQ(c.A(2, 0), 2);
  EXPECT_EQ(c.A(3, 0), 255);
  EXPECT_EQ(c.px[0], 0);    // colour bytes untouched
  c = b;
  cGDIplus_Draw::AdvanceBlur(c.px.data(), 4, 1, 100, weak);
  EXPECT_EQ(c.A(0, 0), 100);
  // 50 percent: 1 * 1.5 = 1.5 -> 2, 60 * 1.5 = 90; halves go to even.
  c = b;
  c.A(2, 0) = 3;  // 4.5 -> 4
  cGDIplus_Draw::AdvanceBlur(c.px.data(), 4, 1, 50, opaque);
  EXPECT_EQ(c.A(0, 0), 90);
  EXPECT_EQ(c.A(2, 0), 4);
  for (uint8_t alpha : {uint8_t{0}, uint8_t{101}}) {
    c = b;
    cGDIplus_Draw::AdvanceBlur(c.px.data(), 4, 1, alpha, opaque);
    EXPECT_EQ(c.px, b.px);
  }
}

}  // namespace
