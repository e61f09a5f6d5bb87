// The star painter: vertices, inner radius rules, colour packing, filling.
#include <gtest/gtest.h>

#include "Controls/widgets/clsStar.h"
#include "image/cDIB.h"

namespace {

using namespace plat;

int32_t StarPx(cDIB& d, int x, int y) {
  const uint8_t* p = d.lpBits() + static_cast<int64_t>(d.Height() - 1 - y) * d.widthBytes() + x * 4;
  return p[2] | p[1] << 8 | p[0] << 16;
}

TEST(Star, VerticesOfAFourPointStar) {
  clsStar s;
  s.StarPointCount(4);
  s.StarType(1);
  const float e[8][2] = {{10, 0},     {3.5355f, 3.5355f}, {0, 10},  {-3.5355f, 3.5355f},
                         {-10, 0},    {-3.5355f, -3.5355f}, {0, -10}, {3.5355f, -3.5355f}};
  auto v = s.Vertices(10, 5);
  ASSERT_EQ(v.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(v[i].X, e[i][0], 1e-4) << i;
    EXPECT_NEAR(v[i].Y, e[i][1], 1e-4) << i;
  }
  s.StarType(2);  // saw teeth: the second inner point on the next outer point's ray
  v = s.Vertices(10, 4);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_NEAR(v[2].X, 0, 1e-4);
  EXPECT_NEAR(v[2].Y, 4, 1e-4);
  s.StarType(0);
  EXPECT_EQ(s.Vertices(10, 5).size(), 4u);
  s.StarType(3);
  EXPECT_TRUE(s.Vertices(10, 5).empty());
}

TEST(Star, InnerRadiusRulesAndNothingToDraw) {
  cDIB d;
  ASSERT_TRUE(d.Create(40, 40, 32, 0xFFFFFF));
  clsStar s;
  s.StarPointCount(4);
  s.StarType(1);
  int32_t x = 20, y = 20;
  float r1 = 10;
  struct {
    float in, out;
  } cases[] = {{0, 5}, {-3, 5}, {1, 10}, {0.25f, 2.5f}, {1.5f, 1.5f}};
  for (auto c : cases) {
    float r2 = c.in;
    s.PaintStar(d.hdc(), x, y, r1, r2);
    EXPECT_FLOAT_EQ(r2, c.out) << c.in;
  }
  float r2 = 0;
  s.PaintStar(HDC(), x, y, r1, r2);  // no device context: R2 untouched
  EXPECT_EQ(r2, 0.0f);
  cDIB e;
  ASSERT_TRUE(e.Create(40, 40, 32, 0xFFFFFF));
  s.StarPointCount(1);
  s.StarType(0);
  s.StarColor(clsStar::GdiRGB(0, 0, 0, 255));
  s.PaintStar(e.hdc(), x, y, r1, r2);
  for (int yy = 0; yy < 40; ++yy)
    for (int xx = 0; xx < 40; ++xx) ASSERT_EQ(StarPx(e, xx, yy), 0xFFFFFF);
}

TEST(Star, ColourPacking) {
  EXPECT_EQ(clsStar::GdiColor(0x00FF8000, 128), static_cast<int32_t>(0x800080FFu));
  EXPECT_LT(clsStar::GdiColor(0x00FF8000, 128), 0);
  EXPECT_EQ(clsStar::GdiRGB(0x12, 0x34, 0x56, 255), static_cast<int32_t>(0xFF123456u));
}

TEST(Star, FillsTheTurnedPolygon) {
  // a diamond (four points, no inner points) of radius 10 at (20, 20)
  clsStar s;
  s.StarPointCount(4);
  s.StarColor(clsStar::GdiRGB(255, 0, 0, 255));
  cDIB d;
  ASSERT_TRUE(d.Create(40, 40, 32, 0xFFFFFF));
  int32_t x = 20, y = 20;
  float r1 = 10, r2 = 0;
  s.PaintStar(d.hdc(), x, y, r1, r2);
  EXPECT_EQ(StarPx(d, 20, 20), 0x0000FF);
  EXPECT_EQ(StarPx(d, 26, 20), 0x0000FF);
  EXPECT_EQ(StarPx(d, 26, 26), 0xFFFFFF);  // 6 + 6 > 10: outside the diamond
  // turned by 45 degrees it is a square with corners at (+-7.07, +-7.07)
  ASSERT_TRUE(d.Create(40, 40, 32, 0xFFFFFF));
  s.StarAngel(45);
  s.PaintStar(d.hdc(), x, y, r1, r2);
  EXPECT_EQ(StarPx(d, 25, 25), 0x0000FF);
  EXPECT_EQ(StarPx(d, 29, 20), 0xFFFFFF);
  // 90 degrees: the first outer point straight below the centre (y down)
  clsStar t;
  t.StarPointCount(3);
  t.StarAngel(90);
  t.StarColor(clsStar::GdiRGB(0, 0, 0, 255));
  ASSERT_TRUE(d.Create(40, 40, 32, 0xFFFFFF));
  t.PaintStar(d.hdc(), x, y, r1, r2);
  EXPECT_EQ(StarPx(d, 20, 28), 0);
  EXPECT_EQ(StarPx(d, 20, 12), 0xFFFFFF);
}

}  // namespace
